// The card check on generated camera frames, with lists loaded from workbooks.
#include "quiz/AnswerCardReader.h"
#include "quiz/AnswersList.h"
#include "quiz/CardCheck.h"
#include "quiz/ListLoaders.h"
#include "quiz/StudentsList.h"

#include "cardgen/CardGenerator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

using namespace quiz;

namespace {

// Keeps what the check tells its view, so the tests can compare it afterwards. Messages are added
// in order, while the count text holds just the latest value.
class TableView : public CardCheckView {
public:
    void showInformation(const QString &text, const QColor &) override { infos.append(text); }
    void setCountText(const QString &text) override { count = text; }
    void setTitleText(const QString &) override {}
    // One row per student number: a card with a known number overwrites its row in place and
    // returns false, a new number goes to the end and returns true. A row therefore keeps the
    // index of that student's first card, which the checks on view.rows[0] to [2] depend on.
    bool addResultRow(const CheckedCard &card) override
    {
        for (CheckedCard &row : rows)
            if (row.reading.studentId == card.reading.studentId) {
                row = card;
                return false;
            }
        rows.push_back(card);
        return true;
    }
    QStringList infos;
    QString count;
    std::vector<CheckedCard> rows;
};

// Runs one check on a worker thread while the calling thread keeps handling events, so calls
// queued for the test's thread are delivered during the check and not held up until its end.
CheckOutcome checkOnTestThread(CardCheck &check, const QImage &frame)
{
    CheckOutcome outcome;
    // The lambda works on the caller's check, frame and outcome by reference. A successful wait()
    // means the worker has finished writing outcome before it is read here.
    std::unique_ptr<QThread> thread(QThread::create([&] { outcome = check.checkAnswerCard(frame); }));
    thread->start();
    const QDeadlineTimer deadline(120000);
    // wait(5) returns false after 5 ms if the worker still runs, and each such miss gives one
    // round of events. The deadline of 120 s ends the loop for a check that hangs.
    while (!thread->wait(5) && !deadline.hasExpired())
        QCoreApplication::processEvents();
    EXPECT_TRUE(thread->wait(120000));
    // Events queued between the last round in the loop and the end of the thread are still
    // pending. Without this round a test could look at the view before its last update arrived.
    QCoreApplication::processEvents();
    return outcome;
}

TEST(CardCheckOnCardsTest, ReadsScoresAndStoresGeneratedCards)
{
    QTemporaryDir dir;
    QString why;
    // Key: question i has answer "A".."D" by i % 4, and "AC" for question 20.
    std::vector<std::string> key;
    for (int i = 0; i < 20; ++i)
        key.push_back(std::string(1, char('A' + i % 4)));
    // Question 20 would have been "D" (19 % 4 = 3). Student 2's card marks it "AC" and must still
    // be scored right, so the order of the letters in the key must not count.
    key[19] = "CA";  // typed in another order
    ASSERT_TRUE(cardgen::writeSampleAnswers(dir.filePath(QStringLiteral("answers.xls")), key, &why))
        << why.toStdString();
    ASSERT_TRUE(cardgen::writeSampleStudents(dir.filePath(QStringLiteral("students.xls")), 4, &why))
        << why.toStdString();
    AnswersList answers;
    StudentsList students;
    // Both loaders return a text that is empty on success. Loading from files just written puts
    // the workbook readers in the tested path too.
    ASSERT_TRUE(loadAnswersList(answers, dir.filePath(QStringLiteral("answers.xls"))).isEmpty());
    ASSERT_TRUE(loadStudentsList(students, dir.filePath(QStringLiteral("students.xls"))).isEmpty());

    // The workbooks stay one level up, so the listing at the end of the test holds nothing but
    // what the check stored.
    const QString folder = dir.filePath(QStringLiteral("test"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TableView view;
    CardCheck check(view, readAnswerCard);
    check.setPauseMilliseconds(0);
    // Lists, folder and title are handed over before the first frame is checked.
    check.start(answers, students, folder, QStringLiteral("Unit 1"));

    struct Card {
        const char *id;
        int quarterTurns;
        double tilt;
        CheckResult result;
    };
    // Student 2 answers 1..18 right, 19 blank, 20 "AC"; student 3 marks every
    // question "B"; student 9 is not in the list and counts under the unknown
    // name; student 2's card comes twice.
    for (const Card &c : {Card{"002", 0, 0.0, CheckResult::Counted}, Card{"003", 1, 6.0, CheckResult::Counted},
                          Card{"009", 2, -4.0, CheckResult::Counted},
                          Card{"002", 3, 3.0, CheckResult::Updated}}) {
        cardgen::CardContent content;
        content.rows = 15;
        content.studentId = c.id;
        // The turns 0 to 3 give the seeds 7 to 10: different for each card, the same in every run.
        content.seed = uint32_t(c.quarterTurns + 7);
        for (int i = 0; i < 20; ++i)
            content.answers.push_back(std::string(c.id) == "003" ? "B" : key[size_t(i)]);
        // Indexes are one below the question numbers: 18 is question 19, whose key is "C" (18 % 4
        // = 2), so leaving it blank costs a point.
        if (std::string(c.id) == "002") {
            content.answers[18] = "";
            content.answers[19] = "AC";
        }
        cardgen::CameraShot shot;
        shot.quarterTurns = c.quarterTurns;
        shot.tilt = c.tilt;
        shot.seed = content.seed;
        const QImage frame = cardgen::toQImage(cardgen::photographCard(content, shot));
        const CheckOutcome outcome = checkOnTestThread(check, frame);
        // A wrong result ends the test here, because later cards build on earlier ones: the second
        // "002" can only be Updated if the first was Counted.
        ASSERT_EQ(outcome.result, c.result) << c.id << " " << outcome.studentId.toStdString();
        EXPECT_EQ(outcome.studentId, QString::fromLatin1(c.id));
    }

    // Four cards make three rows, since the second "002" replaced row 0. The values below are
    // therefore those of its second picture.
    ASSERT_EQ(view.rows.size(), 3u);
    const CheckedCard &second = view.rows[0];
    EXPECT_EQ(second.reading.studentId, QStringLiteral("002"));
    EXPECT_EQ(second.score.studentName, QStringLiteral("Student 2"));
    EXPECT_EQ(second.score.questionCount, 20);
    // Questions 1 to 18 and question 20 are right, 18 + 1 = 19; only the blank question 19 is
    // lost.
    EXPECT_EQ(second.score.rightCount, 19);
    EXPECT_EQ(second.score.totalValue, 19);
    EXPECT_TRUE(second.reading.questions[18].answer.isEmpty());
    EXPECT_FALSE(second.reading.questions[18].correct);
    EXPECT_EQ(second.reading.questions[19].answer, QStringLiteral("AC"));
    EXPECT_TRUE(second.reading.questions[19].correct);

    const CheckedCard &third = view.rows[1];
    EXPECT_EQ(third.score.studentName, QStringLiteral("Student 3"));
    // The key is "B" where i % 4 is 1, so at i = 1, 5, 9, 13 and 17. Question 20 with its two
    // letters gives nothing for a lone "B".
    EXPECT_EQ(third.score.rightCount, 5);  // questions 2, 6, 10, 14, 18

    const CheckedCard &stranger = view.rows[2];
    EXPECT_EQ(stranger.reading.studentId, QStringLiteral("009"));
    EXPECT_EQ(stranger.score.studentName, QStringLiteral("Unknow Name"));

    // The repeated card is not counted again, but the card of the unlisted student is: 002, 003
    // and 009 make 3, beside a list of 4.
    EXPECT_EQ(view.count, QStringLiteral("Students total : 4,  Checked count : 3"));
    // Sorting by name puts capitals before small letters, so results.xls comes last. The unlisted
    // student's picture carries the number after the name, and the two cards of student 2 share
    // one file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Student 2.jpg"), QStringLiteral("Student 3.jpg"),
                           QStringLiteral("Unknow Name_009.jpg"), QStringLiteral("results.xls")}));
    // An outside program names the format from the file's content, so the .jpg ending alone would
    // not pass. It must be installed: if it does not start, the output is empty and the comparison
    // fails.
    QProcess identify;
    identify.start(QStringLiteral("identify"),
                   {QStringLiteral("-format"), QStringLiteral("%m"), QDir(folder).filePath(QStringLiteral("Student 3.jpg"))});
    identify.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(), QStringLiteral("JPEG"));
}

