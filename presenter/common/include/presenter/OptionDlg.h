/*
 * Declares a dialog that exposes its page stack, panel and buttons as public pointers, so outside
 * code can reach the widgets directly.
 */
#pragma once
// The options dialog: the settings panel with About and Close buttons.

#include <QDialog>

class QPushButton;
class QStackedWidget;
class SettingsPanelHost;
class SystemSetting;

class OptionDlg : public QDialog {
    Q_OBJECT
public:
    OptionDlg(SettingsPanelHost &host, QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QStackedWidget *stack = nullptr;
    SystemSetting *settingsPanel = nullptr;
    QPushButton *aboutButton = nullptr;
    QPushButton *closeButton = nullptr;

public slots:
    void onClose();

protected:
    // Qt reports a language switch here as QEvent::LanguageChange, among other kinds of state
    // change.
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
};
