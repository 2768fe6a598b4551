// Controls that must do their job, reached by real clicks through the X
// server (XTest) from the program's start, with and without a compositing
// manager, at the screen size the test runs on: the edit mode's side bar
// after Save, the scan mode's four scan buttons, one marker on the panel at
// a time, the compare mode's floating camera and the panel's Capture. Each
// written file is read back by ImageMagick.
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/QSecCameraDialog.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"

#include "platform/ScriptedPrompter.h"
#include "platform/WidgetPrompter.h"
#include "platform/X11DesktopWindows.h"
#include "player/GraphicsItemRenderer.h"
#include "player/WidgetRenderer.h"

#include "ClickRoad.h"
#include "LivePictor.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;
using road::live::captureIntoEditMode;
using road::live::choosePen;
using road::live::itemCount;
using road::live::realClick;
using road::live::run;
using road::live::realDrag;
using road::live::screenShot;
using road::live::screenTag;
using road::live::sideBarState;

namespace {

// The mean colour of a share of a picture file (x, y, width, height as parts
// of its size), as ImageMagick reads it.
QColor meanColour(const QString &file, const QRectF &share)
{
    const QStringList size = run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), file})
                                 .split(QLatin1Char(' '));
    if (size.size() != 2)
        return QColor();
    const int w = size.at(0).toInt();
    const int h = size.at(1).toInt();
    const QRect area(int(share.x() * w), int(share.y() * h), std::max(1, int(share.width() * w)),
                     std::max(1, int(share.height() * h)));
    const QString crop =
        QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    const QStringList rgb = run(QStringLiteral("convert"),
                                {file, QStringLiteral("-crop"), crop, QStringLiteral("+repage"),
                                 QStringLiteral("-colorspace"), QStringLiteral("sRGB"), QStringLiteral("-format"),
                                 QStringLiteral("%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]"),
                                 QStringLiteral("info:")})
                                .split(QLatin1Char(' '));
    if (rgb.size() != 3)
        return QColor();
    return QColor(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt());
}

// The camera's page: a red left half and a blue right half with dark lines
// across, so that a picture of it tells colour, grey and its sides apart.
QString writeColourPage(const QString &folder)
{
    QImage page(1600, 1200, QImage::Format_RGB32);
    page.fill(QColor(200, 50, 40));
    QPainter p(&page);
    p.fillRect(QRect(800, 0, 800, 1200), QColor(40, 70, 210));
    p.setPen(QPen(QColor(20, 20, 20), 8));
    for (int y = 200; y < 1200; y += 200)
        p.drawLine(100, y, 1500, y);
    p.end();
    const QString path = folder + QStringLiteral("/page.png");
    return page.save(path) ? path : QString();
}

bool reddish(const QColor &c)
{
    return c.isValid() && c.red() > 120 && c.red() > c.blue() + 60 && c.red() > c.green() + 60;
}

bool bluish(const QColor &c)
{
    return c.isValid() && c.blue() > 120 && c.blue() > c.red() + 60;
}

bool greyish(const QColor &c)
{
    return c.isValid() && std::abs(c.red() - c.green()) <= 3 && std::abs(c.green() - c.blue()) <= 3 && c.red() < 230;
}

// The picture shows the camera's page: red on the left, blue on the right.
::testing::AssertionResult showsThePage(const QString &file)
{
    const QColor left = meanColour(file, QRectF(0.15, 0.1, 0.25, 0.07));
    const QColor right = meanColour(file, QRectF(0.6, 0.1, 0.25, 0.07));
    if (reddish(left) && bluish(right))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << file.toStdString() << " left " << left.name().toStdString() << " right "
                                         << right.name().toStdString();
}

// A button of a pane's own bar, clicked where the pane's view shows it.
bool clickPaneBarButton(QGraphicsView *view, QDockWidget *bar, const char *name)
{
    QPoint point;
    return road::paneBarButtonPoint(view, bar, name, &point) && realClick(view->viewport(), point);
}


QStringList checkedPanelButtons(NavigationDialog *panel)
{
    QStringList checked;
    for (QPushButton *button : panel->getUi()->buttons())
        if (button->isCheckable() && button->isChecked())
            checked << button->objectName();
    return checked;
}

