/*
 * Lists Wi-Fi networks by asking NetworkManager over the system D-Bus. systemNetworkList picks the
 * implementation by whether the service is registered at that moment. NetworkManagerList then
 * walks the devices, keeps the Wi-Fi ones and adds an entry per access point. A failed call
 * shortens the list and raises no error.
 */
#include "pictor/NetworkListProvider.h"
#include "presenter/PictorLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDebug>

namespace pictor {

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
// Limit for one call, not for the whole walk, which blocks the caller while it visits the devices
// in turn.
constexpr int kCallTimeoutMs = 2000;
constexpr uint kWifiDeviceType = 2;

bool managerRuns()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kService);
    return registered.isValid() && registered.value();
}

}  // namespace

NetworkListProvider::~NetworkListProvider() = default;

QList<WifiNetwork> NetworkManagerList::networks()
{
    QList<WifiNetwork> list;
    // The service can have stopped since systemNetworkList chose this class, so the check is
    // repeated here.
    if (!managerRuns())
        return list;
    QDBusConnection bus = QDBusConnection::systemBus();
    QDBusInterface manager(kService, QStringLiteral("/org/freedesktop/NetworkManager"), kService, bus);
    manager.setTimeout(kCallTimeoutMs);
    const QDBusReply<QList<QDBusObjectPath>> devices = manager.call(QStringLiteral("GetDevices"));
    if (!devices.isValid())
        return list;
    for (const QDBusObjectPath &device : devices.value()) {
        QDBusInterface info(kService, device.path(), kService + QStringLiteral(".Device"), bus);
        info.setTimeout(kCallTimeoutMs);
        // A property that cannot be read gives an invalid QVariant, whose toUInt() is 0, so such a
        // device is skipped as well.
        if (info.property("DeviceType").toUInt() != kWifiDeviceType)
            continue;
        qCDebug(lcPictor) << "\n" << QStringLiteral("网卡:") << info.property("Interface").toString() << "\n";
        QDBusInterface wireless(kService, device.path(), kService + QStringLiteral(".Device.Wireless"), bus);
        wireless.setTimeout(kCallTimeoutMs);
        const QDBusReply<QList<QDBusObjectPath>> points = wireless.call(QStringLiteral("GetAllAccessPoints"));
        // An adapter that does not answer is passed over; the others are still listed.
        if (!points.isValid())
            continue;
        for (const QDBusObjectPath &point : points.value()) {
            QDBusInterface ap(kService, point.path(), kService + QStringLiteral(".AccessPoint"), bus);
            ap.setTimeout(kCallTimeoutMs);
            WifiNetwork network;
            network.ssid = QString::fromUtf8(ap.property("Ssid").toByteArray());
            network.signal = int(ap.property("Strength").toUInt());
            qCDebug(lcPictor) << " SSID: " << network.ssid << " signal=" << network.signal;
            // Access points that share an SSID stay separate entries, each with its own signal.
            list.append(network);
        }
    }
    return list;
}

std::unique_ptr<NetworkListProvider> systemNetworkList()
{
    if (managerRuns())
        return std::make_unique<NetworkManagerList>();
    return std::make_unique<NoNetworkList>();
}

}  // namespace pictor
