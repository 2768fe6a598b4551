#include "scanner_testsupport/ScannerTestSupport.h"

#include "platform/UserFolders.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <QWidgetAction>

#include <sys/stat.h>

namespace scanner_test {

namespace {
const char *const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};
}

TempUserFolders::TempUserFolders()
{
    for (const char *name : kVariables)
        saved_.insert(name, qgetenv(name));
    const QByteArray base = QFile::encodeName(dir_.path());
    qputenv("HOME", base + "/home");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    ::mkdir((base + "/home").constData(), 0700);
    ::mkdir((base + "/runtime").constData(), 0700);
}

TempUserFolders::~TempUserFolders()
{
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

QString TempUserFolders::configFolder() const
{
    return dir_.path() + QStringLiteral("/config/") + QLatin1String(platform::kSuiteFolderName);
}

ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
{
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        qputenv(name_, saved_);
    else
        qunsetenv(name_);
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

QStringList entryNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            names << QStringLiteral("|");
            continue;
        }
        if (auto *widgetAction = qobject_cast<QWidgetAction *>(action)) {
            if (QWidget *w = widgetAction->defaultWidget()) {
                names << w->objectName();
                continue;
            }
        }
        names << action->objectName();
    }
    return names;
}

QStringList entryNames(const QWidget *bar)
{
    return entryNames(bar->actions());
}

bool trigger(QWidget *root, const QString &objectName)
{
    if (auto *action = root->findChild<QAction *>(objectName)) {
        action->trigger();
        return true;
    }
    if (auto *button = root->findChild<QAbstractButton *>(objectName)) {
        button->click();
        return true;
    }
    return false;
}

QRect inWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

QString saveGrab(const QImage &image, const QString &name)
{
    const QString dir = QStringLiteral(SUITE_SCREENSHOT_DIR);
    if (!QDir().mkpath(dir))
        return QString();
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return image.save(path) ? path : QString();
}

}  // namespace scanner_test