// The panel's buttons that show the mode marker (the orange stripe at
// their left edge) on the screen, as a user sees them.
QStringList markedOnScreen(NavigationDialog *panel)
{
    const QImage screen = screenShot();
    QStringList marked;
    for (QPushButton *button : panel->getUi()->buttons()) {
        if (!button->isVisible())
            continue;
        const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
        int orange = 0;
        for (int y = r.top() + r.height() / 4; y < r.bottom() - r.height() / 4; ++y)
            for (int x = r.left(); x < r.left() + 8; ++x) {
                const QRgb p = screen.pixel(qBound(0, x, screen.width() - 1), qBound(0, y, screen.height() - 1));
                orange += qRed(p) > 200 && qGreen(p) > 60 && qGreen(p) < 170 && qBlue(p) < 80;
            }
        if (orange > 10)
            marked << button->objectName();
    }
    return marked;
}

// Notes, at each question or warning, which panel buttons are checked; with
// `real`, questions and warnings are Qt's own boxes, answered by clicks.
class PanelWatchingPrompter : public platform::ScriptedPrompter {
public:
    NavigationDialog *panel = nullptr;
    bool real = false;
    QList<QStringList> checkedAtMessage;
    QMessageBox::StandardButton ask(const platform::MessageRequest &request) override
    {
        if (panel)
            checkedAtMessage << checkedPanelButtons(panel);
        if (real)
            return widgets.ask(request);
        return platform::ScriptedPrompter::ask(request);
    }
    platform::WidgetPrompter widgets;
};

// New files of `folders` since `before`.
QStringList newFiles(const QStringList &folders, const QStringList &before)
{
    QStringList found;
    for (const QString &folder : folders)
        for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files))
            if (!before.contains(info.absoluteFilePath()) && !found.contains(info.absoluteFilePath()))
                found << info.absoluteFilePath();
    return found;
}

// The prompter goes after the window that asks it.
struct WatchedQuestions {
    PanelWatchingPrompter prompter;
};

// The program on the red and blue page with its own style sheet; the panel's
// state is noted at each question.
struct Pictor : WatchedQuestions, road::live::Pictor {
    explicit Pictor(bool composited) : road::live::Pictor(composited)
    {
        pageWriter = writeColourPage;
        programStyle = true;
        answering = &prompter;
    }

    void start()
    {
        ASSERT_NO_FATAL_FAILURE(road::live::Pictor::start());
        prompter.panel = namedChild<NavigationDialog>(window, "navigationPanel");
    }

    QStringList files() const { return newFiles({window->workFolder, window->saveFolder}, {}); }
};

// Every tool of the side bar shows whole where a click reaches it.
QStringList unreachableSideTools(MainWindow &w)
{
    QStringList lost = road::hiddenEntries(w.sideBar);
    for (QAction *a : w.sideBar->actions()) {
        if (a->isSeparator())
            continue;
        QWidget *button = w.sideBar->widgetForAction(a);
        if (!button || !road::showsAt(button, button->mapToGlobal(button->rect().center())))
            lost << a->objectName() + QStringLiteral(" not reachable");
    }
    return lost;
}

class ControlsRoad : public ::testing::TestWithParam<bool> {};

}  // namespace

