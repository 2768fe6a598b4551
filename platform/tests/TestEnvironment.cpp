/*
 * Redirects the per-user folder variables through set(), which saves each old value for the
 * destructor to restore.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

TestEnvironment::TestEnvironment()
{
    const QString base = dir_.path();
    // Only this folder is created here; the others are just paths. A runtime folder must be
    // private to its user, so the mode is set explicitly, whatever the umask.
    QDir().mkpath(base + QStringLiteral("/runtime"));
    ::chmod(QFile::encodeName(base + QStringLiteral("/runtime")).constData(), 0700);
    set("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/config")));
    set("XDG_DATA_HOME", QFile::encodeName(base + QStringLiteral("/data")));
    set("XDG_CACHE_HOME", QFile::encodeName(base + QStringLiteral("/cache")));
    set("XDG_RUNTIME_DIR", QFile::encodeName(base + QStringLiteral("/runtime")));
    set("HOME", QFile::encodeName(base + QStringLiteral("/home")));
}

TestEnvironment::~TestEnvironment()
{
    for (auto it = saved_.begin(); it != saved_.end(); ++it) {
        if (hadValue_.value(it.key()))
            qputenv(it.key().constData(), it.value());
        else
            qunsetenv(it.key().constData());
    }
}

void TestEnvironment::set(const char *name, const QByteArray &value)
{
    // qgetenv() gives an empty value for both unset and empty variables; this flag keeps them
    // apart. A second call for one name would save the redirected value.
    hadValue_[name] = qEnvironmentVariableIsSet(name);
    saved_[name] = qgetenv(name);
    qputenv(name, value);
}

QString helperPath()
{
    return QStringLiteral(PLATFORM_TEST_HELPER);
}

int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}
