/*
 * Drives a graphics scene without a view by sending it mouse events directly, and reads drawings
 * back as pixels. The mouse gestures all end in one send step, which takes the press point and the
 * previous position from state kept between calls. A press has to come before a move or release,
 * because those take the held button from it. The bitmap readers share one threshold: a gray value
 * below 128 counts as set.
 */
#include "ItemsTestSupport.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

void SceneMouse::send(QEvent::Type type, QPointF scenePos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(scenePos);
    event.setScreenPos(scenePos.toPoint());
    event.setLastScenePos(lastPos_);
    event.setLastScreenPos(lastPos_.toPoint());
    event.setButton(button);
    event.setButtons(buttons);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        event.setButtonDownScenePos(b, downPos_);
        event.setButtonDownScreenPos(b, downPos_.toPoint());
    }
    event.setAccepted(false);
    QApplication::sendEvent(&scene_, &event);
    // Updated only after delivery, so that handlers still see the previous position and can work
    // out how far the mouse moved.
    lastPos_ = scenePos;
}

void SceneMouse::press(QPointF scenePos, Qt::MouseButton button)
{
    downPos_ = scenePos;
    // Without this a press would report a movement from wherever the last gesture ended.
    lastPos_ = scenePos;
    downButton_ = button;
    send(QEvent::GraphicsSceneMousePress, scenePos, button, button);
}

void SceneMouse::move(QPointF scenePos)
{
    send(QEvent::GraphicsSceneMouseMove, scenePos, Qt::NoButton, downButton_);
}

void SceneMouse::release(QPointF scenePos)
{
    const Qt::MouseButton button = downButton_;
    // Cleared before sending, so a later move counts as one with no button held.
    downButton_ = Qt::NoButton;
    send(QEvent::GraphicsSceneMouseRelease, scenePos, button, Qt::NoButton);
}

void SceneMouse::doubleClick(QPointF scenePos)
{
    press(scenePos);
    release(scenePos);
    // The double click event stands in for the second press, so the press state is set by hand;
    // the release that follows needs it.
    downPos_ = scenePos;
    downButton_ = Qt::LeftButton;
    send(QEvent::GraphicsSceneMouseDoubleClick, scenePos, Qt::LeftButton, Qt::LeftButton);
    release(scenePos);
}

void SceneMouse::drag(QPointF from, QPointF to, int steps)
{
    press(from);
    // From (0, 0) to (10, 0) in 2 steps moves to 5, then 10: the last move always lands on the
    // target before the release.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * (double(i) / steps));
    release(to);
}

void SceneMouse::hover(QPointF scenePos)
{
    send(QEvent::GraphicsSceneMouseMove, scenePos, Qt::NoButton, Qt::NoButton);
}

void activateScene(QGraphicsScene &scene)
{
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&scene, &activate);
}

bool isSet(const QImage &bitmapImage, int x, int y)
{
    // Qt::color1 reads back as black, Qt::color0 as white.
    return bitmapImage.rect().contains(x, y) && qGray(bitmapImage.pixel(x, y)) < 128;
}

bool isSet(const QBitmap &bitmap, int x, int y)
{
    return !bitmap.isNull() && isSet(bitmap.toImage(), x, y);
}

int countSet(const QBitmap &bitmap)
{
    if (bitmap.isNull())
        return 0;
    const QImage image = bitmap.toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

QStringList bitmapRows(const QBitmap &bitmap, const QRect &area)
{
    // A null bitmap becomes a null image whose rectangle contains no point, so every row comes out
    // as dots.
    const QImage image = bitmap.isNull() ? QImage() : bitmap.toImage();
    QStringList rows;
    // QRect's bottom and right are inclusive: an area at (2, 3) of size 4x2 gives rows 3 and 4,
    // four characters each.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QString row;
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool inside = image.rect().contains(x, y);
            row += inside && qGray(image.pixel(x, y)) < 128 ? QLatin1Char('#') : QLatin1Char('.');
        }
        rows << row;
    }
    return rows;
}

QImage renderScene(QGraphicsScene &scene)
{
    const QRectF area = scene.sceneRect();
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The target starts at (0, 0) even when the scene's rectangle does not, so scene point (x, y)
    // lands at its offset from the rectangle's top left.
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    painter.end();
    return image;
}