// Edit mode from the picture list, a drawing, Save in Qt's own question box:
// the side bar keeps every tool in reach, and the pen still draws.
void editSaveKeepsSideBar(bool composited)
{
    Pictor pictor(composited);
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(composited);
    QString captured;
    ASSERT_NO_FATAL_FAILURE(captureIntoEditMode(w, &captured));
    {
        QStringList lost;
        const bool whole = waitFor([&] {
            lost = unreachableSideTools(w);
            return lost.isEmpty();
        }, 5000);
        // The grab shows the edit mode as painted, not the screen of before.
        EXPECT_TRUE(waitForRepaint(&w));
        EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_edit_") + tag).isEmpty());
        EXPECT_TRUE(whole) << lost.join(' ').toStdString();
    }

    ASSERT_TRUE(choosePen(w)) << sideBarState(w);
    QWidget *canvas = editViewOf(&w)->viewport();
    int before = itemCount(w.editModeScene());
    ASSERT_TRUE(realDrag(canvas, QPoint(canvas->width() * 3 / 10, canvas->height() / 2),
                         QPoint(canvas->width() * 7 / 10, canvas->height() / 2)));
    ASSERT_TRUE(waitFor([&] { return itemCount(w.editModeScene()) > before; }));
    ASSERT_TRUE(waitFor([&] { return w.saveAct->isEnabled(); }));

    // "Image was modified!" in Qt's own box: its Save button.
    pictor.prompter.real = true;
    const QDateTime written = QFileInfo(captured).lastModified();
    {
        road::Script script(30000);
        script.add(
            "question",
            [] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QAbstractButton *save = box ? box->button(QMessageBox::Save) : nullptr;
                return save && road::showsAt(save, save->mapToGlobal(save->rect().center()));
            },
            [] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                return box && realClick(box->button(QMessageBox::Save));
            });
        script.start();
        ASSERT_TRUE(realClick(road::barButton(w.topBar, w.saveAct)));
        ASSERT_TRUE(waitFor([&] { return script.finished(); }, 40000)) << script.failure().toStdString();
        ASSERT_TRUE(script.failure().isEmpty()) << script.failure().toStdString();
    }
    pictor.prompter.real = false;
    ASSERT_TRUE(waitFor([&] { return QFileInfo(captured).lastModified() != written && !w.saveAct->isEnabled(); }));
    QStringList lost;
    const bool kept = waitFor([&] {
        lost = unreachableSideTools(w);
        return lost.isEmpty();
    }, 5000);
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_edit_saved_") + tag).isEmpty());
    EXPECT_TRUE(kept) << lost.join(' ').toStdString() << " side bar " << w.sideBar->height() << " dock "
                      << w.sideBarDock.height() << " list " << namedChild<ImageListWin>(&w, "imageListDock")->height() << " status "
                      << w.statusBar->height();

    // The pen of the side bar draws again after the save.
    ASSERT_TRUE(realClick(road::barButton(w.sideBar, w.rectBarAct))) << road::under(road::barButton(w.sideBar, w.rectBarAct));
    ASSERT_TRUE(choosePen(w)) << road::under(road::barButton(w.sideBar, w.freeHandBarAct)) << "; " << sideBarState(w);
    before = itemCount(w.editModeScene());
    ASSERT_TRUE(realDrag(canvas, QPoint(canvas->width() * 3 / 10, canvas->height() * 3 / 4),
                         QPoint(canvas->width() * 7 / 10, canvas->height() * 3 / 4)));
    EXPECT_TRUE(waitFor([&] { return itemCount(w.editModeScene()) > before; }));
}

TEST_P(ControlsRoad, EditSideBarKeepsItsToolsAfterSave)
{
    editSaveKeepsSideBar(GetParam());
}

// At 1024x768 the edit side bar has a few pixels to spare: a window a little
// lower (a taller title bar or a task bar, a taller status bar) keeps every
// tool in reach, none behind an overflow arrow, and the pen draws.
TEST_P(ControlsRoad, EditSideBarKeepsItsToolsInALowerWindow)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    QString captured;
    ASSERT_NO_FATAL_FAILURE(captureIntoEditMode(w, &captured));
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    w.showNormal();
    w.setGeometry(room.x(), room.y() + 40, std::min(room.width(), 1024), std::min(room.height(), 768) - 120);
    QStringList lost;
    const bool whole = waitFor([&] {
        lost = unreachableSideTools(w);
        return lost.isEmpty() && w.sideBarDock.height() < 640;
    }, 10000);
    EXPECT_TRUE(whole) << lost.join(' ').toStdString() << " dock " << w.sideBarDock.height() << " bar "
                       << w.sideBar->sizeHint().height() << " icon " << w.sideBar->iconSize().height() << " button "
                       << road::barButton(w.sideBar, w.freeHandBarAct)->sizeHint().height() << " min "
                       << road::barButton(w.sideBar, w.freeHandBarAct)->minimumSizeHint().height();
    ASSERT_TRUE(choosePen(w)) << sideBarState(w);
    QWidget *canvas = editViewOf(&w)->viewport();
    const int before = itemCount(w.editModeScene());
    ASSERT_TRUE(realDrag(canvas, QPoint(canvas->width() * 3 / 10, canvas->height() / 2),
                         QPoint(canvas->width() * 7 / 10, canvas->height() / 2)));
    EXPECT_TRUE(waitFor([&] { return itemCount(w.editModeScene()) > before; }));
    // The window as shown once the side bar's last tool is painted there.
    QWidget *last = road::barButton(w.sideBar, w.mirrorVAct);
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = screenShot().copy(QRect(last->mapToGlobal(QPoint(0, 0)), last->size()));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qGray(shown.pixel(x, y)) < 100)
                    return true;  // the icon's dark strokes
        return false;
    })) << "the last tool is not painted";
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_edit_lower_") + screenTag(GetParam())).isEmpty());
}

