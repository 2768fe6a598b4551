#include "platform/FileManager.h"

#include "TestEnvironment.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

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
    QDesktopServices::unsetUrlHandler("file");

    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls.at(0), QUrl::fromLocalFile(env.path("pics")));
    EXPECT_EQ(catcher.urls.at(1), QUrl::fromLocalFile(env.path("pics")));
}

#include "test_file_manager.moc"
