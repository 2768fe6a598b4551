#pragma once
// The painted pictures of the drawing controls (pure functions over QPixmap).

#include <QColor>
#include <QPixmap>
#include <QString>

namespace presenter {

QPixmap colourSwatchPixmap(const QColor &colour);                          // 20x20
QPixmap colourButtonPixmap(const QString &file, const QColor &colour);     // 50x80
QPixmap transparencyPixmap(int alpha);                                     // 103x103
QPixmap lineSizePixmap(int width);                                         // 103x103
QPixmap eraserSizePixmap(int size);                                        // 103x103

// Picture of an annotation shape type (100 rectangle, 101 ellipse, 102
// triangle) for the drawing-tool buttons: the shape's outline in black on a
// transparent 250x250 picture.
QPixmap shapePicture(int diagramType);

}  // namespace presenter