// The edit mode's top bar names its commands under their icons at every
// screen size, all in reach, and leaves the side bar below room for every
// tool.
TEST_P(ControlsRoad, EditTopBarShowsItsTextsWithEveryToolInReach)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    QString captured;
    ASSERT_NO_FATAL_FAILURE(captureIntoEditMode(w, &captured));
    QStringList lost;
    const bool whole = waitFor([&] {
        lost = unreachableSideTools(w) + road::hiddenEntries(w.topBar);
        int named = 0;
        for (QAction *a : w.topBar->actions()) {
            auto *button = qobject_cast<QToolButton *>(w.topBar->widgetForAction(a));
            if (a->isSeparator() || !a->isVisible() || !button || qobject_cast<QWidgetAction *>(a))
                continue;
            if (!road::showsAt(button, button->mapToGlobal(button->rect().center())))
                lost << a->objectName() + QStringLiteral(" not reachable");
            else if (button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon || button->text().trimmed().isEmpty())
                lost << a->objectName() + QStringLiteral(" without its text");
            else if (button->width() < button->sizeHint().width())
                lost << a->objectName() + QStringLiteral(" cut");
            else
                ++named;
        }
        if (named == 0)
            lost << QStringLiteral("no named button");
        return lost.isEmpty();
    }, 10000);
    EXPECT_TRUE(waitForRepaint(&w));
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_edit_top_bar_") + screenTag(GetParam())).isEmpty());
    EXPECT_TRUE(whole) << lost.join(' ').toStdString() << " top bar " << w.topBar->size().width() << "x"
                       << w.topBar->size().height() << " side dock " << w.sideBarDock.height();
    // The pen of the side bar still draws on the refitted view.
    ASSERT_TRUE(choosePen(w)) << sideBarState(w);
    QWidget *canvas = editViewOf(&w)->viewport();
    const int before = itemCount(w.editModeScene());
    ASSERT_TRUE(realDrag(canvas, QPoint(canvas->width() * 3 / 10, canvas->height() / 2),
                         QPoint(canvas->width() * 7 / 10, canvas->height() / 2)));
    EXPECT_TRUE(waitFor([&] { return itemCount(w.editModeScene()) > before; }));
}

// Scan mode: the four scan buttons take a picture of the camera's page in
// their colour mode.
TEST_P(ControlsRoad, ScanButtonsCaptureInTheirColourModes)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    QString captured;
    ASSERT_NO_FATAL_FAILURE(captureIntoEditMode(w, &captured));
    ASSERT_TRUE(realClick(w.scanModeBtn)) << road::under(w.scanModeBtn);
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::ScanMode; }, 10000));

    struct Case {
        QAction *action;
        const char *name;
        bool grey;
    };
    for (const Case &c : {Case{w.colorScanAct, "colour", false}, Case{w.grayScanAct, "grey", true}}) {
        SCOPED_TRACE(c.name);
        QWidget *button = road::barButton(w.topBar, c.action);
        ASSERT_NE(button, nullptr);
        const bool enabled = waitFor([&] { return button->isEnabled(); }, 30000);
        EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_scan_") + c.name + QLatin1Char('_') + tag)
                         .isEmpty());
        ASSERT_TRUE(enabled) << "the scan button stays grey";
        const QStringList before = pictor.files();
        ASSERT_TRUE(realClick(button)) << road::under(button);
        QString file;
        ASSERT_TRUE(waitFor(
            [&] {
                for (const QString &f : newFiles({w.workFolder, w.saveFolder}, before))
                    if (QFileInfo(f).fileName().startsWith(QLatin1String("Image")))
                        file = f;
                return !file.isEmpty() && QFileInfo(file).size() > 0;
            },
            20000));
        ASSERT_TRUE(waitFor([&] { return meanColour(file, QRectF(0.15, 0.1, 0.25, 0.07)).isValid(); }));
        if (c.grey) {
            const QColor left = meanColour(file, QRectF(0.15, 0.1, 0.25, 0.07));
            const QColor right = meanColour(file, QRectF(0.6, 0.1, 0.25, 0.07));
            EXPECT_TRUE(greyish(left) && greyish(right)) << left.name().toStdString() << " " << right.name().toStdString();
        } else {
            EXPECT_TRUE(showsThePage(file));
        }
    }
}

