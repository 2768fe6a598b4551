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
    // The finer count: pixels differing by more than this, after one erosion
    // (a hand or a page moving over a light desk changes less than 80).
    static constexpr double kFineThreshold = 24.0;

    // The number of changed pixels against the previous frame, or -1 for the
    // first frame after a reset (the buffers are made, nothing is compared).
    // The first comparison is made against a zero picture. `fineCount`
    // receives the finer count.
    int compare(const QImage &frame, int *fineCount = nullptr);
    void reset();

private:
    int frames_ = 0;
    cv::Mat previous_;
    cv::Mat current_;
    cv::Mat difference_;
    cv::Mat changed_;
};

}  // namespace scanner

namespace scanner {

// What one pass of the outline thread found.
struct OutlinePass {
    bool found = false;
    QPoint corners[4];
    float angle = 0.0f;
    bool snap = false;  // the page stands still: capture it
};

// One pass after another of the outline thread: the outline search on the
// frame and, while the motion test is on, the still-page decision. A pass
// sees motion when pixels change (the coarse or the fine count) or the
// page's outline shifts. After a motion the page is captured once it has
// stood still for kSettlePasses passes (longer than a hand pauses while
// laying a page) with a page-shaped outline of a capturable size: a hand over
// the page, a patterned desk or the whole frame give no page. A page moved
// again and settled again is captured again, once.
class AutoScanWatch {
public:
    static constexpr int kSettlePasses = 8;
    static constexpr int kQuietPixels = 150;      // of 640 x 480 in the fine count
    static constexpr double kOutlineShift = 0.05;  // of the page's diagonal

    OutlinePass pass(const QImage &frame, bool motionTest);
    void reset();
    int stillPasses() const { return stillPasses_; }

private:
    MotionTest motion_;
    int stillPasses_ = 0;
    bool armed_ = false;
    bool firstComparison_ = true;
    bool hadOutline_ = false;
    QPoint last_[4];
};

}  // namespace scanner
