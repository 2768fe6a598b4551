#pragma once
// The two small items of a thumbnail: the picture (MyImage) and the frame
// with its check box (RectItem).

#include <QColor>
#include <QGraphicsPixmapItem>
#include <QObject>
#include <QPen>
#include <QRectF>

class MyImage : public QObject, public QGraphicsPixmapItem {
    Q_OBJECT

public:
    explicit MyImage(QGraphicsItem *parent = nullptr);

    // 0 normally, 1 while the thumbnail is current.
    int state = 0;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

class RectItem : public QObject, public QGraphicsItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // outerRect (0, y, x + w, h), checkRect (0, 2, 16, 14).
    RectItem(qreal x, qreal y, qreal w, qreal h, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Flips the check mark and redraws.
    void toggle();
    void setChecked(bool on);

    void setPen(const QPen &p);
    void setFillColor(const QColor &c);
    void setOuterRect(const QRectF &r);
    void setCheckRect(const QRectF &r);

    bool checked = false;
    QRectF outerRect;
    QRectF checkRect;
    QPen pen;
    QColor fillColor;
};