// "PPT" with no presentation program: while the user is told, only one
// mode's marker shows on the panel; afterwards still only one.
TEST_P(ControlsRoad, PresentationProgramMissingLeavesOneModeMarker)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    ASSERT_EQ(checkedPanelButtons(panel), QStringList{QStringLiteral("btnVisualizor")});
    const qsizetype asked = pictor.prompter.checkedAtMessage.size();
    // No presentation program on the search path while the panel looks.
    QTemporaryDir emptyPath;
    ScopedEnv path("PATH", QFile::encodeName(emptyPath.path()));
    ASSERT_TRUE(realClick(panel->getUi()->btnPPT)) << road::under(panel->getUi()->btnPPT);
    ASSERT_TRUE(waitFor([&] { return pictor.prompter.checkedAtMessage.size() > asked; }, 10000))
        << "no program: the user is told";
    EXPECT_EQ(pictor.prompter.checkedAtMessage.last().size(), 1)
        << pictor.prompter.checkedAtMessage.last().join(' ').toStdString();
    EXPECT_TRUE(waitFor([&] { return checkedPanelButtons(panel).size() == 1; }))
        << checkedPanelButtons(panel).join(' ').toStdString();
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_ppt_missing_") + screenTag(GetParam())).isEmpty());

}

// Compare with four panes: pane 1 shows the camera; pane 3's floating
// camera leaves pane 1 showing a picture, a click on the floating picture
// puts it into pane 3, and after Close pane 1 is live again.
TEST_P(ControlsRoad, CompareFloatingCameraKeepsPaneOneAndAClickFillsThePane)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    ASSERT_TRUE(realClick(namedChild<NavigationDialog>(&w, "navigationPanel")->getUi()->btnCompare));
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::CompareMode && w.compare4Btn->isVisible(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return checkedPanelButtons(namedChild<NavigationDialog>(&w, "navigationPanel")) == QStringList{QStringLiteral("btnCompare")}; }))
        << checkedPanelButtons(namedChild<NavigationDialog>(&w, "navigationPanel")).join(' ').toStdString();
    ASSERT_TRUE(realClick(w.compare4Btn)) << road::under(w.compare4Btn);
    DiagramScene *first = w.paneScene(1);
    DiagramScene *third = w.paneScene(3);
    ASSERT_TRUE(waitFor([&] { return paneViewOf(&w, 3) && paneViewOf(&w, 3)->isVisible(); }));

    // Pane 1 takes the live camera from its own bar.
    ASSERT_TRUE(clickPaneBarButton(paneViewOf(&w, 1), first->paneToolBar(), "compareCameraSceneBtn"));
    ASSERT_TRUE(waitFor([&] { return first->isCamera0Open() && first->rendererItem()->isVisible()
                                     && !first->rendererItem()->GetCurrentFrame().isNull(); }, 30000));

    // Pane 3's floating camera.
    ASSERT_TRUE(clickPaneBarButton(paneViewOf(&w, 3), third->paneToolBar(), "compareCaptureSceneBtn"));
    pictor::QSecCameraDialog &floating = first->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return floating.isVisible() && floating.cameraWindowState() == 1; }, 20000));
    ASSERT_TRUE(waitFor([&] { return !floating.video()->GetCurrentFrame().isNull(); }, 60000));
    EXPECT_EQ(w.activeScene(), third) << "the pane whose button opened the camera is the one it fills";
    // Pane 1 is not emptied: it keeps a picture, not its empty bar.
    EXPECT_TRUE(waitFor([&] {
        return first->paneToolBar()->isHidden() && first->pictureItem()->isVisible()
               && !first->pictureItem()->pixmap().isNull();
    })) << "pane 1 emptied";
    // What pane 1 shows on the screen is the page's picture, not black.
    QWidget *paneOne = paneViewOf(&w, 1)->viewport();
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = screenShot().copy(QRect(paneOne->mapToGlobal(QPoint(0, 0)), paneOne->size()));
        int red = 0;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4) {
                const QRgb p = shown.pixel(x, y);
                red += qRed(p) > 140 && qGreen(p) < 100 && qBlue(p) < 100;
            }
        return red > 50;
    })) << "pane 1 shows no picture";
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_compare_floating_") + tag).isEmpty());

    // A click on the floating picture puts it into pane 3.
    QWidget *video = floating.video();
    ASSERT_TRUE(realClick(video)) << road::under(video);
    EXPECT_TRUE(waitFor([&] {
        return third->paneToolBar()->isHidden() && third->pictureItem()->isVisible()
               && !third->pictureItem()->pixmap().isNull();
    }, 20000)) << "the click left pane 3 empty";
    if (!third->pictureItem()->pixmap().isNull()) {
        const QString shown = pictor.out.filePath(QStringLiteral("pane3.png"));
        ASSERT_TRUE(third->pictureItem()->pixmap().save(shown));
        EXPECT_TRUE(showsThePage(shown));
    }
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_compare_clicked_") + tag).isEmpty());

    // The window stays for the next picture; its Close: pane 1 is live again.
    ASSERT_TRUE(floating.isVisible());
    ASSERT_TRUE(road::waitShown(video, video->rect().center()));
    movePointerOnScreen(video->mapToGlobal(video->rect().center()));
    QPushButton *close = floating.closeButton();
    ASSERT_TRUE(waitFor([&] { return close->isVisible(); }));
    ASSERT_TRUE(realClick(close)) << road::under(close);
    EXPECT_TRUE(waitFor([&] { return !floating.isVisible(); }));
    EXPECT_TRUE(waitFor([&] { return first->isCamera0Open() && first->rendererItem()->isVisible(); }, 20000))
        << "pane 1's picture did not come back";
    liveplay::GraphicsItemRenderer *renderer = first->rendererItem();
    const uint64_t frames = renderer->framesReceived();
    EXPECT_TRUE(waitFor([&] { return renderer->framesReceived() > frames + 3; }, 30000));
    EXPECT_TRUE(first->paneToolBar()->isHidden());
    EXPECT_EQ(checkedPanelButtons(namedChild<NavigationDialog>(&w, "navigationPanel")), QStringList{QStringLiteral("btnCompare")});
    QStringList marked;
    EXPECT_TRUE(waitFor([&] {
        marked = markedOnScreen(namedChild<NavigationDialog>(&w, "navigationPanel"));
        return marked == QStringList{QStringLiteral("btnCompare")};
    }, 5000)) << "markers on the screen: " << marked.join(' ').toStdString()
               << saveGrab(namedChild<NavigationDialog>(&w, "navigationPanel")->grab().toImage(), QStringLiteral("controls_road_panel_itself_") + tag).toStdString();
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_compare_closed_") + tag).isEmpty());
}

