// A program killed while it stores a card: at the rename of results.xls, at
// the rename of the card picture, or in between. The next start (what the
// main window runs first) leaves every card in the test's tree with its row
// in results.xls, as many rows as cards, and no hidden file.
//
// The program under test is this executable started again with
// "--store-cards": it checks three cards and is killed with SIGKILL at the
// chosen rename, which is caught here on its way to the system.
#include "quiz/AnswersList.h"
#include "quiz/CardCheck.h"
#include "quiz/CardFiles.h"
#include "quiz/ListLoaders.h"
#include "quiz/QuizFolders.h"
#include "quiz/ResultsTable.h"
#include "quiz/StudentsList.h"

#include "cardgen/CardGenerator.h"

#include "platform/SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// "<name prefix>:<n>": the n-th rename of a file whose name starts so is killed.
int renamesSeen = 0;

bool killHere(const char *from)
{
    const char *at = std::getenv("QUIZ_KILL_AT_RENAME");
    if (!at)
        return false;
    const char *colon = std::strrchr(at, ':');
    if (!colon)
        return false;
    const std::string prefix(at, size_t(colon - at));
    const char *slash = std::strrchr(from, '/');
    const std::string name = slash ? slash + 1 : from;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return ++renamesSeen == std::atoi(colon + 1);
}

}  // namespace

