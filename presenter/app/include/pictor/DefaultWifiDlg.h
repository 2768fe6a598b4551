#pragma once
// A dialog that chooses the default wireless network; OK writes it to the
// per-user "ptdeamonset.ini".

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;

namespace pictor {
class NetworkListProvider;
}

class defaultWifiDlg : public QDialog {
    Q_OBJECT
public:
    static const char kSettingsFileName[];  // "ptdeamonset.ini"
    static const char kKey[];               // "general/defaultwifiname"

    // `networks` null: the system's list. `settingsFile` empty: the file in
    // the user's config folder.
    explicit defaultWifiDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                            pictor::NetworkListProvider *networks = nullptr, const QString &settingsFile = QString());
    ~defaultWifiDlg() override;

    QComboBox *networkCombo() const { return m_combo; }
    QString settingsFile() const { return m_settingsFile; }

public slots:
    void onClose();

private:
    QComboBox *m_combo = nullptr;
    QString m_settingsFile;
};
