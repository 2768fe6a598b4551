#pragma once
// The "Scan Settings" dialog: the scan settings panel and a Close button. Every
// close saves the settings record; Escape only hides it.

#include <QDialog>

class QPushButton;
class QStackedWidget;

namespace scanner {

class ScanSettingsHost;
class SystemSetting;
class Variant;

class OptionDlg : public QDialog {
    Q_OBJECT
public:
    OptionDlg(ScanSettingsHost &host, const Variant &variant, QWidget *parent = nullptr,
              Qt::WindowFlags flags = {});

    SystemSetting *panel() const { return panel_; }
    QPushButton *closeButton() const { return closeButton_; }

public slots:
    virtual bool close();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ScanSettingsHost &host_;
    QStackedWidget *stack_ = nullptr;
    SystemSetting *panel_ = nullptr;
    QPushButton *closeButton_ = nullptr;
};

}  // namespace scanner
