#pragma once
// The still-page trigger of automatic scanning: a motion test on 640 x 480
// grey copies of successive frames, the still-frame count, and the size a page
// outline must have before it is captured.

#include <QImage>
#include <QPoint>

#include <opencv2/core.hpp>

#include <cstdint>

namespace scanner {

// Counts still frames between motions. A fresh trigger starts at 4 and ignores
// its first motion, so it fires only after the page has moved and then stood
// still for three frames; it fires once per settled page.
class StillPageTrigger {
public:
    static constexpr int kStartCount = 4;
    static constexpr int kFireCount = 3;

    // One motion-test result; true when the still count has just become 3.
    bool feed(bool moved);
    int stillCount() const { return stillCount_; }
    void reset();

private:
    int stillCount_ = kStartCount;
    bool firstMotion_ = true;
};

// The outline's area as the trigger measures it: the sides p0-p1 and p1-p2,
// the strictly longer one widened by 1024/1021 and the other by 256/255 (both
// by 256/255 when equal), each rounded.
int64_t measuredOutlineArea(const QPoint corners[4]);

// The smallest area that triggers is strictly above W x H / 5038848 x 130000
// (evaluated in floating point); a page as large as the frame never triggers.
double minimumTriggerArea(int frameWidth, int frameHeight);
bool outlineAreaTriggers(int64_t area, int frameWidth, int frameHeight);

// Compares 640 x 480 grey copies of successive frames: pixels differing by
// more than 80 count after one 3x3 erosion and one 3x3 dilation.
class MotionTest {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr double kThreshold = 80.0;

    // The number of changed pixels against the previous frame, or -1 for the
    // first frame after a reset (the buffers are made, nothing is compared).
    // The first comparison is made against a zero picture.
    int compare(const QImage &frame);
    void reset();

private:
    int frames_ = 0;
    cv::Mat previous_;
    cv::Mat current_;
    cv::Mat difference_;
    cv::Mat changed_;
};

}  // namespace scanner
