#pragma once
// Test support for the scanner: per-user folders in a temporary folder, bounded
// waits, triggering by object name, window grabs under build*/screenshots/.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace scanner_test {

// Points HOME and the XDG folders at a fresh temporary folder while it lives.
class TempUserFolders {
public:
    TempUserFolders();
    ~TempUserFolders();
    TempUserFolders(const TempUserFolders &) = delete;
    TempUserFolders &operator=(const TempUserFolders &) = delete;
    QString root() const { return dir_.path(); }
    QString configFolder() const;

private:
    QTemporaryDir dir_;
    QMap<QByteArray, QByteArray> saved_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray saved_;
};

// Runs the event loop until `condition` holds or `timeoutMs` passes.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
// Object names of entries: "|" for a separator, a widget entry's widget name.
QStringList entryNames(const QList<QAction *> &actions);
QStringList entryNames(const QWidget *bar);
// The QAction or button with this object name inside `root`, triggered or clicked.
bool trigger(QWidget *root, const QString &objectName);
// The widget's rectangle in `window`'s coordinates.
QRect inWindow(const QWidget *widget, const QWidget *window);
// Saves a grab as build*/screenshots/<name>.png; the path, empty on failure.
QString saveGrab(const QImage &image, const QString &name);

// The openbox window manager on the test's display while it lives.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;
    // Starts it and waits until it owns the display's window manager
    // selection; false when it does not start.
    bool start();
    void stop();

private:
    QProcess process_;
};

// A user's click: the widget must be visible and be what lies under its own
// centre on the screen (nothing covers it); the press and release go to the
// widget found there. False (nothing clicked) otherwise.
bool clickVisible(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);
// The same for the button of an action on a bar.
bool clickAction(QToolBar *bar, QAction *action);

}  // namespace scanner_test
