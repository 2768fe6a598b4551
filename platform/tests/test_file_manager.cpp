/*
 * Checks the two ways of revealing a path: asking a file manager service over D-Bus, and opening
 * the folder through QDesktopServices when no service answers. The bus address in the environment
 * selects the route, so each test points it at a bus of its own choosing and puts the old value
 * back. A URL handler for the file scheme records folder openings instead of starting a real
 * application.
 */
#include "platform/FileManager.h"

#include "TestEnvironment.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// QDesktopServices calls the slot by name through the meta-object, hence Q_OBJECT and the moc
// include further down.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

}  // namespace

TEST(FileManager, RevealOpensTheFolderWhenNoFileManagerServiceAnswers)
{
    // No session bus: the D-Bus route is skipped.
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Nothing listens at this path, so connecting fails at once and the desktop's real file
    // manager is not involved.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    TestEnvironment env;
    QDir().mkpath(env.path("pics"));
    QFile file(env.path("pics/a b.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    EXPECT_TRUE(platform::revealInFileManager(env.path("pics/a b.jpg")));
    EXPECT_TRUE(platform::revealInFileManager(env.path("pics")));
    EXPECT_FALSE(platform::revealInFileManager(env.path("pics/missing.jpg")));
    EXPECT_FALSE(platform::revealInFileManager(QString()));
    // The handler is not owned by QDesktopServices and must be removed before the catcher goes out
    // of scope.
    QDesktopServices::unsetUrlHandler("file");
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);

    // Four calls but two openings: the missing file and the null path fail without falling back to
    // a folder. A file opens its parent, a folder opens itself.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls.at(0), QUrl::fromLocalFile(env.path("pics")));
    EXPECT_EQ(catcher.urls.at(1), QUrl::fromLocalFile(env.path("pics")));
}

#include "test_file_manager.moc"

TEST(FileManager, RevealAsksTheFileManagerServiceOverDBus)
{
    TestEnvironment env;
    QDir().mkpath(env.path("pics"));
    QFile file(env.path("pics/中 1.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // A private session bus with a stand-in file manager on it.
    QProcess daemon;
    // Staying in the foreground keeps the daemon the process that QProcess can kill later; the
    // address is printed to descriptor 1 and read from there.
    daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    ASSERT_TRUE(daemon.waitForStarted(10000)) << "dbus-daemon is missing (platform/deps.txt)";
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    const QByteArray address = daemon.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    const QString marker = env.path("shown.txt");
    QProcess service;
    service.start(helperPath(), {"fm-service", marker});
    ASSERT_TRUE(service.waitForReadyRead(20000));
    // Waiting for this line avoids a race: a reveal before the service holds its name would take
    // the folder route.
    ASSERT_EQ(service.readLine().trimmed(), "registered");

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    EXPECT_TRUE(platform::revealInFileManager(env.path("pics/中 1.jpg")));
    EXPECT_TRUE(catcher.urls.isEmpty());  // the service did it
    QFile shown(marker);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    // The service must receive the URL of the file itself, not of its folder, with the space and
    // the non-ASCII letter intact.
    EXPECT_EQ(QString::fromUtf8(shown.readAll()).trimmed(),
              QUrl::fromLocalFile(env.path("pics/中 1.jpg")).toString());

    // Service gone: the folder is opened instead.
    service.kill();
    // The process must be gone before the next call, or that call could still reach it.
    service.waitForFinished(10000);
    EXPECT_TRUE(platform::revealInFileManager(env.path("pics/中 1.jpg")));
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.at(0), QUrl::fromLocalFile(env.path("pics")));

    qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    daemon.kill();
    daemon.waitForFinished(10000);
}
