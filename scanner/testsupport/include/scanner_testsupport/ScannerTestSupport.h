#pragma once
// Test support for the scanner: per-user folders in a temporary folder, bounded
// waits, triggering by object name, window grabs under build*/screenshots/.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QAction;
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

}  // namespace scanner_test
