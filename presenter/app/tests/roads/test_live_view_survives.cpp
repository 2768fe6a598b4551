// The live view on a real X display through the changes that used to stop
// it, by clicks: the status bar's resolution list and the HD/HS buttons
// reopen the camera at the chosen size, the virtual camera's picture stays
// upright, and the drawing layer closes the floating second camera, a compare capture window
// does not keep the live view from coming back, and the floating camera
// window captures and closes. With openbox alone and with openbox and xcompmgr.
#include "pictor/DiagramScene.h"
#include "pictor/ModeTables.h"
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/QSecCameraDialog.h"
#include "presenter/QShutterWin.h"
#include "presenter/WorkModes.h"

#include "presenter/DiagramItem.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include "pictor_testsupport/Cameras.h"
#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/WindowViews.h"
#include "pictor_testsupport/Screens.h"

#include "player/GraphicsItemRenderer.h"

#include "suite_testsupport/Screens.h"

#include "ClickRoad.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDockWidget>
#include <QDrag>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QGraphicsProxyWidget>
#include <QComboBox>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsPixmapItem>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace pictor_test;

namespace {

// xcompmgr, started once it owns the compositing selection.
using Compositor = suite_test::CompositingManager;

QPushButton *panelButton(NavigationDialog *panel, const QString &text)
{
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        if (b->isVisible() && b->text() == text)
            return b;
    return nullptr;
}

// Chooses an entry of a combo box as a user does: a click opens its list,
// the arrow keys walk to the entry, Return takes it.
bool chooseEntry(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        ADD_FAILURE() << "no " << text.toStdString() << " in " << items.join(' ').toStdString();
        return false;
    }
    if (!road::click(combo)) {
        ADD_FAILURE() << road::under(combo);
        return false;
    }
    QAbstractItemView *popup = combo->view();
    if (!waitFor([popup] { return popup->isVisible() && popup->hasFocus(); }))
        return false;
    int row = popup->currentIndex().row();
    while (row != index) {
        QTest::keyClick(popup, row < index ? Qt::Key_Down : Qt::Key_Up);
        const int next = popup->currentIndex().row();
        if (next == row)
            return false;
        row = next;
    }
    QTest::keyClick(popup, Qt::Key_Return);
    return waitFor([combo, index] { return combo->currentIndex() == index; });
}

// A button of a pane's own bar (a widget in the pane's scene), clicked where
// the pane's view shows it.
bool clickPaneBarButton(QGraphicsView *view, QDockWidget *bar, const char *name)
{
    QPoint point;
    return road::paneBarButtonPoint(view, bar, name, &point) && road::clickAt(view->viewport(), point);
}

QPushButton *buttonOf(QWidget *window, const QString &text)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The live picture moves on: a frame unlike the one shown now arrives.
bool liveFramesArrive(DiagramScene *scene)
{
    liveplay::GraphicsItemRenderer *renderer = scene->rendererItem();
    if (!renderer || !renderer->isVisible())
        return false;
    const QImage before = renderer->GetCurrentFrame().toImage();
    return waitFor(
        [renderer, before] {
            const QImage now = renderer->GetCurrentFrame().toImage();
            return !now.isNull() && now != before;
        },
        20000);
}

// Frames of `size` reach the renderer.
bool framesOfSize(liveplay::GraphicsItemRenderer *renderer, const QSize &size)
{
    return waitFor([renderer, size] { return renderer->GetCurrentFrame().size() == size; }, 20000);
}

// Notes where the shutter window shows first: the start of a capture's flight.
class FlightWatch : public QObject {
public:
    FlightWatch() { qApp->installEventFilter(this); }
    ~FlightWatch() override { qApp->removeEventFilter(this); }
    QRect start;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!start.isValid() && event->type() == QEvent::Show && qobject_cast<presenter::QShutterWin *>(watched))
            start = static_cast<QWidget *>(watched)->geometry();
        return false;
    }
};

// Notes every top-level window that shows, with its size when shown.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList tiny;  // windows shown smaller than 100 x 100, except the shutter's parking spot
    QSet<unsigned long> ids;  // the X windows of every window shown

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                ids << static_cast<unsigned long>(widget->winId());
            if (widget->isWindow() && !qobject_cast<presenter::QShutterWin *>(widget)
                && !(widget->windowFlags() & Qt::Popup)
                && (widget->width() < 100 || widget->height() < 100))
                tiny << QStringLiteral("%1 %2 %3x%4")
                            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                            .arg(widget->width())
                            .arg(widget->height());
        }
        return false;
    }
};

