/*
 * Checks how one helper program gives way to the next: the old child's windows are asked to close,
 * its end is awaited, and the new program starts after that. The fixture hands HelperHandover a
 * fake child and keeps a raw pointer to it, so a test can set the child up before start() and
 * afterwards compare two logs, the child's own and the desktop's list of close requests. The last
 * test runs the real process class on a shell command instead.
 */
#include "FakeNavigation.h"

#include "pictor/HelperHandover.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using navigation_test::FakeHelperProcess;
using Result = pictor::HelperHandover::StartResult;

namespace {

class HandoverTest : public ::testing::Test {
protected:
    HandoverTest()
    {
        auto owned = std::make_unique<FakeHelperProcess>(desktop, log);
        // The raw pointer is taken before the move, since owned is empty afterwards. It stays
        // valid as long as handover lives.
        child = owned.get();
        handover = std::make_unique<pictor::HelperHandover>(&desktop, std::move(owned));
        handover->setCloseWait(300);
        makeProgram(QStringLiteral("scrvhost.dll"));
        makeProgram(QStringLiteral("qzmkhost.dll"));
    }
    // An empty file with the execute bit is enough, as the fake never runs it. ASSERT_TRUE needs a
    // function that returns void, so this body can't move into the constructor.
    void makeProgram(const QString &name)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    QTemporaryDir dir;
    // Declared before handover and so destroyed after it: the child inside handover refers to both
    // the desktop and the log.
    platform::FakeDesktopWindows desktop;
    QStringList log;
    FakeHelperProcess *child = nullptr;
    std::unique_ptr<pictor::HelperHandover> handover;
};

}  // namespace

TEST_F(HandoverTest, StartsTheProgramFromTheFolderWithTheTitleAsOnlyArgument)
{
    EXPECT_EQ(handover->start(dir.path(), QStringLiteral("scrvhost.dll"), QStringLiteral("KELVARO Visualizer")),
              Result::Started);
    ASSERT_EQ(child->programs.size(), 1);
    EXPECT_EQ(child->programs.first(), QDir(dir.path()).absoluteFilePath(QStringLiteral("scrvhost.dll")));
    EXPECT_EQ(child->argumentLists.first(), QStringList{"KELVARO Visualizer"});
    EXPECT_TRUE(handover->isRunning());
}

TEST_F(HandoverTest, ThePreviousChildIsClosedAndHasEndedBeforeTheNextStarts)
{
    child->windowTitle = QStringLiteral("Quizmark");
    ASSERT_EQ(handover->start(dir.path(), QStringLiteral("qzmkhost.dll"), QStringLiteral("T")), Result::Started);
    // Read now, because the second start gives the child a new pid.
    const qint64 first = child->pid();
    // The child has two windows, neither titled "Scanner": both get the close.
    const platform::WindowId second = desktop.addWindow(QStringLiteral("Results"), first);
    child->windowTitle = QStringLiteral("Scanner");
    ASSERT_EQ(handover->start(dir.path(), QStringLiteral("scrvhost.dll"), QStringLiteral("T")), Result::Started);
    // The end of the first pid sits between the two starts, which shows that the old child was
    // waited for and not just asked.
    EXPECT_EQ(log, (QStringList{"start qzmkhost.dll", QStringLiteral("end %1").arg(first), "start scrvhost.dll"}));
    EXPECT_FALSE(desktop.has(second));
    EXPECT_EQ(desktop.log().filter(QStringLiteral("close")).size(), 2);
    ASSERT_FALSE(child->waits.isEmpty());
    for (int wait : child->waits)
        EXPECT_LE(wait, handover->closeWait());
}

TEST_F(HandoverTest, TheScannerWindowIsAskedOnceAndAloneWhileItIsThere)
{
    child->refuseCloses = 1000;  // the user is answering its save question
    ASSERT_EQ(handover->start(dir.path(), QStringLiteral("scrvhost.dll"), QStringLiteral("T")), Result::Started);
    const platform::WindowId scanner = desktop.findExact(QStringLiteral("Scanner"));
    const platform::WindowId other = desktop.addWindow(QStringLiteral("Colour adjustment"), child->pid());
    // The refused window stays for the whole wait, and as long as it does, the child's other
    // window isn't asked.
    EXPECT_FALSE(handover->closePrevious());
    EXPECT_GT(child->waits.size(), 1);  // it was polled, but asked only once
    EXPECT_EQ(desktop.log(), QStringList{QStringLiteral("close %1").arg(scanner)});
    EXPECT_EQ(desktop.window(other).closeRequests, 0);
}

TEST_F(HandoverTest, OnceTheScannerWindowIsGoneTheChildsOtherWindowsAreAsked)
{
    ASSERT_EQ(handover->start(dir.path(), QStringLiteral("scrvhost.dll"), QStringLiteral("T")), Result::Started);
    const platform::WindowId scanner = desktop.findExact(QStringLiteral("Scanner"));
    const platform::WindowId other = desktop.addWindow(QStringLiteral("Colour adjustment"), child->pid());
    EXPECT_TRUE(handover->closePrevious());
    EXPECT_EQ(desktop.log(), (QStringList{QStringLiteral("close %1").arg(scanner), QStringLiteral("close %1").arg(other)}));
    EXPECT_FALSE(handover->isRunning());
}