// The lists are filled by hand here, because no frame of this test gets as far as a score.
TEST(CardCheckOnCardsTest, FramesWithoutAReadableCardFailWithTheirCode)
{
    StudentsList students;
    // Numbers and names are parallel arrays: the same index means the same student, and count says
    // how many entries are in use.
    students.numbers[0] = QStringLiteral("001");
    students.names[0] = QStringLiteral("Ann");
    students.count = 1;
    AnswersList answers;
    answers.count = 10;
    QTemporaryDir dir;
    TableView view;
    CardCheck check(view, readAnswerCard);
    check.setPauseMilliseconds(0);
    check.start(answers, students, dir.path(), QStringLiteral("Unit 1"));

    QImage black(2592, 1944, QImage::Format_RGB32);
    black.fill(Qt::black);
    cardgen::CardContent content;
    // This number is in the list, so the card's size in the picture is what gets it refused.
    content.studentId = "001";
    cardgen::CameraShot far;
    far.fill = 0.3;
    struct Case {
        const char *name;
        QImage frame;
        const char *status;
        const char *reason;
    };
    // The null and the black frame share one text for the teacher and differ in the status code
    // alone, so both are compared.
    for (const Case &c : {Case{"null", QImage(), "error6", "no card found"},
                          Case{"black", black, "error5", "no card found"},
                          Case{"far away", cardgen::toQImage(cardgen::photographCard(content, far)), "error4",
                               "card too small, bring it nearer"}}) {
        // The same check goes on after each refusal without a new start().
        const CheckOutcome outcome = checkOnTestThread(check, c.frame);
        EXPECT_EQ(outcome.result, CheckResult::Failed) << c.name;
        EXPECT_EQ(outcome.status, QString::fromLatin1(c.status)) << c.name;
        EXPECT_EQ(view.infos.last(), QStringLiteral("Check failed! Please put this answer card again! (") +
                                         QLatin1String(c.reason) + QLatin1Char(')'))
            << c.name;
    }
    EXPECT_TRUE(view.rows.empty());
    // A refused frame must leave neither a picture nor a results.xls behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Each refusal on a generated card tells the teacher why, beside the request
// to put the card again.
TEST(CardCheckOnCardsTest, EachRefusalSaysWhy)
{
    StudentsList students;
    students.numbers[0] = QStringLiteral("123");
    students.names[0] = QStringLiteral("Ann");
    students.count = 1;
    AnswersList answers;
    answers.count = 20;
    QTemporaryDir dir;
    TableView view;
    CardCheck check(view, readAnswerCard);
    check.setPauseMilliseconds(0);
    check.start(answers, students, dir.path(), QStringLiteral("Unit 1"));

    // A readable card with 15 rows, 20 answers and a chosen number. Each case below spoils one
    // thing about such a card, so the refusal can be traced to that.
    const auto card = [](const char *id) {
        cardgen::CardContent content;
        content.rows = 15;
        content.studentId = id;
        for (int i = 0; i < 20; ++i)
            content.answers.push_back(std::string(1, char('A' + i % 4)));
        return content;
    };
    cardgen::CameraShot shot;
    shot.jpegQuality = 90;
    QImage empty(2592, 1944, QImage::Format_RGB32);
    empty.fill(qRgb(25, 25, 25));
    cardgen::CardContent doubled = card("123");
    // A second mark in one column of the number. 7 is not among the digits of "123", so it cannot
    // fall on a mark that is already there.
    doubled.extraIdColumn = 1;
    doubled.extraIdDigit = 7;
    // Dark marks, and marks rubbed out not quite: a trace fainter than the print.
    cardgen::CardContent faint = card("123");
    // The real marks get greys from 30 to 60 and the four rubbed-out ones 205 to 215, close to
    // white paper.
    faint.markGreyMin = 30;
    faint.markGreyMax = 60;
    faint.erasedMarks = 4;
    faint.erasedGreyMin = 205;
    faint.erasedGreyMax = 215;
    const QImage rubbedOut = cardgen::toQImage(cardgen::photographCard(faint, shot));
    // Half on the platform, half beyond the camera's view: the right edge and its marks are cut away.
    cardgen::CameraShot atTheEdge = shot;
    atTheEdge.fill = 0.95;
    atTheEdge.offsetX = 1.0;
    const QImage whole = cardgen::toQImage(cardgen::photographCard(card("123"), atTheEdge));
    // Cuts 500 pixels off the right side and keeps the full height, so the card's other edges stay
    // as they were photographed.
    const QImage cut = whole.copy(0, 0, whole.width() - 500, whole.height());
    // A ruled page, not a card; the whole card out of focus; the card far from the camera.
    cardgen::CameraShot pageShot = shot;
    pageShot.noiseSigma = 3;
    // The grey matrix is blurred before it becomes a QImage, since OpenCV works on cv::Mat. With a
    // size of (0, 0) the kernel size is worked out from the sigma of 20.
    cv::Mat blurred = cardgen::photographCardGrey(card("123"), shot);
    cv::GaussianBlur(blurred, blurred, cv::Size(0, 0), 20.0);
    cardgen::CameraShot far = shot;
    far.fill = 0.35;

    struct Case {
        const char *name;
        QImage frame;
        // BoxTooSmall is expected with four different texts below, so the failure alone would not
        // tell the cases apart.
        CardFailure failure;
        const char *reason;
    };
    const Case cases[] = {
        {"empty platform", empty, CardFailure::NoOutline, "no card found"},
        {"number missing", cardgen::toQImage(cardgen::photographCard(card("1 3"), shot)), CardFailure::StudentNumber,
         "student number missing"},
        {"number doubled", cardgen::toQImage(cardgen::photographCard(doubled, shot)), CardFailure::StudentNumber,
         "student number marked twice"},
        {"marks unclear", rubbedOut, CardFailure::UnclearMarks,
         "marks unclear, blurred or too faint"},
        {"card cut off", cut, CardFailure::BoxTooSmall, "card cut off, its edge marks are not all seen"},
        {"ruled page", cardgen::toQImage(cardgen::photographRuledPage(pageShot)), CardFailure::BoxTooSmall,
         "no card found"},
        {"card out of focus", cardgen::toQImage(blurred), CardFailure::BoxTooSmall,
         "card blurred, hold it still until the picture is sharp"},
        {"card far away", cardgen::toQImage(cardgen::photographCard(card("123"), far)), CardFailure::BoxTooSmall,
         "card too small, bring it nearer"},
    };
    for (const Case &c : cases) {
        const CheckOutcome outcome = checkOnTestThread(check, c.frame);
        EXPECT_EQ(outcome.result, CheckResult::Failed) << c.name;
        // Names are compared instead of the enum values, so a mismatch prints readable words.
        EXPECT_EQ(cardFailureName(outcome.failure), cardFailureName(c.failure)) << c.name;
        EXPECT_EQ(view.infos.last(), QStringLiteral("Check failed! Please put this answer card again! (") +
                                         QLatin1String(c.reason) + QLatin1Char(')'))
            << c.name;
    }
    EXPECT_TRUE(view.rows.empty());
}

}  // namespace
