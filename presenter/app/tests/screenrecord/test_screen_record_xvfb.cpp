// Whole screen recordings through the main window on the test's X display
// with Debian's ffmpeg, checked with ffprobe, and a look at the chooser.
#include "pictor/MainWindow.h"
#include "pictor/MainWindowScreenRecord.h"
#include "pictor/QMyView.h"
#include "pictor/RecordAreaBox.h"
#include "pictor/RecordSelectDialog.h"

#include "pictor_testsupport/WindowTest.h"

#include "suite_testsupport/RecordingTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

class ScreenRecordXvfb : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        services->screen.screen = QGuiApplication::primaryScreen()->geometry();
    }
    // Records `area` for about two seconds through start_Record and waits
    // for the report; counts the event-loop turns while saving.
    void recordThroughTheWindow(MainWindow *w, const QRect &area)
    {
        services->prompter.answerMessage(QMessageBox::Cancel);  // "Record finished!"
        w->start_Record(area);
        ASSERT_TRUE(w->screenRecordingRuns());
        EXPECT_TRUE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->areaBox().isVisible());
        EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->areaBox().geometry(), area.adjusted(-3, -3, 3, 3));
        EXPECT_TRUE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->areaBox().isBlinking());
        EXPECT_FALSE(w->colorScanAct->isEnabled());
        EXPECT_FALSE(w->manageModeBtn->isEnabled());
        EXPECT_EQ(w->startRecordAct->text(), "Stop Record");
        ASSERT_TRUE(waitFor([&] {
            return namedChild<MainWindowScreenRecord>(w, "screenRecord")->session().state() == recording::ScreenRecording::State::Recording;
        }, 10000));
        // Counted from the moment the grab writes its file (its start-up varies with the machine's load).
        const QString grabbed = namedChild<MainWindowScreenRecord>(w, "screenRecord")->videoTempPath();
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(grabbed); }, 30000));
        QTest::qWait(2200);
        // The dashed frame around the area, as the desktop shows it.
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        saveGrab(shot, "record_area_box");
        // Dashes of red or blue just outside the left edge; the area itself stays clear of them.
        int dashes = 0, inside = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor edge = shot.pixelColor(area.left() - 3, y);
            dashes += edge.red() > 150 || edge.blue() > 150;
            const QColor in = shot.pixelColor(area.left() + 1, y);
            inside += in.red() > 150 || in.blue() > 150;
        }
        EXPECT_GT(dashes, area.height() / 4);
        EXPECT_EQ(inside, 0);

        QTimer ticker;
        int turns = 0;
        QObject::connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
        ticker.start(5);
        w->start_Record(QRect(0, 0, -1, -1));  // the navigation panel's stop
        EXPECT_FALSE(w->screenRecordingRuns());
        EXPECT_TRUE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->session().isBusy());  // still saving, the call returned
        EXPECT_FALSE(paneViewOf(w, 1)->zoomTip().isHidden());
        EXPECT_EQ(paneViewOf(w, 1)->zoomTip().label()->text(), "Saving video file... Please wait! don't do any thing!");
        // A second press while saving starts nothing.
        w->start_Record(QRect(0, 0, 100, 100));
        EXPECT_FALSE(w->screenRecordingRuns());
        ASSERT_TRUE(waitFor([&] { return !namedChild<MainWindowScreenRecord>(w, "screenRecord")->session().isBusy(); }, 120000));
        ticker.stop();
        EXPECT_GT(turns, 0);  // the window kept running its event loop
        EXPECT_TRUE(paneViewOf(w, 1)->zoomTip().isHidden());
        EXPECT_FALSE(namedChild<MainWindowScreenRecord>(w, "screenRecord")->areaBox().isVisible());
        EXPECT_TRUE(w->colorScanAct->isEnabled());
        EXPECT_TRUE(w->manageModeBtn->isEnabled());
        EXPECT_EQ(w->startRecordAct->text(), "Start Record");
    }
};

}  // namespace

