// Leaving the edit mode with an unsaved change, by every road a user has
// (the panel's buttons, the mode buttons, the keys, Exit, the programs it
// starts), with real clicks through the X server at both screen sizes, with
// and without a compositing manager: each road asks first; Cancel keeps the
// edit mode and the drawing, Save writes the drawing into the file, Discard
// leaves the file as it was. And in full screen the window's Full Screen
// button stays clear of the panel.
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"
#include "suite_testsupport/OtherProgram.h"

#include "platform/UserFolders.h"

#include "ClickRoad.h"
#include "LivePictor.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <signal.h>
#include <sys/types.h>

using namespace pictor_test;
using namespace road::live;

namespace {

const QString kQuestion = QStringLiteral("Image was modified! Save the image? ");

QByteArray md5Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

// Red pixels (the pen's colour) in the picture: a grey page has none.
int redPixels(const QImage &image)
{
    int red = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90;
        }
    return red;
}

// A grey page with dark lines, smaller than the camera's, in the work folder.
QString writeLesson(const QString &folder)
{
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(QColor(214, 216, 220));
    QPainter p(&page);
    p.setPen(QPen(QColor(50, 50, 70), 6));
    for (int y = 80; y < 600; y += 90)
        p.drawLine(60, y, 740, y);
    p.end();
    const QString path = folder + QStringLiteral("/lesson.png");
    return page.save(path) ? path : QString();
}

int questions(const platform::ScriptedPrompter &prompter)
{
    int n = 0;
    for (const platform::MessageRequest &m : prompter.messages())
        n += m.text.startsWith(kQuestion);
    return n;
}

// The sibling programs and a presentation program as stand-ins, found where
// Pictor looks for them.
struct StandInPrograms {
    QTemporaryDir folder;
    QTemporaryDir bin;
    std::unique_ptr<ScopedEnv> path;
    std::unique_ptr<ScopedEnv> log;

    bool install()
    {
        for (const char *name : {"scrvhost.dll", "qzmkhost.dll"})
            if (!QFile::copy(QStringLiteral(NAVIGATION_DUMMY_PROGRAM), folder.filePath(QLatin1String(name))))
                return false;
        log = std::make_unique<ScopedEnv>("NAVIGATION_DUMMY_LOG", QFile::encodeName(folder.filePath("children.log")));
        platform::setProgramDirOverride(folder.path());
        // The presentation program: one that starts and ends at once.
        QFile office(bin.filePath(QStringLiteral("libreoffice")));
        if (!office.open(QIODevice::WriteOnly))
            return false;
        office.write("#!/bin/sh\nexit 0\n");
        office.close();
        office.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path = std::make_unique<ScopedEnv>("PATH", QFile::encodeName(bin.path()) + ":" + qgetenv("PATH"));
        return true;
    }
    ~StandInPrograms() { platform::setProgramDirOverride(QString()); }
};

class LeaveEditRoad : public ::testing::TestWithParam<bool> {};

// How a row changes the picture before it leaves.
enum class Change { Drawing, AutoProcess };

struct Road {
    const char *name;
    Change change;
    // The user's click or key on the road away.
    std::function<bool(MainWindow &, NavigationDialog &)> take;
    // The mode the road leads to (-1: the window closes).
    int mode;
    // The second answer after Cancel: Save, Discard, or none (NoButton).
    QMessageBox::StandardButton answer;
};

}  // namespace