// The panel's Capture: the floating camera, and a click on its picture
// writes a picture of the camera's page and tells the user where it went.
TEST_P(ControlsRoad, PanelCaptureWritesTheCameraPicture)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    DiagramScene *first = w.paneScene(1);
    QPushButton *capture = namedChild<NavigationDialog>(&w, "navigationPanel")->getUi()->btnCapturePicture;
    ASSERT_TRUE(realClick(capture)) << road::under(capture);
    pictor::QSecCameraDialog &floating = first->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return floating.isVisible() && floating.cameraWindowState() == 2; }, 20000));
    ASSERT_TRUE(waitFor([&] { return !floating.video()->GetCurrentFrame().isNull(); }, 60000));
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_panel_capture_") + tag).isEmpty());

    const QStringList before = pictor.files();
    ASSERT_TRUE(realClick(floating.video())) << road::under(floating.video());
    QString file;
    ASSERT_TRUE(waitFor(
        [&] {
            const QStringList added = newFiles({w.workFolder, w.saveFolder}, before);
            file = added.isEmpty() ? QString() : added.first();
            return !file.isEmpty() && QFileInfo(file).size() > 0;
        },
        20000))
        << "the panel's Capture wrote no file";
    EXPECT_TRUE(showsThePage(file));
    EXPECT_TRUE(waitFor([] { return QToolTip::isVisible() && QToolTip::text().contains(QLatin1String("clipboard")); }))
        << QToolTip::text().toStdString();
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("controls_road_panel_captured_") + tag).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ControlsRoad, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("OpenboxWithXcompmgr") : std::string("OpenboxAlone");
                         });
