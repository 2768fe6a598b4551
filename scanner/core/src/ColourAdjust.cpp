/*
 * Applies brightness, contrast, saturation and a few effects to one picture held as 8-bit BGR.
 * Brightness and contrast recompute work_ from source_, and saturation from hsv_, so successive
 * slider values replace each other instead of adding up. Relief and sharpen start from whatever
 * work_ holds and write back into it, so their result depends on the calls before them. Grey and
 * black-and-white read source_ and leave work_ alone.
 */
#include "scanner_core/ColourAdjust.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace scanner {

unsigned char saturateChannel(double value)
{
    // std::clamp would let NaN through, since its comparisons are false, and converting NaN to an
    // integer is undefined.
    if (std::isnan(value))
        return 0;
    // 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(value);  // default rounding: ties to even
    return static_cast<unsigned char>(std::clamp(r, 0.0, 255.0));
}

// Maps a slider value to a multiplier: 0 gives 0.5, 10 gives exactly 1.0 (no change) and 30 gives
// 2.0.
double contrastFactor(int value)
{
    return (double(value) / 10.0) * 0.5 + 0.5;
}

cv::Mat pictureToBgr(const QImage &picture)
{
    if (picture.isNull())
        return cv::Mat();
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // The view borrows the pixels of rgb and needs its stride, because QImage pads rows to four
    // bytes. The conversion below writes into a matrix with memory of its own, which may outlive
    // rgb.
    const cv::Mat view(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                       size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

QImage bgrToPicture(const cv::Mat &bgr)
{
    if (bgr.empty())
        return QImage();
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    // The QImage only wraps rgb's memory, which is freed on return; copy() gives the result its
    // own pixels.
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

namespace {
// Writes f(pixel) of every pixel of `from` into `to`, saturated.
template <typename F>
void mapPixels(const cv::Mat &from, cv::Mat &to, F f)
{
    for (int y = 0; y < from.rows; ++y) {
        const cv::Vec3b *in = from.ptr<cv::Vec3b>(y);
        cv::Vec3b *out = to.ptr<cv::Vec3b>(y);
        for (int x = 0; x < from.cols; ++x) {
            const cv::Vec3d v = f(cv::Vec3d(in[x][0], in[x][1], in[x][2]));
            out[x] = cv::Vec3b(saturateChannel(v[0]), saturateChannel(v[1]), saturateChannel(v[2]));
        }
    }
}
}  // namespace

ColourAdjuster::ColourAdjuster(const QImage &picture) : source_(pictureToBgr(picture))
{
    if (source_.empty())
        return;
    work_ = source_.clone();
    cv::cvtColor(source_, hsv_, cv::COLOR_BGR2HSV);
}

std::optional<QImage> ColourAdjuster::brightness(int value)
{
    // No value means nothing to change, and work_ stays as the previous call left it.
    if (!isValid() || value == 0)
        return std::nullopt;
    const double v = value;
    mapPixels(source_, work_, [v](cv::Vec3d p) { return cv::Vec3d(p[0] + v, p[1] + v, p[2] + v); });
    return bgrToPicture(work_);
}

std::optional<QImage> ColourAdjuster::contrast(int value)
{
    const double k = contrastFactor(value);
    if (!isValid() || k == 1.0)
        return std::nullopt;
    mapPixels(source_, work_, [k](cv::Vec3d p) { return cv::Vec3d(p[0] * k, p[1] * k, p[2] * k); });
    return bgrToPicture(work_);
}

std::optional<QImage> ColourAdjuster::saturation(int value)
{
    if (!isValid() || value == 0)
        return std::nullopt;
    const double s = value;
    mapPixels(hsv_, work_, [s](cv::Vec3d p) { return cv::Vec3d(p[0], p[1] + s, p[2]); });
    // Until here work_ holds HSV pixels; it must be BGR again before any other method reads it.
    cv::cvtColor(work_, work_, cv::COLOR_HSV2BGR);
    return bgrToPicture(work_);
}

QImage ColourAdjuster::grey() const
{
    if (!isValid())
        return QImage();
    cv::Mat g;
    cv::cvtColor(source_, g, cv::COLOR_BGR2GRAY);
    return QImage(g.data, g.cols, g.rows, int(g.step), QImage::Format_Grayscale8).copy();
}

QImage ColourAdjuster::blackWhite() const
{
    const QImage g = grey();
    return g.isNull() ? g : g.convertToFormat(QImage::Format_Mono);
}

QImage ColourAdjuster::relief()
{
    // A flat area becomes mid-grey 128; a pixel of 100 with a lower-right neighbour of 110 becomes
    // 138. The last row and column have no such neighbour and keep their values.
    if (!isValid())
        return QImage();
    const int channels = work_.channels();
    // Column by column, each column top to bottom: every pixel reads its
    // lower-right neighbour before that one changes.
    for (int j = 0; j + 1 < work_.cols; ++j)
        for (int i = 0; i + 1 < work_.rows; ++i) {
            uchar *p = work_.ptr<uchar>(i) + j * channels;
            const uchar *q = work_.ptr<uchar>(i + 1) + (j + 1) * channels;
            for (int c = 0; c < channels; ++c)
                p[c] = static_cast<uchar>(std::clamp(int(q[c]) - int(p[c]) + 128, 0, 255));
        }
    return bgrToPicture(work_);
}

QImage ColourAdjuster::sharpen()
{
    if (!isValid())
        return QImage();
    cv::Mat smooth;
    // With sigma 0 OpenCV derives it from the kernel: 0.3 * (10 - 1) + 0.8 = 3.5 for 21 pixels.
    cv::GaussianBlur(work_, smooth, cv::Size(21, 21), 0);
    cv::subtract(work_, smooth, work_);   // saturated: negative detail becomes 0
    cv::add(source_, work_, smooth);      // saturated
    return bgrToPicture(smooth);
}

QImage ColourAdjuster::reversed(const QImage &shown)
{
    QImage out = shown;
    // InvertRgb leaves alpha alone, and the shared pixels are detached first, so the caller's
    // picture does not change.
    if (!out.isNull())
        out.invertPixels(QImage::InvertRgb);
    return out;
}

}  // namespace scanner
