/*
 * Works out the panel's size and place, the route to the camera and the presentation program to
 * start, without touching any window or starting anything itself. The interface functions form a
 * chain: address prefix to index, index to name, name to route arguments, with an empty result
 * passed on as "not found". The program search turns registry values into candidate paths, takes
 * the first that exists and then falls back to the search path. The registry, the file test and
 * the path lookup are handed in by the caller.
 */
#include "pictor/NavigationRules.h"

#include "platform/RegistryStore.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pictor {
namespace navigation {

const char kBigScreenFontRule[] = "font-size : 26px";

bool isBigScreen(int screenWidth)
{
    return screenWidth >= kBigScreenWidth;
}

// Three buttons give 128 x 180 on a big screen and 64 x 90 on others. A negative count is treated
// as zero.
QSize panelSize(int screenWidth, int shownButtons)
{
    const int n = qMax(0, shownButtons);
    return isBigScreen(screenWidth) ? QSize(128, 60 * n) : QSize(64, 30 * n);
}

// The place is relative to the corner of the available area: 1920 x 1040 with a panel of 128 x 180
// gives (1792, 860). A panel larger than the area gets negative coordinates.
QPoint bottomRightPlace(const QSize &available, const QSize &panel)
{
    return QPoint(available.width() - panel.width(), available.height() - panel.height());
}

QString interfaceIndexFor(const QString &prefix, const QList<InterfaceAddress> &interfaces)
{
    QString result;
    // The loop does not stop at a match, so the last matching interface wins.
    for (const InterfaceAddress &entry : interfaces)
        if (!entry.firstAddress.isEmpty() && entry.firstAddress.contains(prefix, Qt::CaseSensitive))
            result = QString::number(entry.index);
    return result;
}

QString interfaceNameFor(const QString &index, const QList<InterfaceAddress> &interfaces)
{
    bool ok = false;
    const int wanted = index.toInt(&ok);
    // An empty index, the "no match" result of interfaceIndexFor, fails the conversion here
    // instead of being taken as interface 0.
    if (!ok)
        return QString();
    for (const InterfaceAddress &entry : interfaces)
        if (entry.index == wanted)
            return entry.name;
    return QString();
}

QStringList hostRouteArguments(const QString &address, const QString &interfaceName)
{
    const QHostAddress host(address);
    // Comparing with the parsed address printed back refuses text that parses but is not in the
    // plain four-number form.
    if (host.isNull() || host.protocol() != QAbstractSocket::IPv4Protocol || host.toString() != address)
        return {};
    // Interface names as the kernel allows them: no blanks, no slashes, no leading dash.
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_.:@][A-Za-z0-9_.:@-]{0,14}$"));
    // One character plus up to 14 more keeps the name within 15. An empty name fails too, which is
    // how a missing interface ends in an empty argument list.
    if (!safeName.match(interfaceName).hasMatch())
        return {};
    // With "replace" the command also works when the route already exists, and /32 limits the
    // route to this single address.
    return {QStringLiteral("route"), QStringLiteral("replace"), address + QStringLiteral("/32"), QStringLiteral("dev"),
            interfaceName};
}

namespace {

const QString kPowerPointKey = QStringLiteral("SOFTWARE\\Microsoft\\Office\\%1\\PowerPoint\\InstallRoot\\");
const QString kPowerPointWowKey = QStringLiteral("SOFTWARE\\Wow6432Node\\Microsoft\\Office\\%1\\PowerPoint\\InstallRoot\\");
const QString kWpsKey = QStringLiteral("Software\\Kingsoft\\Office\\6.0\\common\\");
const QString kWpsWowKey = QStringLiteral("Software\\Wow6432Node\\Kingsoft\\Office\\6.0\\common\\");

// Registry paths were written with backslashes; files here use slashes.
QString localPath(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace

PresentationProgramSearch::PresentationProgramSearch(const platform::RegistryStore *store, FileExists fileExists,
                                                     FindOnPath findOnPath)
    : store_(store), fileExists_(std::move(fileExists)), findOnPath_(std::move(findOnPath))
{
    // An empty std::function throws when called, so both get a default here and find() can call
    // them unchecked. The store may be null; the read methods test for that.
    if (!fileExists_)
        fileExists_ = [](const QString &path) {
            const QFileInfo info(path);
            return info.isFile() && info.isExecutable();
        };
    if (!findOnPath_)
        findOnPath_ = [](const QString &name) { return QStandardPaths::findExecutable(name); };
}

// Newest first: find() takes the first candidate that exists, so this order decides which
// installed version is started.
QStringList PresentationProgramSearch::powerPointVersions()
{
    return {QStringLiteral("16.0"), QStringLiteral("15.0"), QStringLiteral("14.0"), QStringLiteral("13.0"),
            QStringLiteral("12.0"), QStringLiteral("11.0"), QStringLiteral("10.0"), QStringLiteral("9.0")};
}

QString PresentationProgramSearch::readMachineString(const QString &subKey, const QString &name) const
{
    // The machine hive is read-only here: nothing asks for write access.
    return store_ ? store_->readString(platform::Hive::LocalMachine, subKey, name) : QString();
}

QString PresentationProgramSearch::readUserString(const QString &subKey, const QString &name) const
{
    return store_ ? store_->readString(platform::Hive::CurrentUser, subKey, name) : QString();
}

QStringList PresentationProgramSearch::registryCandidates() const
{
    QStringList candidates;
    for (const QString &version : powerPointVersions()) {
        QString root = readMachineString(kPowerPointKey.arg(version), QStringLiteral("Path"));
        if (root.isEmpty())
            root = readMachineString(kPowerPointWowKey.arg(version), QStringLiteral("Path"));
        // The file name is added without a slash, so the value has to end with a separator:
        // "C:\Office16\" becomes "C:/Office16/powerpnt.exe". The WPS value below gets its slash
        // from the added text.
        if (!root.isEmpty())
            candidates << localPath(root) + QStringLiteral("powerpnt.exe");
    }
    QString wps = readUserString(kWpsKey, QStringLiteral("InstallRoot"));
    if (wps.isEmpty())
        wps = readUserString(kWpsWowKey, QStringLiteral("InstallRoot"));
    if (!wps.isEmpty())
        candidates << localPath(wps) + QStringLiteral("/office6/wpp.exe");
    return candidates;
}

bool isPresentationWindowTitle(const QString &title)
{
    for (const char *name : {"powerpoint", "impress", "wps presentation", "wpp"})
        if (title.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    return false;
}

// Registry candidates come before the search path, and PowerPoint before WPS among them. An entry
// whose file is gone is passed over.
ProgramStart PresentationProgramSearch::find() const
{
    for (const QString &candidate : registryCandidates())
        if (fileExists_(candidate))
            return {candidate, {}};
    struct OnPath {
        const char *name;
        const char *argument;
    };
    // The first two names start the whole office suite and need --impress to open the presentation
    // part; the other two take no argument.
    static const OnPath kOnPath[] = {
        {"libreoffice", "--impress"}, {"soffice", "--impress"}, {"loimpress", nullptr}, {"wpp", nullptr}};
    for (const OnPath &entry : kOnPath) {
        const QString found = findOnPath_(QString::fromLatin1(entry.name));
        if (found.isEmpty())
            continue;
        ProgramStart start{found, {}};
        if (entry.argument)
            start.arguments << QString::fromLatin1(entry.argument);
        return start;
    }
    // The empty result fails isValid() in on_btnPPT_clicked, which then shows its warning.
    return {};
}

}  // namespace navigation
}  // namespace pictor
