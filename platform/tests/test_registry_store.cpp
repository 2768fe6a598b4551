/*
 * Drives RegistryStore through its public calls and checks both the answers and the INI files left
 * on disk. Each test makes a TestEnvironment first and places its files on paths from it. Values
 * then travel from a write or a seed, through the store, to a read that often uses another store
 * object, another spelling of the key or a helper process. The user hive accepts writes, while the
 * machine hive is filled by seeding or from a prepared file. File modes are checked as well, since
 * a user store has to end up readable and writable by its owner alone.
 */
#include "platform/RegistryStore.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

// Creates missing parent folders, so callers can name a file in a folder that does not exist yet.
// A failed ASSERT_TRUE returns from this function only; the calling test carries on.
void makeExecutable(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Runs the helper to its end, waiting at most 20 seconds, and returns its output without
// surrounding whitespace, so a final newline does not matter in comparisons. The wait uses EXPECT
// because ASSERT cannot be used in a function that returns a value.
QString runHelper(const QStringList &args, int *exitCode = nullptr)
{
    QProcess process;
    process.start(helperPath(), args);
    EXPECT_TRUE(process.waitForFinished(20000));
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

const char kOfficeKey[] = "SOFTWARE\\Microsoft\\Office\\14.0\\PowerPoint\\InstallRoot\\";

}  // namespace

TEST(RegistryStore, UserValuesPersistInAPrivateFileUnderConfig)
{
    TestEnvironment env;
    {
        // The inner scope destroys the first store before the file's mode is checked and a second
        // store reads the values back.
        RegistryStore store;
        EXPECT_EQ(store.userIniPath(), env.path("config/doccam-suite/registry.ini"));
        // A stored zero is told apart from a missing value further down: that read passes 7 as its
        // default and must still get 0.
        EXPECT_TRUE(store.setValue(Hive::CurrentUser, "Software\\GNU\\Xvid", "display_status", 0));
        EXPECT_TRUE(store.setValue(Hive::CurrentUser, "Software", "SCRIVO_lang", 2));
    }
    EXPECT_EQ(modeOf(env.path("config/doccam-suite/registry.ini")), 0600);
    RegistryStore again;
    EXPECT_EQ(again.value(Hive::CurrentUser, "Software", "SCRIVO_lang").toInt(), 2);
    // Key paths and names compare without regard to case or separator style.
    EXPECT_EQ(again.value(Hive::CurrentUser, "software/gnu/xvid/", "DISPLAY_STATUS", 7).toInt(), 0);
    EXPECT_EQ(again.value(Hive::CurrentUser, "Software", "missing", 1000).toInt(), 1000);
    EXPECT_TRUE(again.remove(Hive::CurrentUser, "Software", "SCRIVO_lang"));
    EXPECT_FALSE(again.contains(Hive::CurrentUser, "Software", "SCRIVO_lang"));
    // Nothing leaks into the working folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("HKEY_CURRENT_USER")));
}

TEST(RegistryStore, MachineHiveIsReadOnlyAndSeedable)
{
    TestEnvironment env;
    // Written straight through QSettings because the store refuses machine writes; storageKey()
    // supplies the key spelling the store will look up.
    QSettings machine(env.path("machine.ini"), QSettings::IniFormat);
    machine.setValue(RegistryStore::storageKey(Hive::LocalMachine, kOfficeKey, "Path"), "/opt/office/");
    // The QSettings object stays alive for the whole test, so its destructor cannot be relied on
    // to write the file before the store opens it.
    machine.sync();
    RegistryStore store(env.path("user.ini"), env.path("machine.ini"));
    EXPECT_EQ(store.readString(Hive::LocalMachine, kOfficeKey, "Path"), "/opt/office/");
    EXPECT_FALSE(store.setValue(Hive::LocalMachine, kOfficeKey, "Path", "/elsewhere/"));
    EXPECT_FALSE(store.remove(Hive::LocalMachine, kOfficeKey, "Path"));
    EXPECT_EQ(store.readString(Hive::LocalMachine, kOfficeKey, "Path"), "/opt/office/");

    // Seeding reaches the hive that setValue() refuses. The key goes in without a final separator
    // and is read with one, so both spellings must lead to the same value.
    store.seed(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Office\\16.0\\PowerPoint\\InstallRoot", "Path", "/o16/");
    EXPECT_EQ(store.readString(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Office\\16.0\\PowerPoint\\InstallRoot\\",
                               "Path"),
              "/o16/");
    // The user hive does not see machine values.
    EXPECT_TRUE(store.readString(Hive::CurrentUser, kOfficeKey, "Path").isEmpty());
}

TEST(RegistryStore, ReadStringFitsA260ByteBuffer)
{
    TestEnvironment env;
    RegistryStore store(env.path("user.ini"), QString());
    struct Case {
        QString text;
        bool readable;
    };
    // A text of n UTF-16 units needs 2 * n + 2 bytes, so 129 is the longest that fits. The 129
    // Chinese characters would take 387 bytes in UTF-8, so a limit counted in those bytes would
    // wrongly reject them.
    const Case cases[] = {
        {QString(), true},
        {QString(129, QLatin1Char('a')), true},   // 258 bytes + zero = 260
        {QString(130, QLatin1Char('a')), false},  // 262
        {QString(129, QChar(0x4E2D)), true},      // counted in UTF-16 units, not UTF-8 bytes
        {QString(130, QChar(0x4E2D)), false},
    };
    for (const Case &c : cases) {
        // Writing succeeds even for a text that is too long; the limit applies on reading, which
        // gives an empty string instead of a shortened one. Each round overwrites the same value.
        ASSERT_TRUE(store.setValue(Hive::CurrentUser, "Software\\Kingsoft\\Office\\6.0\\common", "InstallRoot", c.text));
        EXPECT_EQ(store.readString(Hive::CurrentUser, "Software\\Kingsoft\\Office\\6.0\\common\\", "InstallRoot"),
                  c.readable ? c.text : QString())
            << c.text.size();
    }
    EXPECT_TRUE(store.readString(Hive::CurrentUser, "Software\\Nothing", "InstallRoot").isEmpty());
}

TEST(RegistryStore, View32ReadsTheWow6432NodeBranch)
{
    TestEnvironment env;
    RegistryStore store(env.path("user.ini"), QString());
    // Only the Wow6432Node branch holds the value, so the default and 64-bit views must find
    // nothing, while the 32-bit view gets there by adding that node after SOFTWARE.
    store.seed(Hive::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Office\\14.0\\PowerPoint\\InstallRoot", "Path",
               "/wow/");
    EXPECT_TRUE(store.readString(Hive::LocalMachine, kOfficeKey, "Path").isEmpty());
    EXPECT_TRUE(store.readString(Hive::LocalMachine, kOfficeKey, "Path", RegistryView::View64).isEmpty());
    EXPECT_EQ(store.readString(Hive::LocalMachine, kOfficeKey, "Path", RegistryView::View32), "/wow/");
    // A path naming the branch already is not redirected twice.
    EXPECT_EQ(store.readString(Hive::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Office\\14.0\\PowerPoint\\InstallRoot",
                               "Path", RegistryView::View32),
              "/wow/");
}

TEST(RegistryStore, ValueWrittenByOneProcessIsReadByAnother)
{
    TestEnvironment env;
    const QString ini = env.path("config/shared.ini");
    int code = -1;
    runHelper({"reg-write", ini, "2"}, &code);
    ASSERT_EQ(code, 0);
    RegistryStore store(ini, QString());
    EXPECT_EQ(store.value(Hive::CurrentUser, "Software", "SCRIVO_lang").toInt(), 2);

    // Reading again after another process changed the file sees the change.
    runHelper({"reg-write", ini, "1"}, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(store.value(Hive::CurrentUser, "Software", "SCRIVO_lang").toInt(), 1);

    // Now the other direction: the store is still open when the helper reads, so the new value
    // must be in the file by the time setValue() returns.
    ASSERT_TRUE(store.setValue(Hive::CurrentUser, "Software", "SCRIVO_lang", 0));
    EXPECT_EQ(runHelper({"reg-read", ini}), "0");
    EXPECT_EQ(modeOf(ini), 0600);
}

TEST(RegistryStore, AppPathUsesTheRegisteredFolderThenPath)
{
    TestEnvironment env;
    // The checks below are EXPECTs, which continue after a failure, so the last line is still
    // reached and later tests get the old search path back.
    const QByteArray savedPath = qgetenv("PATH");
    RegistryStore store(env.path("user.ini"), QString());
    const QString folder = env.path("abbyy");
    makeExecutable(folder + "/FineReader.exe");
    // The registry value ends with a separator, Windows style.
    store.seed(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\FineReader.exe", "Path",
               folder + "\\");
    EXPECT_EQ(store.appPath("FineReader.exe"), folder + "/FineReader.exe");

    // Registered folder without the file, program on PATH under its Linux name.
    store.seed(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OmniPage18.exe", "Path",
               env.path("gone") + "/");
    makeExecutable(env.path("bin/omnipage18"));
    // Replaces the whole search path, so a program installed on the machine cannot answer in place
    // of the one made here.
    qputenv("PATH", QFile::encodeName(env.path("bin")));
    // The fallback name is the asked one in lower case without its extension: OmniPage18.exe
    // becomes omnipage18.
    EXPECT_EQ(store.appPath("OmniPage18.exe"), env.path("bin/omnipage18"));
    EXPECT_TRUE(store.appPath("Nothing.exe").isEmpty());
    // Seen from the bin folder this would name the existing program, so an empty answer shows that
    // a name containing a path is refused.
    EXPECT_TRUE(store.appPath("../bin/omnipage18").isEmpty());
    EXPECT_TRUE(store.appPath(QString()).isEmpty());
    qputenv("PATH", savedPath);
}

// A store left readable by others (an older version, a copied file) is closed
// to them when the program starts, before anything is read or written; a link
// in its place is not followed.
TEST(RegistryStore, AnExistingStoreIsMadePrivateAtStart)
{
    TestEnvironment env;
    const QString ini = env.path("config/doccam-suite/registry.ini");
    {
        RegistryStore first;
        ASSERT_TRUE(first.setValue(Hive::CurrentUser, "Software", "SCRIVO_lang", 1));
    }
    // The modes cover reading by group and others, writing by both, others alone and group alone.
    // Constructing the store must bring each back to 0600 and keep the stored value.
    for (int mode : {0644, 0666, 0604, 0640}) {
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), mode_t(mode)), 0);
        RegistryStore store;
        EXPECT_EQ(modeOf(ini), 0600) << std::oct << mode;
        EXPECT_EQ(store.value(Hive::CurrentUser, "Software", "SCRIVO_lang").toInt(), 1);
    }
    // Through a link: the file it names keeps its mode.
    const QString other = env.path("other.ini");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Set explicitly because the mode of a newly created file depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0644), 0);
    const QString link = env.path("config/doccam-suite/linked.ini");
    ASSERT_TRUE(QFile::link(other, link));
    RegistryStore linked(link, QString());
    EXPECT_EQ(modeOf(other), 0644);
}
