#include "scanner_core/StillPageTrigger.h"

#include "scanner_core/OutlineSearch.h"

#include <capture/Beside.h>
#include <capture/NearestScale.h>

#include <opencv2/core/core_c.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace scanner {

bool StillPageTrigger::feed(bool moved)
{
    if (moved) {
        if (firstMotion_)
            firstMotion_ = false;
        else
            stillCount_ = 0;
    } else {
        ++stillCount_;
    }
    return stillCount_ == kFireCount;
}

void StillPageTrigger::reset()
{
    stillCount_ = kStartCount;
    firstMotion_ = true;
}

int64_t measuredOutlineArea(const QPoint corners[4])
{
    const double l1 = std::hypot(double(corners[0].x() - corners[1].x()), double(corners[0].y() - corners[1].y()));
    const double l2 = std::hypot(double(corners[1].x() - corners[2].x()), double(corners[1].y() - corners[2].y()));
    const double longer = 1.0029382957884427;
    const double shorter = 1.003921568627451;
    const double f1 = l1 > l2 ? longer : shorter;
    const double f2 = l2 > l1 ? longer : shorter;
    const int64_t a = int64_t(l1 * f1 + 0.5);
    const int64_t b = int64_t(l2 * f2 + 0.5);
    return a * b;
}

double minimumTriggerArea(int frameWidth, int frameHeight)
{
    return double(frameWidth) * double(frameHeight) / 5038848.0 * 130000.0;
}

bool outlineAreaTriggers(int64_t area, int frameWidth, int frameHeight)
{
    return double(area) > minimumTriggerArea(frameWidth, frameHeight) &&
           area < int64_t(frameWidth) * int64_t(frameHeight);
}

int MotionTest::compare(const QImage &frame, int *fineCount)
{
    if (fineCount)
        *fineCount = 0;
    if (frame.isNull())
        return -1;
    ++frames_;
    if (frames_ == 1) {
        previous_ = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
        current_ = cv::Mat(kHeight, kWidth, CV_8UC1);
        difference_ = cv::Mat(kHeight, kWidth, CV_8UC1);
        changed_ = cv::Mat(kHeight, kWidth, CV_8UC1);
        return -1;
    }
    // The frame's nearest pixels in grey, gathered straight from an RGB32
    // frame; any other through Qt's scaling. Whole grey levels: their
    // differences are compared exactly in bytes.
    if (!capture::greyNearest(frame, QSize(kWidth, kHeight), current_.data, current_.step)) {
        const QImage small = frame.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        IplImage *ipl = QImageToIplImage(small, 0);
        if (!ipl)
            return -1;
        cv::cvarrToMat(ipl).copyTo(current_);
        cvReleaseImage(&ipl);
    }
    cv::absdiff(current_, previous_, difference_);
    cv::threshold(difference_, changed_, kThreshold, 255.0, cv::THRESH_BINARY);
    cv::erode(changed_, changed_, cv::Mat());
    cv::dilate(changed_, changed_, cv::Mat());
    if (fineCount) {
        cv::Mat fine;
        cv::threshold(difference_, fine, kFineThreshold, 255.0, cv::THRESH_BINARY);
        cv::erode(fine, fine, cv::Mat());
        *fineCount = cv::countNonZero(fine);
    }
    cv::swap(current_, previous_);  // this frame is the next one's previous
    return cv::countNonZero(changed_);
}

void MotionTest::reset()
{
    frames_ = 0;
    previous_.release();
    current_.release();
    difference_.release();
    changed_.release();
}

}  // namespace scanner

namespace scanner {

OutlinePass AutoScanWatch::pass(const QImage &frame, bool motionTest)
{
    OutlinePass out;
    if (frame.isNull())
        return out;
    if (!motionTest) {
        out.found = findDocumentOutline(frame, out.corners, &out.angle);
        return out;
    }
    // The outline and the motion test read the frame apart: the motion test
    // on a thread of its own where there is a second core. Not inside one
    // cv::parallel_for_: OpenCV runs every parallel loop begun within
    // another one (from any thread) in turn, which would leave the outline
    // search on one core.
    int fine = 0, n = -1;
    capture::Beside motion([this, &frame, &fine, &n] { n = motion_.compare(frame, &fine); }, cv::getNumThreads() > 1);
    out.found = findDocumentOutline(frame, out.corners, &out.angle);
    motion.wait();
    const bool hadOutline = hadOutline_;
    QPoint before[4];
    std::copy(last_, last_ + 4, before);
    hadOutline_ = out.found;
    std::copy(out.corners, out.corners + 4, last_);
    if (n < 0)
        return out;  // the first frame: nothing to compare with
    bool moved = n > 0 || fine > kQuietPixels;
    if (out.found && hadOutline) {
        // The page's outline moved: on a light desk paper against desk
        // changes too little for the pixel test.
        const double diag = std::hypot(double(out.corners[2].x() - out.corners[0].x()),
                                       double(out.corners[2].y() - out.corners[0].y()));
        double most = 0.0;
        for (int i = 0; i < 4; ++i) {
            double nearest = 1e300;
            for (int j = 0; j < 4; ++j)
                nearest = std::min(nearest, std::hypot(double(out.corners[i].x() - before[j].x()),
                                                       double(out.corners[i].y() - before[j].y())));
            most = std::max(most, nearest);
        }
        moved = moved || most > kOutlineShift * diag;
    }
    if (firstComparison_) {
        // Made against an empty picture: neither a motion nor stillness.
        firstComparison_ = false;
        return out;
    }
    if (moved) {
        stillPasses_ = 0;
        armed_ = true;
        return out;
    }
    ++stillPasses_;
    if (armed_ && stillPasses_ >= kSettlePasses && out.found &&
        outlineAreaTriggers(measuredOutlineArea(out.corners), frame.width(), frame.height())) {
        out.snap = true;
        armed_ = false;  // once per settled page
    }
    return out;
}

void AutoScanWatch::reset()
{
    motion_.reset();
    stillPasses_ = 0;
    armed_ = false;
    firstComparison_ = true;
    hadOutline_ = false;
}

}  // namespace scanner
