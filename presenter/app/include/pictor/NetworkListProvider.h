#pragma once
// The wireless networks this computer sees, for the default Wi-Fi dialog.

#include <QList>
#include <QString>

#include <memory>

namespace pictor {

struct WifiNetwork {
    QString ssid;
    int signal = 0;  // quality in percent
};

class NetworkListProvider {
public:
    virtual ~NetworkListProvider();
    // Every visible network of every wireless interface, in the order the
    // system lists them; empty without a wireless interface.
    virtual QList<WifiNetwork> networks() = 0;
};

// No wireless interface.
class NoNetworkList : public NetworkListProvider {
public:
    QList<WifiNetwork> networks() override { return {}; }
};

// NetworkManager on the system D-Bus; empty where it does not run.
class NetworkManagerList : public NetworkListProvider {
public:
    QList<WifiNetwork> networks() override;
};

// The system's list: NetworkManager where it runs, else an empty list.
std::unique_ptr<NetworkListProvider> systemNetworkList();

}  // namespace pictor
