#include "scanner_core/OutlineSearch.h"

#include <capture/AreaShrink.h>
#include <capture/Beside.h>
#include <capture/BookPage.h>
#include <capture/FrameConversions.h>
#include <capture/OutlineBox.h>
#include <capture/PageQuad.h>
#include <capture/PageSides.h>
#include <capture/TopSheet.h>
#include <capture/MinAreaRect.h>
#include <capture/NearestScale.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>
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

// The outline's sides fitted again on the frame, read in place where its
// pixels allow it.
void refineOnFrame(const QImage &picture, std::array<cv::Point2d, 4> &corners, double band)
{
    QImage frame = picture;
    int type = -1;
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        type = CV_8UC4;
        break;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        type = CV_8UC3;
        break;
    case QImage::Format_Grayscale8:
        type = CV_8UC1;
        break;
    default:
        frame = picture.convertToFormat(QImage::Format_RGB32);
        type = CV_8UC4;
        break;
    }
    const cv::Mat m(frame.height(), frame.width(), type, const_cast<uchar *>(frame.constBits()),
                    size_t(frame.bytesPerLine()));
    capture::refinePageSides(m, corners, band);
    capture::fitBookPage(m, corners);
}

// The smallest step (up to 64 search pixels) that is a whole number of the
// picture's pixels along an axis, or 0.
int wholeStep(int picture, int search)
{
    for (int m = 1; m <= 64; ++m)
        if ((int64_t(m) * picture) % search == 0)
            return m;
    return 0;
}

// A page laid on another page: the outline `c` (x, y pairs in the search
// picture) moved in to the top sheet's own edges, the quad's box and area
// with it. The picture is shrunk by area, not by dropping rows and columns:
// the top sheet's edge over the sheet below may be a line a pixel wide.
bool topSheetOnly(const QImage &picture, const QSize &search, int c[8], capture::PageQuad *quad)
{
    // Only the outline's box with a margin, its edges on whole pixels of
    // both pictures, so that it shrinks exactly as the whole picture would.
    QRect box(QPoint(0, 0), search);
    const int mx = wholeStep(picture.width(), search.width()), my = wholeStep(picture.height(), search.height());
    if (mx > 0 && my > 0) {
        int left = c[0], right = c[0], top = c[1], bottom = c[1];
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, c[2 * i]);
            right = std::max(right, c[2 * i]);
            top = std::min(top, c[2 * i + 1]);
            bottom = std::max(bottom, c[2 * i + 1]);
        }
        left = std::max(0, (left - 24) / mx * mx);
        top = std::max(0, (top - 24) / my * my);
        right = std::min(search.width(), (right + 24 + mx) / mx * mx);
        bottom = std::min(search.height(), (bottom + 24 + my) / my * my);
        if (right - left < 16 || bottom - top < 16)
            return false;
        box = QRect(left, top, right - left, bottom - top);
    }
    const QRect from(int(int64_t(box.left()) * picture.width() / search.width()),
                     int(int64_t(box.top()) * picture.height() / search.height()),
                     int(int64_t(box.width()) * picture.width() / search.width()),
                     int(int64_t(box.height()) * picture.height() / search.height()));
    const bool direct = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage rgb = direct ? picture : asRgb32(picture.copy(from));
    const QPoint at = direct ? from.topLeft() : QPoint(0, 0);
    const cv::Mat bgra(rgb.height(), rgb.width(), CV_8UC4, const_cast<uchar *>(rgb.constBits()),
                       size_t(rgb.bytesPerLine()));
    cv::Mat full, grey;
    cv::cvtColor(bgra(cv::Rect(at.x(), at.y(), from.width(), from.height())), full, cv::COLOR_BGRA2GRAY);
    if (!capture::shrinkByArea(full, cv::Size(box.width(), box.height()), &grey))
        cv::resize(full, grey, cv::Size(box.width(), box.height()), 0, 0, cv::INTER_AREA);
    std::array<cv::Point2f, 4> sheet;
    for (size_t i = 0; i < 4; ++i)
        sheet[i] = cv::Point2f(float(c[2 * i] - box.left()), float(c[2 * i + 1] - box.top()));
    if (!capture::cutToTopSheet(grey, sheet))
        return false;
    for (cv::Point2f &p : sheet)
        p += cv::Point2f(float(box.left()), float(box.top()));
    for (size_t i = 0; i < 4; ++i) {
        c[2 * i] = cvRound(sheet[i].x);
        c[2 * i + 1] = cvRound(sheet[i].y);
    }
    const std::vector<cv::Point2f> outline(sheet.begin(), sheet.end());
    quad->box = capture::legacyMinAreaRect(outline);
    quad->area = std::fabs(cv::contourArea(outline));
    return true;
}

// Whether the last search found the page by the contrast step: on a dark
// desk it mostly does, and the paper steps are then only begun beside it.
std::atomic<bool> contrastFoundLast{false};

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
        int x = 0;
#if CV_SIMD128
        // Sixteen pixels at a time: the boost is 8 v - 689 held to 0..255
        // (the table's own values), then the same weighted sum.
        const cv::v_int16x8 offset = cv::v_setall_s16(689), zero = cv::v_setzero_s16(), top = cv::v_setall_s16(255);
        const auto boost = [&](const cv::v_uint16x8 &v) {
            return cv::v_min(cv::v_max(cv::v_reinterpret_as_s16(v << 3) - offset, zero), top);
        };
        for (; x + 16 <= width; x += 16) {
            cv::v_uint8x16 b, g, r, a;
            cv::v_load_deinterleave(reinterpret_cast<const uchar *>(in + x), b, g, r, a);
            cv::v_uint16x8 b0, b1, g0, g1, r0, r1;
            cv::v_expand(b, b0, b1);
            cv::v_expand(g, g0, g1);
            cv::v_expand(r, r0, r1);
            const cv::v_int16x8 lo = (cv::v_setall_s16(11) * boost(r0) + (boost(g0) << 4) + cv::v_setall_s16(5) * boost(b0)) >> 5;
            const cv::v_int16x8 hi = (cv::v_setall_s16(11) * boost(r1) + (boost(g1) << 4) + cv::v_setall_s16(5) * boost(b1)) >> 5;
            cv::v_store(row + x, cv::v_pack_u(lo, hi));
        }