TEST_F(ScreenRecordXvfb, ScreenAloneIntoTheSaveFolder)
{
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "null");
    MainWindow *w = build();
    w->config.T1 = 3;
    w->config.Info37 = false;
    recordThroughTheWindow(w, QRect(100, 50, 320, 240));
    const QString file = w->workFolder + "/record092653.mp4";
    EXPECT_EQ(namedChild<MainWindowScreenRecord>(w, "screenRecord")->filePath(), file);
    const rectest::ProbedStream video = rectest::streamOf(rectest::probe(file), "video");
    EXPECT_EQ(video.codecName, "h264");
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);
    EXPECT_EQ(video.frameRate, "15/1");
    const double seconds = rectest::probedDuration(file);
    EXPECT_GT(seconds, 1.2);
    EXPECT_LT(seconds, 10.0);
    EXPECT_FALSE(QFileInfo::exists(file + ".mp4"));
    EXPECT_FALSE(QFileInfo::exists(file + ".wav"));
    // The report names the file that exists.
    const QList<platform::MessageRequest> messages = services->prompter.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().title, "Record finished!");
    EXPECT_EQ(messages.last().text, "Record finished, Open the file now? file saved at " + file);
    EXPECT_EQ(messages.last().buttonTexts.value(QMessageBox::Open), "Open File");
    EXPECT_EQ(messages.last().buttonTexts.value(QMessageBox::Apply), "Open Folder");
}

TEST_F(ScreenRecordXvfb, WithSoundTheJoinGivesAnMp4WithAudio)
{
    ScopedEnv format("SUITE_RECORDER_SOUND_FORMAT", "alsa");
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "null");
    MainWindow *w = build();
    w->config.T1 = 3;
    w->config.Info37 = true;
    recordThroughTheWindow(w, QRect(40, 40, 640, 480));
    const QString file = w->workFolder + "/record092653.mp4";
    const std::vector<rectest::ProbedStream> streams = rectest::probe(file);
    EXPECT_EQ(rectest::streamOf(streams, "video").width, 640);
    EXPECT_EQ(rectest::streamOf(streams, "video").height, 480);
    EXPECT_EQ(rectest::streamOf(streams, "audio").codecName, "aac");
    EXPECT_FALSE(QFileInfo::exists(file + ".mp4"));  // temporaries gone after the join
    EXPECT_FALSE(QFileInfo::exists(file + ".wav"));
    ASSERT_FALSE(services->prompter.messages().isEmpty());
    EXPECT_EQ(services->prompter.messages().last().title, "Record finished!");
}

TEST_F(ScreenRecordXvfb, ChooserScreenshot)
{
    MainWindow *w = build();
    RecordSelectDialog dialog(w);
    dialog.setRecAudio(true);
    dialog.form()->pushButton_3->click();
    const QRect g = dialog.geometry();
    const QImage before = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    // Its top edge: the dark fill, once painted.
    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return shot.pixelColor(g.center().x(), g.top() + 10).lightness() < 120;
    }, 10000));
    EXPECT_FALSE(saveGrab(shot, "record_select_dialog").isEmpty());
    // Its middle: the screen as it was beneath.
    EXPECT_EQ(shot.pixel(g.center().x(), g.top() + 60), before.pixel(g.center().x(), g.top() + 60));
    EXPECT_TRUE(dialog.form()->pushButton->isVisible());
    const QRect record = inWindow(dialog.form()->pushButton, &dialog);
    // The button row lies along the bottom edge, below the lower grips.
    EXPECT_GT(record.top(), g.height() - 60);
    EXPECT_LE(record.bottom(), g.height() - 1);
    const int gripBottom = g.height() - dialog.form()->pushButton->height() - 1;
    EXPECT_GE(record.top() + 1, gripBottom);
    dialog.close();
}
