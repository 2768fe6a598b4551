/*
 * Drives CardCheck with scripted readings, a recording view and temporary folders, and compares
 * what the teacher would see and hear and what lies on disk with the expected outcome. A test
 * calls start(), pushes one reading per coming frame and runs checkAnswerCard on a separate thread
 * while the main thread handles events, because the check hands the card over to the main thread
 * for display and storing. Rows, lines and counts are then taken from the view, files from the
 * test folder. Later tests block or delay the main thread, or the disk, to see that a card is kept
 * or dropped as it should be.
 */
#include "quiz/AnswersList.h"
#include "quiz/CardCheck.h"
#include "quiz/ResultsTable.h"
#include "quiz/StudentsList.h"

#include "platform/SoundPlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <deque>
#include <sys/resource.h>
#include <mutex>

using namespace quiz;

namespace {

struct Info {
    QString text;
    QColor colour;
};

// The checking window as the card check sees it: one row per student number.
class RecordingView : public CardCheckView {
public:
    void showInformation(const QString &text, const QColor &colour) override
    {
        noteThread();
        infos.push_back({text, colour});
    }
    void setCountText(const QString &text) override
    {
        noteThread();
        counts.append(text);
    }
    void setTitleText(const QString &text) override
    {
        noteThread();
        titles.append(text);
    }
    bool addResultRow(const CheckedCard &card) override
    {
        noteThread();
        order.append(QStringLiteral("row"));
        // Replaces the row of the same student in place and returns false, or appends and returns
        // true, as ResultsTable::addOrUpdate does. The row keeps its position, so a second reading
        // does not move a student to the end.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (row->reading.studentId == card.reading.studentId) {
                *row = card;
                return false;
            }
        }
        rows.push_back(card);
        return true;
    }

    void showCheckedFrame(const QImage &frame) override
    {
        noteThread();
        order.append(QStringLiteral("frame"));
        frames.push_back(frame);
    }

    QStringList infoTexts() const
    {
        QStringList texts;
        for (const Info &i : infos)
            texts.append(i.text);
        return texts;
    }

    std::vector<Info> infos;
    QStringList counts;
    QStringList titles;
    std::vector<CheckedCard> rows;
    QStringList order;
    std::vector<QImage> frames;
    bool offThread = false;

private:
    // The overridden functions all call this. CardCheck has to use the view on the application's
    // main thread, where widgets live. One call from elsewhere sets the flag for good, so a test
    // can look at it once at the end.
    void noteThread()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offThread = true;
    }
};

QImage picture(QRgb colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Against keyOfTen this card has its first answer right, its second ("B") wrong and the rest
// blank: 1 right, value 2, 9 mistakes. With firstAnswer "C" nothing is right. The card has 20
// questions, the key 10, and the key's count decides the score.
CardReading readCard(const char *id, const char *firstAnswer = "A")
{
    CardReading reading;
    reading.studentId = QString::fromLatin1(id);
    reading.rows = 15;
    reading.cardQuestions = 20;
    reading.questions[0].answer = QString::fromLatin1(firstAnswer);
    reading.questions[1].answer = QStringLiteral("B");
    reading.cardPicture = picture(qRgb(200, 200, 200));
    return reading;
}

CardReading failedCard(CardFailure failure)
{
    CardReading reading;
    reading.failure = failure;
    return reading;
}

// Hands out scripted readings, one per frame, and counts the calls.
class ScriptedRecognizer {
public:
    void push(CardReading reading)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        readings_.push_back(std::move(reading));
    }
    // The next call throws, as an image library out of memory would.
    void pushThrow()
    {
        // The reading pushed here is a place holder that is taken and thrown away. The throw comes
        // when the queue runs empty, so this must be pushed last; throws_ stays set afterwards, so
        // a later last reading would throw as well.
        push(failedCard(CardFailure::None));
        throws_ = true;
    }

    CardCheck::Recognizer function()
    {
        // The function keeps a pointer to this object, so the recognizer has to outlive every
        // CardCheck it is given to.
        return [this](const QImage &) {
            // Counted on entry, before the reading is handed out. A test that sees calls change
            // knows that a check is under way, not that it has finished; atomic, as the main
            // thread polls it.
            ++calls;
            std::lock_guard<std::mutex> lock(mutex_);
            // A script that has run out acts like a camera without a picture instead of blocking
            // the test.
            if (readings_.empty())
                return failedCard(CardFailure::NoFrame);
            CardReading next = std::move(readings_.front());
            readings_.pop_front();
            if (throws_ && readings_.empty())
                throw std::runtime_error("out of memory");
            return next;
        };
    }

    std::atomic<int> calls{0};

private:
    std::mutex mutex_;
    std::deque<CardReading> readings_;
    bool throws_ = false;
};

