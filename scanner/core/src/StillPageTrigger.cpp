#include "scanner_core/StillPageTrigger.h"

#include "scanner_core/OutlineSearch.h"

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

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

int MotionTest::compare(const QImage &frame)
{
    if (frame.isNull())
        return -1;
    ++frames_;
    if (frames_ == 1) {
        previous_ = cv::Mat::zeros(kHeight, kWidth, CV_32FC1);
        current_ = cv::Mat(kHeight, kWidth, CV_32FC1);
        difference_ = cv::Mat(kHeight, kWidth, CV_32FC1);
        changed_ = cv::Mat(kHeight, kWidth, CV_8UC1);
        return -1;
    }
    const QImage small = frame.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    IplImage *grey = QImageToIplImage(small, 0);
    if (!grey)
        return -1;
    cv::cvarrToMat(grey).convertTo(current_, CV_32F, 1.0, 0.0);
    cvReleaseImage(&grey);
    cv::absdiff(current_, previous_, difference_);
    cv::Mat binary;
    cv::threshold(difference_, binary, kThreshold, 255.0, cv::THRESH_BINARY);
    binary.convertTo(changed_, CV_8U);
    cv::erode(changed_, changed_, cv::Mat());
    cv::dilate(changed_, changed_, cv::Mat());
    current_.copyTo(previous_);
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
