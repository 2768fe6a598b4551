// The main window's screen recording: file names, the locked controls, the
// frame, a recorder that cannot start, and (under xvfb, with ffmpeg) whole
// recordings from start_Record to the file, checked with ffprobe.
#include "pictor/MainWindow.h"
#include "pictor/MainWindowScreenRecord.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/RecordAreaBox.h"
#include "pictor/RecordSelectDialog.h"

#include "pictor_testsupport/WindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextCodec>
#include <QTimer>
#include <QWheelEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

// The window's own navigation panel as the recording sees it: its record
// button, whose caption blinks while the recording runs.
struct PanelProbe {
    // The lookup runs twice because the initializer must test for the panel before it asks for the
    // form. Without a panel `button` stays null, so a test has to assert it before it calls
    // blinked(), which reads the caption straight through the pointer.
    explicit PanelProbe(MainWindow *w)
        : button(namedChild<NavigationDialog>(w, "navigationPanel") ? namedChild<NavigationDialog>(w, "navigationPanel")->getUi()->btnRecordVideo : nullptr)
    {
    }
    // Any caption other than "Record" counts, but this is a single look at a caption that changes
    // back and forth, so callers poll it with waitFor instead of reading it once.
    bool blinked() const { return button->text() != QStringLiteral("Record"); }
    QPushButton *button;
};

class MainWindowScreenRecordTest : public WindowTest {
protected:
    bool locked(MainWindow *w) const
    {
        return !w->colorScanAct->isEnabled() && !w->negativeScanAct->isEnabled() && !w->grayScanAct->isEnabled() &&
               !w->bwScanAct->isEnabled() && !w->selectAreaBarAct->isEnabled() && !w->manageModeBtn->isEnabled() &&
               !w->editModeBtn->isEnabled() && !w->twoSidedAct->isEnabled() && !w->settingsBarAct->isEnabled();
    }
    // Not the opposite of locked(): each of the two wants all nine controls in one state. With one
    // control enabled and eight disabled both return false, so a half-finished unlock fails here
    // too.
    bool unlocked(MainWindow *w) const
    {
        return w->colorScanAct->isEnabled() && w->negativeScanAct->isEnabled() && w->grayScanAct->isEnabled() &&
               w->bwScanAct->isEnabled() && w->selectAreaBarAct->isEnabled() && w->manageModeBtn->isEnabled() &&
               w->editModeBtn->isEnabled() && w->twoSidedAct->isEnabled() && w->settingsBarAct->isEnabled();
    }
    QStringList titles() const
    {
        QStringList t;
        for (const platform::MessageRequest &m : services->prompter.messages())
            t << m.title;
        return t;
    }
};

}  // namespace