AnswersList keyOfTen()
{
    AnswersList key;
    for (int i = 0; i < 10; ++i) {
        key.answers[size_t(i)] = QStringLiteral("A");
        key.values[size_t(i)] = 2;
    }
    key.count = 10;
    key.loaded = true;
    return key;
}

StudentsList studentsOf(std::vector<std::pair<const char *, const char *>> entries)
{
    StudentsList list;
    for (const auto &[number, name] : entries) {
        list.numbers[size_t(list.count)] = QString::fromUtf8(number);
        list.names[size_t(list.count)] = QString::fromUtf8(name);
        ++list.count;
    }
    list.loaded = true;
    return list;
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a temporary file left by a save shows up; folders are not.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class CardCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral("Maths/2026-12-14/Unit 1"));
        // The folder has to be there before a save: a missing one makes the save fail, as the test
        // with the folder "gone/" shows.
        ASSERT_TRUE(QDir().mkpath(folder));
        // Without a pause a run of several cards does not slow the tests down.
        check.setPauseMilliseconds(0);
    }

    void startWith(const StudentsList &list)
    {
        students = list;
        check.start(answers, students, folder + QLatin1Char('/'), QStringLiteral("Unit 1"));
    }

    // Runs one check on a test thread while this thread handles the events.
    CheckOutcome checkOnTestThread()
    {
        // The test thread writes outcome through a reference; it is read after the wait for that
        // thread, which orders the two.
        CheckOutcome outcome;
        std::unique_ptr<QThread> thread(QThread::create([&] { outcome = check.checkAnswerCard(picture(qRgb(1, 2, 3))); }));
        thread->start();
        const QDeadlineTimer deadline(60000);
        // wait(5) returns true once the thread has ended and false after 5 ms. In between the main
        // thread handles its events, because the check passes the card to it and needs the answer
        // for its outcome. The deadline leaves the loop after 60 seconds if the check hangs.
        while (!thread->wait(5) && !deadline.hasExpired())
            QCoreApplication::processEvents();
        EXPECT_TRUE(thread->wait(60000));
        // Handles calls that were still queued when the thread ended, so the view is complete
        // before the test looks at it.
        QCoreApplication::processEvents();
        return outcome;
    }

    QTemporaryDir root;
    QString folder;
    AnswersList answers = keyOfTen();
    StudentsList students;
    RecordingView view;
    ScriptedRecognizer recognizer;
    platform::CountingSoundPlayer sound;
    // Declared last: it is built from view, recognizer and sound, and members are destroyed in
    // reverse order, so it goes before the things it uses.
    CardCheck check{view, recognizer.function(), &sound};
};

TEST_F(CardCheckTest, StartShowsTheFirstLines)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}, {"003", "Cy"}}));
    // The line shown by start() comes first in the view's list, so in the tests below a check's
    // own lines begin at infos[1].
    ASSERT_EQ(view.infos.size(), 1u);
    EXPECT_EQ(view.infos[0].text, QStringLiteral("Please put in the answer card!"));
    EXPECT_EQ(view.infos[0].colour, QColor(Qt::red));
    EXPECT_EQ(view.counts, QStringList{QStringLiteral("Students total : 3,  Checked count : 0")});
    EXPECT_EQ(view.titles, QStringList{QStringLiteral("Test Name : Unit 1")});
    EXPECT_EQ(check.checkedCount(), 0);
}

TEST_F(CardCheckTest, ReadCardShowsScoresStoresAndCounts)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}}));
    recognizer.push(readCard("002"));
    const CheckOutcome outcome = checkOnTestThread();
    EXPECT_EQ(outcome.result, CheckResult::Counted);
    EXPECT_TRUE(outcome.shown);
    EXPECT_EQ(outcome.studentId, QStringLiteral("002"));

    // One card gives two lines after the start line: a single space that blanks the old verdict,
    // then the new verdict.
    ASSERT_EQ(view.infos.size(), 3u);
    EXPECT_EQ(view.infos[1].text, QStringLiteral(" "));
    EXPECT_EQ(view.infos[1].colour, QColor(Qt::black));
    EXPECT_EQ(view.infos[2].text, QStringLiteral("Check OK! Please put in the next answer card!"));
    EXPECT_EQ(view.infos[2].colour, QColor(Qt::green));
    EXPECT_EQ(view.counts.last(), QStringLiteral("Students total : 2,  Checked count : 1"));
    EXPECT_EQ(sound.plays(), 1);

    ASSERT_EQ(view.rows.size(), 1u);
    const CheckedCard &row = view.rows[0];
    EXPECT_EQ(row.score.studentName, QStringLiteral("Bob"));
    // The key's 10 questions are scored, not the card's 20. Just the first answer is the "A" that
    // the key asks for, worth 2.
    EXPECT_EQ(row.score.questionCount, 10);
    EXPECT_EQ(row.score.rightCount, 1);
    EXPECT_EQ(row.score.totalValue, 2);
    EXPECT_TRUE(row.reading.questions[0].correct);
    EXPECT_FALSE(row.reading.questions[1].correct);

    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Bob.jpg"), QStringLiteral("results.xls")}));
    EXPECT_EQ(check.checkedCount(), 1);
    ASSERT_EQ(check.checkedCards().size(), 1u);
    EXPECT_EQ(check.cardPicture().size(), QSize(40, 30));
    EXPECT_EQ(CardCheck::cardSummary(row),
              QStringLiteral("Student ID : 002\nStudent Name : Bob\nTotal Value : 2\nRight Count : 1"));
    EXPECT_FALSE(view.offThread);
}

