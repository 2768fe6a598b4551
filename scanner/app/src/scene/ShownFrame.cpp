/*
 * Draws a frame reduced to exactly the device pixels it covers, and keeps the reduced picture so
 * that repainting the same frame needs no scaling. ShownFrame::paint asks shrunkFrameRect where
 * the frame lands, has shrinkFrame make a picture of that size when the frame or the size has
 * changed, and draws it one to one. An empty rectangle or a null picture from these helpers sends
 * paint back to an ordinary drawImage. The background is filled separately by fillAroundFrame,
 * which leaves out what an opaque frame will cover.
 */
#include "scanner/ShownFrame.h"

#include <QPainter>
#include <QTransform>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace scanner {

namespace {

bool isFourBytes(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// An RGB888 frame between two and three times the size: every output pixel
// the average of the 2 x 2 block nearest its centre, written straight into
// RGB32 (one pass over the rows it needs).
QImage shrinkByPairs(const QImage &frame, const QSize &size)
{
    const int w = frame.width();
    const int h = frame.height();
    const double fx = double(w) / size.width();
    const double fy = double(h) / size.height();
    // Byte offsets of each block's left pixel, worked out once for all rows.
    std::vector<int> column(size_t(size.width()));
    // At 1000 to 400 pixels fx is 2.5, so output pixel 1 has its centre at 3.75, which rounds to 4
    // and gives source pixels 3 and 4. The limit w - 2 keeps the right neighbour, read up to
    // offset p + 5, inside the row.
    for (int X = 0; X < size.width(); ++X)
        column[size_t(X)] = 3 * std::clamp(int(std::lround((X + 0.5) * fx)) - 1, 0, w - 2);
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    for (int Y = 0; Y < size.height(); ++Y) {
        const int y = std::clamp(int(std::lround((Y + 0.5) * fy)) - 1, 0, h - 2);
        const uchar *a = frame.constScanLine(y);
        const uchar *b = frame.constScanLine(y + 1);
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(Y));
        for (int X = 0; X < size.width(); ++X) {
            const int p = column[size_t(X)];
            // Adding 2 before the shift rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 >>
            // 2 is 11.
            const unsigned r = (a[p] + a[p + 3] + b[p] + b[p + 3] + 2u) >> 2;
            const unsigned g = (a[p + 1] + a[p + 4] + b[p + 1] + b[p + 4] + 2u) >> 2;
            const unsigned bl = (a[p + 2] + a[p + 5] + b[p + 2] + b[p + 5] + 2u) >> 2;
            row[X] = 0xff000000u | (r << 16) | (g << 8) | bl;
        }
    }
    return out;
}

}  // namespace

