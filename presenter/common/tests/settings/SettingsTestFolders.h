#pragma once
// Points HOME and the XDG folders at a fresh temporary folder for the life of
// the object, and reads INI files back without QSettings.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class SettingsTestFolders {
public:
    SettingsTestFolders();
    ~SettingsTestFolders();
    QString root() const { return dir_.path(); }
    QString configFolder() const { return dir_.path() + QStringLiteral("/config/doccam-suite"); }

private:
    QTemporaryDir dir_;
    QMap<QByteArray, QByteArray> saved_;
};

// The "key=value" lines of the [Config] group of an INI file, as written.
QMap<QString, QString> readConfigGroup(const QString &path);
// Writes an INI file with a [Config] group of the given raw lines.
void writeConfigGroup(const QString &path, const QStringList &lines);
// Octal permission bits, -1 when missing.
int fileMode(const QString &path);