TEST_F(CardCheckTest, AllStudentsCountedStopsReading)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}, {"003", "Cy"}}));
    for (const char *id : {"001", "002", "003"}) {
        recognizer.push(readCard(id));
        EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted) << id;
    }
    EXPECT_EQ(view.counts.last(), QStringLiteral("Students total : 3,  Checked count : 3"));
    // The class is complete, so the check ends before the recognizer runs: calls stays at 3 and
    // this reading is left in the queue.
    recognizer.push(readCard("001"));
    const CheckOutcome outcome = checkOnTestThread();
    EXPECT_EQ(outcome.result, CheckResult::Enough);
    EXPECT_EQ(recognizer.calls, 3);
    EXPECT_EQ(view.infos.back().text, QStringLiteral("Checked count is enough!"));
    EXPECT_EQ(view.infos.back().colour, QColor(Qt::red));
    EXPECT_EQ(check.checkedCount(), 3);
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Ann.jpg"), QStringLiteral("Bob.jpg"), QStringLiteral("Cy.jpg"),
                                            QStringLiteral("results.xls")}));
}

TEST_F(CardCheckTest, SameCardTwiceKeepsOneRowWithTheNewerAnswers)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}}));
    recognizer.push(readCard("001", "A"));
    ASSERT_EQ(checkOnTestThread().result, CheckResult::Counted);
    QFile file(QDir(folder).filePath(QStringLiteral("Ann.jpg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();

    CardReading again = readCard("001", "C");
    // A picture of another colour, so that the byte comparison below shows that the first picture
    // is kept while the row takes the newer answers.
    again.cardPicture = picture(qRgb(10, 10, 10));
    recognizer.push(again);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Updated);

    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].reading.questions[0].answer, QStringLiteral("C"));
    EXPECT_EQ(view.rows[0].score.rightCount, 0);
    EXPECT_EQ(check.checkedCount(), 1);
    ASSERT_EQ(check.checkedCards().size(), 1u);
    EXPECT_EQ(check.checkedCards()[0]->reading.questions[0].answer, QStringLiteral("C"));
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Ann.jpg"), QStringLiteral("results.xls")}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    EXPECT_EQ(view.counts.last(), QStringLiteral("Students total : 2,  Checked count : 1"));
    EXPECT_EQ(view.infos.back().text, QStringLiteral("Check OK! Please put in the next answer card!"));
}

TEST_F(CardCheckTest, UnknownStudentNumberCountsUnderTheUnknownName)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}, {"003", "Cy"}}));
    for (const char *id : {"438", "439"}) {
        recognizer.push(readCard(id));
        const CheckOutcome outcome = checkOnTestThread();
        EXPECT_EQ(outcome.result, CheckResult::Counted) << id;
        EXPECT_EQ(outcome.studentId, QString::fromLatin1(id));
        EXPECT_EQ(view.infos.back().text, QStringLiteral("Check OK! Please put in the next answer card!"));
    }
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0].score.studentName, QStringLiteral("Unknow Name"));
    EXPECT_EQ(view.rows[1].score.studentName, QStringLiteral("Unknow Name"));
    // Each stranger keeps a card picture of their own.
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Unknow Name_438.jpg"), QStringLiteral("Unknow Name_439.jpg"),
                                            QStringLiteral("results.xls")}));
    EXPECT_EQ(check.checkedCount(), 2);
    EXPECT_EQ(sound.plays(), 2);

    // The strangers take no student's place: the whole class still gets in,
    // and only then is the count enough.
    for (const char *id : {"001", "002", "003"}) {
        recognizer.push(readCard(id));
        EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted) << id;
    }
    // The total is the class list and the checked count includes the strangers, hence 5 of 3.
    // Enough is reached once the three listed students are in, so 440 is turned away and the count
    // stays 5.
    EXPECT_EQ(view.counts.last(), QStringLiteral("Students total : 3,  Checked count : 5"));
    recognizer.push(readCard("440"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Enough);
    EXPECT_EQ(check.checkedCount(), 5);
}