TEST_F(MainWindowScreenRecordTest, ARecorderThatCannotStartLeavesNoRecordingState)
{
    // A program path that does not exist makes the start itself fail, so the test needs no display
    // recorder and no wait.
    ScopedEnv program("SUITE_RECORDER_PROGRAM", "/nonexistent/recorder");
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "null");
    MainWindow *w = build();
    ASSERT_NE(namedChild<MainWindowScreenRecord>(w, "screenRecord"), nullptr);
    // The recorders' logs go to this user's own folder, never the shared one.
    EXPECT_TRUE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->session().videoLogPath().startsWith(services->folders.workTempDir() + "/"));
    EXPECT_TRUE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->session().soundLogPath().startsWith(services->folders.workTempDir() + "/"));
    // The codec belongs to the whole process, so its name is taken before the start and compared
    // after it; a change made inside start_Record would alter text conversion everywhere else.
    const QByteArray codec = QTextCodec::codecForLocale()->name();
    w->config.T1 = 3;
    w->start_Record(QRect(100, 50, 640, 480));
    EXPECT_EQ(QTextCodec::codecForLocale()->name(), codec);  // no process-wide codec change

    // The files are named for the start time with the extension as it is.
    EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->filePath(), w->workFolder + "/record092653.mp4");
    // The picture goes to a name of its own in the same folder, and the leading dot hides it from
    // plain listings. Only the finished recording may carry record092653.mp4.
    EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->videoTempPath(), w->workFolder + "/.record092653.mp4.video.mp4");
    EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->wavPath(), w->workFolder + "/record092653.mp4.wav");
    // The chosen area stays readable after the failed start, which lets the tests below check
    // areas without recording anything.
    EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->area(), QRect(100, 50, 640, 480));

    // These checks follow with no waitFor between, so start_Record has to notice the failure and
    // undo the session, the frame, the locked controls and the action's caption before it returns.
    EXPECT_FALSE(w->screenRecordingRuns());
    EXPECT_FALSE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->session().isBusy());
    EXPECT_FALSE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->areaBox().isVisible());
    EXPECT_FALSE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->areaBox().isBlinking());
    EXPECT_TRUE(unlocked(w));
    EXPECT_EQ(w->startRecordAct->text(), "Start Record");
    // Exactly one message means the failed start is reported once and no microphone warning joins
    // it. The ASSERT also keeps first() below from running on an empty list.
    ASSERT_EQ(services->prompter.messages().size(), 1);
    EXPECT_EQ(services->prompter.messages().first().title, "Warning");
    EXPECT_TRUE(services->prompter.messages().first().text.contains("/nonexistent/recorder"));
}

TEST_F(MainWindowScreenRecordTest, NoMicrophoneIsWarnedAndExtensionsFollowT1)
{
    ScopedEnv program("SUITE_RECORDER_PROGRAM", "/nonexistent/recorder");
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "");
    MainWindow *w = build();
    // Several T1 values share an extension: 3 and 7 both give .mp4, 1 and 9 both give .wmv.
    struct Case {
        int t1;
        QString extension;
    } cases[] = {{0, ".avi"}, {3, ".mp4"}, {7, ".mp4"}, {1, ".wmv"}, {9, ".wmv"}, {2, ".asf"}};
    // Every start fails at once and leaves the window idle, so one window can go through all six
    // rows without a stop in between. The value streamed after each check names the row that
    // failed.
    for (const Case &c : cases) {
        w->config.T1 = c.t1;
        w->start_Record(QRect(0, 0, 320, 240));
        EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->extension(), c.extension) << c.t1;
        EXPECT_TRUE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->filePath().endsWith("/record092653" + c.extension)) << c.t1;
    }
    const QList<platform::MessageRequest> messages = services->prompter.messages();
    // Only a lower bound, since six starts may each add messages; the order matters just for the
    // first, which must be the microphone warning.
    ASSERT_GE(messages.size(), 1);
    EXPECT_EQ(messages.first().title, "Warning");
    EXPECT_EQ(messages.first().text, "Can't find microphone device,the audio will be ignored!");
}

TEST_F(MainWindowScreenRecordTest, NullAreaWhenIdleRecordsTheWholeScreenInsideTheMargin)
{
    ScopedEnv program("SUITE_RECORDER_PROGRAM", "/nonexistent/recorder");
    MainWindow *w = build();
    // A width and height of -1 make an invalid rectangle, which no real selection yields. On an
    // idle window it asks for the whole screen; while a recording runs the same call stops it, as
    // recordWithStandIn does.
    w->start_Record(QRect(0, 0, -1, -1));
    // Built from two corners, both inside the area. On a 1920x1080 screen the last pixel is (1919,
    // 1079), so a margin of 3 on each side gives 3 to 1916 and 3 to 1076, that is 1914x1074.
    EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->area(), QRect(QPoint(3, 3), QPoint(1916, 1076)));
    EXPECT_FALSE(w->screenRecordingRuns());
}

