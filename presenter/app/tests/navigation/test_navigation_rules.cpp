/*
 * Checks the rules behind the navigation panel as functions over plain values: the panel's size
 * and corner, the choice of a network interface by address prefix, the arguments of a host route,
 * and the search for a presentation program. The first four tests call free functions and share
 * nothing. The search tests use a fixture that gives each of them a temporary folder and a
 * registry store whose user file lies in that folder. A test puts program files in the folder,
 * seeds the store with their place, then builds a search whose PATH lookup is answered from a map,
 * so the expected result depends on what the test set up.
 */
#include "pictor/NavigationRules.h"

#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pictor::navigation;

TEST(NavigationRules, PanelSizeFollowsScreenWidthAndShownButtons)
{
    struct Case {
        int screenWidth, buttons;
        QSize size;
    };
    // The height is 30 per button on a small screen and 60 on a big one: 11 buttons give 330 or
    // 660. The rows for 2999 and 3000 pin the limit, which belongs to the big side. No buttons
    // gives height 0 but keeps the width, and a screen width of 0 counts as small.
    const Case cases[] = {
        {1920, 11, QSize(64, 330)}, {2999, 11, QSize(64, 330)}, {3000, 11, QSize(128, 660)},
        {3840, 11, QSize(128, 660)}, {1366, 10, QSize(64, 300)}, {3840, 1, QSize(128, 60)},
        {1920, 0, QSize(64, 0)},     {0, 11, QSize(64, 330)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(panelSize(c.screenWidth, c.buttons), c.size) << c.screenWidth << " " << c.buttons;
        EXPECT_EQ(isBigScreen(c.screenWidth), c.screenWidth >= 3000);
    }
    EXPECT_STREQ(kBigScreenFontRule, "font-size : 26px");
}

TEST(NavigationRules, BottomRightPlaceUsesOnlyTheAvailableSize)
{
    // The place is the plain difference of the two sizes: 1920 - 64 = 1856 and 1040 - 330 = 710.
    EXPECT_EQ(bottomRightPlace(QSize(1920, 1040), QSize(64, 330)), QPoint(1856, 710));
    EXPECT_EQ(bottomRightPlace(QSize(3840, 2100), QSize(128, 660)), QPoint(3712, 1440));
}

TEST(NavigationRules, InterfaceIndexIsTheLastWhoseFirstAddressHasThePrefix)
{
    // Two entries share the prefix 10.10.10., so the answer 7 shows that the later one wins over
    // 3. The jump from 4 to 7 separates the index field from the position in the list, and wlan1
    // without an address must match nothing.
    const QList<InterfaceAddress> interfaces = {
        {1, QStringLiteral("lo"), QStringLiteral("127.0.0.1")},
        {2, QStringLiteral("eth0"), QStringLiteral("192.168.1.5")},
        {3, QStringLiteral("wlan0"), QStringLiteral("10.10.10.7")},
        {4, QStringLiteral("wlan1"), QString()},
        {7, QStringLiteral("usb0"), QStringLiteral("10.10.10.9")},
    };
    EXPECT_EQ(interfaceIndexFor(QStringLiteral("10.10.10."), interfaces), QStringLiteral("7"));
    EXPECT_EQ(interfaceIndexFor(QStringLiteral("192.168."), interfaces), QStringLiteral("2"));
    EXPECT_EQ(interfaceIndexFor(QStringLiteral("172.16."), interfaces), QString());
    EXPECT_EQ(interfaceIndexFor(QStringLiteral("10.10.10."), {}), QString());
    // Only the first address entry counts: a later match is already folded into it.
    EXPECT_EQ(interfaceNameFor(QStringLiteral("7"), interfaces), QStringLiteral("usb0"));
    // An empty index is what a failed lookup returns, so the two functions can be chained without
    // a check between them.
    EXPECT_EQ(interfaceNameFor(QString(), interfaces), QString());
    EXPECT_EQ(interfaceNameFor(QStringLiteral("9"), interfaces), QString());
}

TEST(NavigationRules, HostRouteAddsOneHostRouteAndNeverDeletes)
{
    // With the ip tool, "replace" adds the route or overwrites the one already there, so repeating
    // the command does not fail. The /32 limits the route to this single address.
    EXPECT_EQ(hostRouteArguments(QStringLiteral("10.10.10.254"), QStringLiteral("wlan0")),
              (QStringList{"route", "replace", "10.10.10.254/32", "dev", "wlan0"}));
    struct Bad {
        const char *address, *name;
    };
    // Each row spoils one of the two arguments. The first four keep a good address and spoil the
    // name: empty, with shell characters, with a leading dash that would read as an option, with a
    // slash. The other five keep wlan0 and spoil the address. The refusal is an empty argument
    // list.
    const Bad bad[] = {
        {"10.10.10.254", ""},           {"10.10.10.254", "wlan0; rm -rf /"}, {"10.10.10.254", "-all"},
        {"10.10.10.254", "a/b"},        {"0.0.0.0/0", "wlan0"},              {"default", "wlan0"},
        {"10.10.10.254 ", "wlan0"},     {"fe80::1", "wlan0"},                {"", "wlan0"},
    };
    for (const Bad &b : bad)
        EXPECT_TRUE(hostRouteArguments(QString::fromUtf8(b.address), QString::fromUtf8(b.name)).isEmpty())
            << b.address << " / " << b.name;
    for (const QString &arg : hostRouteArguments(QStringLiteral("10.10.10.254"), QStringLiteral("eth1"))) {
        EXPECT_NE(arg, QStringLiteral("delete"));
        EXPECT_NE(arg, QStringLiteral("del"));
        EXPECT_NE(arg, QStringLiteral("default"));
    }
}

namespace {

// %1 takes the version, such as 16.0. The closing backslash is part of the key text in both
// seeding and reading.
const char kPpt[] = "SOFTWARE\\Microsoft\\Office\\%1\\PowerPoint\\InstallRoot\\";
// On 64-bit Windows the entries of 32-bit programs lie under Wow6432Node.
const char kPptWow[] = "SOFTWARE\\Wow6432Node\\Microsoft\\Office\\%1\\PowerPoint\\InstallRoot\\";

class SearchTest : public ::testing::Test {
protected:
    SearchTest() : store(dir.filePath(QStringLiteral("user.ini")), QString()) {}
    // An executable file at `relative` under the temporary folder.
    QString makeProgram(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        // Opening a file for writing does not create missing parent folders, so they are made
        // first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // The root goes into the store as given, so callers that want a closing slash add it
    // themselves.
    void seedPowerPoint(const char *key, const QString &version, const QString &root)
    {
        store.seed(platform::Hive::LocalMachine, QString::fromLatin1(key).arg(version), QStringLiteral("Path"), root);
    }
    // Each call builds a new search over the same store, so entries seeded between two calls are
    // seen. The map is copied into the lambda and may be a temporary, while pathLookups is kept as
    // a pointer and must outlive the search. A name missing from the map gives an empty string,
    // meaning not on PATH.
    PresentationProgramSearch search(QStringList *pathLookups = nullptr,
                                     const QMap<QString, QString> &onPath = {})
    {
        return PresentationProgramSearch(&store, {}, [pathLookups, onPath](const QString &name) {
            if (pathLookups)
                *pathLookups << name;
            return onPath.value(name);
        });
    }
    // Declared before the store because members are built in this order and the store's
    // constructor takes a path inside this folder.
    QTemporaryDir dir;
    platform::RegistryStore store;
};

}  // namespace

TEST_F(SearchTest, OnlyOffice14UnderWow6432NodeIsFound)
{
    const QString exe = makeProgram(QStringLiteral("Office14/powerpnt.exe"));
    seedPowerPoint(kPptWow, QStringLiteral("14.0"), dir.filePath(QStringLiteral("Office14")) + QLatin1Char('/'));
    EXPECT_EQ(search().registryCandidates(), QStringList{exe});
    const ProgramStart found = search().find();
    EXPECT_EQ(found.program, exe);
    EXPECT_TRUE(found.arguments.isEmpty());
}

TEST_F(SearchTest, VersionsGoNewestFirstAndThePlainKeyBeforeWow6432Node)
{
    EXPECT_EQ(PresentationProgramSearch::powerPointVersions(),
              (QStringList{"16.0", "15.0", "14.0", "13.0", "12.0", "11.0", "10.0", "9.0"}));
    const QString plain15 = makeProgram(QStringLiteral("p15/powerpnt.exe"));
    // This file exists and is registered too, yet it is missing from the expected candidates: for
    // one version, an entry under the plain key hides the Wow6432Node one.
    makeProgram(QStringLiteral("w15/powerpnt.exe"));
    makeProgram(QStringLiteral("p12/powerpnt.exe"));
    seedPowerPoint(kPptWow, QStringLiteral("15.0"), dir.filePath(QStringLiteral("w15/")));
    seedPowerPoint(kPpt, QStringLiteral("15.0"), dir.filePath(QStringLiteral("p15/")));
    seedPowerPoint(kPpt, QStringLiteral("12.0"), dir.filePath(QStringLiteral("p12/")));
    // 16.0 is registered but its file is gone: the search goes on.
    seedPowerPoint(kPpt, QStringLiteral("16.0"), dir.filePath(QStringLiteral("gone/")));
    // The candidates still hold the file in gone/, so the list comes from the registry alone; it
    // is find() that passes over a missing file.
    EXPECT_EQ(search().registryCandidates(),
              (QStringList{dir.filePath(QStringLiteral("gone/powerpnt.exe")), plain15,
                           dir.filePath(QStringLiteral("p12/powerpnt.exe"))}));
    EXPECT_EQ(search().find().program, plain15);
}

TEST_F(SearchTest, WpsFromTheUserHiveThenLibreOfficeOrWpsOnPath)
{
    QStringList lookups;
    // Nothing is seeded and the map is empty, so the search runs through its whole list of names
    // and the log shows their order.
    EXPECT_FALSE(search(&lookups).find().isValid());
    EXPECT_EQ(lookups, (QStringList{"libreoffice", "soffice", "loimpress", "wpp"}));

    const QMap<QString, QString> onPath = {{"soffice", "/opt/lo/soffice"}, {"wpp", "/usr/bin/wpp"}};
    // Both programs are on PATH here, and soffice wins because it is asked for before wpp. It also
    // needs an argument to open its presentation part, which wpp does not.
    ProgramStart found = search(nullptr, onPath).find();
    EXPECT_EQ(found.program, QStringLiteral("/opt/lo/soffice"));
    EXPECT_EQ(found.arguments, QStringList{"--impress"});
    found = search(nullptr, {{"wpp", "/usr/bin/wpp"}}).find();
    EXPECT_EQ(found.program, QStringLiteral("/usr/bin/wpp"));
    EXPECT_TRUE(found.arguments.isEmpty());

    // The seeded root ends at Kingsoft without a slash, so the search itself must add the office6
    // folder and the file name. The PATH map still offers soffice, which shows that the user hive
    // comes first.
    const QString wpp = makeProgram(QStringLiteral("Kingsoft/office6/wpp.exe"));
    store.seed(platform::Hive::CurrentUser, QStringLiteral("Software\\Wow6432Node\\Kingsoft\\Office\\6.0\\common\\"),
               QStringLiteral("InstallRoot"), dir.filePath(QStringLiteral("Kingsoft")));
    EXPECT_EQ(search(nullptr, onPath).find().program, wpp);
}

TEST_F(SearchTest, ReadsNeverWriteTheStore)
{
    seedPowerPoint(kPpt, QStringLiteral("16.0"), QStringLiteral("/nowhere/"));
    const PresentationProgramSearch s = search();
    EXPECT_EQ(s.readMachineString(QString::fromLatin1(kPpt).arg(QStringLiteral("16.0")), QStringLiteral("Path")),
              QStringLiteral("/nowhere/"));
    EXPECT_EQ(s.readUserString(QStringLiteral("Software\\Kingsoft\\Office\\6.0\\common\\"), QStringLiteral("InstallRoot")),
              QString());
    s.find();
    // The store's user file would appear here if seeding, reading or searching had written
    // anything.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("user.ini"))));
    // A missing store reads as empty.
    EXPECT_EQ(PresentationProgramSearch(nullptr).readMachineString(QStringLiteral("SOFTWARE"), QStringLiteral("x")),
              QString());
}
