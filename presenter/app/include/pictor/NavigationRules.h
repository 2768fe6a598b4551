#pragma once
// Plain rules of the navigation panel: its size from the screen and the
// number of shown buttons, the network-interface pick and the host route of
// the Wi-Fi camera, and the search for a presentation program.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class RegistryStore;
}

namespace pictor {

namespace navigation {

// Screens at least this wide get the big panel.
constexpr int kBigScreenWidth = 3000;
// Appended to every button's style sheet on a big screen.
extern const char kBigScreenFontRule[];

bool isBigScreen(int screenWidth);
// 64 x 30n, or 128 x 60n on a big screen; n is the number of shown buttons.
QSize panelSize(int screenWidth, int shownButtons);
// Top-left point that puts a panel of `panel` size into the bottom-right
// corner of the available area; only the area's size counts, not its origin.
QPoint bottomRightPlace(const QSize &available, const QSize &panel);

// One network interface as the Wi-Fi search sees it: its index and the text
// of its first address entry (empty when it has none).
struct InterfaceAddress {
    int index = 0;
    QString name;
    QString firstAddress;
};
// The index (decimal text) of the last interface whose first address contains
// `prefix` (case-sensitive); empty when none does.
QString interfaceIndexFor(const QString &prefix, const QList<InterfaceAddress> &interfaces);
// Name of the interface with that index; empty when none has it.
QString interfaceNameFor(const QString &index, const QList<InterfaceAddress> &interfaces);
// Arguments of `ip` that add a host route to `address` over `interfaceName`.
// Only a route to that one host is ever added; nothing is deleted. Empty when
// the address is no IPv4 address or the interface name is empty or unsafe.
QStringList hostRouteArguments(const QString &address, const QString &interfaceName);

// A program to start detached: absolute path and arguments.
struct ProgramStart {
    QString program;
    QStringList arguments;
    bool isValid() const { return !program.isEmpty(); }
};

// Finds the presentation program: PowerPoint by its install root under the
// machine hive (16.0 down to 9.0, the plain key before the Wow6432Node one),
// then WPS by its install root under the user hive, then LibreOffice Impress
// or WPS found on PATH. Reads the store only.
// A top-level window of a presentation program, by its title (PowerPoint,
// Impress, WPS Presentation; case-insensitive).
bool isPresentationWindowTitle(const QString &title);

class PresentationProgramSearch {
public:
    using FileExists = std::function<bool(const QString &path)>;
    using FindOnPath = std::function<QString(const QString &name)>;

    explicit PresentationProgramSearch(const platform::RegistryStore *store, FileExists fileExists = {},
                                       FindOnPath findOnPath = {});

    ProgramStart find() const;

    // The versions in search order.
    static QStringList powerPointVersions();
    // Candidate executables in search order (registry ones only); for tests
    // and the debug output.
    QStringList registryCandidates() const;

    QString readMachineString(const QString &subKey, const QString &name) const;
    QString readUserString(const QString &subKey, const QString &name) const;

private:
    const platform::RegistryStore *store_;
    FileExists fileExists_;
    FindOnPath findOnPath_;
};

}  // namespace navigation

}  // namespace pictor
