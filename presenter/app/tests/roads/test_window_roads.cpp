// The window as the user sees it after a few roads, by real clicks through
// the X server, with and without a compositing manager, at the screen size
// the test runs on: a compare pane's picture from the floating camera keeps
// filling its pane after Close and after Fit View; Full Screen keeps the
// panel and the drawing bar above the window, both usable; a recording
// started in edit mode leaves no window of its own behind.
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/QSecCameraDialog.h"
#include "pictor/RecordSelectDialog.h"

#include "presenter/WorkModes.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"

#include "player/GraphicsItemRenderer.h"
#include "player/WidgetRenderer.h"

#include "ClickRoad.h"
#include "LivePictor.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pictor_test;
using namespace road::live;

namespace {

// The share of a widget's area on the screen that is not the black around a
// picture.
double litShare(QWidget *widget)
{
    const QImage shown = screenShot().copy(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    int lit = 0, all = 0;
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3, ++all)
            lit += qGray(shown.pixel(x, y)) > 60;
    return all ? double(lit) / all : 0;
}

// The part of the viewport the shown item covers, by the longer fit: 1 when
// the picture fills the pane's width or height.
double fill(QGraphicsView *view, QGraphicsItem *item)
{
    const QRectF inView = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
    const QSize room = view->viewport()->size();
    if (room.isEmpty())
        return 0;
    return std::max(inView.width() / room.width(), inView.height() / room.height());
}

// The visible windows of the program (for failure messages).
QStringList visibleWindows()
{
    QStringList shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !top->graphicsProxyWidget())
            shown << QStringLiteral("%1 %2 %3x%4+%5+%6")
                         .arg(QString::fromLatin1(top->metaObject()->className()), top->objectName())
                         .arg(top->width()).arg(top->height()).arg(top->x()).arg(top->y());
    return shown;
}

// The widget is what a click at its middle reaches; an opaque widget's own
// picture shows there too (a see-through bar over a compositor shows what
// lies beneath it through its background).
bool showsWhole(QWidget *widget, bool opaque = true)
{
    return widget && road::showsAt(widget, widget->mapToGlobal(widget->rect().center()))
           && (!opaque || road::shownShare(screenShot(), widget) > 0.9);
}

class WindowRoads : public ::testing::TestWithParam<bool> {};

}  // namespace

// Compare with four panes: the floating camera's picture clicked into pane 3
// fills the pane; after the window's Close and after Fit View it still does.
TEST_P(WindowRoads, CompareFloatingPictureKeepsFillingItsPane)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    ASSERT_TRUE(realClick(panel->getUi()->btnCompare)) << road::under(panel->getUi()->btnCompare);
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::CompareMode && w.compare4Btn->isVisible(); }, 10000));
    ASSERT_TRUE(realClick(w.compare4Btn)) << road::under(w.compare4Btn);
    DiagramScene *first = w.paneScene(1);
    DiagramScene *third = w.paneScene(3);
    ASSERT_TRUE(waitFor([&] { return paneViewOf(&w, 3) && paneViewOf(&w, 3)->isVisible(); }));
    QPoint point;
    ASSERT_TRUE(road::paneBarButtonPoint(paneViewOf(&w, 1), first->paneToolBar(), "compareCameraSceneBtn", &point));
    ASSERT_TRUE(realClick(paneViewOf(&w, 1)->viewport(), point));
    ASSERT_TRUE(waitFor([&] { return first->isCamera0Open() && !first->rendererItem()->GetCurrentFrame().isNull(); }, 30000));

    ASSERT_TRUE(road::paneBarButtonPoint(paneViewOf(&w, 3), third->paneToolBar(), "compareCaptureSceneBtn", &point));
    ASSERT_TRUE(realClick(paneViewOf(&w, 3)->viewport(), point));
    pictor::QSecCameraDialog &floating = first->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return floating.isVisible() && floating.cameraWindowState() == 1; }, 20000));
    ASSERT_TRUE(waitFor([&] { return !floating.video()->GetCurrentFrame().isNull(); }, 60000));
    ASSERT_TRUE(realClick(floating.video())) << road::under(floating.video());
    ASSERT_TRUE(waitFor([&] { return third->pictureItem()->isVisible() && !third->pictureItem()->pixmap().isNull(); }, 20000));

    pictor::QMyView *view = paneViewOf(&w, 3);
    QGraphicsItem *picture = third->pictureItem();
    const auto fills = [&] { return fill(view, picture) > 0.9 && litShare(view->viewport()) > 0.4; };
    EXPECT_TRUE(waitFor(fills, 10000)) << "taken: fill " << fill(view, picture) << " lit " << litShare(view->viewport());
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("window_roads_compare_taken_") + tag).isEmpty());

    // Close: pane 1 is live again, pane 3 keeps its picture as large.
    movePointerOnScreen(floating.video()->mapToGlobal(floating.video()->rect().center()));
    QPushButton *close = floating.closeButton();
    ASSERT_TRUE(waitFor([&] { return close->isVisible(); }));
    ASSERT_TRUE(realClick(close)) << road::under(close);
    ASSERT_TRUE(waitFor([&] { return !floating.isVisible() && first->isCamera0Open(); }, 20000));
    // Settled: the refits the close asks for have run.
    EXPECT_TRUE(waitForRepaint(&w));
    QTest::qWait(500);
    EXPECT_TRUE(waitFor(fills, 10000)) << "after Close: fill " << fill(view, picture) << " lit "
                                       << litShare(view->viewport());
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("window_roads_compare_closed_") + tag).isEmpty());

    // Fit View on the focused pane 3.
    ASSERT_EQ(w.activeScene(), third);
    ASSERT_TRUE(realClick(w.fitViewBtn)) << road::under(w.fitViewBtn);
    EXPECT_TRUE(waitForRepaint(&w));
    EXPECT_TRUE(waitFor(fills, 10000)) << "after Fit View: fill " << fill(view, picture) << " lit "
                                       << litShare(view->viewport());
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("window_roads_compare_fitted_") + tag).isEmpty());
}

