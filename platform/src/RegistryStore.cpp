/*
 * Keeps registry-style values in two INI files, one per hive, addressed by subkey and value name.
 * Reads and writes share storageKey(), so case and slash direction don't matter. A read tries the
 * file, then the values seeded in memory, then the caller's fallback. Writing is limited to the
 * current user's hive, whose file is made private before QSettings opens it.
 */
#include "platform/RegistryStore.h"

#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char kAppPathsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr int kStringBufferBytes = 260;

// Closes an open file of ours to others (a file an older version or another
// tool left readable by all).
void tighten(int fd)
{
    struct stat st {};
    // Skips anything but our own regular files. Masking with 0700 drops the rights of group and
    // others: 0644 becomes 0600.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) != 0)
        ::fchmod(fd, st.st_mode & 0700);
}

// An existing file at path (never through a link) made private.
void tightenExisting(const QString &path)
{
    if (path.isEmpty())
        return;
    // O_NONBLOCK keeps the open from hanging if a FIFO lies at this path.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    tighten(fd);
    ::close(fd);
}

// Creates the file with mode 0600 when it does not exist yet, so QSettings
// (which keeps the permissions of an existing file) never widens them; an
// existing one is closed to others.
bool ensurePrivateFile(const QString &path)
{
    if (!makePrivateDir(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(path);
    // The 0600 counts only for a new file, hence the tighten() below. Without O_TRUNC the stored
    // values survive.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    tighten(fd);
    ::close(fd);
    return true;
}

// An invalid QVariant means not found, which value() relies on to go on to the seeded values.
QVariant readIni(const QString &path, const QString &key)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QVariant();
    QSettings ini(path, QSettings::IniFormat);
    return ini.value(key);
}

}  // namespace

RegistryStore::RegistryStore()
    : userPath_(configFile(QStringLiteral("registry.ini"))),
      machinePath_(configFile(QStringLiteral("machine.ini")))
{
    tightenExisting(userPath_);
}

RegistryStore::RegistryStore(const QString &userIniPath, const QString &machineIniPath)
    : userPath_(userIniPath), machinePath_(machineIniPath)
{
    tightenExisting(userPath_);
}

// Example: LocalMachine, "Software/Demo", "A/b" in View32 gives
// "hklm/software/wow6432node/demo/a%2fb". A path that already names wow6432node there doesn't get
// it twice.
QString RegistryStore::storageKey(Hive hive, const QString &subKey, const QString &name, RegistryView view)
{
    QStringList parts;
    parts << (hive == Hive::CurrentUser ? QStringLiteral("hkcu") : QStringLiteral("hklm"));
    QString sub = subKey;
    sub.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QStringList segments = sub.toLower().split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (view == RegistryView::View32 && !segments.isEmpty() && segments.first() == QLatin1String("software")
        && (segments.size() < 2 || segments.at(1) != QLatin1String("wow6432node")))
        segments.insert(1, QStringLiteral("wow6432node"));
    parts << segments;
    // The unnamed (default) value gets a name of its own; '/' would split the key.
    QString leaf = name.isEmpty() ? QStringLiteral("@") : name.toLower();
    leaf.replace(QLatin1Char('/'), QLatin1String("%2f"));
    parts << leaf;
    return parts.join(QLatin1Char('/'));
}

// A value in the file hides a seeded one with the same key.
QVariant RegistryStore::value(Hive hive, const QString &subKey, const QString &name, const QVariant &fallback,
                              RegistryView view) const
{
    const QString key = storageKey(hive, subKey, name, view);
    QVariant found = readIni(hive == Hive::CurrentUser ? userPath_ : machinePath_, key);
    if (!found.isValid())
        found = seeded_.value(key);
    return found.isValid() ? found : fallback;
}

bool RegistryStore::contains(Hive hive, const QString &subKey, const QString &name, RegistryView view) const
{
    return value(hive, subKey, name, QVariant(), view).isValid();
}

// Invalid data is refused because a read could not tell it from a missing value.
bool RegistryStore::setValue(Hive hive, const QString &subKey, const QString &name, const QVariant &data)
{
    if (hive != Hive::CurrentUser || userPath_.isEmpty() || !data.isValid())
        return false;
    if (!ensurePrivateFile(userPath_))
        return false;
    QSettings ini(userPath_, QSettings::IniFormat);
    ini.setValue(storageKey(hive, subKey, name), data);
    // Writes the file now, so that status() can report a failure.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// Nothing to remove counts as success. Seeded values are untouched and can still be read
// afterwards.
bool RegistryStore::remove(Hive hive, const QString &subKey, const QString &name)
{
    if (hive != Hive::CurrentUser || userPath_.isEmpty())
        return false;
    if (!QFileInfo::exists(userPath_))
        return true;
    QSettings ini(userPath_, QSettings::IniFormat);
    ini.remove(storageKey(hive, subKey, name));
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// Text too long for the buffer reads as missing, not cut short: 129 code units need (129 + 1) * 2
// = 260 bytes and pass, 130 need 262 and don't.
QString RegistryStore::readString(Hive hive, const QString &subKey, const QString &name, RegistryView view) const
{
    const QVariant v = value(hive, subKey, name, QVariant(), view);
    if (!v.isValid())
        return QString();
    const QString text = v.toString();
    // UTF-16 code units plus the terminating zero must fit the buffer.
    if ((text.size() + 1) * 2 > kStringBufferBytes)
        return QString();
    return text;
}

// Takes a bare file name only. The registered folder is tried first, then PATH, and last PATH
// without the extension, so "Tool.EXE" can find "tool".
QString RegistryStore::appPath(const QString &exeName) const
{
    if (exeName.isEmpty() || exeName.contains(QLatin1Char('/')) || exeName.contains(QLatin1Char('\\')))
        return QString();
    QString folder = readString(Hive::LocalMachine, QLatin1String(kAppPathsKey) + exeName, QStringLiteral("Path"));
    if (!folder.isEmpty()) {
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const QFileInfo candidate(folder + exeName);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    QString found = QStandardPaths::findExecutable(exeName);
    if (found.isEmpty() && exeName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        found = QStandardPaths::findExecutable(exeName.left(exeName.size() - 4).toLower());
    return found;
}

// Lives in this object only and never reaches the files; seeding the same key again replaces the
// value.
void RegistryStore::seed(Hive hive, const QString &subKey, const QString &name, const QVariant &data)
{
    seeded_.insert(storageKey(hive, subKey, name), data);
}

}  // namespace platform
