#pragma once
// The camera panel's window: hides itself when its window is deactivated.

#include <QDialog>

namespace pictor {

class VideoSettingDialog : public QDialog {
    Q_OBJECT
public:
    explicit VideoSettingDialog(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};

// Where SwitchVideoSetting puts the panel: left edge at the button's x, bottom
// edge just above the status bar's top (all in one coordinate system).
QPoint videoPanelPosition(int buttonX, int statusBarTop, int panelHeight);

}  // namespace pictor
