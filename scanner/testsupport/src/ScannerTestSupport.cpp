#include "scanner_testsupport/ScannerTestSupport.h"

#include "platform/UserFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QToolBar>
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

WindowManager::~WindowManager()
{
    stop();
}

bool WindowManager::start()
{
    process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!process_.waitForStarted(10000))
        return false;
    QTest::qWait(500);
    return process_.state() == QProcess::Running;
}

void WindowManager::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    process_.waitForFinished(5000);
}

bool clickVisible(QWidget *widget, Qt::MouseButton button)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    QWidget *hit = QApplication::widgetAt(centre);
    if (!hit || (hit != widget && !widget->isAncestorOf(hit)))
        return false;
    QTest::mouseClick(hit, button, Qt::NoModifier, hit->mapFromGlobal(centre));
    return true;
}

bool clickAction(QToolBar *bar, QAction *action)
{
    if (!bar || !action || !bar->actions().contains(action))
        return false;
    return clickVisible(bar->widgetForAction(action));
}

}  // namespace scanner_test