struct LiveView : ::testing::TestWithParam<bool> {
    TempUserFolders folders;
    WindowManager wm;
    Compositor compositor;
    std::unique_ptr<VirtualCameraServices> live;
    std::unique_ptr<MainWindow> w;

    std::unique_ptr<ShownWindows> shownWindows;
    std::unique_ptr<MappedWindows> mapped;

    // `watchMaps` notes every window the X server maps from Pictor's start.
    void start(int cameras, bool watchMaps = false)
    {
        shownWindows = std::make_unique<ShownWindows>();
        configureCameras(cameras);
        ASSERT_TRUE(wm.start());
        if (GetParam()) {
            ASSERT_TRUE(compositor.start());
        }
        if (watchMaps) {
            mapped = std::make_unique<MappedWindows>();
            ASSERT_TRUE(mapped->isOpen());
        }
        live = std::make_unique<VirtualCameraServices>();
        live->usePrimaryScreen();
        w = std::make_unique<MainWindow>(live->services());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
        ASSERT_TRUE(waitFor([this] { return !w->cameraReopening().pending; }, 20000));
        ASSERT_TRUE(waitFor([this] { return w->activeScene()->isCamera0Open(); }, 20000));
        ASSERT_TRUE(waitFor([this] { return w->outputSizeCombo->isVisible() && w->pointerBarDock.isVisible(); }));
        // The live picture shows (the camera reopens at the start and its first
        // frame may take seconds on a busy machine): a user captures what shows.
        ASSERT_TRUE(waitFor(
            [this] {
                liveplay::GraphicsItemRenderer *renderer = w->activeScene()->rendererItem();
                return renderer && !renderer->GetCurrentFrame().isNull();
            },
            30000));
    }
    // "Compare" on the panel, then the compare mode's bar.
    void enterCompare()
    {
        QPushButton *compare = panelButton(namedChild<NavigationDialog>(w, "navigationPanel"), QStringLiteral("Compare"));
        ASSERT_NE(compare, nullptr);
        ASSERT_TRUE(road::click(compare));
        ASSERT_TRUE(waitFor([&] { return w->currentWorkMode() == presenter::CompareMode
            && w->compareCaptureBtn->isVisible(); }, 10000));
    }
    // The compare capture button: the floating camera window of `scene`
    // shows the live picture.
    void openCompareCamera(DiagramScene *scene)
    {
        ASSERT_TRUE(road::click(w->compareCaptureBtn)) << road::under(w->compareCaptureBtn);
        pictor::QSecCameraDialog &floating = scene->secondCameraWindow();
        ASSERT_TRUE(waitFor([&] { return floating.isVisible() && floating.cameraWindowState() == 1; }, 20000));
        ASSERT_TRUE(waitFor([&] { return !floating.video()->GetCurrentFrame().isNull(); }, 120000));
    }
    void TearDown() override
    {
        if (w)
            w->close();
        w.reset();
        live.reset();
        configureCameras(1);
        clearQuitRequest();
    }
};

}  // namespace

TEST_P(LiveView, ResolutionListAndHdHsReopenTheCamera)
{
    ASSERT_NO_FATAL_FAILURE(start(1));
    DiagramScene *scene = w->paneScene(1);
    // The virtual camera's picture comes upright and stays so.
    ASSERT_NE(scene->shownItem(), nullptr);
    EXPECT_DOUBLE_EQ(scene->shownItem()->rotation(), 0.0);
    ASSERT_TRUE(chooseEntry(w->outputSizeCombo, QStringLiteral("640X480")));
    EXPECT_TRUE(waitFor([&] { return scene->sceneCameraSize() == QSize(640, 480); }));
    EXPECT_EQ(w->config.Info23, w->outputSizeCombo->findText(QStringLiteral("640X480")));
    EXPECT_TRUE(scene->isCamera0Open());
    EXPECT_TRUE(framesOfSize(scene->rendererItem(), QSize(640, 480)));

    // The other list (HD or HS): the running camera reopens at its size.
    QToolButton *other = w->config.Info34 ? w->highSpeedBtn : w->highDefinitionBtn;
    ASSERT_TRUE(road::click(other));
    ASSERT_TRUE(waitFor([&] { return other->isChecked(); }));
    const QStringList size = w->outputSizeCombo->currentText().split(QLatin1Char('X'));
    ASSERT_EQ(size.size(), 2);
    const QSize chosen(size[0].toInt(), size[1].toInt());
    EXPECT_TRUE(waitFor([&] { return scene->sceneCameraSize() == chosen; }));
    EXPECT_TRUE(waitFor([&] { return scene->isCamera0Open() && scene->rendererItem(); }));
    EXPECT_TRUE(framesOfSize(scene->rendererItem(), chosen)) << chosen.width() << "x" << chosen.height();
}

