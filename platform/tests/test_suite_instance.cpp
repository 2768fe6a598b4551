/*
 * Exercises the claim a program holds on a named key: one owner at a time, a payload others can
 * read, and a key that becomes free when its owner dies. Cases within one process use several
 * SuiteInstance objects; cases across processes run the helper program, which answers on standard
 * output. A helper that got its claim keeps it until killed, so its QProcess has to outlive the
 * checks made against it. Tests that touch keys create a TestEnvironment first, because keys and
 * lock files are placed under its folders.
 */
#include "platform/SuiteInstance.h"

#include "platform/UserFolders.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSharedMemory>

#include <gtest/gtest.h>

#include <signal.h>
#include <cstring>
#include <unistd.h>

using namespace platform;

namespace {

const QString kTitle = QStringLiteral("KELVARO 展台 Visualizer");

// Starts the helper holding a claim; returns once it said whether it got it.
QString claimInChild(QProcess &child, const QString &key, int size, const QString &payload)
{
    child.start(helperPath(), {"claim", key, QString::number(size), payload});
    EXPECT_TRUE(child.waitForStarted(10000));
    QByteArray seen;
    QElapsedTimer timer;
    timer.start();
    // Output may arrive in pieces, so it is read in slices of 200 ms until the newline completes
    // the answer. After 20 s whatever came is returned, which then fails the caller's comparison.
    while (!seen.contains('\n') && timer.elapsed() < 20000) {
        child.waitForReadyRead(200);
        seen += child.readAllStandardOutput();
        // A refused helper exits, so what it wrote just before ending is fetched once more before
        // the loop stops.
        if (child.state() == QProcess::NotRunning) {
            seen += child.readAllStandardOutput();
            break;
        }
    }
    return QString::fromUtf8(seen).trimmed();
}

QString askChild(const QStringList &args)
{
    QProcess process;
    process.start(helperPath(), args);
    EXPECT_TRUE(process.waitForFinished(20000));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void killHard(QProcess &child)
{
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // Waiting also reaps the child, so its pid is no longer in use when the test looks at the
    // claim. A failure here returns from this function only, not from the calling test.
    ASSERT_TRUE(child.waitForFinished(10000));
}

}  // namespace

TEST(SuiteInstance, ClaimPresenceAndPayloadInOneProcess)
{
    TestEnvironment env;
    EXPECT_FALSE(SuiteInstance::isPresent(kPictorSegmentKey));
    EXPECT_TRUE(SuiteInstance::payload(kPictorSegmentKey).isEmpty());
    {
        // The inner block limits the owner's life: its destructor gives the claim back, which the
        // absence check after the block relies on.
        SuiteInstance pictor;
        ASSERT_TRUE(pictor.claim(kPictorSegmentKey, kPictorSegmentSize, kTitle.toUtf8()));
        EXPECT_TRUE(pictor.owns(kPictorSegmentKey));
        EXPECT_TRUE(SuiteInstance::isPresent(kPictorSegmentKey));
        EXPECT_EQ(QString::fromUtf8(SuiteInstance::payload(kPictorSegmentKey)), kTitle);
        // The other key is independent.
        EXPECT_FALSE(SuiteInstance::isPresent(kSingleInstanceKey));

        SuiteInstance second;
        EXPECT_FALSE(second.claim(kPictorSegmentKey, kPictorSegmentSize, "other"));
        EXPECT_EQ(QString::fromUtf8(SuiteInstance::payload(kPictorSegmentKey)), kTitle);

        // Claiming again as the owner rewrites the payload, zero-filled behind.
        ASSERT_TRUE(pictor.claim(kPictorSegmentKey, kPictorSegmentSize, "short"));
        // Compared as bytes, so length counts: 5 new bytes over the 25 of the title must not show
        // the 20 old ones behind them.
        EXPECT_EQ(SuiteInstance::payload(kPictorSegmentKey), QByteArray("short"));
    }
    EXPECT_FALSE(SuiteInstance::isPresent(kPictorSegmentKey));
    SuiteInstance later;
    EXPECT_TRUE(later.claim(kPictorSegmentKey, kPictorSegmentSize, "again"));
    later.release(kPictorSegmentKey);
    EXPECT_FALSE(SuiteInstance::isPresent(kPictorSegmentKey));
}

TEST(SuiteInstance, RejectsBadArguments)
{
    TestEnvironment env;
    SuiteInstance instance;
    // A valid key with size 0 fails too. The other calls vary the key: empty, or holding a path
    // separator, which could lead out of the folder the key is placed in.
    EXPECT_FALSE(instance.claim(kSingleInstanceKey, 0));
    EXPECT_FALSE(instance.claim(QString(), 1));
    EXPECT_FALSE(instance.claim(QStringLiteral("../escape"), 1));
    EXPECT_FALSE(instance.claim(QStringLiteral("a/b"), 1));
    EXPECT_FALSE(SuiteInstance::isPresent(QStringLiteral("../escape")));
    EXPECT_TRUE(SuiteInstance::nativeKey(QStringLiteral("a b")).isEmpty());
}

TEST(SuiteInstance, KeysLiveInTheUsersFolderAndCarryTheUid)
{
    TestEnvironment env;
    const QString native = SuiteInstance::nativeKey(kPictorSegmentKey);
    EXPECT_TRUE(native.startsWith(workTempDir() + "/"));
    EXPECT_TRUE(native.contains(QString::number(::getuid())));
    EXPECT_TRUE(SuiteInstance::lockPath(kSingleInstanceKey).startsWith(workTempDir() + "/"));
    SuiteInstance instance;
    ASSERT_TRUE(instance.claim(kSingleInstanceKey, kSingleInstanceSize));
    EXPECT_EQ(modeOf(SuiteInstance::lockPath(kSingleInstanceKey)), 0600);

    // Another user's folders (another runtime folder) see nothing of ours.
    TestEnvironment otherUser;
    // The first claim is still held by instance; only the folders changed. The absence here and
    // the successful claim below show that a key is bound to its folder, not just to its name.
    EXPECT_FALSE(SuiteInstance::isPresent(kSingleInstanceKey));
    SuiteInstance theirs;
    EXPECT_TRUE(theirs.claim(kSingleInstanceKey, kSingleInstanceSize));
}

TEST(SuiteInstance, PayloadIsCutToTheSegmentAtACharacterBoundary)
{
    TestEnvironment env;
    SuiteInstance instance;
    const QString wide = QString(50, QChar(0x4E2D));  // 150 UTF-8 bytes
    ASSERT_TRUE(instance.claim(kPictorSegmentKey, kPictorSegmentSize, wide.toUtf8()));
    // The segment takes 128 bytes: 42 characters of 3 bytes fill 126, and a 43rd would need 129,
    // so it is dropped whole rather than split.
    EXPECT_EQ(QString::fromUtf8(SuiteInstance::payload(kPictorSegmentKey)), QString(42, QChar(0x4E2D)));
    ASSERT_TRUE(instance.claim(kPictorSegmentKey, kPictorSegmentSize, QByteArray(300, 'x')));
    // With one-byte characters all 128 bytes are payload, so a reader cannot count on a
    // terminating zero.
    EXPECT_EQ(SuiteInstance::payload(kPictorSegmentKey), QByteArray(128, 'x'));
}

TEST(SuiteInstance, TruncateUtf8)
{
    const QByteArray mixed = QStringLiteral("a中b").toUtf8();  // 61 e4 b8 ad 62
    // The limit counts bytes. At 2 or 3 the cut would fall inside the three bytes of the middle
    // character, so only "a" remains; 4 takes that character whole, and 9 exceeds the 5 bytes
    // there are.
    struct Case {
        int max;
        QByteArray expected;
    } cases[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "a"}, {4, QStringLiteral("a中").toUtf8()}, {5, mixed}, {9, mixed}};
    for (const Case &c : cases)
        EXPECT_EQ(truncateUtf8(mixed, c.max), c.expected) << c.max;
    EXPECT_TRUE(truncateUtf8(mixed, -1).isEmpty());
}

