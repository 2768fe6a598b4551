#include "suite_testsupport/TestSupport.h"

#include "platform/UserFolders.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSaveFile>
#include <QCursor>
#include <QMouseEvent>
#include <QMutex>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWidgetAction>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace suite_test {

namespace {
// The constructor saves and the destructor restores just these names, so a variable newly set
// there belongs in this list too.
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
    // This folder is made below with mode 0700, which the XDG rules ask of a runtime folder.
    // Config, data and cache are only named here, not made.
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    ::mkdir((base + "/home").constData(), 0700);
    ::mkdir((base + "/runtime").constData(), 0700);
}

TempUserFolders::~TempUserFolders()
{
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
        // A null value marks a variable that was not set; it is removed again, since an empty one
        // is not the same to a reader.
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

// Follows the XDG_CONFIG_HOME set above, and gives the path without making the folder.
QString TempUserFolders::configFolder() const
{
    return dir_.path() + QStringLiteral("/config/") + QLatin1String(platform::kSuiteFolderName);
}

ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
{
    // Comes after the initialisers have read the old state, which this overwrites.
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        qputenv(name_, saved_);
    else
        qunsetenv(name_);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(qint64 bytes)
{
    // The write then fails with EFBIG instead of ending the process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedCurrent_ = limit.rlim_cur;
    // Lowers the soft limit only. The hard one stays, so a process without privileges can raise
    // the limit again. It holds for every file the process writes, not just the one under test.
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(savedCurrent_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Comes after the limit is lifted; the other way round, a write in between could still meet
    // the default action of SIGXFSZ and end the process.
    std::signal(SIGXFSZ, savedHandler_);
}

QString TempFolders::settingsFile(const QString &name) const
{
    return platform::configFile(name);
}

QString TempFolders::workTempDir() const
{
    return platform::workTempDir();
}

// Controls are keyed by family and property number. A key left out is a control the camera lacks:
// getRange and get return false for it and set returns -1.
FakeCamera FakeCamera::typical()
{
    FakeCamera c;
    const int vpa = VideoProcAmp;
    c.controls[{vpa, 0}] = {-64, 64, 1, 0, 0, 2};    // brightness
    c.controls[{vpa, 1}] = {0, 95, 1, 32, 32, 2};    // contrast
    c.controls[{vpa, 3}] = {0, 100, 1, 55, 55, 2};   // saturation
    c.controls[{vpa, 4}] = {1, 7, 1, 2, 2, 2};       // sharpness
    c.controls[{vpa, 9}] = {0, 100, 1, 10, 10, 2};   // gain
    c.controls[{int(CameraControl), 4}] = {-13, -1, 1, -6, -6, 1};  // exposure
    return c;
}

// Leaves the outputs untouched for a missing control, and reports the same flags, 3, for those
// that exist.
bool FakeCamera::getRange(Family family, long prop, long *min, long *max, long *step, long *def, long *flags)
{
    const auto it = controls.find({int(family), prop});
    if (it == controls.end())
        return false;
    *min = it->second.min;
    *max = it->second.max;
    *step = it->second.step;
    *def = it->second.def;
    *flags = 3;
    return true;
}

bool FakeCamera::get(Family family, long prop, long *value, long *flags)
{
    const auto it = controls.find({int(family), prop});
    if (it == controls.end())
        return false;
    *value = it->second.value;
    *flags = it->second.flags;
    return true;
}

int FakeCamera::set(Family family, long prop, long value, long flags)
{
    // Noted before the lookup, so calls for missing controls show up in sets as well.
    sets.push_back({int(family), prop, value, flags});
    const auto it = controls.find({int(family), prop});
    if (it == controls.end())
        return -1;
    // Stored without a check against the range: 500 for a control of 0 to 95 is kept as 500.
    it->second.value = value;
    // Flags of 0 leave the earlier flags in force.
    if (flags)
        it->second.flags = flags;
    return 0;
}

presenter::CameraInventory FakeCamera::inventory() const
{
    // A listing given by the test wins over the environment. Without either, the inventory is
    // empty, so a test does not meet the cameras of the machine by accident.
    if (hasListing)
        return listing;
    if (qgetenv("SUITE_CAMERA") == "virtual")
        return presenter::CameraInventory::read();
    return presenter::CameraInventory();
}

FakeServices::FakeServices()
    : camera(FakeCamera::typical()),
      registry(std::make_unique<platform::RegistryStore>(platform::configFile(QStringLiteral("registry.ini")),
                                                         QString()))
{
}

// The pointers lead into this object, and registry stays owned by it.
presenter::Services FakeServices::services()
{
    presenter::Services s;
    s.prompter = &prompter;
    s.desktop = &desktop;
    s.sound = &sound;
    s.clock = &clock;
    s.screen = &screen;
    s.folders = &folders;
    // An override is borrowed, so whoever set it keeps it alive.
    s.cameras = cameraOverride ? cameraOverride : &camera;
    s.registry = registry.get();
    s.opener = &opener;
    return s;
}

namespace {

// Guards the list and the count, as Qt can call a message handler from any thread.
QMutex g_warningsLock;
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
int g_collectors = 0;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        // Held for this block only. The message is passed on without the lock, so the earlier
        // handler can call warnings() without a deadlock.
        QMutexLocker lock(&g_warningsLock);
        g_warnings << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}

}  // namespace

WarningCollector::WarningCollector()
{
    QMutexLocker lock(&g_warningsLock);
    // Only the outermost collector clears the list and installs the handler. A second installation
    // would make collect its own g_previous and have it call itself without end.
    if (g_collectors++ == 0) {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(collect);
    }
}

WarningCollector::~WarningCollector()
{
    QMutexLocker lock(&g_warningsLock);
    // An inner collector leaves the handler in place for the outer one.
    if (--g_collectors == 0)
        qInstallMessageHandler(g_previous);
}

// Collectors share one list, so a nested one also sees what came before it. The caller gets a copy
// taken under the lock.
QStringList WarningCollector::warnings() const
{
    QMutexLocker lock(&g_warningsLock);
    return g_warnings;
}

// Picks out the texts that Qt prints when a connection made by signal and slot names fails at run
// time.
QStringList WarningCollector::connectionWarnings() const
{
    QStringList out;
    for (const QString &w : warnings())
        if (w.contains(QLatin1String("No such slot")) || w.contains(QLatin1String("No such signal"))
            || w.contains(QLatin1String("QObject::connect")))
            out << w;
    return out;
}

// An action "open", a separator and a widget action holding "zoomBox" give "open", "|", "zoomBox".
// A widget action must have its default widget, whose name is used in place of its own.
QStringList entryNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions) {
        if (a->isSeparator())
            names << QStringLiteral("|");
        else if (auto *wa = qobject_cast<QWidgetAction *>(a))
            names << wa->defaultWidget()->objectName();
        else
            names << a->objectName();
    }
    return names;
}

