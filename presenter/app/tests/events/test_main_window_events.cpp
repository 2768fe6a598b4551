// The main window's events and small slots: showing a picture file, the
// output-size list, the save question and the picture writer, the close path,
// release and wheel over the panes, minimising, full screen, started programs.
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"

#include "pictor_testsupport/WindowTest.h"

#include "presenter/ImageListWin.h"
#include "presenter/WorkModes.h"

#include "platform/ProcessLauncher.h"

#include <QAction>
#include <QComboBox>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

// Builds the real main window on the fake services of the base fixture, with a real process
// launcher added. Questions to the user are answered in advance through the prompter, which also
// records the messages.
class EventsTest : public WindowTest {
protected:
    // The fixture owns the window, and the returned pointer is good until the test ends. The
    // launcher is replaced before construction so that RunElevated starts actual programs.
    MainWindow *build()
    {
        presenter::Services s = services->services();
        s.launcher = &launcher;
        window = std::make_unique<MainWindow>(s);
        return window.get();
    }
    // The extension in the name decides the format, so tests that compare exact colours use PNG,
    // which is lossless.
    QString picture(const QString &name, const QColor &colour, const QSize &size = QSize(64, 48))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Edit mode with `path` shown and an unsaved edit.
    void editWithChanges(MainWindow *w, const QString &path)
    {
        // The order matters. DisplayImage fills the edit scene only in edit mode, and it disables
        // saveAct, so the action is enabled last to stand for an unsaved edit.
        w->EnterEditMode();
        w->DisplayImage(path);
        w->saveAct->setEnabled(true);
    }

    QTemporaryDir dir;
    platform::ProcessLauncher launcher;
};

}  // namespace