// A kill of the program mid-test keeps every card counted before it.
TEST_F(CardCheckTest, ResultsAreOnDiskAfterEveryCard)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}, {"003", "Cy"}}));
    const QString results = QDir(folder).filePath(QStringLiteral("results.xls"));
    recognizer.push(readCard("002", "A"));
    ASSERT_EQ(checkOnTestThread().result, CheckResult::Counted);
    LoadedResults loaded = loadResultsWorkbook(results);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    ASSERT_EQ(loaded.rows.size(), 1);
    // Number, name, value, mistakes, first answer: one right answer is worth 2, and 10 - 1 = 9
    // count as mistakes, blanks included.
    EXPECT_EQ(loaded.rows[0].mid(0, 5),
              (QStringList{QStringLiteral("002"), QStringLiteral("Bob"), QStringLiteral("2"), QStringLiteral("9"),
                           QStringLiteral("A")}));
    EXPECT_EQ(loaded.columns, 14);

    recognizer.push(readCard("001", "A"));
    ASSERT_EQ(checkOnTestThread().result, CheckResult::Counted);
    // The same student again with other answers: the row changes on disk too.
    recognizer.push(readCard("002", "C"));
    ASSERT_EQ(checkOnTestThread().result, CheckResult::Updated);
    loaded = loadResultsWorkbook(results);
    ASSERT_EQ(loaded.rows.size(), 2);
    // The rows keep the order of first counting, so 002 stays ahead of 001 after its update. Its
    // first answer "C" brings the value down to 0.
    EXPECT_EQ(loaded.rows[0][0], QStringLiteral("002"));
    EXPECT_EQ(loaded.rows[0][2], QStringLiteral("0"));
    EXPECT_EQ(loaded.rows[0][4], QStringLiteral("C"));
    EXPECT_EQ(loaded.rows[1][0], QStringLiteral("001"));
    EXPECT_TRUE(check.resultsSaved());
    // Nothing half-written is left beside it.
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Ann.jpg"), QStringLiteral("Bob.jpg"),
                                            QStringLiteral("results.xls")}));
}

// A results file that cannot be written is said at once; the card still counts.
TEST_F(CardCheckTest, AResultsFileThatCannotBeWrittenIsSaid)
{
    // A folder with the name of the results file stops the save even for a user who may write
    // anywhere, which taken-away rights would not.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("results.xls"))));
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}}));
    recognizer.push(readCard("001"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_FALSE(check.resultsSaved());
    EXPECT_EQ(view.infos.back().text, QStringLiteral("Check OK! But the results could not be saved!"));
    EXPECT_EQ(check.checkedCount(), 1);
}

// While a card lies under the camera its verdict stays on the line: only a
// new verdict blanks it first.
TEST_F(CardCheckTest, TheVerdictOfACardUnderTheCameraStaysShown)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}, {"003", "Cy"}}));
    const QString ok = QStringLiteral("Check OK! Please put in the next answer card!");
    const QString failed = QStringLiteral("Check failed! Please put this answer card again! (no card found)");
    for (int i = 0; i < 3; ++i)
        recognizer.push(readCard("001"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    // The same number with the same answers is Unchanged: no new line and no second sound.
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Unchanged);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Unchanged);
    // mid(1) skips the line from start(). The three readings gave one blank and one verdict.
    EXPECT_EQ(view.infoTexts().mid(1), (QStringList{QStringLiteral(" "), ok}));
    EXPECT_EQ(sound.plays(), 1);

    // Taken away: the empty platform fails, once blanked, then stays failed.
    recognizer.push(failedCard(CardFailure::NoOutline));
    // The same failure twice in a row gives one blank and one verdict, as the comparison below
    // shows.
    recognizer.push(failedCard(CardFailure::NoOutline));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Failed);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Failed);
    EXPECT_EQ(view.infoTexts().mid(1), (QStringList{QStringLiteral(" "), ok, QStringLiteral(" "), failed}));

    // The next card: blank, then its verdict.
    recognizer.push(readCard("002"));
    recognizer.push(readCard("002"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Unchanged);
    EXPECT_EQ(view.infoTexts().mid(1),
              (QStringList{QStringLiteral(" "), ok, QStringLiteral(" "), failed, QStringLiteral(" "), ok}));
    EXPECT_EQ(check.checkedCount(), 2);
}

// The checked frame reaches the window before the card's row.
TEST_F(CardCheckTest, TheCheckedFrameShowsBeforeItsRow)
{
    startWith(studentsOf({{"001", "Ann"}}));
    recognizer.push(readCard("001"));
    ASSERT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_EQ(view.order, (QStringList{QStringLiteral("frame"), QStringLiteral("row")}));
    ASSERT_EQ(view.frames.size(), 1u);
    // (1, 2, 3) is the frame checkOnTestThread hands in; readCard's card picture is a uniform grey
    // of 200, so the two cannot be mixed up.
    EXPECT_EQ(view.frames[0].pixel(0, 0), qRgb(1, 2, 3));
}