TEST_P(LiveView, DrawingLayerClosesTheFloatingSecondCamera)
{
    ASSERT_NO_FATAL_FAILURE(start(2));
    DiagramScene *first = w->paneScene(1);
    ASSERT_GE(first->secondIndex(), 0);
    // The panel's "Compare", then the status bar's compare capture: the
    // second camera floats over the panes.
    ASSERT_NO_FATAL_FAILURE(enterCompare());
    ASSERT_TRUE(road::click(w->compareCaptureBtn)) << road::under(w->compareCaptureBtn);
    pictor::QSecCameraDialog &floating = first->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return floating.isVisible() && floating.cameraWindowState() == 1; }, 20000));
    ASSERT_TRUE(waitFor([&] { return first->isCamera0Open() || first->isCamera1Open(); }, 10000));
    // A drawing tool of the left bar turns the drawing layer on.
    ASSERT_TRUE(waitFor([&] { return w->pointerBarDock.isVisible(); }, 10000));
    ASSERT_TRUE(road::click(road::barButton(w->pointerBar, w->ellipseBarAct)));
    EXPECT_TRUE(waitFor([&] { return namedChild<QDockWidget>(w, "layerDock")->isVisible(); }));
    EXPECT_TRUE(waitFor([&] { return !first->isCamera0Open() && !first->isCamera1Open(); }, 10000));
}

TEST_P(LiveView, CaptureShowsInTheListsAndFliesFromTheSelectedArea)
{
    ASSERT_NO_FATAL_FAILURE(start(1));
    ASSERT_TRUE(road::click(w->imageListBtn));
    ImageListWin *list = namedChild<ImageListWin>(w, "projectionImageList");
    ASSERT_TRUE(waitFor([list] { return list->isVisible(); }));
    // An area chosen on the live picture.
    ASSERT_TRUE(road::click(w->selectAreaBtn));
    QWidget *pane = w->activeView()->viewport();
    ASSERT_TRUE(road::dragOn(pane, QPoint(pane->width() / 4, pane->height() / 4),
                             QPoint(pane->width() / 2, pane->height() / 2)));
    DiagramItem *area = w->activeScene()->areaRect();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isVisible());
    const QRect areaOnScreen = w->activeView()->mapFromScene(area->sceneBoundingRect())
                                   .boundingRect()
                                   .translated(w->activeView()->mapToGlobal(QPoint(0, 0)));

    const QStringList before = QDir(w->workFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    FlightWatch flight;
    ASSERT_TRUE(road::click(w->captureBtn));
    ASSERT_TRUE(waitFor([&] { return flight.start.isValid(); }, 20000))
        << "files " << QDir(w->workFolder).entryList(QDir::Files).join(' ').toStdString() << " current scene "
        << w->activeScene()->objectName().toStdString() << " layer shown " << namedChild<QDockWidget>(w, "layerDock")->isVisible()
        << " list shown " << list->isVisible();
    // The flight starts on the area, not on the whole picture.
    const QRect start = flight.start;
    EXPECT_LE(std::abs(start.left() - areaOnScreen.left()), 2) << start.left() << " " << areaOnScreen.left();
    EXPECT_LE(std::abs(start.top() - areaOnScreen.top()), 2) << start.top() << " " << areaOnScreen.top();
    EXPECT_LE(std::abs(start.width() - areaOnScreen.width()), 4);

    QString captured;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const QString &name : QDir(w->workFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files))
                if (!before.contains(name))
                    captured = w->workFolder + QLatin1Char('/') + name;
            return !captured.isEmpty();
        },
        20000));
    // After the flight the new picture shows, highlighted, in the floating
    // list, and is visible in the docked list of the edit and scan modes.
    const auto shown = [&captured](ImageListWin *in, bool highlighted) {
        for (ImageThumbnail *t : in->thumbnails)
            if (t->GetFilePath() == captured)
                return t->isVisible() && (!highlighted || t->current == 1);
        return false;
    };
    EXPECT_TRUE(waitFor([&] { return shown(list, true); }));
    EXPECT_TRUE(waitFor([&] { return shown(namedChild<ImageListWin>(w, "imageListDock"), false); }));
}

