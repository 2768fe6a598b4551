#pragma once
// The second camera's frameless floating window: moved by a drag, resized by
// its 15 x 15 corners (never under 160 x 120), and a capture button that
// shows once the user clicked into the active window.

#include <QDialog>
#include <QImage>
#include <QPoint>

class QSecCameraDialog : public QDialog {
    Q_OBJECT
public:
    explicit QSecCameraDialog(QWidget *parent = nullptr);
    ~QSecCameraDialog() override;

    // The second camera's newest frame (the scene repaints the window).
    void setImage(const QImage &image);
    QImage image() const { return picture; }
    // -1 idle, 0 move, 1..4 a corner resize, 5 the capture button held.
    int dragState() const { return dragKind; }
    bool buttonsVisible() const { return buttonsShown; }

signals:
    // The capture button was pressed and released on it: a still of the
    // second camera is to be saved.
    void captureRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture;
    int dragKind = -1;
    QPoint lastMousePos;
    bool buttonsShown = false;
};