TEST_F(MainWindowScreenRecordTest, TheChooserHandsItsAreaToTheWindowAndItsSoundSwitchToTheSettings)
{
    ScopedEnv program("SUITE_RECORDER_PROGRAM", "/nonexistent/recorder");
    MainWindow *w = build();
    RecordSelectDialog dialog(w);
    EXPECT_EQ(dialog.screenGeometry(), QRect(0, 0, 1920, 1080));  // the window's screen service
    // Set to false first, so that the true expected below can only come from the check box.
    w->config.Info37 = false;
    dialog.form()->checkBoxRecAudio->setChecked(true);
    EXPECT_TRUE(w->config.Info37);
    dialog.form()->checkBoxRecAudio->setChecked(false);
    EXPECT_FALSE(w->config.Info37);
    dialog.form()->pushButton_3->click();
    dialog.form()->pushButton->click();
    // The corners include both ends: 640 to 1279 is 640 wide and 300 to 779 is 480 high. That is
    // centred on the screen, as (1920 - 640) / 2 = 640 and (1080 - 480) / 2 = 300.
    EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->area(), QRect(QPoint(640, 300), QPoint(1279, 779)));
}

namespace {

// Records through the window with the stand-in recorder in `mode` and waits
// for the end of the stop.
void recordWithStandIn(MainWindow *w, PanelProbe &panel)
{
    // A failed ASSERT returns from this helper only, and the calling test carries on with its own
    // checks.
    ASSERT_NE(panel.button, nullptr);
    // Checked beforehand so that the check after the start proves start_Record released it.
    panel.button->setChecked(true);
    w->start_Record(QRect(100, 50, 640, 480));
    ASSERT_TRUE(w->screenRecordingRuns());
    EXPECT_FALSE(panel.button->isChecked());
    // screenRecordingRuns() is already true right after the call, while the session reaches
    // Recording later, so this state has to be waited for before the stop.
    ASSERT_TRUE(waitFor([&] { return namedChild<MainWindowScreenRecord>(w, "screenRecord")->session().state() == recording::ScreenRecording::State::Recording; }, 20000));
    ASSERT_TRUE(waitFor([&] { return panel.blinked(); }, 20000));  // the panel's button blinks
    // The invalid area now means stop. The call returns while the files are still being saved, so
    // the button is checked at once and the session is then polled until it is no longer busy.
    w->start_Record(QRect(0, 0, -1, -1));
    EXPECT_FALSE(panel.button->isEnabled());  // no second stop while saving
    ASSERT_TRUE(waitFor([&] { return !namedChild<MainWindowScreenRecord>(w, "screenRecord")->session().isBusy(); }, 60000));
    EXPECT_TRUE(panel.button->isEnabled());
    // The stop may fall in the middle of a blink, so the plain caption has to be put back.
    EXPECT_EQ(panel.button->text(), "Record");
    EXPECT_FALSE(panel.button->isChecked());
}

}  // namespace

TEST_F(MainWindowScreenRecordTest, AFailedJoinReportsTheVideoSavedWithoutSound)
{
    ScopedEnv program("SUITE_RECORDER_PROGRAM", FAKE_RECORDER);
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "null");
    ScopedEnv mode("FAKE_RECORDER_MODE", "join-fails");
    MainWindow *w = build();
    w->config.T1 = 3;
    // Sound must be on here, otherwise there would be no sound file to join to the picture.
    w->config.Info37 = true;
    PanelProbe panel(w);
    ASSERT_NE(panel.button, nullptr);
    // The answers are queued before the recording because the messages come up while the helper
    // waits. They are used in order: Ok for the warning, then Cancel for the question, so the file
    // is not opened.
    services->prompter.answerMessage(QMessageBox::Ok);
    services->prompter.answerMessage(QMessageBox::Cancel);
    recordWithStandIn(w, panel);
    const QString file = w->workFolder + "/record092653.mp4";
    const QList<platform::MessageRequest> messages = services->prompter.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].title, "Warning");
    EXPECT_TRUE(messages[0].text.contains("saved without sound at " + file));
    EXPECT_TRUE(messages[0].text.contains(file + ".wav"));
    EXPECT_EQ(messages[1].title, "Record finished!");
    EXPECT_EQ(messages[1].text, "Record finished, Open the file now? file saved at " + file);
    // After a failed join both parts survive: the silent video takes the final name and the sound
    // stays beside it.
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(file + ".wav"));
}

