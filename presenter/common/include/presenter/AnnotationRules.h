#pragma once
// Rules of the annotation tool commands: the stacking order of a raised or
// lowered item, the eraser cursor's size and picture, the text font of the
// font bar, and which text items count as empty. Pictor and the scanner share
// them.

#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class QGraphicsItem;

namespace pictor {

// An item the raised or lowered item overlaps: its item type and z value.
struct Overlap {
    int type;
    double z;
};

// Shapes, lines and texts: the kinds the stacking commands look at.
bool isStackedKind(int itemType);

// z value of an item brought to the front over these overlaps (in the order
// the scene reports them): 0, raised 0.1 over each stacked kind at or above
// the value so far. sendToBackZ is the mirror image.
double bringToFrontZ(const QVector<Overlap> &overlaps);
double sendToBackZ(const QVector<Overlap> &overlaps);

// The overlaps of `item` in its scene (the item itself excluded).
QVector<Overlap> overlapsOf(const QGraphicsItem *item);

// The eraser cursor: a side x side picture, a black disc with a white outline
// in (0, 0)-(side - 2, side - 2), the hot spot in the middle. In edit mode the
// eraser size is scaled by the edit view's zoom (truncated).
struct EraserCursorShape {
    int side;
    QRect disc;  // inclusive pixel box of the outline
    QPoint hotSpot;
};
EraserCursorShape eraserCursorShape(int eraserSize, bool editMode, double editZoom);
QPixmap eraserCursorPixmap(const EraserCursorShape &shape);
QCursor eraserCursor(const EraserCursorShape &shape);

// The pen cursor's hot spot: the tip at the lower left corner.
QPoint penHotSpot(const QPixmap &pen);

// The font bar's font: the font box's font; the size text as a decimal whole
// number when it is one above 0 (else the box's size stays); weight 75 bold
// or 50; italic and underline as given.
QFont toolFont(const QFont &boxFont, const QString &sizeText, bool bold, bool italic, bool underline);

// The tiled background picture of a background button's text.
QString backgroundPicture(const QString &buttonText);

// A text of nothing but white space (spaces, tabs, line breaks).
bool isBlankText(const QString &text);

}  // namespace pictor