TEST_P(LeaveEditRoad, EveryRoadAsksAndCancelKeepsTheDrawing)
{
    StandInPrograms programs;
    ASSERT_TRUE(programs.install());
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    platform::ScriptedPrompter &prompter = pictor.live.fakes.prompter;
    const QString tag = screenTag(GetParam());
    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    ASSERT_NE(panel, nullptr);
    Ui_NavigationDialog *ui = panel->getUi();
    ASSERT_TRUE(ui->btnMarking->isVisible()) << "the answer-card program is installed";
    const QString file = writeLesson(w.workFolder);
    ASSERT_FALSE(file.isEmpty());

    const auto panelClick = [](QPushButton *Ui_NavigationDialog::*button) {
        return [button](MainWindow &, NavigationDialog &p) { return realClick(p.getUi()->*button); };
    };
    const auto windowClick = [](QPushButton *MainWindow::*button) {
        return [button](MainWindow &m, NavigationDialog &) { return realClick(m.*button); };
    };
    const Road roads[] = {
        {"Capture", Change::Drawing, panelClick(&Ui_NavigationDialog::btnCapturePicture), presenter::DesktopMode, QMessageBox::Save},
        {"Desktop", Change::Drawing, panelClick(&Ui_NavigationDialog::btnDesktop), presenter::DesktopMode, QMessageBox::Discard},
        {"Scanner", Change::Drawing, panelClick(&Ui_NavigationDialog::btnScanner), presenter::DesktopMode, QMessageBox::Save},
        {"Marking", Change::Drawing, panelClick(&Ui_NavigationDialog::btnMarking), presenter::DesktopMode, QMessageBox::Discard},
        {"Presenter", Change::Drawing, panelClick(&Ui_NavigationDialog::btnVisualizor), presenter::CameraMode, QMessageBox::Save},
        {"Compare", Change::Drawing, panelClick(&Ui_NavigationDialog::btnCompare), presenter::CompareMode, QMessageBox::Discard},
        {"PPT", Change::Drawing, panelClick(&Ui_NavigationDialog::btnPPT), presenter::PresentationMode, QMessageBox::Save},
        {"scan mode button", Change::Drawing, windowClick(&MainWindow::scanModeBtn), presenter::ScanMode, QMessageBox::Discard},
        {"manage mode button", Change::Drawing, windowClick(&MainWindow::manageModeBtn), presenter::ManageMode, QMessageBox::Save},
        {"Desktop after Auto Process", Change::AutoProcess, panelClick(&Ui_NavigationDialog::btnDesktop), presenter::DesktopMode, QMessageBox::Discard},
        {"Ctrl+1", Change::Drawing,
         [](MainWindow &m, NavigationDialog &) {
             m.activateWindow();
             if (!waitFor([&] { return QApplication::activeWindow() == &m; }, 10000))
                 return false;
             return suite_test::keyOnScreen(XK_1, Qt::ControlModifier);
         },
         -1, QMessageBox::NoButton},
        {"Exit", Change::Drawing, panelClick(&Ui_NavigationDialog::btnExit), -1, QMessageBox::Save},
    };

    // Back to the live view, then the lesson opened from the live list.
    const auto openLesson = [&]() -> bool {
        // Still in the edit mode after a Cancel-only row: its change is
        // given up on the way back.
        if (w.currentWorkMode() == presenter::EditMode && w.saveAct->isEnabled())
            prompter.answerMessage(QMessageBox::Discard);
        if (w.currentWorkMode() != presenter::CameraMode) {
            if (!realClick(ui->btnVisualizor))
                return false;
        }
        if (!waitFor([&] { return w.currentWorkMode() == presenter::CameraMode && w.isVisible() && w.imageListBtn->isVisible(); }, 20000))
            return false;
        ImageListWin *live = namedChild<ImageListWin>(&w, "projectionImageList");
        if (!live->isVisible() && !realClick(w.imageListBtn))
            return false;
        ImageThumbnail *thumbnail = nullptr;
        if (!waitFor([&] {
                thumbnail = live->isVisible() ? live->thumbnailOf(file) : nullptr;
                return thumbnail && thumbnail->isVisible();
            }, 20000))
            return false;
        live->view->ensureVisible(thumbnail);
        if (!road::doubleClickAt(live->view->viewport(), road::itemPoint(live->view, thumbnail)))
            return false;
        return waitFor([&] { return w.currentWorkMode() == presenter::EditMode && editViewOf(&w)->isVisible()
                                    && w.currentFilePath == file && w.sideBar->isVisible(); }, 20000);
    };
    // A stroke of its own for each row, so that a saved row changes the file.
    int row = 0;
    const auto draw = [&]() -> bool {
        if (!choosePen(w))
            return false;
        QGraphicsView *view = editViewOf(&w);
        const int before = itemCount(w.editModeScene());
        const qreal y = 60 + 38 * row;
        const auto from = [&] { return view->mapFromScene(QPointF(330, y)); };
        const auto to = [&] { return view->mapFromScene(QPointF(720, y + 20)); };
        // The picture is fitted into the view once the window has its size;
        // the stroke keeps right of the scan mode's tips (left open).
        if (!waitFor([&] { return view->viewport()->rect().contains(from()) && view->viewport()->rect().contains(to()); }, 10000)) {
            std::fprintf(stderr, "stroke %d,%d - %d,%d outside the view %dx%d\n", from().x(), from().y(), to().x(),
                         to().y(), view->viewport()->width(), view->viewport()->height());
            return false;
        }
        const bool drawn = realDrag(view->viewport(), from(), to())
                           && waitFor([&] { return itemCount(w.editModeScene()) > before && w.saveAct->isEnabled(); }, 10000);
        if (!drawn)
            saveGrab(screenShot(), QStringLiteral("leave_edit_draw_failed_%1_%2").arg(row).arg(tag));
        return drawn;
    };
    const auto autoProcess = [&]() -> bool {
        QWidget *button = road::barButton(w.topBar, w.autoProcessAct);
        const QImage before = w.editModeScene()->backgroundPixmap().toImage();
        if (!button || !realClick(button))
            return false;
        return waitFor([&] { return w.saveAct->isEnabled()
                                    && w.editModeScene()->backgroundPixmap().toImage() != before; }, 60000);
    };

    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        ++row;
        ASSERT_TRUE(openLesson()) << "mode " << w.currentWorkMode() << "; " << road::under(w.imageListBtn);
        // The stand-in started on the road before ends (the fake desktop
        // cannot close its window): the panel starts one at a time.
        if (panel->handover().isRunning() && panel->handover().pid() > 0)
            ::kill(pid_t(panel->handover().pid()), SIGTERM);
        ASSERT_TRUE(waitFor([&] { return !panel->handover().isRunning(); }, 20000));
        if (road.change == Change::Drawing) {
            ASSERT_TRUE(draw());
        } else {
            ASSERT_TRUE(autoProcess());
        }
        const QByteArray stored = md5Of(file);
        const int drawn = itemCount(w.editModeScene());
        const QImage changed = w.editModeScene()->backgroundPixmap().toImage();

        // Cancel: still the edit mode with the change, nothing written.
        int asked = questions(prompter);
        prompter.answerMessage(QMessageBox::Cancel);
        ASSERT_TRUE(road.take(w, *panel)) << road::under(w.imageListBtn);
        EXPECT_TRUE(waitFor([&] { return questions(prompter) > asked; }, 20000)) << "no question";
        QTest::qWait(300);  // whatever the road would do after the answer
        EXPECT_EQ(questions(prompter), asked + 1);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(w.currentWorkMode(), presenter::EditMode);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(editViewOf(&w)->isVisible());
        EXPECT_TRUE(w.saveAct->isEnabled());
        EXPECT_EQ(w.currentFilePath, file);
        EXPECT_EQ(itemCount(w.editModeScene()), drawn);
        EXPECT_TRUE(w.editModeScene()->backgroundPixmap().toImage() == changed);
        EXPECT_EQ(md5Of(file), stored);
        for (QPushButton *button : ui->buttons()) {
            if (button != ui->btnRecordVideo) {
                EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
            }
        }
        saveGrab(screenShot(), QStringLiteral("leave_edit_cancel_%1_%2").arg(QLatin1String(road.name)).arg(tag));
        if (road.answer == QMessageBox::NoButton)
            continue;

        // Save or Discard: asked once, and the road goes on.
        asked = questions(prompter);
        prompter.answerMessage(road.answer);
        ASSERT_TRUE(road.take(w, *panel));
        EXPECT_TRUE(waitFor([&] { return questions(prompter) > asked; }, 20000)) << "no question";
        if (road.mode < 0) {
            EXPECT_TRUE(waitFor([&] { return !w.isVisible(); }, 20000));
        } else {
            EXPECT_TRUE(waitFor([&] { return w.currentWorkMode() == road.mode; }, 20000)) << w.currentWorkMode();
        }
        EXPECT_EQ(questions(prompter), asked + 1);
        if (road.answer == QMessageBox::Save) {
            EXPECT_NE(md5Of(file), stored);
            EXPECT_GT(redPixels(QImage(file)), 50) << "the drawing is not in the file";
        } else {
            EXPECT_EQ(md5Of(file), stored);
        }
        if (road.mode < 0)
            break;
    }
}

