/*
 * Lets the user pick a network name from a combo box and stores it in an INI file. The constructor
 * settles the file path, builds the widgets and fills the combo once from a provider. The OK
 * button runs onClose, which writes the current text and then closes the dialog.
 */
#include "pictor/DefaultWifiDlg.h"

#include "pictor/NetworkListProvider.h"

#include "platform/UserFolders.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

const char defaultWifiDlg::kSettingsFileName[] = "ptdeamonset.ini";
const char defaultWifiDlg::kKey[] = "general/defaultwifiname";

defaultWifiDlg::defaultWifiDlg(QWidget *parent, Qt::WindowFlags flags, pictor::NetworkListProvider *networks,
                               const QString &settingsFile)
    : QDialog(parent, flags),
      m_settingsFile(settingsFile.isEmpty() ? platform::configFile(QString::fromLatin1(kSettingsFileName))
                                            : settingsFile)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(tr("select a wifi"), this));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("networkCombo"));
    choice->addWidget(m_combo);
    layout->addLayout(choice);
    layout->addSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &defaultWifiDlg::onClose);
    setWindowTitle(tr("set default wifi"));

    // Keeps the fallback provider alive for the loop below, since networks then points into it; a
    // provider passed in stays the caller's.
    std::unique_ptr<pictor::NetworkListProvider> system;
    if (!networks) {
        system = pictor::systemNetworkList();
        networks = system.get();
    }
    for (const pictor::WifiNetwork &network : networks->networks())
        m_combo->addItem(network.ssid);
}

defaultWifiDlg::~defaultWifiDlg() = default;

void defaultWifiDlg::onClose()
{
    if (m_settingsFile.isEmpty()) {
        qWarning() << "defaultWifiDlg: no settings folder; the default network is not kept";
    } else {
        QSettings settings(m_settingsFile, QSettings::IniFormat);
        settings.setValue(QString::fromLatin1(kKey), m_combo->currentText());
        // sync() writes at once, so status() tells how this write went and makePrivate runs after
        // the file is on disk.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            qWarning() << "defaultWifiDlg: cannot write" << m_settingsFile;
        else
            platform::makePrivate(m_settingsFile);
    }
    // The dialog closes even when nothing was stored; the failure only reaches the log.
    close();
}