// Every rename of the program goes through here (the libraries are linked in).
extern "C" int rename(const char *from, const char *to)
{
    if (killHere(from))
        ::raise(SIGKILL);
    return int(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

using namespace quiz;

class NoView : public CardCheckView {
public:
    void showInformation(const QString &, const QColor &) override {}
    void setCountText(const QString &) override {}
    void setTitleText(const QString &) override {}
    bool addResultRow(const CheckedCard &card) override
    {
        for (const QString &id : ids)
            if (id == card.reading.studentId)
                return false;
        ids << card.reading.studentId;
        return true;
    }
    QStringList ids;
};

const char *const kCards[] = {"001", "002", "007"};  // 007 is not in the list

// The shutter sound; killed at the n-th beep when QUIZ_KILL_AT_SOUND is n.
class KillingSound : public platform::SoundPlayer {
public:
    bool play() override
    {
        const char *at = std::getenv("QUIZ_KILL_AT_SOUND");
        if (at && ++beeps_ == std::atoi(at))
            ::raise(SIGKILL);
        return true;
    }

private:
    int beeps_ = 0;
};

// The child: checks the three cards into `folder`.
int storeCards(const QString &folder)
{
    AnswersList answers;
    StudentsList students;
    if (!loadAnswersList(answers, QDir(folder).filePath(QStringLiteral("answers.xls"))).isEmpty() ||
        !loadStudentsList(students, QDir(folder).filePath(QStringLiteral("students.xls"))).isEmpty())
        return 3;
    int next = 0;
    NoView view;
    KillingSound sound;
    CardCheck check(
        view,
        [&next](const QImage &) {
        CardReading reading;
        reading.studentId = QString::fromLatin1(kCards[next++ % 3]);
        reading.rows = 15;
        reading.cardQuestions = 20;
        for (int q = 0; q < 20; ++q)
            reading.questions[size_t(q)].answer = QString(QChar('A' + (q + next) % 4));
        reading.cardPicture = QImage(300, 200, QImage::Format_RGB32);
        reading.cardPicture.fill(qRgb(40 * next, 120, 200));
        return reading;
        },
        &sound);
    check.setPauseMilliseconds(0);
    check.start(answers, students, folder, QStringLiteral("Unit 1"));
    for (int i = 0; i < 3; ++i)
        if (check.checkAnswerCard(QImage()).result != CheckResult::Counted)
            return 4;
    return 0;
}

struct KillCase {
    const char *name;
    const char *killAt;  // QUIZ_KILL_AT_RENAME
    int cardsLeft;       // cards in the tree after the start
    int killAtSound = 0;  // QUIZ_KILL_AT_SOUND: killed at this beep
};

class KilledWhileStoringTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledWhileStoringTest, EveryCardInTheTreeHasItsRowAfterTheNextStart)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QuizFolders folders(root.path());
    const QString folder = folders.testFolder(QStringLiteral("Maths"), QStringLiteral("2026-12-16"),
                                              QStringLiteral("Unit 1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString why;
    std::vector<std::string> key(20, "A");
    ASSERT_TRUE(cardgen::writeSampleAnswers(folder + QStringLiteral("answers.xls"), key, &why)) << why.toStdString();
    ASSERT_TRUE(cardgen::writeSampleStudents(folder + QStringLiteral("students.xls"), 3, &why)) << why.toStdString();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (*GetParam().killAt)
        env.insert(QStringLiteral("QUIZ_KILL_AT_RENAME"), QString::fromLatin1(GetParam().killAt));
    if (GetParam().killAtSound > 0)
        env.insert(QStringLiteral("QUIZ_KILL_AT_SOUND"), QString::number(GetParam().killAtSound));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--store-cards"), folder});
    ASSERT_TRUE(child.waitForFinished(120000));
    if (*GetParam().killAt || GetParam().killAtSound > 0) {
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "not killed";
    } else {
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(child.exitCode(), 0);
    }

    folders.finishInterruptedWrites();

    const QVector<DateEntry> tree = folders.tree(QStringLiteral("Maths"));
    ASSERT_EQ(tree.size(), 1);
    ASSERT_EQ(tree[0].tests.size(), 1);
    const QStringList cards = tree[0].tests[0].cards;
    StudentsList students;
    ASSERT_TRUE(loadStudentsList(students, folder + QStringLiteral("students.xls")).isEmpty());
    const LoadedResults results = loadResultsWorkbook(folder + QStringLiteral("results.xls"));
    const QVector<QStringList> rows = results.ok ? results.rows : QVector<QStringList>();
    for (const QString &card : cards)
        EXPECT_GE(rowOfCardFile(students, rows, card), 0) << card.toStdString() << " has no row";
    EXPECT_EQ(rows.size(), cards.size()) << cards.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(cards.size(), GetParam().cardsLeft) << cards.join(QLatin1Char(',')).toStdString();
    const QStringList hidden = QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QLatin1Char(',')).toStdString();
    for (const QString &card : cards) {
        QImage picture(folder + card + QStringLiteral(".jpg"));
        EXPECT_EQ(picture.size(), QSize(300, 200)) << card.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kills, KilledWhileStoringTest,
    ::testing::Values(KillCase{"no_kill", "", 3},
                      // The first card's results: no results.xls yet.
                      KillCase{"first_results_rename", ".results.xls.:1", 0},
                      KillCase{"second_results_rename", ".results.xls.:2", 1},
                      KillCase{"third_results_rename", ".results.xls.:3", 2},
                      KillCase{"first_picture_rename", ".Student 1.jpg.:1", 1},
                      KillCase{"second_picture_rename", ".Student 2.jpg.:1", 2},
                      KillCase{"stranger_picture_rename", ".Unknow Name_007.jpg.:1", 3},
                      // The shutter sound says a card is taken: a kill right
                      // after it keeps every card beeped.
                      KillCase{"first_sound", "", 1, 1},
                      KillCase{"second_sound", "", 2, 2},
                      KillCase{"stranger_sound", "", 3, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// A hidden picture that is not whole, or whose card has no row, goes. Each
// card has one hidden picture, so what is kept does not hang on the order
// the folder lists them in: the cut one's card has its row and no picture.
TEST(FinishInterruptedWrites, RemovesHiddenPicturesThatCannotBeFinished)
{
    QTemporaryDir root;
    const QuizFolders folders(root.path());
    const QString folder = folders.testFolder(QStringLiteral("Maths"), QStringLiteral("2026-12-16"),
                                              QStringLiteral("Unit 1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString why;
    ASSERT_TRUE(cardgen::writeSampleStudents(folder + QStringLiteral("students.xls"), 3, &why));
    ASSERT_TRUE(writeResultsWorkbook(folder + QStringLiteral("results.xls"), resultsFileHeader(1),
                                     {{QStringLiteral("001"), QStringLiteral("Student 1"), QStringLiteral("1"),
                                       QString(), QStringLiteral("A")},
                                      {QStringLiteral("003"), QStringLiteral("Student 3"), QStringLiteral("0"),
                                       QString(), QStringLiteral("B")}}));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    PendingCardPicture whole, cut, stranger;
    ASSERT_TRUE(whole.write(picture, folder + QStringLiteral("Student 1.jpg"), &why)) << why.toStdString();
    ASSERT_TRUE(cut.write(picture, folder + QStringLiteral("Student 3.jpg"), &why));
    ASSERT_TRUE(stranger.write(picture, folder + QStringLiteral("Student 2.jpg"), &why));
    {
        QFile f(cut.hiddenPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    // Left as a kill leaves them.
    const QString wholePath = whole.hiddenPath(), cutPath = cut.hiddenPath(), strangerPath = stranger.hiddenPath();
    for (const QString &path : {wholePath, cutPath, strangerPath})
        ASSERT_TRUE(QFile::copy(path, path + QStringLiteral("x")));
    whole.discard();
    cut.discard();
    stranger.discard();
    for (const QString &path : {wholePath, cutPath, strangerPath})
        ASSERT_TRUE(QFile::rename(path + QStringLiteral("x"), path));

    const QuizFolders::Interrupted done = folders.finishInterruptedWrites();
    EXPECT_EQ(done.picturesFinished, 1);
    EXPECT_EQ(done.picturesRemoved, 2);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Student 3.jpg"))) << "a cut picture was finished";
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Student 2.jpg")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("Student 1.jpg"), QStringLiteral("results.xls"),
                           QStringLiteral("students.xls")}));
    EXPECT_EQ(QImage(folder + QStringLiteral("Student 1.jpg")).size(), QSize(64, 48));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--store-cards") == 0)
        return storeCards(QString::fromLocal8Bit(argv[2]) + QLatin1Char('/'));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