TEST_P(LiveView, CompareOnePaneThenPresenterBringsTheLiveViewBack)
{
    ASSERT_NO_FATAL_FAILURE(start(1));
    DiagramScene *first = w->paneScene(1);
    QPushButton *compare = panelButton(namedChild<NavigationDialog>(w, "navigationPanel"), QStringLiteral("Compare"));
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(road::click(compare));
    ASSERT_TRUE(waitFor([&] { return w->currentWorkMode() == presenter::CompareMode && paneViewOf(w, 1)->isVisible(); }, 10000));
    // The camera icon of the first pane's bar: the camera floats over the
    // panes for a compare capture.
    ASSERT_TRUE(clickPaneBarButton(paneViewOf(w, 1), first->paneToolBar(), "compareCaptureSceneBtn"));
    pictor::QSecCameraDialog &floating = first->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return floating.isVisible() && floating.cameraWindowState() == 1; }, 20000));
    // "1 pane" of the compare bar, then the panel's "Presenter".
    ASSERT_TRUE(waitFor([&] { return w->compare1Btn->isVisible(); }));
    ASSERT_TRUE(road::click(w->compare1Btn)) << road::under(w->compare1Btn);
    QPushButton *presenter = panelButton(namedChild<NavigationDialog>(w, "navigationPanel"), QStringLiteral("Presenter"));
    ASSERT_NE(presenter, nullptr);
    ASSERT_TRUE(road::click(presenter)) << road::under(presenter);
    ASSERT_TRUE(waitFor([&] { return w->currentWorkMode() == presenter::CameraMode; }, 10000));

    // The live camera shows again, with the whole bottom bar.
    EXPECT_TRUE(waitFor([&] { return w->activeScene() == first && first->isCamera0Open(); }, 20000));
    EXPECT_EQ(first->currentIndex(), first->mainIndex());
    EXPECT_TRUE(waitFor([&] { return !floating.isVisible(); }));
    EXPECT_TRUE(liveFramesArrive(first));
    EXPECT_TRUE(first->paneToolBar()->isHidden());
    for (QWidget *control : std::initializer_list<QWidget *>{w->captureBtn, w->lockBtn, w->videoSetBtn,
                                                              w->outputSizeCombo, w->highSpeedBtn,
                                                              w->highDefinitionBtn})
        EXPECT_TRUE(waitFor([control] { return control->isVisible(); })) << control->objectName().toStdString();
    for (const platform::MessageRequest &m : live->fakes.prompter.messages())
        ADD_FAILURE() << "message " << m.text.toStdString();
}