struct FailureCase {
    CardFailure failure;
    const char *status;
    const char *reason;  // shown beside the request to put the card again
};

class CardCheckFailureTest : public CardCheckTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CardCheckFailureTest, AskForTheCardAgain)
{
    startWith(studentsOf({{"001", "Ann"}}));
    CardReading reading = failedCard(GetParam().failure);
    // For the StudentNumber failure the reading carries a number of four digits, while the listed
    // one has three; the other failures carry none.
    reading.studentId = GetParam().failure == CardFailure::StudentNumber ? QStringLiteral("0012") : QString();
    recognizer.push(reading);
    const CheckOutcome outcome = checkOnTestThread();
    EXPECT_EQ(outcome.result, CheckResult::Failed);
    EXPECT_EQ(outcome.failure, GetParam().failure);
    EXPECT_EQ(outcome.status, QString::fromUtf8(GetParam().status));
    ASSERT_EQ(view.infos.size(), 3u);
    EXPECT_EQ(view.infos[1].text, QStringLiteral(" "));
    EXPECT_EQ(view.infos[2].text, QStringLiteral("Check failed! Please put this answer card again! (") +
                                      QString::fromUtf8(GetParam().reason) + QLatin1Char(')'));
    EXPECT_EQ(view.infos[2].colour, QColor(Qt::red));
    // A failed card leaves no trace: no row, no file, no count and no sound. counts keeps the one
    // text from start().
    EXPECT_TRUE(view.rows.empty());
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_EQ(check.checkedCount(), 0);
    EXPECT_TRUE(check.checkedCards().empty());
    EXPECT_EQ(sound.plays(), 0);
    EXPECT_EQ(view.counts.size(), 1);
}

// The line shown to the teacher groups the failures: NoFrame, NoOutline, NoBox and BoxTooSmall all
// read "no card found", while their status texts stay different.
INSTANTIATE_TEST_SUITE_P(Failures, CardCheckFailureTest,
                         ::testing::Values(FailureCase{CardFailure::NoFrame, "error6", "no card found"},
                                           FailureCase{CardFailure::NoOutline, "error5", "no card found"},
                                           FailureCase{CardFailure::CardTooSmall, "error4",
                                                       "card too small, bring it nearer"},
                                           FailureCase{CardFailure::NothingLeft, "error11",
                                                       "card cut off, its edge marks are not all seen"},
                                           FailureCase{CardFailure::NoBox, "error3", "no card found"},
                                           FailureCase{CardFailure::BoxTooSmall, "error2", "no card found"},
                                           FailureCase{CardFailure::NothingInBox, "error1",
                                                       "card cut off, its edge marks are not all seen"},
                                           FailureCase{CardFailure::NoMarkEdge, "Can't find right slide",
                                                       "card cut off, its edge marks are not all seen"},
                                           FailureCase{CardFailure::RightMarks, "",
                                                       "card cut off, its edge marks are not all seen"},
                                           FailureCase{CardFailure::BottomMarks, "",
                                                       "card cut off, its edge marks are not all seen"},
                                           FailureCase{CardFailure::StudentNumber, "", "student number missing"},
                                           FailureCase{CardFailure::UnclearMarks, "",
                                                       "marks unclear, blurred or too faint"},
                                           FailureCase{CardFailure::ImageError, "",
                                                       "the picture could not be read"}));

TEST_F(CardCheckTest, RecognizerExceptionFailsTheCard)
{
    startWith(studentsOf({{"001", "Ann"}}));
    // The check runs on its own thread, where an escaping exception would end the whole program;
    // it has to come back as an ImageError failure and ask for the card again.
    recognizer.pushThrow();
    const CheckOutcome outcome = checkOnTestThread();
    EXPECT_EQ(outcome.result, CheckResult::Failed);
    EXPECT_EQ(outcome.failure, CardFailure::ImageError);
    EXPECT_EQ(view.infos.back().text,
              QStringLiteral("Check failed! Please put this answer card again! (the picture could not be read)"));
}

TEST_F(CardCheckTest, CardFilesStayInTheTestFolderAndApart)
{
    // Two students share a name, so their pictures get the number added; a listed name used once
    // does without. In the third name the six characters of "../../" each become an underscore,
    // which keeps the file inside the test folder.
    startWith(studentsOf({{"001", "Ann"}, {"002", "Ann"}, {"003", "../../evil"}}));
    for (const char *id : {"001", "002", "003"}) {
        recognizer.push(readCard(id));
        EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted) << id;
    }
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Ann_001.jpg"), QStringLiteral("Ann_002.jpg"),
                                            QStringLiteral("______evil.jpg"), QStringLiteral("results.xls")}));
    // An unchanged "../../evil" would land two levels up, in "Maths", so the folders above are
    // looked at as well.
    EXPECT_TRUE(filesIn(root.path()).isEmpty());
    EXPECT_TRUE(filesIn(root.filePath(QStringLiteral("Maths"))).isEmpty());
}