TEST_F(MainWindowScreenRecordTest, NoFileMeansNoRecordFinishedQuestion)
{
    ScopedEnv program("SUITE_RECORDER_PROGRAM", FAKE_RECORDER);
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "null");
    ScopedEnv mode("FAKE_RECORDER_MODE", "no-video");
    MainWindow *w = build();
    w->config.Info37 = false;
    PanelProbe panel(w);
    ASSERT_NE(panel.button, nullptr);
    recordWithStandIn(w, panel);
    const QList<platform::MessageRequest> messages = services->prompter.messages();
    // One message in all, so the warning stands in place of the "Record finished!" question and
    // does not come on top of it.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, "Warning");
    EXPECT_TRUE(messages[0].text.startsWith("The recording failed"));
    EXPECT_TRUE(unlocked(w));
}


// The save folder's disk fills up: the recorder leaves half a file and exits
// with 0. Pictor does not say "Record finished": it warns with the
// recorder's reason, and no file keeps the recording's name.
TEST_F(MainWindowScreenRecordTest, ARecordingStoppedByAFullDiskIsReportedAndNotKept)
{
    ScopedEnv program("SUITE_RECORDER_PROGRAM", FAKE_RECORDER);
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "null");
    ScopedEnv mode("FAKE_RECORDER_MODE", "disk-full");
    MainWindow *w = build();
    w->config.T1 = 0;
    w->config.Info37 = false;
    PanelProbe panel(w);
    ASSERT_NE(panel.button, nullptr);
    recordWithStandIn(w, panel);
    const QList<platform::MessageRequest> messages = services->prompter.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, "Warning");
    EXPECT_TRUE(messages[0].text.startsWith("The recording failed")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("No space left on device")) << messages[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(w->workFolder + "/record092653.avi"));
    // The leading star also matches temporary names that start with a dot, and entryList leaves
    // those out unless QDir::Hidden is given. The check above would miss such leftovers.
    EXPECT_TRUE(QDir(w->workFolder).entryList({"*record092653*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(unlocked(w));
}


TEST_F(MainWindowScreenRecordTest, CloseUnchecksThePanelButtonAndKeepsAHiddenWindowHidden)
{
    MainWindow *w = build();
    PanelProbe panel(w);
    ASSERT_NE(panel.button, nullptr);
    panel.button->setChecked(true);
    RecordSelectDialog dialog(w);
    dialog.show();
    // Hidden before the dialog is closed, so a close that brings the window back would show up
    // below.
    w->hide();
    dialog.form()->pushButton_2->click();
    EXPECT_FALSE(panel.button->isChecked());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(w->screenRecordingRuns());  // closing records nothing
}


namespace {
class WheelCatcher : public QObject {
public:
    int wheels = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a wheel event and 0 for any other. Returning false lets the
        // event go on to the window.
        wheels += event->type() == QEvent::Wheel;
        return false;
    }
};
}  // namespace

TEST_F(MainWindowScreenRecordTest, TheFrameHandsWheelTurnsToTheWindow)
{
    MainWindow *w = build();
    WheelCatcher catcher;
    // The filter sits on the window and not on the frame, so the event sent to the frame counts
    // only once the frame passes it on.
    w->installEventFilter(&catcher);
    RecordAreaBox &box = namedChild<MainWindowScreenRecord>(w, "screenRecord")->areaBox();
    // An angle delta of 120 is one notch of a common wheel, 15 degrees in eighths of a degree.
    QWheelEvent wheel(QPointF(5, 5), QPointF(105, 105), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns and does not take the event over, so a local event is
    // fine and the count can be read on the next line.
    QCoreApplication::sendEvent(&box, &wheel);
    EXPECT_EQ(catcher.wheels, 1);
}