TEST_P(LiveView, FloatingCameraWindowOfThePanelCapturesAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(start(1));
    DiagramScene *first = w->paneScene(1);
    QPushButton *capture = panelButton(namedChild<NavigationDialog>(w, "navigationPanel"), QStringLiteral("Capture"));
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(road::click(capture));
    pictor::QSecCameraDialog &floating = first->secondCameraWindow();
    ASSERT_TRUE(waitFor([&] { return floating.isVisible() && floating.cameraWindowState() == 2; }, 20000));
    ASSERT_TRUE(waitFor([&] { return !floating.video()->GetCurrentFrame().isNull(); }, 120000));

    // A click on the picture takes it to the clipboard and pastes it into the
    // window under the pointer.
    QApplication::clipboard()->clear();
    const platform::WindowId editor = live->fakes.desktop.addWindow(QStringLiteral("Editor"));
    live->fakes.desktop.setWindowUnderCursor(editor);
    ASSERT_TRUE(road::clickAt(floating.video(), floating.video()->rect().center()))
        << road::under(floating.video());
    EXPECT_TRUE(waitFor([] { return !QApplication::clipboard()->image().isNull(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return live->fakes.desktop.log().contains(QStringLiteral("paste")); }, 10000))
        << live->fakes.desktop.log().join(' ').toStdString();

    // "Close" closes the window and its camera and releases the panel's button.
    QPushButton *close = buttonOf(&floating, QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(road::click(close)) << road::under(close);
    EXPECT_TRUE(waitFor([&] { return !floating.isVisible(); }));
    EXPECT_TRUE(waitFor([&] { return !first->isCamera0Open() && !first->isCamera1Open(); }));
    EXPECT_FALSE(capture->isChecked());
}

TEST_P(LiveView, FloatingCameraWindowOfAComparePanePicksUpThePictureAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(start(1));
    DiagramScene *first = w->paneScene(1);
    ASSERT_NO_FATAL_FAILURE(enterCompare());
    ASSERT_NO_FATAL_FAILURE(openCompareCamera(first));
    pictor::QSecCameraDialog &floating = first->secondCameraWindow();

    // A press on the picture captures it and picks it up for a pane: the drag
    // (its own event loop, from the press) carries the picture at the
    // window's size. A timer looks at it and lets go.
    QWidget *video = floating.video();
    ASSERT_TRUE(road::waitShown(video, video->rect().center()));
    QSize carried;
    bool looked = false;
    QTimer look;
    look.setInterval(50);
    QElapsedTimer sincePress;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QDrag *drag : w->findChildren<QDrag *>())
            if (!drag->pixmap().isNull())
                carried = drag->pixmap().size();
        if (carried.isEmpty() && sincePress.elapsed() < 20000)
            return;
        look.stop();
        looked = true;
        QTest::mouseRelease(video, Qt::LeftButton, Qt::NoModifier, video->rect().center(), 100);
    });
    sincePress.start();
    look.start();
    QTest::mousePress(video, Qt::LeftButton, Qt::NoModifier, video->rect().center());
    ASSERT_TRUE(waitFor([&] { return looked; }, 30000));
    EXPECT_EQ(carried, video->size());

    QPushButton *close = buttonOf(&floating, QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(waitFor([&] { return floating.isVisible(); }));
    ASSERT_TRUE(road::click(close)) << road::under(close);
    EXPECT_TRUE(waitFor([&] { return !floating.isVisible(); }));
    EXPECT_TRUE(waitFor([&] { return !first->isCamera0Open() && !first->isCamera1Open(); }));
}