// Full Screen in the camera mode: the panel and the drawing bar stay above
// the window and take clicks; Full Screen again gives the window back with
// both.
TEST_P(WindowRoads, FullScreenKeepsPanelAndDrawingBar)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    QPushButton *presenter = panel->getUi()->btnVisualizor;
    ASSERT_TRUE(waitFor([&] { return w.pointerBarDock.isVisible(); }, 10000));
    QWidget *pen = road::barButton(w.pointerBar, w.freeHandBarAct);
    ASSERT_NE(pen, nullptr);
    ASSERT_TRUE(waitFor([&] { return showsWhole(presenter) && showsWhole(pen, !GetParam()); }, 10000))
        << "before: " << road::under(presenter) << "; " << road::under(pen) << " share "
        << road::shownShare(screenShot(), presenter) << " " << road::shownShare(screenShot(), pen);
    const QRect windowBefore = w.geometry();

    ASSERT_TRUE(realClick(w.fullScreenBtn)) << road::under(w.fullScreenBtn);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(waitFor([&] { return w.isFullScreen() && w.geometry() == screen; }, 10000));
    EXPECT_TRUE(waitForRepaint(&w));
    const bool kept = waitFor([&] { return showsWhole(presenter) && showsWhole(pen, !GetParam()); }, 10000);
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("window_roads_full_screen_") + tag).isEmpty());
    EXPECT_TRUE(kept) << "full screen: " << road::under(presenter) << "; " << road::under(pen) << "; "
                      << visibleWindows().join(QStringLiteral(", ")).toStdString()
                      << " shown " << road::shownShare(screenShot(), presenter);

    // Full Screen again: the window from before, the panel and the bar on it.
    ASSERT_TRUE(realClick(w.fullScreenBtn)) << road::under(w.fullScreenBtn);
    ASSERT_TRUE(waitFor([&] { return !w.isFullScreen() && w.geometry() == windowBefore; }, 10000))
        << w.geometry().width() << "x" << w.geometry().height();
    EXPECT_TRUE(waitFor([&] { return showsWhole(presenter) && showsWhole(pen, !GetParam()); }, 10000))
        << "back: " << road::under(presenter) << "; " << road::under(pen);
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("window_roads_full_screen_back_") + tag).isEmpty());

    // In full screen once more, the panel leads elsewhere and the pen draws.
    ASSERT_TRUE(realClick(w.fullScreenBtn)) << road::under(w.fullScreenBtn);
    ASSERT_TRUE(waitFor([&] { return w.isFullScreen() && w.geometry() == screen; }, 10000));
    ASSERT_TRUE(waitFor([&] { return showsWhole(pen, !GetParam()); }, 10000)) << road::under(pen);
    ASSERT_TRUE(realClick(pen)) << road::under(pen);
    ASSERT_TRUE(waitFor([&] { return layerViewOf(&w) && layerViewOf(&w)->isVisible(); }, 10000));
    QWidget *layer = layerViewOf(&w)->viewport();
    const int before = itemCount(w.drawingLayerScene());
    ASSERT_TRUE(realDrag(layer, QPoint(layer->width() / 3, layer->height() / 2),
                         QPoint(layer->width() / 2, layer->height() / 2)));
    EXPECT_TRUE(waitFor([&] { return itemCount(w.drawingLayerScene()) > before; }, 10000)) << "the pen drew nothing";
    QPushButton *compare = panel->getUi()->btnCompare;
    ASSERT_TRUE(waitFor([&] { return showsWhole(compare); }, 10000)) << road::under(compare);
    ASSERT_TRUE(realClick(compare)) << road::under(compare);
    EXPECT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::CompareMode; }, 10000));
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("window_roads_full_screen_compare_") + tag).isEmpty());
}

