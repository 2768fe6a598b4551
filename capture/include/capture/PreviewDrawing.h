#pragma once
// Drawing routines of the preview, on QImage targets.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace capture {

// The preview's background: light grey 192, 192, 192.
QRgb previewBackground();

// Fills the whole target light grey.
void fillPreviewBackground(QImage& target);

// Light grey, then `text` centred in red. False for a null target.
bool drawCentredText(QImage& target, const QString& text);

// Fills the size.width() x size.height() rectangle whose top-left corner is
// centre - (width / 2, height / 2), clipped to the target.
void fillCentredRect(QImage& target, QPoint centre, QSize size, QColor colour);

// Anti-aliased line from `from` to `to`, both ends included, one pixel step at a
// time along the longer axis (Wu): at each step the line's exact position
// between two pixels splits `levels` intensity levels (2..256) between them,
// the nearer pixel getting the larger share; a pixel at intensity w of L - 1
// becomes (background * (L - 1 - w) + colour * w) / (L - 1), rounded.
// Pixels outside the target are skipped. False (nothing drawn) for a null or
// indexed target or a level count outside 2..256.
bool drawAntialiasedLine(QImage& target, QPoint from, QPoint to, QColor colour, int levels);

// Multiplies the first three channels of every pixel by 0.5 + level / 20
// (level 0..10; 10 changes nothing), truncating. 32-bit and RGB888 images;
// false (image unchanged) for other formats or a level outside 0..10.
bool dimByLevel(QImage& image, int level);

}  // namespace capture