TEST_F(CardCheckTest, UnwritableFolderStillCountsAndSaysSo)
{
    students = studentsOf({{"001", "Ann"}, {"002", "Bob"}});
    // Calls check.start directly, since startWith would pass the folder that SetUp made. "gone/"
    // does not exist, so nothing can be stored there, yet the row and the count stand.
    check.start(answers, students, root.filePath(QStringLiteral("gone/")), QStringLiteral("Unit 1"));
    recognizer.push(readCard("001"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_EQ(view.infos.back().text, QStringLiteral("Check OK! But the results could not be saved!"));
    EXPECT_EQ(check.checkedCount(), 1);
    EXPECT_EQ(view.rows.size(), 1u);
}

// A picture the disk takes no more of says the system's reason; the row is
// stored, and nothing hidden is left beside it.
TEST_F(CardCheckTest, APictureThatCannotBeWrittenSaysWhy)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}}));
    CardReading reading = readCard("001");
    // Noise: a JPEG of some megabytes, far above the limit below.
    reading.cardPicture = QImage(1200, 900, QImage::Format_RGB32);
    // A fixed pseudo-random sequence gives the same noise on every run; seed >> 8 takes the upper
    // 24 bits as the colour. JPEG cannot pack noise well, so the picture passes the limit.
    uint32_t seed = 1;
    for (int y = 0; y < reading.cardPicture.height(); ++y)
        for (int x = 0; x < reading.cardPicture.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            reading.cardPicture.setPixel(x, y, seed >> 8);
        }
    recognizer.push(reading);
    // Files of this process may grow to 200 KB: results.xls fits, the picture does not.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action kills the process. When it is
    // ignored, the write fails with EFBIG instead, which is the "File too large" of the expected
    // line.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Just the soft limit is lowered; the hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 200 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and compared after the limit and the handler are back, so the small limit
    // covers the check and not the test's own report.
    const CheckResult result = checkOnTestThread().result;
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, CheckResult::Counted);
    EXPECT_EQ(view.infos.back().text,
              QStringLiteral("Check OK! But the answer card picture could not be saved! (File too large)"));
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("results.xls")});
    const LoadedResults stored = loadResultsWorkbook(QDir(folder).filePath(QStringLiteral("results.xls")));
    ASSERT_TRUE(stored.ok);
    ASSERT_EQ(stored.rows.size(), 1);
    EXPECT_EQ(stored.rows[0][0], QStringLiteral("001"));
}

// A card whose picture cannot be put in place (its name is taken by a folder).
void blockPicture(const QString &folder, const char *name)
{
    // The subfolder keeps the blocking folder from being empty, so a plain rename or rmdir cannot
    // clear it away. filesIn lists files and therefore does not show it.
    ASSERT_TRUE(QDir(folder).mkpath(QString::fromUtf8(name) + QStringLiteral("/taken")));
}

// The text in brackets is the system's own message for EISDIR, the error of putting a file in the
// place of a folder.
const char kPictureWarning[] = "Check OK! But the answer card picture could not be saved! (Is a directory)";

