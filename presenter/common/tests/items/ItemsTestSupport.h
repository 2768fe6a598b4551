#pragma once
// Mouse events sent straight to a scene, bitmap reading and scene rendering
// for the item tests.

#include <QBitmap>
#include <QEvent>
#include <QGraphicsScene>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

// Presses, drags and releases the left button on a scene without a view.
class SceneMouse {
public:
    explicit SceneMouse(QGraphicsScene &scene) : scene_(scene) {}
    void press(QPointF scenePos, Qt::MouseButton button = Qt::LeftButton);
    void move(QPointF scenePos);
    void release(QPointF scenePos);
    void doubleClick(QPointF scenePos);
    void drag(QPointF from, QPointF to, int steps = 1);
    // A move with no button held (hover).
    void hover(QPointF scenePos);

private:
    void send(QEvent::Type type, QPointF scenePos, Qt::MouseButton button, Qt::MouseButtons buttons);
    QGraphicsScene &scene_;
    QPointF downPos_;
    QPointF lastPos_;
    Qt::MouseButton downButton_ = Qt::NoButton;
};

// Makes the scene active so that its items can take the keyboard focus.
void activateScene(QGraphicsScene &scene);

// True when the pixel of the bitmap is Qt::color1; false outside.
bool isSet(const QBitmap &bitmap, int x, int y);
bool isSet(const QImage &bitmapImage, int x, int y);
int countSet(const QBitmap &bitmap);
// Rows of '#' (set) and '.' (clear) for the area, for table comparisons.
QStringList bitmapRows(const QBitmap &bitmap, const QRect &area);

// The scene's rectangle rendered 1:1 on a white background.
QImage renderScene(QGraphicsScene &scene);