TEST_F(HandoverTest, AForeignScannerWindowIsLeftAlone)
{
    // Same title but pid 999, while the child gets 4242: windows are picked by owner, not by title
    // alone.
    const platform::WindowId foreign = desktop.addWindow(QStringLiteral("Scanner"), 999);
    child->windowTitle = QStringLiteral("Quizmark");
    ASSERT_EQ(handover->start(dir.path(), QStringLiteral("qzmkhost.dll"), QStringLiteral("T")), Result::Started);
    EXPECT_TRUE(handover->closePrevious());
    EXPECT_TRUE(desktop.has(foreign));
    EXPECT_EQ(desktop.window(foreign).closeRequests, 0);
    EXPECT_FALSE(handover->isRunning());
}

TEST_F(HandoverTest, AChildThatRefusesToCloseBlocksTheNextStart)
{
    // One refusal covers the close made by the second start; the third start's close is accepted.
    child->refuseCloses = 1;
    ASSERT_EQ(handover->start(dir.path(), QStringLiteral("scrvhost.dll"), QStringLiteral("T")), Result::Started);
    EXPECT_EQ(handover->start(dir.path(), QStringLiteral("qzmkhost.dll"), QStringLiteral("T")),
              Result::PreviousStillRunning);
    EXPECT_EQ(child->programs.size(), 1);
    // Asked again, it closes: now the next one starts.
    EXPECT_EQ(handover->start(dir.path(), QStringLiteral("qzmkhost.dll"), QStringLiteral("T")), Result::Started);
}

TEST_F(HandoverTest, MissingOrFailingProgramsAreReported)
{
    EXPECT_EQ(handover->start(dir.path(), QStringLiteral("absent.dll"), QStringLiteral("T")), Result::NotFound);
    QFile plain(dir.filePath(QStringLiteral("plain.dll")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Without the execute bit an existing file is reported like an absent one.
    plain.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(handover->start(dir.path(), QStringLiteral("plain.dll"), QStringLiteral("T")), Result::NotFound);
    child->failStart = true;
    EXPECT_EQ(handover->start(dir.path(), QStringLiteral("scrvhost.dll"), QStringLiteral("T")), Result::FailedToStart);
    EXPECT_TRUE(child->programs.isEmpty());
}

TEST_F(HandoverTest, AWindowThatAppearsWhileWaitingIsAskedToo)
{
    // The first wait that runs the hook opens the window and reports the child as running; the
    // window is then found and closed, and a later wait sees the end.
    child->windowless = true;
    ASSERT_EQ(handover->start(dir.path(), QStringLiteral("scrvhost.dll"), QStringLiteral("T")), Result::Started);
    platform::WindowId late = 0;
    child->onWait = [&] {
        // Without this guard each wait would open a new window and the child would never end.
        if (!late)
            late = desktop.addWindow(QStringLiteral("Scanner"), child->pid());
    };
    EXPECT_TRUE(handover->closePrevious());
    EXPECT_EQ(desktop.log(), QStringList{QStringLiteral("close %1").arg(late)});
    EXPECT_FALSE(handover->isRunning());
}

TEST_F(HandoverTest, WithoutWindowServicesNothingIsAskedAndNothingWaited)
{
    auto owned = std::make_unique<FakeHelperProcess>(desktop, log);
    FakeHelperProcess *blindChild = owned.get();
    pictor::HelperHandover blind(nullptr, std::move(owned));
    ASSERT_EQ(blind.start(dir.path(), QStringLiteral("scrvhost.dll"), QStringLiteral("T")), Result::Started);
    // The child has its window on the fake desktop, but blind can't reach it; the one wait of 0
    // just checks whether the child has ended.
    EXPECT_FALSE(blind.closePrevious());
    EXPECT_EQ(blindChild->waits, QList<int>{0});
    EXPECT_TRUE(desktop.log().isEmpty());
    EXPECT_EQ(blind.start(dir.path(), QStringLiteral("qzmkhost.dll"), QStringLiteral("T")),
              Result::PreviousStillRunning);
}

TEST_F(HandoverTest, ClosingWithoutAChildDoesNothing)
{
    // Before its first start the child's pid is 0 too, so picking windows by pid alone would hit
    // this one.
    desktop.addWindow(QStringLiteral("Scanner"), 0);
    EXPECT_TRUE(handover->closePrevious());
    EXPECT_TRUE(desktop.log().isEmpty());
    EXPECT_TRUE(child->waits.isEmpty());
}

TEST(QtHelperProcess, ForwardsOutputAndWaitsForTheEnd)
{
    pictor::QtHelperProcess process;
    // The sleep keeps the shell alive long enough for the checks on a running process.
    ASSERT_TRUE(process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo helper-output; sleep 0.3")}));
    EXPECT_TRUE(process.isRunning());
    EXPECT_GT(process.pid(), 0);
    EXPECT_TRUE(process.waitForEnd(10000));
    EXPECT_FALSE(process.isRunning());
    // Nothing was kept in memory: the output went to our own console.
    EXPECT_EQ(process.process()->bytesAvailable(), 0);
    EXPECT_FALSE(process.start(QStringLiteral("/nonexistent/program"), {}));
}
