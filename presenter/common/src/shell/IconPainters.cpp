/*
 * Draws small pictures in memory for colours, transparency, line and eraser sizes and shapes. Each
 * function paints a pixmap of fixed size from its arguments alone and returns it, sharing no state
 * with the others. They use QPixmap, so a QGuiApplication must exist before the first call.
 */
#include "presenter/IconPainters.h"

#include <QPainter>
#include <QPolygonF>

namespace presenter {

QPixmap colourSwatchPixmap(const QColor &colour)
{
    QPixmap pixmap(20, 20);
    QPainter painter(&pixmap);
    // A colour with zero alpha would leave nothing to see, so it is shown as a grey box with an
    // outline instead.
    if (colour.alpha() != 0) {
        painter.setPen(Qt::NoPen);
        painter.fillRect(QRect(0, 0, 20, 20), colour);
    } else {
        painter.fillRect(QRect(0, 0, 20, 20), QColor(96, 106, 116));
        // An outline one pixel wide reaches one pixel past the rectangle's size, so 19 covers the
        // full 20 pixels.
        painter.drawRect(QRect(0, 0, 19, 19));
    }
    return pixmap;
}

QPixmap colourButtonPixmap(const QString &file, const QColor &colour)
{
    QPixmap pixmap(50, 80);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The colour strip starts at row 60; the pixmap ends at row 80, so the rest of the rectangle
    // is clipped and 20 rows remain.
    painter.fillRect(QRect(0, 60, 40, 80), colour);
    // A transparent fill draws nothing, so the strip gets an outline to stay visible.
    if (colour == QColor(Qt::transparent))
        painter.drawRect(QRect(0, 60, 39, 18));
    const QPixmap picture(file);
    // Takes the top left 42 by 42 pixels of the picture and stretches them to 50 by 58, which
    // leaves the strip below free.
    painter.drawPixmap(QRect(0, 0, 50, 58), picture, QRect(0, 0, 42, 42));
    return pixmap;
}

QPixmap transparencyPixmap(int alpha)
{
    QPixmap pixmap(103, 103);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The alpha is clamped because QColor rejects components outside 0 to 255.
    const QColor colour(0, 0, 200, qBound(0, alpha, 255));
    painter.setPen(colour);
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    painter.fillRect(QRect(0, 0, 103, 103), painter.brush());
    return pixmap;
}

QPixmap lineSizePixmap(int width)
{
    QPixmap pixmap(103, 103);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    // The second corner is inclusive, so the dot is width + 8 pixels across and even thin lines
    // stay visible: width 2 gives o = 49 and a dot from 49 to 58.
    const int o = (100 - width) / 2;
    painter.drawEllipse(QRect(QPoint(o, o), QPoint(width + 7 + o, width + 7 + o)));
    return pixmap;
}

QPixmap eraserSizePixmap(int size)
{
    QPixmap pixmap(103, 103);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const int o = (100 - size) / 2;
    painter.drawEllipse(QRect(o, o, size, size));
    painter.setPen(Qt::white);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    // The white disc leaves a black ring 3 pixels wide. The size must be above 6 for any white to
    // remain; size 10 leaves a disc of 4.
    painter.drawEllipse(QRect(o + 3, o + 3, size - 6, size - 6));
    return pixmap;
}

QPixmap shapePicture(int diagramType)
{
    QPixmap pixmap(250, 250);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 8));
    // Moves the origin to the middle, so the shapes are given from -100 to 100. Half the 8 pixel
    // pen falls outside, so the square spans 21 to 229 of the 250 pixels.
    painter.translate(125, 125);
    switch (diagramType) {
    case 100:
        painter.drawRect(QRectF(-100, -100, 200, 200));
        break;
    case 101:
        painter.drawEllipse(QRectF(-100, -100, 200, 200));
        break;
    case 102:
        painter.drawPolygon(QPolygonF({QPointF(0, -100), QPointF(100, 100), QPointF(-100, 100)}));
        break;
    // An unknown type gives a fully transparent picture, not a null one.
    default:
        break;
    }
    return pixmap;
}

}  // namespace presenter
