#pragma once
// The floating picture-in-picture window the second camera plays in. It moves
// and resizes with the mouse, shows its frame and buttons while hovered, and
// captures the second camera's picture.

#include "pictor/ViewHost.h"

#include "player/WidgetRenderer.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;

namespace liveplay {
class VideoCapture;
}  // namespace liveplay

namespace platform {
class DesktopWindows;
}

namespace pictor {

// What the window needs from the main window and the first pane's scene.
class SecCameraHost : public WorkModeSource {
public:
    // 1 while the cameras are on the USB link.
    virtual int wifiMode() const = 0;
    // Relay a press on the video emits on: the first pane scene's second
    // player's when that scene shows its main camera, else its first
    // player's. Null when that player is gone.
    virtual liveplay::VideoCapture *pressCaptureRelay() const = 0;
    // The first pane scene's second player's relay; null when gone.
    virtual liveplay::VideoCapture *secondPlayerRelay() const = 0;
    // Marks the next captured picture as the second camera's.
    virtual void setSecondCameraPictureFlag() = 0;
    // The shutter-sound switch of the settings.
    virtual bool shutterSoundOn() const = 0;
    virtual void playSound(const QString &name) = 0;
    virtual void switchCamera() = 0;
    // Unchecks the navigation panel's capture and picture-in-picture buttons.
    virtual void uncheckCaptureButtons() = 0;
    // Closes the first pane scene's current camera.
    virtual void closeCurrentCamera() = 0;
    // Raising and pasting into other programs' windows; null when unavailable.
    virtual platform::DesktopWindows *desktop() const = 0;
};

class QSecCameraDialog : public QDialog {
    Q_OBJECT
public:
    enum { CaptureTries = 10, RetryIntervalMs = 200 };

    explicit QSecCameraDialog(QWidget *parent = nullptr, SecCameraHost *host = nullptr);
    ~QSecCameraDialog() override;

    void setHost(SecCameraHost *host) { host_ = host; }

    void setImage(const QImage &image) { image_ = image.copy(); }
    QImage image() const { return image_; }

    // 0 picture-in-picture, 1 compare capture, 2 capture into another program.
    void setCameraWindowState(int state) { cameraWindowState_ = state; }
    int cameraWindowState() const { return cameraWindowState_; }
    int resizeMode() const { return resizeMode_; }

    void showButtons(bool show);

    liveplay::WidgetRenderer *video() const { return video_; }
    // Where captured frames come from; by default the window's own renderer.
    void setFrameSource(std::function<QPixmap()> source) { frameSource_ = std::move(source); }
    // Interval between capture tries (tests may shorten it).
    void setRetryInterval(int ms) { retryTimer_.setInterval(ms); }
    bool capturePending() const { return retryTimer_.isActive(); }

    QPushButton *captureButton() const { return captureBtn_; }
    QPushButton *switchButton() const { return switchBtn_; }
    QPushButton *closeButton() const { return closeBtn_; }
    QList<QLabel *> frameLabels() const { return frameLabels_; }

public slots:
    void Capture();
    void Switch();
    void CloseWin();

protected:
    void changeEvent(QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class CaptureKind { Press, Button };
    enum class Outcome { None, Pending, Done, Failed };

    void startCapture(CaptureKind kind);
    void tryCapture();
    void finishCapture(const QPixmap &frame);
    void paste();

    SecCameraHost *host_ = nullptr;
    QImage image_;
    int resizeMode_ = -1;
    int cameraWindowState_ = 0;
    QPoint lastPos_;
    QPushButton *captureBtn_ = nullptr;
    QPushButton *switchBtn_ = nullptr;
    QPushButton *closeBtn_ = nullptr;
    QPointer<liveplay::WidgetRenderer> video_;
    QList<QLabel *> frameLabels_;
    QLabel *whiteLabel_ = nullptr;

    std::function<QPixmap()> frameSource_;
    QTimer retryTimer_;
    int triesLeft_ = 0;
    CaptureKind captureKind_ = CaptureKind::Button;
    Outcome outcome_ = Outcome::None;
    bool pasteWhenCaptured_ = false;
};

}  // namespace pictor
