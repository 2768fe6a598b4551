#pragma once
// The scene's page-outline source on the outline thread: frames go to the
// thread while it runs, the corners it published come back for painting.

#include "scanner/PageOutlineSource.h"

namespace scanner {

class FindLunKuoThread;

class ThreadOutlineSource : public PageOutlineSource {
public:
    explicit ThreadOutlineSource(FindLunKuoThread &thread) : thread_(thread) {}

    // Kept only while the thread runs: a stopped thread holds no frame.
    void takeFrame(const QImage &frame) override;
    // Four (0, 0) and false while the thread has no outline.
    bool outlineCorners(QPoint corners[4]) const override;
    // The angle of the outline last read by outlineCorners.
    float lastAngle() const { return angle_; }

private:
    FindLunKuoThread &thread_;
    mutable float angle_ = 0.0f;
};

}  // namespace scanner