// The warning that a card's picture is not kept stays on the line while
// the card lies under the camera, read again or not, until it is taken away.
TEST_F(CardCheckTest, APictureWarningStaysUntilTheCardIsTakenAway)
{
    blockPicture(folder, "Ann.jpg");
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}}));
    const QString warning = QString::fromUtf8(kPictureWarning);
    recognizer.push(readCard("001"));
    ASSERT_EQ(checkOnTestThread().result, CheckResult::Counted);
    ASSERT_EQ(view.infos.back().text, warning);
    // Marks the end of the lines so far: the four readings below must add none, whatever their
    // result.
    const size_t shownBefore = view.infos.size();

    // Still under the camera: read differently, a frame that cannot be
    // read (a hand, blur), read again.
    recognizer.push(readCard("001", "B"));
    recognizer.push(failedCard(CardFailure::UnclearMarks));
    recognizer.push(failedCard(CardFailure::StudentNumber));
    recognizer.push(readCard("001"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Updated);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Failed);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Failed);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Updated);
    EXPECT_EQ(view.infos.size(), shownBefore) << view.infoTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(view.infos.back().text, warning);
    EXPECT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(check.checkedCount(), 1);

    // Taken away: the empty platform is said again, and the next card is read as usual.
    recognizer.push(failedCard(CardFailure::NoOutline));
    // NoOutline is taken as an empty platform and ends the warning, while UnclearMarks and
    // StudentNumber above leave it: with those a card may still be lying there.
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Failed);
    EXPECT_EQ(view.infoTexts().mid(int(shownBefore)),
              (QStringList{QStringLiteral(" "),
                           QStringLiteral("Check failed! Please put this answer card again! (no card found)")}));
    recognizer.push(readCard("002"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_EQ(view.infos.back().text, QStringLiteral("Check OK! Please put in the next answer card!"));
    EXPECT_EQ(check.checkedCount(), 2);
}

// Cards laid on one another: the next card read ends the last one's warning
// (and a warning of its own takes its place).
TEST_F(CardCheckTest, AnotherCardReadEndsThePictureWarning)
{
    blockPicture(folder, "Ann.jpg");
    blockPicture(folder, "Cy.jpg");
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}, {"003", "Cy"}, {"004", "Dan"}}));
    const QString warning = QString::fromUtf8(kPictureWarning);
    const QString ok = QStringLiteral("Check OK! Please put in the next answer card!");
    // The readings in turn: 001 with a warning, 002 stored, 002 unchanged, 003 with a warning,
    // then 003 read differently.
    for (const char *id : {"001", "002", "002", "003"})
        recognizer.push(readCard(id));
    recognizer.push(readCard("003", "C"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_EQ(view.infos.back().text, warning);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_EQ(view.infos.back().text, ok);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Unchanged);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_EQ(view.infos.back().text, warning);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Updated);
    EXPECT_EQ(view.infos.back().text, warning);
    // For a blocked picture the OK line comes first and the warning takes its place, so 001 gives
    // blank, ok, warning and 002 gives blank, ok. The repeated 002 and the changed 003 add
    // nothing.
    EXPECT_EQ(view.infoTexts().mid(1), (QStringList{QStringLiteral(" "), ok, warning, QStringLiteral(" "), ok,
                                                    QStringLiteral(" "), ok, warning}));
}

// The last student's card: "enough" does not take the place of its warning.
TEST_F(CardCheckTest, TheLastCardsWarningStaysWhenAllAreCounted)
{
    blockPicture(folder, "Bob.jpg");
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}}));
    recognizer.push(readCard("001"));
    recognizer.push(readCard("002"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
    ASSERT_EQ(view.infos.back().text, QString::fromUtf8(kPictureWarning));
    // Without a warning this would show "Checked count is enough!". Here the line stays, on the
    // first and on the repeated call, and no frame is read: calls stays at 2.
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Enough);
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Enough);
    EXPECT_EQ(view.infos.back().text, QString::fromUtf8(kPictureWarning));
    EXPECT_EQ(recognizer.calls, 2);
}

// The shutter sound tells the teacher a card is taken: when it plays, the
// card's row is in results.xls and its picture in place, so a program ended
// right after the beep has kept the card.
class DiskCheckingSound : public platform::SoundPlayer {
public:
    bool play() override
    {
        // Reads the files at the moment of the sound, not after the check, so it catches a sound
        // that comes before the save.
        const LoadedResults stored = loadResultsWorkbook(QDir(folder).filePath(QStringLiteral("results.xls")));
        QStringList row;
        if (stored.ok)
            for (const QStringList &r : stored.rows)
                if (r.value(0) == expectedId)
                    row = r;
        // Column 4 is the first answer. If the file or the row is missing, value(4) gives an empty
        // text, so the entry differs from the expected one and the test fails at its final
        // comparison.
        heard.append(expectedId + QLatin1Char(' ') + row.value(4) + QLatin1Char(' ') +
                     (QFileInfo(QDir(folder).filePath(expectedPicture)).isFile() ? QStringLiteral("picture")
                                                                                : QStringLiteral("no picture")));
        return true;
    }
    QString folder, expectedId, expectedPicture;
    QStringList heard;
};

TEST_F(CardCheckTest, TheSoundPlaysOnceTheCardIsStored)
{
    DiskCheckingSound disk;
    disk.folder = folder;
    // A second check with its own sound, sharing the fixture's view and recognizer. It is declared
    // after disk and so destroyed before it; the fixture's own check is not started here.
    CardCheck stored(view, recognizer.function(), &disk);
    stored.setPauseMilliseconds(0);
    students = studentsOf({{"001", "Ann"}, {"002", "Bob"}});
    stored.start(answers, students, folder + QLatin1Char('/'), QStringLiteral("Unit 1"));
    // Does what checkOnTestThread does, but for `stored`. The expected number and file name are
    // set before the thread starts, since play() reads them during the check.
    auto checkOne = [&](CardReading reading, const char *id, const char *pictureName) {
        disk.expectedId = QString::fromLatin1(id);
        disk.expectedPicture = QString::fromLatin1(pictureName);
        recognizer.push(std::move(reading));
        CheckOutcome outcome;
        std::unique_ptr<QThread> thread(
            QThread::create([&] { outcome = stored.checkAnswerCard(picture(qRgb(1, 2, 3))); }));
        thread->start();
        const QDeadlineTimer deadline(60000);
        while (!thread->wait(5) && !deadline.hasExpired())
            QCoreApplication::processEvents();
        EXPECT_TRUE(thread->wait(60000));
        QCoreApplication::processEvents();
        return outcome.result;
    };
    EXPECT_EQ(checkOne(readCard("002", "A"), "002", "Bob.jpg"), CheckResult::Counted);
    // Read again differently: the row holds the new answer by the beep.
    EXPECT_EQ(checkOne(readCard("002", "C"), "002", "Bob.jpg"), CheckResult::Updated);
    EXPECT_EQ(checkOne(readCard("001", "D"), "001", "Ann.jpg"), CheckResult::Counted);
    EXPECT_EQ(disk.heard, (QStringList{QStringLiteral("002 A picture"), QStringLiteral("002 C picture"),
                                       QStringLiteral("001 D picture")}));
}

