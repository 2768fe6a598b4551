/*
 * Holds the calculations behind the annotation tools: stacking values, cursor shapes, the tool
 * font, background names and the blank-text test. Results are returned and nothing passed in is
 * changed, so callers apply them. For stacking, overlapsOf() collects type and z of the colliding
 * items, and the two z functions turn that list into a new value.
 */
#include "presenter/AnnotationRules.h"

#include "presenter/Arrow.h"
#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"

#include <QGraphicsItem>
#include <QPainter>

#include <algorithm>

namespace pictor {

bool isStackedKind(int itemType)
{
    return itemType == DiagramItem::Type || itemType == Arrow::Type || itemType == DiagramTextItem::Type;
}

// Starts at 0 and goes 0.1 above each stacked item that is not lower: overlaps at 0 and 0.5 give
// 0.1, then 0.6. With no overlaps the result is 0.
double bringToFrontZ(const QVector<Overlap> &overlaps)
{
    double z = 0;
    for (const Overlap &o : overlaps)
        if (isStackedKind(o.type) && o.z >= z)
            z = o.z + 0.1;
    return z;
}

// The mirror image: overlaps at 0 and -0.3 give -0.1, then -0.4.
double sendToBackZ(const QVector<Overlap> &overlaps)
{
    double z = 0;
    for (const Overlap &o : overlaps)
        if (isStackedKind(o.type) && o.z <= z)
            z = o.z - 0.1;
    return z;
}

QVector<Overlap> overlapsOf(const QGraphicsItem *item)
{
    QVector<Overlap> overlaps;
    if (!item)
        return overlaps;
    for (const QGraphicsItem *other : item->collidingItems(Qt::IntersectsItemShape))
        if (other != item)
            overlaps.push_back({other->type(), other->zValue()});
    return overlaps;
}

// The zoom counts only in edit mode, and the fraction is cut off. Size 10 at zoom 1.5 gives side
// 15, a disc over pixels 0 to 13 and the hot spot at (7, 7).
EraserCursorShape eraserCursorShape(int eraserSize, bool editMode, double editZoom)
{
    int side = editMode ? int(eraserSize * editZoom) : eraserSize;
    side = std::max(side, 2);  // the smallest picture that holds a dot
    return {side, QRect(QPoint(0, 0), QPoint(side - 2, side - 2)), QPoint(side / 2, side / 2)};
}

QPixmap eraserCursorPixmap(const EraserCursorShape &shape)
{
    QPixmap pixmap(shape.side, shape.side);
    // A new QPixmap has undefined content, so it is cleared before the disc is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    // A 1-pixel outline of rectangle (x, y, w, h) covers w + 1 pixels.
    painter.drawEllipse(QRect(shape.disc.topLeft(), QSize(shape.disc.width() - 1, shape.disc.height() - 1)));
    painter.end();
    return pixmap;
}

QCursor eraserCursor(const EraserCursorShape &shape)
{
    return QCursor(eraserCursorPixmap(shape), shape.hotSpot.x(), shape.hotSpot.y());
}

// The bottom left pixel: a pen 32 high gives (0, 31).
QPoint penHotSpot(const QPixmap &pen)
{
    return QPoint(0, pen.height() - 1);
}

// Size text that is not a positive whole number, such as "abc" or "0", leaves the size of boxFont
// in place.
QFont toolFont(const QFont &boxFont, const QString &sizeText, bool bold, bool italic, bool underline)
{
    QFont font = boxFont;
    bool ok = false;
    const int size = sizeText.toInt(&ok, 10);
    if (ok && size > 0)
        font.setPointSize(size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Matches the exact caption, so any other text, including a translated one, selects the fourth
// picture.
QString backgroundPicture(const QString &buttonText)
{
    if (buttonText == QLatin1String("Blue Grid"))
        return QStringLiteral(":/images/background1.png");
    if (buttonText == QLatin1String("White Grid"))
        return QStringLiteral(":/images/background2.png");
    if (buttonText == QLatin1String("Gray Grid"))
        return QStringLiteral(":/images/background3.png");
    return QStringLiteral(":/images/background4.png");
}

bool isBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

}  // namespace pictor
