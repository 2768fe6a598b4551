#pragma once
// The capture animation: the captured picture flies from the view to its
// thumbnail, each tick covering 1/n of the remaining way, and the capture
// actions are disabled while it flies. Between flights the window is parked
// as the 1 x 1 rectangle at (-1, -1).

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>

namespace presenter {

class QShutterWin : public QDialog {
    Q_OBJECT
public:
    explicit QShutterWin(QWidget *parent = nullptr);
    ~QShutterWin() override;

    // The actions disabled during a flight (colour, grey, black-and-white and
    // negative scan, start record, two-sided, second camera).
    void setCaptureActions(const QList<QAction *> &actions);

    // `landing` runs on the tick after the last step (it gives the thumbnail
    // its focus frame); it may be empty.
    void startAnimation(std::function<void()> landing, const QImage &picture, const QRect &start,
                        const QRect &end, int duration, int interval);

    int stepsLeft() const { return stepsLeft_; }
    bool flying() const { return timer_.isActive(); }
    QImage picture() const { return picture_; }
    QRect startRect() const { return start_; }
    QRect endRect() const { return end_; }
    static QRect parkedGeometry() { return QRect(-1, -1, 1, 1); }

public slots:
    void move();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void enableActions(bool enabled);

    QImage picture_;
    QTimer timer_;
    QRect start_;
    QRect end_;
    int stepsLeft_ = 0;
    std::function<void()> landing_;
    QList<QPointer<QAction>> actions_;
};

}  // namespace presenter