// Closing the checking window blocks the main thread until the test thread
// ends: the check must not wait for the main thread then, and its card is
// kept when the main thread next handles its events.
TEST_F(CardCheckTest, StopWhileTheMainThreadWaitsKeepsTheCard)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}}));
    recognizer.push(readCard("002"));
    CheckOutcome outcome;
    std::unique_ptr<QThread> thread(QThread::create([&] { outcome = check.checkAnswerCard(picture(qRgb(0, 0, 0))); }));
    thread->start();
    const QDeadlineTimer deadline(60000);
    // Handles no events: it just waits until the recognizer has been called, so the stop arrives
    // while a check is running.
    while (recognizer.calls == 0 && !deadline.hasExpired())
        QThread::msleep(1);
    check.requestStop();
    // Blocks the main thread as a closing window would. A check that still waited for the main
    // thread here would hang, and the wait would run out after 60 seconds.
    ASSERT_TRUE(thread->wait(60000)) << "the test thread did not end";
    EXPECT_FALSE(outcome.shown);
    // Read: the card was recognized, but its row, files and count are still pending in the main
    // thread's events.
    EXPECT_EQ(outcome.result, CheckResult::Read);
    EXPECT_TRUE(view.rows.empty());

    // Now the queued card is delivered; row, picture, results and sound follow as in an ordinary
    // check.
    QCoreApplication::processEvents();
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].reading.studentId, QStringLiteral("002"));
    EXPECT_EQ(check.checkedCount(), 1);
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Bob.jpg"), QStringLiteral("results.xls")}));
    EXPECT_EQ(sound.plays(), 1);
}

TEST_F(CardCheckTest, ACardLeftOverFromTheLastTestDoesNotCountInTheNext)
{
    startWith(studentsOf({{"001", "Ann"}, {"002", "Bob"}}));
    recognizer.push(readCard("002"));
    CheckOutcome outcome;
    std::unique_ptr<QThread> thread(QThread::create([&] { outcome = check.checkAnswerCard(picture(qRgb(0, 0, 0))); }));
    thread->start();
    const QDeadlineTimer deadline(60000);
    while (recognizer.calls == 0 && !deadline.hasExpired())
        QThread::msleep(1);
    check.requestStop();
    ASSERT_TRUE(thread->wait(60000));
    // Up to here as in the test above: the card is read, its delivery is still queued.
    ASSERT_FALSE(outcome.shown);

    const QString nextFolder = root.filePath(QStringLiteral("Maths/2026-12-15/Unit 2"));
    ASSERT_TRUE(QDir().mkpath(nextFolder));
    // start() comes before the events are handled, so the queued card belongs to the former test
    // when it arrives. It has to be dropped: it may reach neither the new folder nor the old one.
    check.start(answers, students, nextFolder, QStringLiteral("Unit 2"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(check.checkedCount(), 0);
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_TRUE(filesIn(nextFolder).isEmpty());
}

TEST_F(CardCheckTest, StartingAgainForgetsTheLastTest)
{
    startWith(studentsOf({{"001", "Ann"}}));
    recognizer.push(readCard("001"));
    ASSERT_EQ(checkOnTestThread().result, CheckResult::Counted);
    check.requestStop();
    // Without this addResultRow would still find 001 and return false, as for an updated row.
    view.rows.clear();  // the window empties its table for a new test
    startWith(studentsOf({{"001", "Ann"}}));
    EXPECT_EQ(check.checkedCount(), 0);
    EXPECT_TRUE(check.checkedCards().empty());
    EXPECT_TRUE(check.cardPicture().isNull());
    // The stop requested above ends with start(), so the same object can be used for the next
    // test.
    EXPECT_FALSE(check.stopRequested());
    recognizer.push(readCard("001"));
    EXPECT_EQ(checkOnTestThread().result, CheckResult::Counted);
}

}  // namespace
