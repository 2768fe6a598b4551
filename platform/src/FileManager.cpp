/*
 * Shows a file in the desktop's file manager. It first asks the FileManager1 service on the
 * session bus to show the item, and when that fails it opens the folder through QDesktopServices.
 */
#include "platform/FileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

const char kService[] = "org.freedesktop.FileManager1";

bool showItems(QDBusConnection &bus, const QString &absolutePath)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QLatin1String(kService);
    const bool running = bus.interface()->isServiceRegistered(service).value();
    // A service that is not running will do if the bus can start it on demand.
    const bool startable = running || bus.interface()->activatableServiceNames().value().contains(service);
    if (!startable)
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolutePath).toString()} << QString();
    // Blocks the caller for up to 5 seconds; an error or a timeout counts as failure and leads to
    // the fallback.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool showItemsOverDBus(const QString &absolutePath)
{
    // A connection of its own to the session bus named now; no autolaunch.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return false;
    // Gives each connection a new name, as connectToBus() returns the existing connection for a
    // name in use.
    static int serial = 0;
    const QString name = QStringLiteral("suite-file-manager-%1").arg(++serial);
    bool shown = false;
    {
        // The inner block destroys this object before disconnectFromBus(), which should run only
        // when no QDBusConnection still refers to the name.
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        shown = showItems(bus, absolutePath);
    }
    QDBusConnection::disconnectFromBus(name);
    return shown;
}

}  // namespace

bool revealInFileManager(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    const QString absolute = info.absoluteFilePath();
    if (showItemsOverDBus(absolute))
        return true;
    // A folder is opened itself; for "/a/b.txt" it is "/a".
    const QString folder = info.isDir() ? absolute : info.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace platform
