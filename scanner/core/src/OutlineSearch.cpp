#include "scanner_core/OutlineSearch.h"

#include <capture/FrameConversions.h>
#include <capture/OutlineBox.h>
#include <capture/PageQuad.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace scanner {

namespace {

const std::array<uchar, 256> &enhanceTable()
{
    static const std::array<uchar, 256> table = [] {
        std::array<uchar, 256> t{};
        for (int v = 0; v < 256; ++v)
            t[size_t(v)] = uchar(enhancedChannel(v));
        return t;
    }();
    return table;
}

QImage asRgb32(const QImage &picture)
{
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int enhancedChannel(int value)
{
    const int brightness = int(std::floor(25.4));
    const int v = int(std::floor(double(value - 127 + brightness) * 8.0)) + 127;
    return std::clamp(v, 0, 255);
}

IplImage *QImageToIplImage(const QImage &picture, int kind)
{
    if (picture.isNull())
        return nullptr;
    if (kind != 1)
        return capture::QImageToGrayIplImage(picture);
    const QImage rgb = asRgb32(picture);
    IplImage *out = cvCreateImage(cvSize(rgb.width(), rgb.height()), IPL_DEPTH_8U, 3);
    if (!out)
        return nullptr;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *row = reinterpret_cast<uchar *>(out->imageData + size_t(y) * size_t(out->widthStep));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(in[x]);
            const int g = qGreen(in[x]);
            const int b = qBlue(in[x]);
            row[3 * x] = uchar(b);
            row[3 * x + 1] = uchar(g);
            row[3 * x + 2] = uchar(r);
        }
    }
    return out;
}

IplImage *QImageToEnhancedGrayIplImage(const QImage &picture)
{
    if (picture.isNull())
        return nullptr;
    const QImage rgb = asRgb32(picture);
    const int width = rgb.width();
    const int height = rgb.height();
    IplImage *out = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1);
    if (!out)
        return nullptr;
    // The boost and the channel's weight in one table per channel.
    const std::array<uchar, 256> &t = enhanceTable();
    uint16_t red[256], green[256], blue[256];
    for (int v = 0; v < 256; ++v) {
        red[v] = uint16_t(11 * t[size_t(v)]);
        green[v] = uint16_t(16 * t[size_t(v)]);
        blue[v] = uint16_t(5 * t[size_t(v)]);
    }
    for (int y = 0; y < height; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *row = reinterpret_cast<uchar *>(out->imageData + size_t(y) * size_t(out->widthStep));
        for (int x = 0; x < width; ++x) {
            const QRgb c = in[x];
            row[x] = uchar((red[(c >> 16) & 0xff] + green[(c >> 8) & 0xff] + blue[c & 0xff]) >> 5);
        }
    }
    return out;
}

QSize outlineSearchSize(const QSize &frame)
{
    if (frame.isEmpty())
        return QSize();
    const QSize box = frame.width() > frame.height() ? QSize(1024, 768) : QSize(768, 1024);
    return frame.scaled(box, Qt::KeepAspectRatio);
}

bool findDocumentOutline(const QImage &picture, QPoint corners[4], float *angle, double *fill)
{
    if (picture.isNull() || !corners || !angle)
        return false;
    const int w0 = picture.width();
    const int h0 = picture.height();
    const QSize box = w0 > h0 ? QSize(1024, 768) : QSize(768, 1024);
    const QImage scaled = asRgb32(picture.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation));
    if (scaled.isNull())
        return false;
    const int ws = scaled.width();
    const int hs = scaled.height();

    // The contrast step first: it separates a page from a dark desk.
    IplImage *grey = QImageToEnhancedGrayIplImage(scaled);
    if (!grey)
        return false;
    std::vector<cv::Point> contour;
    const bool any = capture::largestOutlineContour(cv::cvarrToMat(grey), &contour);
    cvReleaseImage(&grey);
    capture::PageQuad quad;
    bool found = any && capture::pageQuadOfContour(contour, cv::Size(ws, hs), &quad);
    double scale = 1.0;
    if (!found) {
        // A light or textured desk: the paper steps, on a half-size copy.
        const cv::Mat bgra(hs, ws, CV_8UC4, const_cast<uchar *>(scaled.constBits()), size_t(scaled.bytesPerLine()));
        cv::Mat bgr, half;
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
        cv::resize(bgr, half, cv::Size(ws / 2, hs / 2), 0, 0, cv::INTER_AREA);
        scale = double(ws) / half.cols;
        found = capture::findPageQuadOnDesk(half, &quad, bgr);
    }
    if (!found)
        return false;

    int c[8];
    if (quad.rectangular && scale == 1.0) {
        // A page seen square-on: the rectangle's corners, as always.
        capture::roundedBoxCorners(quad.box, c);
    } else {
        for (int i = 0; i < 4; ++i) {
            c[2 * i] = cvRound(quad.corners[size_t(i)].x * scale);
            c[2 * i + 1] = cvRound(quad.corners[size_t(i)].y * scale);
        }
    }
    for (int i = 0; i < 4; ++i) {
        c[2 * i] = int(int64_t(c[2 * i]) * w0 / ws);
        c[2 * i + 1] = int(int64_t(c[2 * i + 1]) * h0 / hs);
    }
    capture::startAtSmallestProduct(c);
    for (int i = 0; i < 4; ++i)
        corners[i] = QPoint(c[2 * i], c[2 * i + 1]);
    *angle = quad.box.angle;
    if (fill) {
        const double boxArea = double(quad.box.size.width) * double(quad.box.size.height);
        *fill = boxArea > 0.0 ? quad.area / boxArea : 0.0;
    }
    return true;
}

}  // namespace scanner
