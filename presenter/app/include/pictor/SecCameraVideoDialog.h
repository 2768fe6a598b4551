#pragma once
// A frameless second-camera window without a renderer: the grip and edge
// frame and the "Switch", "Capture" and "Close" buttons show while the mouse
// is over it. Nothing in Pictor opens it.

#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;

namespace pictor {

class SecCameraVideoDialog : public QDialog {
    Q_OBJECT
public:
    explicit SecCameraVideoDialog(QWidget *parent = nullptr);

    // Shows or hides the three buttons and the twelve frame labels.
    void showButtons(bool show);
    QPushButton *captureButton() const { return captureBtn_; }
    QPushButton *switchButton() const { return switchBtn_; }
    QPushButton *closeButton() const { return closeBtn_; }
    const QVector<QLabel *> &frameLabels() const { return frameLabels_; }

signals:
    void captureClicked();
    void switchClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QVector<QLabel *> frameLabels_;
    QPushButton *captureBtn_ = nullptr;
    QPushButton *switchBtn_ = nullptr;
    QPushButton *closeBtn_ = nullptr;
};

}  // namespace pictor
