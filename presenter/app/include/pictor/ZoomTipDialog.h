#pragma once
// The small translucent tip a view shows centred over itself: the zoom in per
// cent, the rotation angle, or a message. Nothing is shown in work modes 0
// and 1. Zoom and rotation tips hide 800 ms after the last show.

#include <QDialog>
#include <QTimer>

class QHBoxLayout;
class QLabel;

namespace pictor {

class WorkModeSource;

class ZoomTipDialog : public QDialog {
    Q_OBJECT
public:
    // `view` is the owner: the tip is placed over it and hands it the wheel.
    // `modes` may be null (no main window: every tip is shown).
    explicit ZoomTipDialog(QWidget *view = nullptr, const WorkModeSource *modes = nullptr);
    ~ZoomTipDialog() override;

    void setWorkModeSource(const WorkModeSource *modes) { modes_ = modes; }

    void showZoom(const QString &text);
    void showRotation(const QString &text);
    // Stays until timerHide or another tip's timer.
    void showMessage(const QString &text);
    // Wide tip hidden after 4 s.
    void showWideTip(const QString &text);

    QLabel *label() const { return label_; }
    QTimer *hideTimer() { return &timer_; }

    static const char *const zoomStyle;
    static const char *const rotationStyle;
    static const char *const messageStyle;
    static const char *const wideStyle;

public slots:
    void timerHide();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void showTip(const char *style, const QString &text, int width, int period);

    const WorkModeSource *modes_ = nullptr;
    QWidget *horizontalLayoutWidget_ = nullptr;
    QHBoxLayout *horizontalLayout_ = nullptr;
    QLabel *label_ = nullptr;
    QTimer timer_;
};

}  // namespace pictor