#endif
        for (; x < width; ++x) {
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
    const QImage scaled = asRgb32(capture::scaledNearest(picture, outlineSearchSize(picture.size())));
    if (scaled.isNull())
        return false;
    const int ws = scaled.width();
    const int hs = scaled.height();

    // A light or textured desk: the paper steps, on a half-size copy. Begun
    // beside the contrast step where there is a second core and the last
    // search needed them.
    cv::Mat bgr, half;
    const auto halfCopy = [&] {
        const cv::Mat bgra(hs, ws, CV_8UC4, const_cast<uchar *>(scaled.constBits()), size_t(scaled.bytesPerLine()));
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
        cv::resize(bgr, half, cv::Size(ws / 2, hs / 2), 0, 0, cv::INTER_AREA);
    };
    std::optional<capture::DeskSearch> onDesk;
    const bool beside = cv::getNumThreads() > 1 && !contrastFoundLast.load(std::memory_order_relaxed);
    if (beside) {
        halfCopy();
        onDesk.emplace(half, bgr);
    }

    // The contrast step first: it separates a page from a dark desk.
    capture::PageQuad quad;
    bool found = false;
    const auto contrastStep = [&scaled, ws, hs](capture::PageQuad *q, bool *found) {
        IplImage *grey = QImageToEnhancedGrayIplImage(scaled);
        if (!grey)
            return false;
        std::vector<cv::Point> contour;
        const bool any = capture::largestOutlineContour(cv::cvarrToMat(grey), &contour);
        cvReleaseImage(&grey);
        *found = any && capture::pageQuadOfContour(contour, cv::Size(ws, hs), q);
        return true;
    };
    double scale = 1.0;
    if (beside) {
        // Where the last search needed the paper steps, the contrast step on
        // a thread of its own and the paper steps here, given up once the
        // contrast step has the page.
        std::atomic<bool> byContrast{false};
        capture::PageQuad contrastQuad, deskQuad;
        bool greyMade = false, contrastFound = false;
        capture::Beside contrast([&] {
            greyMade = contrastStep(&contrastQuad, &contrastFound);
            byContrast.store(contrastFound, std::memory_order_relaxed);
        }, true);
        const bool onDeskFound = onDesk->find(&deskQuad, &byContrast);
        contrast.wait();
        if (!greyMade)
            return false;
        if (contrastFound) {
            quad = contrastQuad;
            found = true;
        } else {
            quad = deskQuad;
            found = onDeskFound;
            scale = double(ws) / half.cols;
        }
    } else {
        if (!contrastStep(&quad, &found))
            return false;
        if (!found) {
            halfCopy();
            onDesk.emplace(half, bgr);
            scale = double(ws) / half.cols;
            found = onDesk->find(&quad);
        }
    }
    onDesk.reset();
    contrastFoundLast.store(found && scale == 1.0, std::memory_order_relaxed);
    if (!found)
        return false;

    // The corners in the frame's pixels (pixel centres map onto pixel
    // centres), each side then fitted again on the frame itself: the search
    // picture is a quarter or less of it.
    std::array<cv::Point2d, 4> k;
    cv::Point2f boxCorners[4];
    quad.box.points(boxCorners);
    const double fromX = double(w0) / ws * scale, fromY = double(h0) / hs * scale;
    for (size_t i = 0; i < 4; ++i) {
        // A page seen square-on on a dark desk: the rectangle's corners.
        const cv::Point2f p = quad.rectangular && scale == 1.0 ? boxCorners[i] : quad.corners[i];
        k[i] = cv::Point2d((p.x + 0.5) * fromX - 0.5, (p.y + 0.5) * fromY - 0.5);
    }
    // Two sheets, one on the other, are one bright area: the top sheet alone,
    // cut on the search picture.
    int s[8];
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2f p = quad.rectangular && scale == 1.0 ? boxCorners[i] : quad.corners[i];
        s[2 * i] = cvRound(p.x * scale);
        s[2 * i + 1] = cvRound(p.y * scale);
    }
    // Mostly there is no sheet below: the sides are fitted on the frame
    // beside the cut where there is a second core, and again only when the
    // cut moved the corners.
    const double band = 3.0 * std::max(fromX, fromY);
    std::array<cv::Point2d, 4> refined = k;
    capture::Beside refine([&picture, &refined, band] { refineOnFrame(picture, refined, band); },
                           cv::getNumThreads() > 1);
    if (topSheetOnly(picture, QSize(ws, hs), s, &quad)) {
        for (size_t i = 0; i < 4; ++i)
            k[i] = cv::Point2d((s[2 * i] + 0.5) * w0 / ws - 0.5, (s[2 * i + 1] + 0.5) * h0 / hs - 0.5);
        refineOnFrame(picture, k, band);
    } else {
        refine.wait();
        k = refined;
    }
    int c[8];
    for (size_t i = 0; i < 4; ++i) {
        c[2 * i] = std::clamp(int(std::lround(k[i].x)), 0, w0 - 1);
        c[2 * i + 1] = std::clamp(int(std::lround(k[i].y)), 0, h0 - 1);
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
