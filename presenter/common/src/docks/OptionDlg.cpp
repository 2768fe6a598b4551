/*
 * Wraps the settings panel in a dialog with About and Close buttons. The panel receives the dialog
 * as its owner, so it can close it, while the host carries out the actual work.
 */
#include "presenter/OptionDlg.h"

#include "presenter/SettingsPanelHost.h"
#include "presenter/SystemSetting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

OptionDlg::OptionDlg(SettingsPanelHost &host, QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Created without a parent; adding it to the layout below gives it to the dialog.
    stack = new QStackedWidget;
    settingsPanel = new SystemSetting(host, this);
    stack->addWidget(settingsPanel);

    aboutButton = new QPushButton(this);
    // The lambda keeps a reference to the host, which must therefore outlive the dialog.
    connect(aboutButton, &QPushButton::clicked, this, [&host] { host.about(); });
    closeButton = new QPushButton(this);
    connect(closeButton, SIGNAL(clicked()), this, SLOT(onClose()));

    auto *panelRow = new QHBoxLayout;
    panelRow->addWidget(stack);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(aboutButton);
    buttonRow->addWidget(closeButton);
    auto *box = new QVBoxLayout(this);
    box->addLayout(panelRow);
    box->addSpacing(6);
    box->addLayout(buttonRow);

    retranslateUi();
}

void OptionDlg::onClose()
{
    close();
}

void OptionDlg::retranslateUi()
{
    aboutButton->setText(tr("About"));
    closeButton->setText(tr("Close"));
    setWindowTitle(tr("Settings"));
}

void OptionDlg::changeEvent(QEvent *event)
{
    // Covers only this dialog's own texts; the panel reacts to the same event itself.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}