// Full screen on the smallest screen and the largest: the Full Screen button
// lies clear of the panel and a click on it gives the window back.
TEST_P(LeaveEditRoad, FullScreenButtonStaysClearOfThePanel)
{
    Pictor pictor(GetParam());
    pictor.programStyle = true;  // the bar's buttons as the program draws them
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const auto clear = [&] {
        const QRect button(w.fullScreenBtn->mapToGlobal(QPoint(0, 0)), w.fullScreenBtn->size());
        return w.fullScreenBtn->isVisible() && !button.intersects(panel->frameGeometry());
    };
    const auto where = [&] {
        const QRect button(w.fullScreenBtn->mapToGlobal(QPoint(0, 0)), w.fullScreenBtn->size());
        const QRect p = panel->frameGeometry();
        return QStringLiteral("button %1,%2 %3x%4, panel %5,%6 %7x%8")
            .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height())
            .arg(p.x()).arg(p.y()).arg(p.width()).arg(p.height())
            .toStdString();
    };
    for (const char *mode : {"camera", "compare"}) {
        SCOPED_TRACE(mode);
        if (QLatin1String(mode) == QLatin1String("compare")) {
            ASSERT_TRUE(realClick(panel->getUi()->btnCompare));
            ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::CompareMode; }, 20000));
        }
        EXPECT_TRUE(waitFor(clear, 10000)) << "window: " << where();
        ASSERT_TRUE(realClick(w.fullScreenBtn)) << road::under(w.fullScreenBtn);
        ASSERT_TRUE(waitFor([&] { return w.isFullScreen() && w.geometry() == screen; }, 10000));
        EXPECT_TRUE(waitForRepaint(&w));
        const bool kept = waitFor(clear, 10000);
        saveGrab(screenShot(), QStringLiteral("full_screen_button_%1_%2").arg(QLatin1String(mode)).arg(tag));
        EXPECT_TRUE(kept) << "full screen: " << where();
        std::fprintf(stderr, "%s full screen: %s, bar's right margin %d\n", mode, where().c_str(),
                     w.statusBar->contentsMargins().right());
        // The click meant for it reaches it, not the panel's Exit.
        ASSERT_TRUE(realClick(w.fullScreenBtn)) << road::under(w.fullScreenBtn);
        EXPECT_TRUE(waitFor([&] { return !w.isFullScreen(); }, 10000));
        EXPECT_TRUE(w.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LeaveEditRoad, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("OpenboxWithXcompmgr") : std::string("OpenboxAlone");
                         });
