#pragma once
// The view of the scanner's scene: fit, zoom steps (wheel and commands),
// full size. The wheel zooms by 1.2 a step only when no scanning run is on and
// the picture can be edited; it never scrolls.

#include <QGraphicsView>

class QMyView : public QGraphicsView {
    Q_OBJECT
public:
    explicit QMyView(QGraphicsScene *scene, QWidget *parent = nullptr);

    // The scene fits the view, keeping its aspect ratio.
    void fitToView();
    // One zoom step: x 1.2 in, / 1.2 out; the crop rectangle's pen follows.
    void zoomStep(bool in);
    void zoomBy(double factor);
    void fullSize();
    void turn(double degrees);
    double zoomFactor() const { return scale_; }
    double scaleFactor() const { return scale_; }
    double rotation() const { return rotation_; }

signals:
    // The zoom factor changed (a step, fit, full size or any factor).
    void zoomChanged(double factor);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void applyTransform();
    void followCropPen();

    double scale_ = 1.0;
    double appliedScale_ = 1.0;
    double rotation_ = 0.0;
};
