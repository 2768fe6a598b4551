#pragma once
// The live frame as the view paints it. A view that shrinks the frame (the
// usual fit to the window) would filter the whole frame on every paint; here
// the frame is shrunk once per frame into the view's own pixels and then
// painted unscaled. Any other view (zoomed in, turned) paints the frame as it
// is.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

class QBrush;
class QPainter;
class QTransform;

namespace scanner {

// The frame scaled down to `size`. Two to three times smaller (a camera
// frame fitted into a window): every pixel the average of the 2 x 2 block
// nearest its centre. Otherwise averaged over whole blocks of pixels first,
// then interpolated linearly. RGB888 and grey frames give RGB32; 32-bit
// frames keep their format. Null for a null frame, an empty size or a size
// larger than the frame in either direction.
QImage shrinkFrame(const QImage &frame, const QSize &size);

// The device pixels a frame of `frameSize` painted at (0, 0) covers under
// `transform`, rounded to whole pixels, when the transform only shrinks it
// (no turn, no mirror, no shear, at most 1 on both axes and less on one);
// an empty rectangle otherwise.
QRect shrunkFrameRect(const QTransform &transform, const QSize &frameSize);

// The parts of `area` outside `hole`: up to four bands (above, below, left,
// right), none where the hole covers the area; the whole area when they do
// not meet.
QVector<QRectF> areaAround(const QRectF &area, const QRectF &hole);

// Fills `area` with `brush` except where an opaque frame of `frameSize` at
// (0, 0) will be painted over it (a frame with an alpha channel leaves
// nothing out): a textured brush under a shrinking smooth transform is
// filtered pixel by pixel. The left-out part stops a device pixel inside the
// frame's edges so that no seam shows.
void fillAroundFrame(QPainter *painter, const QRectF &area, const QBrush &brush, const QSize &frameSize,
                     bool frameOpaque);

class ShownFrame {
public:
    // Paints `frame` with its top-left corner at (0, 0) of the painter's
    // coordinates. With smooth pixmap painting on and a shrinking transform
    // the shrunk copy of this frame at this size is made once and reused.
    void paint(QPainter *painter, const QImage &frame);
    // Shrunk copies made so far.
    int scalings() const { return scalings_; }
    // Drops the shrunk copy.
    void clear();

private:
    qint64 key_ = 0;
    QSize size_;
    QImage shrunk_;
    int scalings_ = 0;
};

}  // namespace scanner