// A compare capture dropped on a pane: the press on the floating camera's
// picture takes it and picks it up, the pointer carries it over a pane, the
// release drops it there. Press, moves and release go through the X server;
// a timer makes them, since the drag runs its own event loop from the press.
TEST_P(LiveView, CompareCaptureDroppedOnAPaneShowsThere)
{
    ASSERT_NO_FATAL_FAILURE(start(1));
    DiagramScene *first = w->paneScene(1);
    ASSERT_NO_FATAL_FAILURE(enterCompare());
    // The pane the picture goes to: the last one shown.
    pictor::QMyView *pane = nullptr;
    for (int p = 1; p <= 16; ++p)
        if (pictor::QMyView *view = paneViewOf(w, p); view && view->isVisible())
            pane = view;
    ASSERT_NE(pane, nullptr);
    auto *target = qobject_cast<DiagramScene *>(pane->scene());
    ASSERT_NE(target, nullptr);
    ASSERT_NO_FATAL_FAILURE(openCompareCamera(first));
    pictor::QSecCameraDialog &floating = first->secondCameraWindow();
    QWidget *video = floating.video();
    ASSERT_TRUE(road::waitShown(video, video->rect().center(), 20000));

    // Where the drop goes: a point of the pane that neither the floating
    // window nor the pane's bar covers.
    QPoint drop;
    const QRect floatingOnScreen = floating.frameGeometry();
    for (int y = pane->height() - 20; y > 0 && drop.isNull(); y -= 40)
        for (int x = 20; x < pane->width() && drop.isNull(); x += 40) {
            const QPoint global = pane->viewport()->mapToGlobal(QPoint(x, y));
            if (!floatingOnScreen.contains(global) && road::showsAt(pane->viewport(), global))
                drop = global;
        }
    ASSERT_FALSE(drop.isNull());

    // The drag's events on the way, for a failure message.
    struct DragLog : QObject {
        QStringList lines;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            const QEvent::Type t = e->type();
            if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::DragLeave || t == QEvent::Drop ||
                t == QEvent::MouseMove || t == QEvent::MouseButtonRelease) {
                QString where = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
                if (auto *window = qobject_cast<QWindow *>(o))
                    where += QStringLiteral(" %1,%2 %3x%4")
                                 .arg(window->x())
                                 .arg(window->y())
                                 .arg(window->width())
                                 .arg(window->height());
                const QString line = QStringLiteral("%1:%2").arg(where).arg(int(t));
                if (lines.isEmpty() || lines.last() != line)
                    lines << line;
            }
            return false;
        }
    } dragLog;
    qApp->installEventFilter(&dragLog);
    const QPoint from = video->mapToGlobal(video->rect().center());
    const int dragsBefore = w->findChildren<QDrag *>().size();
    QImage carried;
    int step = 0;
    bool released = false;
    QTimer hand;
    hand.setInterval(50);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (step == 0) {
            step = pressOnScreen(from) ? 1 : -1;
            return;
        }
        if (step == 1) {
            // The drag is under way once the picture is picked up.
            const QList<QDrag *> drags = w->findChildren<QDrag *>();
            if (drags.size() > dragsBefore && !drags.last()->pixmap().isNull()) {
                carried = drags.last()->pixmap().toImage();
                step = 2;
            }
            return;
        }
        if (step >= 2 && step < 12) {
            movePointerOnScreen(from + (drop - from) * (step - 1) / 10);
            ++step;
            return;
        }
        if (step == 12) {
            releaseOnScreen(drop);
            released = true;
            hand.stop();
        }
    });
    hand.start();
    EXPECT_TRUE(waitFor([&] { return released || step < 0; }, 60000)) << "step " << step;
    hand.stop();
    ASSERT_TRUE(released) << "step " << step;
    ASSERT_FALSE(carried.isNull());

    // The pane shows the captured picture: scaled as the drag carried it, it
    // is the carried picture.
    EXPECT_TRUE(waitFor(
        [&] {
            auto *shown = dynamic_cast<QGraphicsPixmapItem *>(target->shownItem());
            if (!shown || !shown->isVisible() || shown->pixmap().isNull())
                return false;
            const QImage scaled = shown->pixmap()
                                      .toImage()
                                      .scaled(carried.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                      .convertToFormat(carried.format());
            return scaled == carried;
        },
        20000))
        << "drag events " << dragLog.lines.join(' ').toStdString();
    qApp->removeEventFilter(&dragLog);
    ASSERT_TRUE(waitForRepaint(pane));
    EXPECT_FALSE(saveGrab(pane->grab().toImage(), QStringLiteral("compare_capture_dropped_") +
                                                      QString::fromLatin1(GetParam() ? "composited" : "plain"))
                     .isEmpty());
}

TEST_P(LiveView, StartsFullSizeWithoutTinyWindows)
{
    ASSERT_NO_FATAL_FAILURE(start(1));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(waitFor([&] { return w->frameGeometry().size() == available.size() || w->isFullScreen(); }))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    EXPECT_TRUE(shownWindows->tiny.isEmpty()) << shownWindows->tiny.join(QStringLiteral(", ")).toStdString();
}

// What the X server shows at the start: no window (a frame of the window
// manager or one it leaves alone) comes up smaller than it then becomes, and
// none flashes up tiny.
TEST_P(LiveView, StartMapsEveryWindowAtItsOwnSize)
{
    ASSERT_NO_FATAL_FAILURE(start(1, true));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(waitFor([&] { return w->frameGeometry().size() == available.size() || w->isFullScreen(); }));
    mapped->poll();
    QStringList names;
    for (const MappedWindows::Map &map : mapped->maps())
        names << QStringLiteral("\"%1\" %2x%3").arg(map.name).arg(map.mapped.width()).arg(map.mapped.height());
    std::cout << "mapped: " << names.join(QStringLiteral(", ")).toStdString() << std::endl;
    EXPECT_FALSE(mapped->maps().isEmpty());
    // Pictor's windows only (the window manager maps windows of its own).
    ASSERT_FALSE(shownWindows->ids.isEmpty());
    const QStringList small = mapped->shownTooSmall(QSize(100, 100), shownWindows->ids);
    EXPECT_TRUE(small.isEmpty()) << small.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LiveView, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("OpenboxWithXcompmgr") : std::string("OpenboxAlone");
                         });
