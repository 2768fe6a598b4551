/*
 * Finds the suite's per-user folders and the program's own folder, and builds file paths inside
 * them. The config, data and temp folders come from the XDG variables or from HOME, and asking for
 * one creates it and closes it to other users. An empty string means failure throughout the folder
 * and file lookups, so callers must test for it before use. File names are checked to be a single
 * path component, which keeps results inside their folder.
 */
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

const char kSuiteFolderName[] = "doccam-suite";
const char kPictorExe[] = "Pictor.exe";
const char kScannerExe[] = "scrvhost.dll";
const char kQuizExe[] = "qzmkhost.dll";

namespace {

QString g_programDirOverride;

QString homeDir()
{
    const QByteArray env = qgetenv("HOME");
    // A relative HOME is ignored, since the result would shift with the current directory; the
    // password database is asked instead.
    if (!env.isEmpty() && env.startsWith('/'))
        return QString::fromLocal8Bit(env);
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return QString::fromLocal8Bit(pw->pw_dir);
    return QString();
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback.
QString xdgBase(const char *var, const char *homeRelative)
{
    const QByteArray env = qgetenv(var);
    if (!env.isEmpty() && env.startsWith('/'))
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    const QString home = homeDir();
    if (home.isEmpty())
        return QString();
    return QDir::cleanPath(home + QLatin1Char('/') + QLatin1String(homeRelative));
}

QString ensured(const QString &path)
{
    if (path.isEmpty() || !makePrivateDir(path))
        return QString();
    return path;
}

bool validFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString fileIn(const QString &dir, const QString &name)
{
    if (!validFileName(name) || dir.isEmpty())
        return QString();
    return dir + QLatin1Char('/') + name;
}

}  // namespace

QString defaultSaveRoot(const QString &programName)
{
    const QString home = homeDir();
    if (home.isEmpty())
        return QString();
    // Only builds the path; unlike the config and data folders, this one is not created here.
    return fileIn(QDir::cleanPath(home), programName);
}

// Walks down from the root, creating missing folders with mode 0700 and leaving existing parents
// as they are. Only the last folder must belong to the user and end up with mode 0700, so "/home"
// may stay owned by root. Relative paths are refused.
bool makePrivateDir(const QString &path)
{
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return false;
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        struct stat st {};
        if (::stat(native.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
            continue;
        }
        // EEXIST is accepted because another process may create the same folder between the stat
        // and the mkdir.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        ::chmod(native.constData(), 0700);
    }
    // The leaf must be ours and closed to others.
    const QByteArray leaf = QFile::encodeName(clean);
    struct stat st {};
    if (::stat(leaf.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // The mask 07777 also covers the setuid, setgid and sticky bits, so both 0755 and 02700 are
    // brought to 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(leaf.constData(), 0700) != 0)
        return false;
    return true;
}

bool makePrivate(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return false;
    // Closed to everyone else; a file its owner made read-only stays so.
    const mode_t mode = S_IRUSR | (st.st_mode & S_IWUSR);
    // Mode 0644 becomes 0600 and 0444 becomes 0400. Execute bits go too, so this suits files and
    // not folders, which need theirs to be entered. When the mode already matches, chmod is
    // skipped.
    return (st.st_mode & 07777) == mode || ::chmod(native.constData(), mode) == 0;
}

QString configDir()
{
    const QString base = xdgBase("XDG_CONFIG_HOME", ".config");
    return base.isEmpty() ? QString() : ensured(base + QLatin1Char('/') + QLatin1String(kSuiteFolderName));
}

QString dataDir()
{
    const QString base = xdgBase("XDG_DATA_HOME", ".local/share");
    return base.isEmpty() ? QString() : ensured(base + QLatin1Char('/') + QLatin1String(kSuiteFolderName));
}

QString workTempDir()
{
    // The runtime folder counts only when it exists, is a folder and is ours.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/')) {
        struct stat st {};
        // Any permission for group or others also rules the runtime folder out; the cache folder
        // below then takes its place.
        if (::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
            && (st.st_mode & 0077) == 0) {
            const QString dir = ensured(QDir::cleanPath(QString::fromLocal8Bit(runtime)) + QLatin1Char('/')
                                        + QLatin1String(kSuiteFolderName));
            if (!dir.isEmpty())
                return dir;
        }
    }
    const QString base = xdgBase("XDG_CACHE_HOME", ".cache");
    if (base.isEmpty())
        return QString();
    return ensured(base + QLatin1Char('/') + QLatin1String(kSuiteFolderName) + QLatin1String("/tmp"));
}

QString configFile(const QString &name)
{
    // The name is tested before configDir() runs, because that call creates the folder; a bad name
    // must leave nothing behind on disk.
    return validFileName(name) ? fileIn(configDir(), name) : QString();
}

QString dataFile(const QString &name)
{
    return validFileName(name) ? fileIn(dataDir(), name) : QString();
}

QString workTempFile(const QString &name)
{
    return validFileName(name) ? fileIn(workTempDir(), name) : QString();
}

QString programDir()
{
    if (!g_programDirOverride.isEmpty())
        return g_programDirOverride;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists Qt cannot give the folder, so it is read from the
    // running process's link.
    const QFileInfo exe(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    return exe.absolutePath();
}

void setProgramDirOverride(const QString &path)
{
    // An empty path removes the override. A relative one is resolved now, so a later change of
    // directory does not move it.
    g_programDirOverride = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString siblingProgram(const QString &fileName)
{
    if (!validFileName(fileName))
        return QString();
    return programDir() + QLatin1Char('/') + fileName;
}

}  // namespace platform
