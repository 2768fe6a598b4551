// A whole checking session on the virtual camera: a new test from the test
// dialog, 30 generated cards played by the camera, every card picture saved
// and results.xls read back by xlrd with each student's score.
#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/DoTestDialog.h"
#include "quizapp/MainDialog.h"

#include "quizapp/MyGraphicsScene.h"

#include "quiz_testsupport/QuizTestSupport.h"

#include "cardgen/CardGenerator.h"

#include "capture/VirtualCamera.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quiz_test;

namespace {

// A class of generated cards played by the virtual camera, the two lists
// answered in the file dialogs, and a teacher's new test "Unit 1".
class CheckingSession : public ::testing::Test {
protected:
    void prepare(int students)
    {
        QString why;
        ASSERT_TRUE(makeCardSet(folders.root() + QStringLiteral("/cards"), students, &set, &why)) << why.toStdString();
        camera = std::make_unique<ScopedEnv>("SUITE_CAMERA", "virtual");
        pictures = std::make_unique<ScopedEnv>("SUITE_CAMERA_PICTURES",
                                               QFile::encodeName(set.pictures.join(QLatin1Char(':'))));
        // The camera reads the variable once per process: each test's own
        // cards, and only those, are put under it.
        if (!configured) {
            capture::VirtualCameraConfig config;
            for (const QString &picture : set.pictures)
                config.pictureFiles.push_back(QFile::encodeName(picture).toStdString());
            capture::VirtualCamera::configure({config});
        }
        prompter.answerFiles({set.studentsXls});
        prompter.answerFiles({set.answersXls});
        fakes = std::make_unique<FakeQuizServices>();
        main = std::make_unique<MainDialog>(fakes->services());
        main->cardCheck().setPauseMilliseconds(0);
        main->show();
    }

    // "New Test", the test dialog filled in, then `whileChecking` on the
    // checking dialog at every tick until it says the session is done.
    // False when the checking dialog never came.
    bool runSession(const std::function<bool(CaptureAnswerCardDialog *)> &whileChecking)
    {
        bool testDialogDone = false, checkingSeen = false, finished = false;
        QTimer driver;
        driver.setInterval(50);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (!testDialogDone) {
                if (auto *dialog = qobject_cast<DoTestDialog *>(activeModal("DoTestDialog"))) {
                    testDialogDone = true;
                    QTest::mouseClick(dialog->pushButton, Qt::LeftButton);
                    QTest::mouseClick(dialog->pushButton_2, Qt::LeftButton);
                    QTest::keyClicks(dialog->testName, QStringLiteral("Unit 1"));
                    // The checking runs modally from this click: outside this
                    // timer's slot, so the timer keeps firing inside it.
                    QTimer::singleShot(0, dialog,
                                       [dialog] { QTest::mouseClick(dialog->pushButton_3, Qt::LeftButton); });
                }
                return;
            }
            auto *checking = qobject_cast<CaptureAnswerCardDialog *>(activeModal("CaptureAnswerCardDialog"));
            if (!checking || finished)
                return;
            checkingSeen = true;
            finished = whileChecking(checking);
        });
        driver.start();
        QTest::mouseClick(main->newTest, Qt::LeftButton);
        driver.stop();
        return checkingSeen && finished;
    }

    void TearDown() override { capture::VirtualCamera::resetToDefault(); }

    TempQuizFolders folders;
    CardSet set;
    bool configured = false;  // the test put its own pictures under the camera
    std::unique_ptr<ScopedEnv> camera, pictures;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    std::unique_ptr<FakeQuizServices> fakes;
    std::unique_ptr<MainDialog> main;
};

}  // namespace

TEST_F(CheckingSession, ThirtyCardsOnTheVirtualCamera)
{
    constexpr int kStudents = 30;
    const QDate started = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(prepare(kStudents));
    MainDialog &main = *this->main;
    QElapsedTimer clock;
    clock.start();
    const bool checkingSeen = runSession([&](CaptureAnswerCardDialog *checking) {
        if (main.cardCheck().checkedCount() < kStudents && clock.elapsed() <= 900000)
            return false;
        saveGrab(grab(checking), QStringLiteral("quiz_checking_dialog"));
        QTest::mouseClick(checking->btnFinish, Qt::LeftButton);
        return true;
    });

    ASSERT_TRUE(checkingSeen);
    EXPECT_EQ(main.cardCheck().checkedCount(), kStudents);
    EXPECT_TRUE(main.lastSaveOk());
    EXPECT_GE(fakes->sound.plays(), kStudents);
    const QString folder = main.testFolder();
    EXPECT_EQ(folder, folders.testFolder(QStringLiteral("Chinese"), QStringLiteral("Unit 1"), started));
    // Every card picture, a JPEG of the upright card.
    for (int n = 1; n <= kStudents; ++n) {
        const QImage card(folder + QStringLiteral("Student %1.jpg").arg(n));
        EXPECT_FALSE(card.isNull()) << n;
    }
    // results.xls through an independent reader: every student's score.
    QString unread;
    const QJsonArray cells = readSheetWithXlrd(folder + QStringLiteral("results.xls"), &unread);
    ASSERT_EQ(cells.size(), kStudents + 1) << unread.toStdString();
    EXPECT_EQ(cells[0].toArray().size(), 4 + CardSet::kQuestions);
    EXPECT_EQ(cells[0].toArray().last().toString(), QStringLiteral("question 20"));
    QMap<QString, int> scores;
    for (int r = 1; r < cells.size(); ++r) {
        const QJsonArray row = cells[r].toArray();
        scores.insert(row[0].toString(), row[2].toString().toInt());
        EXPECT_EQ(row[1].toString(), QStringLiteral("Student %1").arg(row[0].toString().toInt()));
        EXPECT_EQ(row[3].toString().toInt(), CardSet::kQuestions - row[2].toString().toInt());
    }
    EXPECT_EQ(scores, set.scores);
    // The tree shows the new test with its cards, and its score table.
    EXPECT_EQ(main.currentTestName(), QStringLiteral("Unit 1"));
    EXPECT_EQ(main.testInfo->text(),
              QStringLiteral("Test Name:Unit 1, Students count:30, Checked count:30"));
    saveGrab(grab(&main), QStringLiteral("quiz_main_after_session"));
}

