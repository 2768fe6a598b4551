/*
 * Checks where the suite puts its files and how closed they are: folders come from the XDG
 * variables or from the home folder and are created with mode 0700 when asked for, and a refused
 * name or folder is reported as an empty string. Tests that depend on the environment work inside
 * a TestEnvironment, whose path() gives the expected locations. The program folder test needs
 * none; it sets a process-wide override instead and has to clear it.
 */
#include "platform/UserFolders.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

TEST(UserFolders, FollowXdgFoldersAndArePrivate)
{
    TestEnvironment env;
    const QString config = configDir();
    const QString data = dataDir();
    const QString work = workTempDir();
    EXPECT_EQ(config, env.path("config/doccam-suite"));
    EXPECT_EQ(data, env.path("data/doccam-suite"));
    EXPECT_EQ(work, env.path("runtime/doccam-suite"));
    // Nothing in the test creates these folders; asking for the path is what makes them.
    for (const QString &dir : {config, data, work}) {
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
        EXPECT_EQ(modeOf(dir), 0700) << dir.toStdString();
    }
}

TEST(UserFolders, WorkTempFallsBackWhenRuntimeFolderIsNotPrivate)
{
    TestEnvironment env;
    // Open to others: not trusted.
    ASSERT_EQ(::chmod(QFile::encodeName(env.path("runtime")).constData(), 0777), 0);
    EXPECT_EQ(workTempDir(), env.path("cache/doccam-suite/tmp"));
    // Missing runtime folder: the same fallback.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(env.path("nowhere")));
    EXPECT_EQ(workTempDir(), env.path("cache/doccam-suite/tmp"));
    EXPECT_EQ(modeOf(env.path("cache/doccam-suite/tmp")), 0700);
}

TEST(UserFolders, UnsetOrRelativeVariablesUseHomeNeverTmp)
{
    TestEnvironment env;
    qunsetenv("XDG_CONFIG_HOME");
    // A relative value is ignored like a missing one, so the expected data folder is the one under
    // home.
    qputenv("XDG_DATA_HOME", "relative/path");
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(configDir(), env.path("home/.config/doccam-suite"));
    EXPECT_EQ(dataDir(), env.path("home/.local/share/doccam-suite"));
    EXPECT_EQ(workTempDir(), env.path("home/.cache/doccam-suite/tmp"));
    // Parents made here are private too.
    EXPECT_EQ(modeOf(env.path("home/.config")), 0700);
}

TEST(UserFolders, FileNamesStayInsideTheirFolder)
{
    TestEnvironment env;
    EXPECT_EQ(configFile("temkas899577630493"), env.path("config/doccam-suite/temkas899577630493"));
    EXPECT_EQ(dataFile("idmanagers43.dat"), env.path("data/doccam-suite/idmanagers43.dat"));
    EXPECT_EQ(workTempFile("page.tif"), env.path("runtime/doccam-suite/page.tif"));
    // Covers empty and dot names, separators and an absolute path; each must yield no path at all
    // rather than a cleaned one.
    for (const char *bad : {"", ".", "..", "a/b", "../escape", "/etc/passwd"}) {
        EXPECT_TRUE(configFile(QString::fromLatin1(bad)).isEmpty()) << bad;
        EXPECT_TRUE(workTempFile(QString::fromLatin1(bad)).isEmpty()) << bad;
    }
    // A zero character would end the name early in a system call, turning this one into plain "a".
    EXPECT_TRUE(dataFile(QStringLiteral("a") + QChar(0) + QStringLiteral("b")).isEmpty());
}

TEST(UserFolders, MakePrivateTightensFilesAndOwnFolders)
{
    TestEnvironment env;
    const QString file = env.path("f.ini");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    EXPECT_TRUE(makePrivate(file));
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_FALSE(makePrivate(env.path("missing")));
    // A file its owner made read-only stays read-only, closed to others.
    const struct {
        // In each row the owner can read afterwards, keeps write only if it was there, and loses
        // execute; group and others get nothing. So 0555 becomes 0400, and 0200 gains read to
        // become 0600.
        int before;
        int after;
    } modes[] = {{0444, 0400}, {0400, 0400}, {0555, 0400}, {0666, 0600}, {0200, 0600}, {0000, 0400}, {0640, 0600}};
    for (const auto &m : modes) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(m.before)), 0);
        EXPECT_TRUE(makePrivate(file)) << std::oct << m.before;
        EXPECT_EQ(modeOf(file), m.after) << std::oct << m.before;
    }

    const QString dir = env.path("open");
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    EXPECT_TRUE(makePrivateDir(dir));
    EXPECT_EQ(modeOf(dir), 0700);
    EXPECT_FALSE(makePrivateDir(file));  // a file is in the way
    EXPECT_FALSE(makePrivateDir(QStringLiteral("relative")));
    EXPECT_TRUE(makePrivateDir(env.path("a/b/c")));
    EXPECT_EQ(modeOf(env.path("a/b")), 0700);
}

TEST(UserFolders, ConfigFolderFailsWhenAFileIsInTheWay)
{
    TestEnvironment env;
    // The file takes the name of the folder that would hold doccam-suite, so that folder cannot be
    // made, and configFile fails along with configDir.
    QFile blocker(env.path("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(configDir().isEmpty());
    EXPECT_TRUE(configFile("x.ini").isEmpty());
}

TEST(UserFolders, ProgramFolderAndSiblings)
{
    EXPECT_EQ(programDir(), QCoreApplication::applicationDirPath());
    setProgramDirOverride(QStringLiteral("/opt/suite/bin/"));
    // The trailing slash of the override is dropped, otherwise the sibling paths below would hold
    // a double one.
    EXPECT_EQ(programDir(), QStringLiteral("/opt/suite/bin"));
    EXPECT_EQ(siblingProgram(kPictorExe), QStringLiteral("/opt/suite/bin/Pictor.exe"));
    EXPECT_EQ(siblingProgram(kScannerExe), QStringLiteral("/opt/suite/bin/scrvhost.dll"));
    EXPECT_EQ(siblingProgram(kQuizExe), QStringLiteral("/opt/suite/bin/qzmkhost.dll"));
    EXPECT_TRUE(siblingProgram(QStringLiteral("../x")).isEmpty());
    // An empty override brings the real folder back; left set, it would reach later tests in the
    // same process.
    setProgramDirOverride(QString());
    EXPECT_EQ(programDir(), QCoreApplication::applicationDirPath());
}

TEST(UserFolders, DefaultSaveRootLivesInHome)
{
    TestEnvironment env;
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    EXPECT_EQ(defaultSaveRoot(QStringLiteral("Pictor")), QDir::cleanPath(home) + QStringLiteral("/Pictor"));
    EXPECT_FALSE(QFileInfo::exists(defaultSaveRoot(QStringLiteral("Pictor"))));  // not created
    EXPECT_TRUE(defaultSaveRoot(QString()).isEmpty());
    EXPECT_TRUE(defaultSaveRoot(QStringLiteral("../x")).isEmpty());
}