QStringList entryNames(const QWidget *bar)
{
    return entryNames(bar->actions());
}

// The widget must lie inside window, as mapTo requires.
QRect inWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

bool trigger(QWidget *window, const QString &objectName)
{
    if (!window)
        return false;
    // Actions are tried before buttons of the same name. True says that the name was found, not
    // that anything came of it.
    if (auto *action = window->findChild<QAction *>(objectName)) {
        action->trigger();
        return true;
    }
    if (auto *button = window->findChild<QAbstractButton *>(objectName)) {
        button->click();
        return true;
    }
    return false;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

namespace {

// Notes a paint of a widget inside `window`.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget *window) : window_(window) {}
    bool seen = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees events of all objects, so the type is
        // checked before the cast.
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == window_ || window_->isAncestorOf(widget))
                seen = true;
        }
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }

private:
    QWidget *window_;
};

}  // namespace

// A paint anywhere in the widget's window counts, not just one of the widget itself. True is also
// returned when the window turns out to be hidden, as no paint can be expected then.
bool waitForRepaint(QWidget *widget, int timeoutMs)
{
    if (!widget)
        return false;
    QWidget *window = widget->window();
    if (!window->isVisible())
        return false;
    // A window that shows nothing (covered whole, or not mapped) is not painted.
    const auto hidden = [window] { return window->windowHandle() && !window->windowHandle()->isExposed(); };
    PaintSeen watch(window);
    // In place before the updates are asked for, so that no paint slips by.
    qApp->installEventFilter(&watch);
    // Each widget asked itself: one in a native window of its own is not
    // painted with its parent.
    window->update();
    for (QWidget *child : window->findChildren<QWidget *>())
        if (child->isVisible())
            child->update();
    const bool painted = QTest::qWaitFor([&] { return watch.seen || hidden(); }, timeoutMs);
    qApp->removeEventFilter(&watch);
    return painted;
}

namespace {

// Notes a move of the pointer over `widget` to `pos`.
class MoveSeen : public QObject {
public:
    MoveSeen(QWidget *widget, const QPoint &pos) : widget_(widget), pos_(pos) {}
    bool seen = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the exact position counts; moves on the way there are passed over.
        if (watched == widget_ && event->type() == QEvent::MouseMove
            && static_cast<QMouseEvent *>(event)->pos() == pos_)
            seen = true;
        return false;
    }

private:
    QWidget *widget_;
    QPoint pos_;
};

}  // namespace

bool moveMouseAndWait(QWidget *widget, const QPoint &pos, int timeoutMs)
{
    if (!widget)
        return false;
    // The pointer already there makes no move.
    if (QCursor::pos() == widget->mapToGlobal(pos))
        return true;
    MoveSeen watch(widget, pos);
    // Installed before the move, or its event could come unseen.
    widget->installEventFilter(&watch);
    QTest::mouseMove(widget, pos);
    const bool moved = QTest::qWaitFor([&] { return watch.seen; }, timeoutMs);
    widget->removeEventFilter(&watch);
    return moved;
}

// Takes a new picture at each poll. The caller has to test the result again, and it is null
// without a screen.
QImage screenWhen(const std::function<bool(const QImage &)> &shows, int timeoutMs)
{
    QImage shot;
    // The last picture is returned whether or not it shows it in time.
    (void)QTest::qWaitFor([&] {
        QScreen *screen = QGuiApplication::primaryScreen();
        shot = screen ? screen->grabWindow(0).toImage() : QImage();
        return !shot.isNull() && shows(shot);
    }, timeoutMs);
    return shot;
}

void clearQuitRequest()
{
    // Ends the short run of the event loop below, in which a quit still pending is used up, so
    // that it cannot end a later exec at once. No event loop may be running yet.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Has the widget draw itself, so windows lying over it do not show. No window gives a null image.
QImage grab(QWidget *window)
{
    return window ? window->grab().toImage() : QImage();
}

QString saveGrab(const QImage &image, const QString &name)
{
    const QString dir = QStringLiteral(SUITE_SCREENSHOT_DIR);
    if (!QDir().mkpath(dir))
        return QString();
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    // Whole or not at all: runs side by side save the same names.
    QSaveFile file(path);
    // If a step fails the file is dropped without a commit, an older picture of that name stays,
    // and the empty path tells the caller.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return QString();
    return path;
}

}  // namespace suite_test