TEST_F(EventsTest, DisplayImageNamesTheFileAndResetsTheTools)
{
    MainWindow *w = build();
    w->EnterEditMode();
    const QString a = picture(QStringLiteral("a.jpg"), Qt::white);
    const QString b = picture(QStringLiteral("b c.png"), Qt::white);
    const struct {
        QString path, name;
    } cases[] = {{a, QStringLiteral("a.jpg")}, {b, QStringLiteral("b c.png")}, {QString(), QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Each state is set to the opposite of what is expected afterwards, for each case anew, so
        // nothing passes just because it was left over.
        w->saveAct->setEnabled(true);
        w->restoreAct->setEnabled(true);
        w->selectAreaBtn->setChecked(true);
        w->moveToolAct->setChecked(false);
        w->DisplayImage(c.path);
        EXPECT_EQ(w->currentFilePath, c.path);
        EXPECT_EQ(w->currentFileName, c.name);
        EXPECT_FALSE(w->saveAct->isEnabled());
        EXPECT_FALSE(w->restoreAct->isEnabled());
        EXPECT_FALSE(w->selectAreaBtn->isChecked());
        // The move tool is chosen, then clearing the drawings closes the
        // drawing layer, which goes back to the mouse.
        EXPECT_FALSE(w->moveToolAct->isChecked());
        EXPECT_TRUE(w->mouseToolAct->isChecked());
    }
}

// A file that is missing or no picture is refused with the reason: the
// window keeps its picture, its name, its edits and its tools.
TEST_F(EventsTest, DisplayImageRefusesWhatItCannotOpen)
{
    MainWindow *w = build();
    w->EnterEditMode();
    const QString a = picture(QStringLiteral("a.jpg"), Qt::white);
    w->DisplayImage(a);
    w->saveAct->setEnabled(true);
    w->selectAreaBtn->setChecked(true);
    // One path does not exist, the other exists but is a directory. Both must be refused in the
    // same way.
    for (const QString &path : {QStringLiteral("/nowhere/b.jpg"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const int told = services->prompter.messages().size();
        w->DisplayImage(path);
        // Exactly one new message per refusal. This has to hold before last() is read, since an
        // empty list has no last entry.
        ASSERT_EQ(services->prompter.messages().size(), told + 1);
        EXPECT_TRUE(services->prompter.messages().last().text.contains(QFileInfo(path).fileName()));
        EXPECT_EQ(w->currentFilePath, a);
        EXPECT_EQ(w->currentFileName, QStringLiteral("a.jpg"));
        EXPECT_TRUE(w->saveAct->isEnabled());
        EXPECT_TRUE(w->selectAreaBtn->isChecked());
        // The size of a.jpg, so the refused path did not clear the picture.
        EXPECT_EQ(w->editModeScene()->backgroundPixmap().size(), QSize(64, 48));
    }
}

TEST_F(EventsTest, DisplayImageShowsThePictureInTheCurrentPaneOrTheEditScene)
{
    MainWindow *w = build();
    const QString red = picture(QStringLiteral("red.png"), Qt::red, QSize(80, 50));
    // In scan mode the picture goes to the picture item of the active pane, in edit mode to the
    // background of the edit scene. The two pictures differ in size and colour, so a mix-up of the
    // targets shows.
    w->EnterScanMode();
    w->DisplayImage(red);
    EXPECT_EQ(w->activeScene()->pictureItem()->pixmap().size(), QSize(80, 50));
    EXPECT_EQ(w->activeScene()->pictureItem()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(w->activeScene()->pictureItem()->isVisible());

    const QString blue = picture(QStringLiteral("blue.png"), Qt::blue, QSize(30, 20));
    w->EnterEditMode();
    w->DisplayImage(blue);
    EXPECT_EQ(w->editModeScene()->backgroundPixmap().size(), QSize(30, 20));
    EXPECT_EQ(w->editModeScene()->backgroundPixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(w->activeScene()->pictureItem()->pixmap().size(), QSize(80, 50));  // untouched

    // An empty path clears the edit scene's picture.
    w->DisplayImage(QString());
    EXPECT_TRUE(w->editModeScene()->backgroundPixmap().isNull());
}

TEST_F(EventsTest, OutputSizeComboWithoutSizesLeavesTheCameraAlone)
{
    MainWindow *w = build();
    const QSize before = w->paneScene(1)->sceneCameraSize();
    // The old index and the stale entry make the reset visible: both must be gone even though
    // there are no sizes to fill in.
    w->config.Info23 = 3;
    w->outputSizeCombo->addItem(QStringLiteral("stale"));
    w->ResetOutputsizeCombo();
    EXPECT_EQ(w->outputSizeCombo->count(), 0);  // the pane's camera lists nothing here
    EXPECT_EQ(w->config.Info23, 0);
    // Emptying the combo box must not be taken for the choice of a new size.
    EXPECT_EQ(w->paneScene(1)->sceneCameraSize(), before);
}

TEST_F(EventsTest, SaveWritesTheEditedPictureOverTheFile)
{
    MainWindow *w = build();
    const QString path = picture(QStringLiteral("page.png"), Qt::white);
    editWithChanges(w, path);
    QPixmap edited(64, 48);
    edited.fill(Qt::green);
    // Changes only the scene's picture; the file on disk is still white until act_Save writes it.
    w->editModeScene()->setBackgroundPixmap(edited);

    // The answer is prepared before the call, because act_Save asks and needs the reply before it
    // returns.
    services->prompter.answerMessage(QMessageBox::Save);
    EXPECT_TRUE(w->act_Save());
    // Read back from disk, so this checks the file and not the picture held by the scene.
    const QImage written(path);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_FALSE(w->saveAct->isEnabled());  // shown again, unchanged
    EXPECT_EQ(w->currentFilePath, path);

    // Nothing left to save: no question.
    const int asked = services->prompter.messages().size();
    // Having nothing to save counts as success, so callers may go on.
    EXPECT_TRUE(w->act_Save());
    EXPECT_EQ(services->prompter.messages().size(), asked);
}

TEST_F(EventsTest, DiscardWritesNothingAndCancelRefuses)
{
    MainWindow *w = build();
    const QString path = picture(QStringLiteral("page.png"), Qt::white);
    editWithChanges(w, path);
    QPixmap edited(64, 48);
    edited.fill(Qt::black);
    w->editModeScene()->setBackgroundPixmap(edited);

    services->prompter.answerMessage(QMessageBox::Cancel);
    // False tells the caller not to go on. The edit is still pending after this, which is why the
    // next call asks again.
    EXPECT_FALSE(w->act_Save());
    services->prompter.answerMessage(QMessageBox::Discard);
    // Discarding also returns true: the caller may go on, although the file stays as it was.
    EXPECT_TRUE(w->act_Save());
    EXPECT_EQ(QImage(path).pixelColor(3, 3), QColor(Qt::white));

    // Outside the edit mode nothing is asked.
    w->Enter_Projection_pictureMode();
    // Path and enabled save action would lead to a question in edit mode, so the work mode alone
    // is what prevents it here.
    w->currentFilePath = path;
    w->saveAct->setEnabled(true);
    const int asked = services->prompter.messages().size();
    EXPECT_TRUE(w->act_Save());
    EXPECT_EQ(services->prompter.messages().size(), asked);
}

TEST_F(EventsTest, AFailedWriteKeepsTheOldFileAndTheEdits)
{
    MainWindow *w = build();
    // A picture under a name no writer knows: it opens (by its content), the
    // write fails after the question.
    const QString path = dir.filePath(QStringLiteral("page.xyz"));
    // Keeps the exact bytes so that the old file can be compared byte for byte after the failed
    // write.
    QByteArray oldPicture;
    {
        // The block ends before the window opens the file. QFile closes in its destructor, so the
        // bytes are on their way to disk by then and not left in its buffer.
        QImage page(64, 48, QImage::Format_RGB32);
        page.fill(Qt::white);
        QBuffer buffer(&oldPicture);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(page.save(&buffer, "PNG"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(oldPicture);
    }
    editWithChanges(w, path);
    ASSERT_EQ(w->currentFilePath, path);
    QPixmap edited(64, 48);
    edited.fill(Qt::green);
    w->editModeScene()->setBackgroundPixmap(edited);

    services->prompter.answerMessage(QMessageBox::Save);
    // Leaving edit mode asks the save question. The answer is Save, the write fails, and the
    // change of mode must then be refused.
    w->EnterScanMode();
    EXPECT_EQ(w->currentWorkMode(), presenter::EditMode);  // the edits stay
    EXPECT_TRUE(w->saveAct->isEnabled());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), oldPicture);
    // The failure is reported after the question, so the last message is the warning and not the
    // question itself.
    const platform::MessageRequest shown = services->prompter.messages().last();
    EXPECT_EQ(shown.icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(shown.text.contains(path));

    // The writer alone: false, old file kept, no stray temporary file.
    EXPECT_FALSE(w->SaveImage(path, &edited));
    // A temporary file left by the failed write would appear in this list as a second name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"page.xyz"}));
    // A null pixmap is refused even under a name whose format can be written.
    EXPECT_FALSE(w->SaveImage(dir.filePath(QStringLiteral("p.png")), nullptr));
    const QString jpg = dir.filePath(QStringLiteral("p.jpg"));
    // The same pixmap under a known extension succeeds, so the failure above was due to the name.
    EXPECT_TRUE(w->SaveImage(jpg, &edited));
    EXPECT_EQ(QImage(jpg).size(), QSize(64, 48));
}

TEST_F(EventsTest, ClosingAsksAndQuitsOrRefuses)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    editWithChanges(w, picture(QStringLiteral("page.png"), Qt::white));

    // Cancel: the close is refused and the program's loop goes on.
    services->prompter.answerMessage(QMessageBox::Cancel);
    // The close has to happen inside the running loop. A second timer then ends the loop with 7,
    // unless the close has already ended it with 0, so the return value of exec() tells which of
    // the two happened.
    QTimer::singleShot(0, w, [w] {
        w->close();
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentWorkMode(), presenter::EditMode);

    // Discard: the loop ends.
    services->prompter.answerMessage(QMessageBox::Discard);
    // The cancelled close left the edit in place, so the question comes again and this time gets
    // another answer.
    QTimer::singleShot(0, w, [w] {
        w->close();
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(w->sideBarDock.isHidden());
}

TEST_F(EventsTest, ClosemeEndsTheLoopWithoutAnEdit)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    // Uses the same marker as the test above: 0 means closeme ended the loop, 7 that it went on.
    QTimer::singleShot(0, w, [w] {
        w->closeme();
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(services->prompter.messages().isEmpty());
}

TEST_F(EventsTest, LeftReleaseFocusesThePaneUnderIt)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    w->Enter_CompareMode();
    w->Enter_CompareMode_4();
    w->mouseToolAct->setChecked(true);
    // Lets the layout settle after the change to four panes, because the positions below are
    // computed from the panes' geometry.
    QCoreApplication::processEvents();
    ASSERT_EQ(w->focusedPane(), 1);
    pictor::QMyView *pane3 = paneViewOf(w, 3);
    ASSERT_TRUE(pane3 && pane3->isVisible());
    // The event goes to the window, so the pane's centre is converted to window coordinates.
    const QPoint inPane = pane3->mapTo(w, pane3->rect().center());
    const auto release = [&](Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonRelease, inPane, w->mapToGlobal(inPane), button, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    };
    // The right button is tried first, while pane 1 still has the focus, so a wrong reaction to it
    // would be seen.
    release(Qt::RightButton);
    EXPECT_EQ(w->focusedPane(), 1);
    release(Qt::LeftButton);
    EXPECT_EQ(w->focusedPane(), 3);
    // Focus, active view and active scene have to move together, and the border marks the same
    // pane for the user.
    EXPECT_EQ(w->activeView(), pane3);
    EXPECT_EQ(w->activeScene(), w->paneScene(3));
    EXPECT_EQ(pane3->styleSheet(), QStringLiteral("border: 1px solid rgba(186, 0, 0, 100%)"));

    // Released on the pane's own view: the view hands it to the window.
    pictor::QMyView *pane2 = paneViewOf(w, 2);
    // This time the event enters through the pane's viewport, so it reaches the window only if the
    // view passes it on.
    QTest::mouseRelease(pane2->viewport(), Qt::LeftButton, Qt::NoModifier, pane2->viewport()->rect().center());
    EXPECT_EQ(w->focusedPane(), 2);
}

TEST_F(EventsTest, WheelGoesToThePaneUnderTheCursorOnly)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    // A picture in pane 1 (an empty compare pane would not zoom).
    w->DisplayImage(picture(QStringLiteral("p.png"), Qt::red));
    pictor::QMyView *pane = paneViewOf(w, 1);
    const auto wheel = [&](const QPoint &windowPos) {
        // A vertical angle of 120 is one notch of an ordinary mouse wheel.
        QWheelEvent event(windowPos, w->mapToGlobal(windowPos), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &event);
    };
    const double before = pane->zoomFactor();
    // Over the status bar: outside every pane.
    wheel(w->statusBar->mapTo(w, w->statusBar->rect().center()));
    EXPECT_EQ(pane->zoomFactor(), before);
    // While the drawing layer is current nothing zooms.
    w->workOnDrawingLayer();
    wheel(pane->mapTo(w, pane->rect().center()));
    EXPECT_EQ(pane->zoomFactor(), before);
    w->workOnPane(1);
    wheel(pane->mapTo(w, pane->rect().center()));
    // Only a change is required; the direction and the step are not fixed here.
    EXPECT_NE(pane->zoomFactor(), before);
}

TEST_F(EventsTest, MinimisingHidesTheSideBarDockAndRestoringShowsIt)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    // Scan mode and the projection camera mode are tried in one window, so the second round also
    // starts from a restored state.
    for (int mode : {0, 6}) {
        if (mode == 0)
            w->EnterScanMode();
        else
            w->Enter_Projection_cameraMode();
        w->setWindowState(Qt::WindowMinimized);
        EXPECT_TRUE(w->sideBarDock.isHidden()) << mode;
        w->setWindowState(Qt::WindowNoState);
        EXPECT_FALSE(w->sideBarDock.isHidden()) << mode;
    }
}

TEST_F(EventsTest, FullScreenIsAToggle)
{
    // Fixes the usable screen area, so the size checked at the end does not depend on the machine.
    services->screen.available = QRect(0, 0, 1600, 900);
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    // The plain state comes last on purpose, because the size check after the loop applies to a
    // window that returned from full screen to no special state.
    for (const Qt::WindowStates before : {Qt::WindowStates(Qt::WindowMaximized), Qt::WindowStates(Qt::WindowNoState)}) {
        w->setWindowState(before);
        w->act_Fullscreen();
        EXPECT_TRUE(w->isFullScreen());
        // The second press undoes it.
        w->act_Fullscreen();
        EXPECT_FALSE(w->isFullScreen());
        // Compares the whole state, so a maximised window must come back maximised and not merely
        // leave full screen.
        EXPECT_EQ(w->windowState(), before);
    }
    // Out of a plain window it comes back at the available size.
    EXPECT_EQ(w->size(), QSize(1600, 900));
}

TEST_F(EventsTest, RunElevatedStartsWithAnArgumentListAndThePriority)
{
    MainWindow *w = build();
    // The arguments reach the program as they are: no shell sees them.
    auto echo = w->RunElevated(QStringLiteral("echo"), {QStringLiteral("a b"), QStringLiteral(";ls"),
                                                       QStringLiteral("$HOME")},
                               0x20);
    ASSERT_TRUE(echo);
    // The output is read only after the program has ended, so it is complete.
    ASSERT_TRUE(echo->waitForFinished(5000));
    // A shell would have ended the command at the semicolon and replaced $HOME. The text coming
    // back unchanged shows that each argument was passed on as it is.
    EXPECT_EQ(echo->readOutput(), QByteArray("a b ;ls $HOME\n"));

    // Idle priority class: the lowest scheduling priority.
    auto sleeper = w->RunElevated(QStringLiteral("sleep"), {QStringLiteral("30")}, 0x40);
    ASSERT_TRUE(sleeper);
    // On Linux this file holds the process's scheduling values in one line.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(sleeper->pid()));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may contain spaces, so the split starts after the
    // last closing one. The first piece is then field 3, the state, which puts field 19, the nice
    // value, at index 16.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    ASSERT_GT(fields.size(), 17);
    EXPECT_EQ(fields[16].toInt(), 19);  // nice

    // The recorder's names end only what this window started.
    EXPECT_TRUE(w->KillProcess(QStringLiteral("sleep.exe")));
    // The program was started as sleep but ended as sleep.exe, so the names must match without the
    // extension.
    EXPECT_FALSE(sleeper->isRunning());

    // A program that cannot be started gives a null pointer, which callers have to check.
    EXPECT_EQ(w->RunElevated(QStringLiteral("no-such-program-here"), {}, 0x20), nullptr);
}

TEST_F(EventsTest, ResizePlacesTheFloatingBarsAboveTheStatusBar)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    for (bool statusShown : {true, false}) {
        SCOPED_TRACE(statusShown);
        w->statusBar->setVisible(statusShown);
        // Old and new size are equal, so the handler runs and places the bars without the window
        // really changing.
        QResizeEvent event(w->size(), w->size());
        QCoreApplication::sendEvent(w, &event);
        // A hidden status bar takes no room. In a window 900 high with a bar of 60 and a status
        // bar of 20, the bar sits at y = 820 when it is shown and at 840 when it is hidden.
        const int sb = statusShown ? w->statusBar->height() : 0;
        EXPECT_EQ(w->pointerBarDock.pos(), QPoint(0, w->height() - w->pointerBarDock.height() - sb));
        EXPECT_EQ(w->toolsBarDock.pos(),
                  QPoint(w->pointerBarDock.width(), w->height() - w->toolsBarDock.height() - sb));
        ASSERT_NE(namedChild<ImageListWin>(w, "projectionImageList"), nullptr);
        EXPECT_EQ(namedChild<ImageListWin>(w, "projectionImageList")->pos(),
                  QPoint(w->pointerBarDock.width(), w->height() - namedChild<ImageListWin>(w, "projectionImageList")->height() - sb));
        // Unlike the bars, the layer dock leaves out the height of the status bar even while that
        // is hidden, so sb is not used here. Its geometry starts at the window's own position.
        EXPECT_EQ(namedChild<QDockWidget>(w, "layerDock")->geometry(),
                  QRect(w->pos(), QSize(w->width(), w->height() - w->statusBar->height())));
        EXPECT_TRUE(w->pointerBarDock.testAttribute(Qt::WA_TranslucentBackground));
    }
}
