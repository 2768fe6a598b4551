#pragma once
// The floating second-camera window: a frameless on-top window holding the
// renderer widget of the camera that does not play in the scene, and a
// placeholder picture shown until that camera delivers.

#include <QDialog>
#include <QPixmap>

class QLabel;

namespace liveplay {
class WidgetRenderer;
}

class QSecCameraDialog : public QDialog {
    Q_OBJECT
public:
    explicit QSecCameraDialog(QWidget *parent = nullptr);
    ~QSecCameraDialog() override;

    liveplay::WidgetRenderer *videoWidget() const { return m_video; }

    // 0 picture-in-picture, 1 compare capture, 2 capture by cursor.
    int windowState() const { return m_windowState; }
    void setWindowState(int state) { m_windowState = state; }

    // The placeholder, shown under the renderer widget.
    void setImage(const QPixmap &pixmap);
    QPixmap image() const { return m_image; }
    void showButtons(bool on);
    bool buttonsShown() const { return m_buttonsShown; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    liveplay::WidgetRenderer *m_video = nullptr;
    QLabel *m_placeholder = nullptr;
    QPixmap m_image;
    int m_windowState = 0;
    bool m_buttonsShown = false;
};
