// Opening the answer-card folder with the desktop's handler: its end is
// waited for without holding up the window, and how it ended is told. The
// handler here is a script on PATH that waits for the test's word.
#include "quizapp/DesktopOpener.h"

#include "suite_testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <signal.h>

namespace {

// How the fake handler ends once released.
enum class HandlerEnd { Status0, Status3, Status4, Killed };

struct OpenerCase {
    const char *name;
    HandlerEnd end;
    bool opened;
};

class FakeHandler {
public:
    explicit FakeHandler(HandlerEnd end)
    {
        const QString status = end == HandlerEnd::Status0   ? QStringLiteral("exit 0")
                               : end == HandlerEnd::Status3 ? QStringLiteral("exit 3")
                               : end == HandlerEnd::Status4 ? QStringLiteral("exit 4")
                                                            : QStringLiteral("kill -9 $$");
        QFile script(dir_.filePath(QStringLiteral("xdg-open")));
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "echo $$ > '%1/pid'\n"
                                    "printf '%s\\n' \"$#\" \"$@\" > '%1/arguments'\n"
                                    ": > '%1/started'\n"
                                    "while [ ! -e '%1/release' ]; do sleep 0.02; done\n"
                                    "%2\n")
                         .arg(dir_.path(), status)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return dir_.path(); }
    bool started() const { return QFileInfo::exists(dir_.filePath(QStringLiteral("started"))); }
    void release() const
    {
        QFile f(dir_.filePath(QStringLiteral("release")));
        f.open(QIODevice::WriteOnly);
    }
    qint64 pid() const
    {
        QFile f(dir_.filePath(QStringLiteral("pid")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    QStringList arguments() const
    {
        QFile f(dir_.filePath(QStringLiteral("arguments")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
};

class DesktopOpenerTest : public ::testing::TestWithParam<OpenerCase> {};

// The real handler without a handler for folders took from 1.6 to 23.6 s to
// end with status 3: however long it takes, its status decides.
TEST_P(DesktopOpenerTest, WaitsForTheHandlersEndAndTellsHowItEnded)
{
    FakeHandler handler(GetParam().end);
    suite_test::ScopedEnv path("PATH", (handler.path() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
    quiz::DesktopOpener opener;
    std::optional<bool> told;
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/opt/suite folder/bin/answercard"));
    opener.open(folder, [&told](bool opened) { told = opened; });
    // open() came back while the handler runs: the window goes on.
    ASSERT_TRUE(suite_test::waitFor([&] { return handler.started(); }, 60000)) << "the handler did not start";
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(told.has_value()) << "told before the handler ended";
    EXPECT_EQ(opener.running(), 1);

    handler.release();
    ASSERT_TRUE(suite_test::waitFor([&] { return told.has_value(); }, 60000)) << "never told";
    EXPECT_EQ(*told, GetParam().opened);
    EXPECT_TRUE(suite_test::waitFor([&] { return opener.running() == 0; }, 60000));
    // The URL is the one argument, as it stands (no shell in between).
    EXPECT_EQ(handler.arguments(), (QStringList{QStringLiteral("1"), folder.toString()}));
}

INSTANTIATE_TEST_SUITE_P(Ends, DesktopOpenerTest,
                         ::testing::Values(OpenerCase{"status_0", HandlerEnd::Status0, true},
                                           OpenerCase{"no_handler_status_3", HandlerEnd::Status3, false},
                                           OpenerCase{"failed_status_4", HandlerEnd::Status4, false},
                                           OpenerCase{"killed", HandlerEnd::Killed, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// No handler at all: told so, after open() came back.
TEST(DesktopOpener, WithoutAHandlerTellsItDidNotOpen)
{
    QTemporaryDir empty;
    suite_test::ScopedEnv path("PATH", empty.path().toLocal8Bit());
    quiz::DesktopOpener opener;
    std::optional<bool> told;
    opener.open(QUrl::fromLocalFile(QStringLiteral("/tmp")), [&told](bool opened) { told = opened; });
    EXPECT_FALSE(told.has_value());
    ASSERT_TRUE(suite_test::waitFor([&] { return told.has_value(); }, 60000));
    EXPECT_FALSE(*told);
    EXPECT_EQ(opener.running(), 0);
}

// A handler still running when the opener goes (the program ends) is ended
// without telling anyone.
TEST(DesktopOpener, AHandlerLeftRunningIsEndedSilently)
{
    FakeHandler handler(HandlerEnd::Status0);
    suite_test::ScopedEnv path("PATH", (handler.path() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
    bool told = false;
    {
        quiz::DesktopOpener opener;
        opener.open(QUrl::fromLocalFile(QStringLiteral("/tmp")), [&told](bool) { told = true; });
        ASSERT_TRUE(suite_test::waitFor([&] { return handler.started(); }, 60000));
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(told);
    const qint64 pid = handler.pid();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(suite_test::waitFor([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60000)) << "left running";
}

}  // namespace
