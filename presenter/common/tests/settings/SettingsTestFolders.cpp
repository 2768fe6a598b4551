/*
 * Reads and writes the [Config] group of an INI file as plain text, so the settings tests can
 * prepare and inspect files independently of the code they check, and reports a file's mode bits.
 */
#include "SettingsTestFolders.h"

#include <QFile>
#include <QTextStream>

#include <sys/stat.h>

QMap<QString, QString> readConfigGroup(const QString &path)
{
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool inGroup = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Config]");
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Only the first equals sign splits, so a=b=c gives key a and value b=c. A line without a
        // key is dropped, and a repeated key keeps its last value.
        if (inGroup && eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

void writeConfigGroup(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out << "[Config]\n";
    for (const QString &line : lines)
        out << line << '\n';
}

int fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask keeps the setuid, setgid and sticky bits, so a comparison with 0600 also fails when
    // one of those is set.
    return int(st.st_mode & 07777);
}