TEST(SuiteInstance, KilledOwnerNeverBlocksTheNextClaim)
{
    TestEnvironment env;
    QProcess child;
    ASSERT_EQ(claimInChild(child, kPictorSegmentKey, kPictorSegmentSize, kTitle), "claimed");

    // A live owner in another process: present, readable, not claimable.
    EXPECT_TRUE(SuiteInstance::isPresent(kPictorSegmentKey));
    EXPECT_EQ(QString::fromUtf8(SuiteInstance::payload(kPictorSegmentKey)), kTitle);
    EXPECT_EQ(askChild({"payload", kPictorSegmentKey}), kTitle);
    EXPECT_EQ(SuiteInstance::ownerPid(kPictorSegmentKey), child.processId());
    SuiteInstance here;
    EXPECT_FALSE(here.claim(kPictorSegmentKey, kPictorSegmentSize, "second copy"));
    QProcess third;
    EXPECT_EQ(claimInChild(third, kPictorSegmentKey, kPictorSegmentSize, "third"), "refused");
    // The result is not checked: waitForFinished returns false for a process that has already
    // ended, which claimInChild may have seen.
    third.waitForFinished(10000);
    EXPECT_EQ(third.exitCode(), 2);

    // kill -9: no clean-up runs; the segment stays behind but has no owner.
    killHard(child);
    // Presence follows the owner, not the segment, so the memory left behind reads as absent, with
    // pid 0 and no payload.
    EXPECT_FALSE(SuiteInstance::isPresent(kPictorSegmentKey));
    EXPECT_EQ(SuiteInstance::ownerPid(kPictorSegmentKey), 0);
    EXPECT_EQ(askChild({"present", kPictorSegmentKey}), "absent");
    EXPECT_TRUE(SuiteInstance::payload(kPictorSegmentKey).isEmpty());

    // The next start claims it, and readers see its payload, not the old one.
    ASSERT_TRUE(here.claim(kPictorSegmentKey, kPictorSegmentSize, "Pictor"));
    EXPECT_EQ(SuiteInstance::ownerPid(kPictorSegmentKey), QCoreApplication::applicationPid());
    EXPECT_EQ(askChild({"present", kPictorSegmentKey}), "present");
    EXPECT_EQ(askChild({"payload", kPictorSegmentKey}), "Pictor");
}