// A recording started from the panel in edit mode and stopped there: the
// program's windows are the ones from before, nothing at the screen's edge.
TEST_P(WindowRoads, RecordingInEditModeLeavesNoWindowBehind)
{
    // No sound input on the test machine: the grab alone.
    ScopedEnv format("SUITE_RECORDER_SOUND_FORMAT", "alsa");
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "null");
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    QString captured;
    ASSERT_NO_FATAL_FAILURE(captureIntoEditMode(w, &captured));
    const auto shownWindows = [] {
        QSet<QWidget *> shown;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && !top->graphicsProxyWidget())
                shown.insert(top);
        return shown;
    };
    const QSet<QWidget *> before = shownWindows();
    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    auto *chooser = qobject_cast<RecordSelectDialog *>(panel->recordDialog());
    ASSERT_NE(chooser, nullptr);
    QPushButton *record = panel->getUi()->btnRecordVideo;
    QPushButton *start = chooser->form()->pushButton;
    // The chooser runs its own event loop: its Record is clicked from a script.
    road::Script script(30000);
    script.onFailure = [&] { saveGrab(screenShot(), QStringLiteral("window_roads_chooser_failure_") + tag); };
    script.add(
        "the chooser's Record shows",
        [&] { return chooser->isVisible() && road::showsAt(start, start->mapToGlobal(start->rect().center())); },
        [&] { return realClick(start); });
    script.start();
    ASSERT_TRUE(realClick(record)) << road::under(record);
    ASSERT_TRUE(waitFor([&] { return script.finished(); }, 60000));
    ASSERT_TRUE(script.failure().isEmpty()) << script.failure().toStdString();
    ASSERT_TRUE(waitFor([&] { return w.screenRecordingRuns(); }, 10000));
    QSet<QWidget *> added;
    const auto nothingAdded = [&] {
        added = shownWindows() - before;
        added.remove(chooser);
        for (QWidget *top : QSet<QWidget *>(added))
            if (top->objectName() == QLatin1String("recordAreaBox") || top->inherits("RecordAreaBox"))
                added.remove(top);
        return added.isEmpty();
    };
    EXPECT_TRUE(waitFor(nothingAdded, 3000) || nothingAdded()) << visibleWindows().join(", ").toStdString();
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("window_roads_recording_edit_") + tag).isEmpty());

    // Stop from the panel.
    QTest::qWait(1500);
    // "Record finished!": Cancel, no player or file manager.
    pictor.live.fakes.prompter.answerMessage(QMessageBox::Cancel);
    const int asked = pictor.live.fakes.prompter.messages().size();
    ASSERT_TRUE(realClick(record)) << road::under(record);
    ASSERT_TRUE(waitFor([&] { return pictor.live.fakes.prompter.messages().size() > asked; }, 120000))
        << "no report of the recording";
    EXPECT_EQ(w.currentWorkMode(), presenter::EditMode);
    EXPECT_TRUE(waitForRepaint(&w));
    const bool clean = waitFor([&] { return shownWindows() == before; }, 5000);
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("window_roads_recorded_edit_") + tag).isEmpty());
    EXPECT_TRUE(clean) << "windows now: " << visibleWindows().join(", ").toStdString();
    EXPECT_FALSE(w.pointerBarDock.isVisible()) << "the drawing bar's window shows in edit mode";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowRoads, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("OpenboxWithXcompmgr") : std::string("OpenboxAlone");
                         });
