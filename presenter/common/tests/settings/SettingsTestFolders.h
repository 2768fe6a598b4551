#pragma once
// Temporary per-user folders for the settings tests, and INI files read back
// without QSettings.

#include "suite_testsupport/TestSupport.h"

#include <QMap>
#include <QString>
#include <QStringList>

// HOME and the XDG folders in a fresh temporary folder: the shared helper.
using SettingsTestFolders = suite_test::TempUserFolders;

// The "key=value" lines of the [Config] group of an INI file, as written.
QMap<QString, QString> readConfigGroup(const QString &path);
// Writes an INI file with a [Config] group of the given raw lines.
void writeConfigGroup(const QString &path, const QStringList &lines);
// Octal permission bits, -1 when missing.
int fileMode(const QString &path);