TEST(SuiteInstance, SingleInstanceKeyAcrossProcesses)
{
    TestEnvironment env;
    QProcess scanner;
    ASSERT_EQ(claimInChild(scanner, kSingleInstanceKey, kSingleInstanceSize, QString()), "claimed");
    QProcess quiz;
    EXPECT_EQ(claimInChild(quiz, kSingleInstanceKey, kSingleInstanceSize, QString()), "refused");
    quiz.waitForFinished(10000);
    killHard(scanner);
    QProcess next;
    EXPECT_EQ(claimInChild(next, kSingleInstanceKey, kSingleInstanceSize, QString()), "claimed");
    killHard(next);
    // Take over what the killed one left, so no segment outlives the test.
    SuiteInstance cleanup;
    EXPECT_TRUE(cleanup.claim(kSingleInstanceKey, kSingleInstanceSize));
}

TEST(SuiteInstance, AStrangersSegmentUnderTheSameKeyIsLeftAlone)
{
    TestEnvironment env;
    // Another program's segments that happen to sit on our System V keys.
    QSharedMemory big;
    big.setNativeKey(SuiteInstance::nativeKey(kPictorSegmentKey));
    // Only a key that is already taken skips the test; another failure to create falls through to
    // the assertion on isAttached.
    if (!big.create(256) && big.error() == QSharedMemory::AlreadyExists)
        GTEST_SKIP() << "the System V key is held by a concurrent process";
    ASSERT_TRUE(big.isAttached());
    // The pattern covers 256 bytes, twice what the claim uses, so a write anywhere in the
    // stranger's segment shows up in the comparison at the end.
    std::memset(big.data(), 0x5A, 256);
    QSharedMemory small;
    small.setNativeKey(SuiteInstance::nativeKey(kSingleInstanceKey));
    if (!small.create(1) && small.error() == QSharedMemory::AlreadyExists)
        GTEST_SKIP() << "the System V key is held by a concurrent process";
    ASSERT_TRUE(small.isAttached());
    static_cast<char *>(small.data())[0] = 'S';

    SuiteInstance instance;
    ASSERT_TRUE(instance.claim(kPictorSegmentKey, kPictorSegmentSize, kTitle.toUtf8()));
    ASSERT_TRUE(instance.claim(kSingleInstanceKey, kSingleInstanceSize));
    EXPECT_EQ(QString::fromUtf8(SuiteInstance::payload(kPictorSegmentKey)), kTitle);
    EXPECT_EQ(askChild({"payload", kPictorSegmentKey}), kTitle);
    EXPECT_TRUE(SuiteInstance::isPresent(kSingleInstanceKey));
    EXPECT_EQ(QByteArray(static_cast<const char *>(big.constData()), 256), QByteArray(256, 0x5A));
    EXPECT_EQ(static_cast<const char *>(small.constData())[0], 'S');
}
