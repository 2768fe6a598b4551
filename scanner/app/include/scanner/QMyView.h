#pragma once
// The view of the scanner's scene: fit, zoom steps, full size and quarter turns.
// Touch gestures and the mouse tools come with the editing road.

#include <QGraphicsView>

class QMyView : public QGraphicsView {
    Q_OBJECT
public:
    explicit QMyView(QGraphicsScene *scene, QWidget *parent = nullptr);

    // The scene fits the view, keeping its aspect ratio.
    void fitToView();
    void zoomBy(double factor);
    void fullSize();
    void turn(double degrees);
    double scaleFactor() const { return scale_; }
    double rotation() const { return rotation_; }

private:
    void applyTransform();

    double scale_ = 1.0;
    double rotation_ = 0.0;
};