// Returns a null image for empty input, for enlarging on either axis, or when memory runs out. An
// RGB888 frame comes back as RGB32; the four-byte formats keep their own.
QImage shrinkFrame(const QImage &frame, const QSize &size)
{
    if (frame.isNull() || size.isEmpty() || size.width() > frame.width() || size.height() > frame.height())
        return QImage();
    QImage source = frame;
    if (source.format() != QImage::Format_RGB888 && !isFourBytes(source.format()))
        source = source.convertToFormat(QImage::Format_RGB32);
    const bool three = source.format() == QImage::Format_RGB888;
    // The smaller whole ratio of the two axes, at least 1 after the checks above. Averaging by it
    // cannot go below the target: 3000 x 2000 to 700 x 500 gives 4, so 750 x 500 is averaged first
    // and then scaled linearly.
    const int block = std::min(source.width() / size.width(), source.height() / size.height());
    if (three && block == 2)
        return shrinkByPairs(source, size);
    // Wraps the image's memory without a copy, so source must outlive it and the pixels may only
    // be read.
    const cv::Mat in(source.height(), source.width(), three ? CV_8UC3 : CV_8UC4,
                     const_cast<uchar *>(source.constBits()), size_t(source.bytesPerLine()));

    // Whole blocks first (the fast exact average), then the rest linearly.
    cv::Mat averaged = in;
    if (block >= 2)
        cv::resize(in, averaged, cv::Size(), 1.0 / block, 1.0 / block, cv::INTER_AREA);
    cv::Mat scaled;
    if (averaged.cols == size.width() && averaged.rows == size.height())
        scaled = averaged;
    else
        cv::resize(averaged, scaled, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_LINEAR);

    QImage out(size, three ? QImage::Format_RGB32 : source.format());
    if (out.isNull())
        return QImage();
    // Wraps the output image's own memory. Size and type must match what is written, or OpenCV
    // would allocate another buffer and leave the image unfilled.
    cv::Mat dst(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    if (three) {
        // R, G, B bytes into the B, G, R, 255 of a 32-bit pixel.
        cv::cvtColor(scaled, dst, cv::COLOR_RGB2BGRA);
    } else {
        scaled.copyTo(dst);
    }
    return out;
}

// An empty result means the frame is not simply shrunk: it is turned, sheared, mirrored, enlarged
// or shown at its own size, or it would be less than a pixel wide or high.
QRect shrunkFrameRect(const QTransform &transform, const QSize &frameSize)
{
    if (frameSize.isEmpty() || transform.type() > QTransform::TxScale)
        return QRect();
    const double sx = transform.m11();
    const double sy = transform.m22();
    if (!(sx > 0.0 && sy > 0.0 && sx <= 1.0 && sy <= 1.0 && (sx < 1.0 || sy < 1.0)))
        return QRect();
    const QRectF mapped = transform.mapRect(QRectF(QPointF(0, 0), QSizeF(frameSize)));
    // Edges are rounded, not the size, so each lands on the nearest device pixel: 10.4 to 343.4
    // becomes 10 to 343, 333 pixels wide.
    const int left = int(std::lround(mapped.left()));
    const int top = int(std::lround(mapped.top()));
    const int right = int(std::lround(mapped.right()));
    const int bottom = int(std::lround(mapped.bottom()));
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

// Top and bottom bands take the full width and the side bands only the hole's height, so none
// overlap. An area of 100 x 100 with a 50 x 40 hole at (20, 30) gives 100 x 30 above and below, 20
// x 40 on the left and 30 x 40 on the right.
QVector<QRectF> areaAround(const QRectF &area, const QRectF &hole)
{
    QVector<QRectF> out;
    if (area.isEmpty())
        return out;
    const QRectF inside = area.intersected(hole);
    if (inside.isEmpty()) {
        out << area;
        return out;
    }
    if (inside.top() > area.top())
        out << QRectF(area.left(), area.top(), area.width(), inside.top() - area.top());
    if (inside.bottom() < area.bottom())
        out << QRectF(area.left(), inside.bottom(), area.width(), area.bottom() - inside.bottom());
    if (inside.left() > area.left())
        out << QRectF(area.left(), inside.top(), inside.left() - area.left(), inside.height());
    if (inside.right() < area.right())
        out << QRectF(inside.right(), inside.top(), area.right() - inside.right(), inside.height());
    return out;
}

void fillAroundFrame(QPainter *painter, const QRectF &area, const QBrush &brush, const QSize &frameSize,
                     bool frameOpaque)
{
    if (!painter)
        return;
    QRectF hole;
    const QTransform full = painter->deviceTransform();
    // Device pixels per unit of the painter, the smaller of the two axes.
    const double scale = std::min(std::hypot(full.m11(), full.m12()), std::hypot(full.m21(), full.m22()));
    if (frameOpaque && !frameSize.isEmpty() && scale > 0.0) {
        // One device pixel in the painter's units, 4 at a scale of 0.25. The hole shrinks by it so
        // that the fill runs under the frame's edge and rounding leaves no gap. A frame that is
        // not opaque gets no hole, since the background shows through it.
        const double margin = 1.0 / scale;
        hole = QRectF(QPointF(0, 0), QSizeF(frameSize)).adjusted(margin, margin, -margin, -margin);
    }
    for (const QRectF &band : areaAround(area, hole))
        painter->fillRect(band, brush);
}

void ShownFrame::paint(QPainter *painter, const QImage &frame)
{
    if (!painter || frame.isNull())
        return;
    // The painter's whole transform, down to the paint device's pixels.
    const QTransform full = painter->deviceTransform();
    // Without smoothing asked for there is nothing to gain from the reduced picture, and the
    // inverse taken further down needs an invertible world transform.
    const QRect target = painter->testRenderHint(QPainter::SmoothPixmapTransform) && painter->worldTransform().isInvertible()
                             ? shrunkFrameRect(full, frame.size())
                             : QRect();
    if (target.isEmpty()) {
        painter->drawImage(QPointF(0, 0), frame);
        return;
    }
    // The cache key changes when the image's pixels do, so it stands for the content without
    // comparing it. A failed shrink leaves shrunk_ null and is tried again at the next paint;
    // scalings_ counts that attempt too.
    if (frame.cacheKey() != key_ || target.size() != size_ || shrunk_.isNull()) {
        shrunk_ = shrinkFrame(frame, target.size());
        key_ = frame.cacheKey();
        size_ = target.size();
        ++scalings_;
        if (shrunk_.isNull()) {
            painter->drawImage(QPointF(0, 0), frame);
            return;
        }
    }
    // One shrunk pixel on one device pixel: no filtering left to do.
    // The world transform that leaves only a move to the target's corner:
    // what follows the world transform (window, device scale, the widget's
    // place in its backing store) is undone.
    painter->save();
    // As full is world * rest, the inverse of world times full isolates rest. Setting move *
    // inverse(rest) then leaves just the move. With a world scale of 0.25 and a device scale of 2,
    // rest is 2 and the painter gets 0.5 to cancel it.
    const QTransform rest = painter->worldTransform().inverted() * full;
    painter->setWorldTransform(QTransform::fromTranslate(target.left(), target.top()) * rest.inverted());
    painter->drawImage(QPoint(0, 0), shrunk_);
    painter->restore();
}

// Frees the picture and makes the next paint scale again; the scalings_ count goes on.
void ShownFrame::clear()
{
    key_ = 0;
    size_ = QSize();
    shrunk_ = QImage();
}

}  // namespace scanner
