/*
 * Shows the scan settings panel in a dialog and writes the settings out when the dialog is closed.
 * The panel changes the host's settings record in memory, and closeEvent is where that record is
 * saved.
 */
#include "scanner/OptionDlg.h"

#include "scanner/ScanSettingsHost.h"
#include "scanner/SystemSetting.h"

#include "presenter/ScannerAppConfig.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace scanner {

OptionDlg::OptionDlg(ScanSettingsHost &host, const Variant &variant, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), host_(host)
{
    setObjectName(QStringLiteral("optionDlg"));
    stack_ = new QStackedWidget(this);
    // The dialog is handed over as owner so that the panel can close it after a language change.
    panel_ = new SystemSetting(host, variant, this);
    stack_->addWidget(panel_);
    closeButton_ = new QPushButton(tr("Close"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton_, SIGNAL(clicked()), this, SLOT(close()));

    auto *panelRow = new QHBoxLayout;
    panelRow->addWidget(stack_, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton_);
    auto *box = new QVBoxLayout(this);
    box->addLayout(panelRow);
    box->addStretch(2);
    box->addLayout(buttonRow);

    setWindowTitle(tr("Scan Settings"));
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
}

bool OptionDlg::close()
{
    return QDialog::close();
}

void OptionDlg::closeEvent(QCloseEvent *event)
{
    // A failed save is just logged: the dialog still closes, and the changed values stay in
    // memory.
    if (!host_.settings().Save())
        qWarning("Scan Settings: the settings file could not be written");
    QDialog::closeEvent(event);
}

}  // namespace scanner
