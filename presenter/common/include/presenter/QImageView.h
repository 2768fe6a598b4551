#pragma once
// A view on a picture preview scene: grey surround, wheel zoom by steps of
// 1.2 that never scrolls. The zoom is absolute: each step sets the scale from
// the factor, keeping the view's translation.

#include <QGraphicsView>

class QImageView : public QGraphicsView {
    Q_OBJECT
public:
    QImageView(QGraphicsScene *scene, QWidget *parent = nullptr);
    ~QImageView() override;

    double zoom() const { return zoom_; }
    // The owner sets the factor when it fits the picture itself.
    void setZoom(double zoom) { zoom_ = zoom; }
    // Resets the transform, keeps its translation and scales by `scale`.
    void applyScale(double scale);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    double zoom_ = 1.0;
};