// results.xls that cannot be written: the teacher is told where and why, and
// the checked rows stay in the checking table for another save.
TEST_F(CheckingSession, AResultsFileThatCannotBeWrittenWarns)
{
    ASSERT_NO_FATAL_FAILURE(prepare(2));
    MainDialog &main = *this->main;
    int rowsAtDone = -1;
    QElapsedTimer clock;
    clock.start();
    const bool finished = runSession([&](CaptureAnswerCardDialog *checking) {
        if (main.cardCheck().checkedCount() < 2 && clock.elapsed() < 600000)
            return false;
        // A folder where the file should go (in place of the one written
        // after each card): no file can replace it.
        QFile::remove(main.testFolder() + QStringLiteral("results.xls"));
        QDir().mkpath(main.testFolder() + QStringLiteral("results.xls"));
        rowsAtDone = checking->tableWidget->rowCount();
        QTest::mouseClick(checking->btnFinish, Qt::LeftButton);
        return true;
    });

    ASSERT_TRUE(finished);
    EXPECT_FALSE(main.lastSaveOk());
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_EQ(prompter.messages().last().title, QStringLiteral("Warning"));
    EXPECT_TRUE(prompter.messages().last().text.startsWith(QStringLiteral("The results could not be saved to '") +
                                                            main.testFolder() + QStringLiteral("results.xls'")))
        << prompter.messages().last().text.toStdString();
    EXPECT_EQ(rowsAtDone, 2);
    EXPECT_EQ(main.checkingDialog()->tableWidget->rowCount(), 2);
    EXPECT_TRUE(QFileInfo(main.testFolder() + QStringLiteral("results.xls")).isDir());
}

// A virtual camera that shows pictures at their own size lets the window be
// held against card-probe: a card photographed too small for the probe is
// refused in the window too, however often it is checked.
TEST_F(CheckingSession, ACardTooSmallForTheProbeIsNotCounted)
{
    cardgen::CardContent content;
    content.rows = 15;
    content.studentId = "001";
    for (int i = 0; i < CardSet::kQuestions; ++i)
        content.answers.push_back("A");
    cardgen::CameraShot far;
    far.frameWidth = 1600;
    far.frameHeight = 1200;
    far.fill = 0.45;  // about 720 pixels of card: enough when enlarged to the frame, too small as it is
    const QString small = folders.root() + QStringLiteral("/small.png");
    ASSERT_TRUE(cardgen::toQImage(cardgen::photographCard(content, far)).save(small));
    QProcess probe;
    probe.start(QStringLiteral(SUITE_BIN_DIR "/card-probe"), {small});
    ASSERT_TRUE(probe.waitForFinished(120000));
    EXPECT_EQ(probe.exitCode(), 1) << probe.readAllStandardOutput().toStdString();

    capture::VirtualCameraConfig own;
    own.pictureFiles = {small.toStdString()};
    own.picturesAtOwnSize = true;
    capture::VirtualCamera::configure({own});
    configured = true;
    ASSERT_NO_FATAL_FAILURE(prepare(2));
    MainDialog &main = *this->main;
    QSignalSpy frames(main.cameraScene(), &MyGraphicsScene::frameShown);
    QImage live;
    const bool finished = runSession([&](CaptureAnswerCardDialog *checking) {
        // Ten frames of the card checked after it first showed.
        if (frames.size() < 12)
            return false;
        live = main.cameraScene()->liveFrame();
        saveGrab(grab(checking), QStringLiteral("quiz_checking_small_card"));
        QTest::mouseClick(checking->btnFinish, Qt::LeftButton);
        return true;
    });
    ASSERT_TRUE(finished);
    EXPECT_EQ(main.cardCheck().checkedCount(), 0);
    // The frame the window checked holds the picture at its own size: the
    // probe refuses it as it refused the picture.
    ASSERT_FALSE(live.isNull());
    const QString frameFile = folders.root() + QStringLiteral("/frame.png");
    ASSERT_TRUE(live.save(frameFile));
    probe.start(QStringLiteral(SUITE_BIN_DIR "/card-probe"), {frameFile});
    ASSERT_TRUE(probe.waitForFinished(120000));
    EXPECT_EQ(probe.exitCode(), 1) << probe.readAllStandardOutput().toStdString();
    EXPECT_TRUE(QDir(main.testFolder()).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
}
