#pragma once
// Base of the shape annotation items. The shape is kept as three one-bit
// bitmaps of the item's size (outline or stroke, interior, erased pixels), so
// that a partly erased shape can still be resized and re-rendered. Selected
// items are resized by eight round handles.
//
// Colours, widths, alpha and pen style are plain members that scenes and
// commands write directly; after a change of size or width they call
// renderShape, after a change of colour or alpha they only repaint.

#include <QBitmap>
#include <QColor>
#include <QGraphicsRectItem>
#include <QList>
#include <QPainterPath>
#include <QPointF>

#include <memory>

class EResizeFocus;

class EObject : public QGraphicsRectItem {
public:
    enum { Type = UserType + 100 };

    explicit EObject(QGraphicsItem *parent = nullptr);
    ~EObject() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    int type() const override { return Type; }

    // Re-renders the shape at the size of `rect` and moves the item to its
    // top-left corner (scene coordinates). Erased pixels stay erased at the
    // same offset from the item's top-left corner.
    virtual void renderShape(QRectF rect);

    // Free-hand drawing: one segment between two scene points with the pen
    // width lineWidth (`width` is not used), growing the item when needed.
    void drawStrokeSegment(QPointF from, QPointF to, double width);
    // Wipes a round-capped segment of `width` between two scene points.
    void eraseSegment(QPointF from, QPointF to, double width);
    // True when neither the interior nor the stroke holds a drawn pixel.
    bool isFullyErased() const;
    // Crops the stroke to its drawn pixels, keeping its place in the scene.
    void shrinkToMask();
    // Starts a free-hand stroke at a scene point.
    void beginStroke(QPointF scenePos);

    void createHandles();
    // Places every handle from the current size and shows or hides them.
    void showHandles(bool visible);

    int diagramType = 0;
    double itemWidth = 200;
    double itemHeight = 200;
    double handleSize = 20;
    QColor fillColor = QColor(0, 0, 0, 255);
    QColor lineColor = QColor(255, 255, 255, 255);
    int alpha = 255;
    QPainterPath strokePath;
    std::unique_ptr<QBitmap> strokeBitmap;
    std::unique_ptr<QBitmap> fillMask;
    std::unique_ptr<QBitmap> eraseMask;
    double lineWidth = 6;
    double baseLineWidth = 6;
    int penStyle = Qt::SolidLine;
    int resizing = 0;
    QList<EResizeFocus *> handles;
    QGraphicsItem *grabbedItem = nullptr;
    QPointF lastScenePos;
    QGraphicsRectItem *resizeFrame = nullptr;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void placeHandles();
};
