#pragma once
// Pictor on the virtual camera on the test's X display, for the road tests:
// a window manager (and a compositing manager when asked), the live view
// running, and real clicks and drags through the X server.

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/ModeTables.h"
#include "pictor/NavigationDialog.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"
#include "pictor_testsupport/WindowViews.h"

#include "presenter/DiagramItem.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/WorkModes.h"

#include "capture/VirtualCamera.h"
#include "platform/Prompter.h"
#include "platform/X11DesktopWindows.h"
#include "player/GraphicsItemRenderer.h"

#include "ClickRoad.h"

#include <QColor>
#include <QDir>
#include <QGraphicsScene>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace road {
namespace live {

using namespace pictor_test;

// The standard output of a tool (ImageMagick, pdftoppm), trimmed; empty when
// it does not end in two minutes.
inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A grey page with dark lines: no red anywhere.
inline QString writePage(const QString &folder)
{
    QImage page(1600, 1200, QImage::Format_RGB32);
    page.fill(QColor(226, 228, 230));
    QPainter p(&page);
    p.setPen(QPen(QColor(40, 40, 60), 10));
    for (int y = 150; y < 1200; y += 150)
        p.drawLine(100, y, 1500, y);
    p.end();
    const QString path = folder + QStringLiteral("/page.png");
    return page.save(path) ? path : QString();
}

inline QImage screenShot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

inline QString screenTag(bool composited)
{
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    return QStringLiteral("%1x%2_%3")
        .arg(size.width())
        .arg(size.height())
        .arg(composited ? QStringLiteral("composited") : QStringLiteral("plain"));
}

// A click through the X server on what shows at `local` of `widget`:
// refused when something else shows there. The pointer goes there first:
// after a move or a resize, Qt knows the new place before the window manager
// has put the window there, and the press waits until the widget has the
// pointer (or five seconds, for a widget under a click-through layer).
inline bool realClick(QWidget *widget, const QPoint &local)
{
    if (!road::waitShown(widget, local))
        return false;
    const QPoint global = widget->mapToGlobal(local);
    if (!movePointerOnScreen(global))
        return false;
    // The click goes to the screen point either way; the wait only lets the
    // widget see the pointer arrive first.
    (void)QTest::qWaitFor([&] { return widget->underMouse(); }, 5000);
    return clickOnScreen(widget->mapToGlobal(local));
}

inline bool realClick(QWidget *widget)
{
    return widget && realClick(widget, widget->rect().center());
}

// A drag with the left button through the X server, paced as a hand moves.
inline bool realDrag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    if (!road::waitShown(widget, from) || !road::waitShown(widget, to))
        return false;
    if (!pressOnScreen(widget->mapToGlobal(from)))
        return false;
    for (int i = 1; i <= 12; ++i) {
        QTest::qWait(15);
        movePointerOnScreen(widget->mapToGlobal(from + (to - from) * i / 12));
    }
    QTest::qWait(15);
    return releaseOnScreen(widget->mapToGlobal(to));
}

// The virtual camera's desk colour in the tests on its own scene.
inline const QColor kDesk(0x00, 0xC8, 0x00);

struct Pictor {
    // With `deskScene` the camera shows its own page on a desk of kDesk,
    // with the frame number in a corner; else it shows a grey page.
    explicit Pictor(bool composited, bool deskScene = false) : composited(composited), deskScene(deskScene) {}

    // Set before start(): the page the camera shows (else a grey page), the
    // program's own style sheet as its start applies it, and who answers the
    // program's questions (else the fakes).
    QString (*pageWriter)(const QString &folder) = writePage;
    bool programStyle = false;
    platform::Prompter *answering = nullptr;

    // The window on the virtual camera, its live view running.
    void start()
    {
        if (deskScene) {
            pictures = std::make_unique<ScopedEnv>("SUITE_CAMERA_SCENE",
                                                   QByteArray("desk_colour=") + kDesk.name().toLatin1());
        } else {
            page = pageWriter(out.path());
            ASSERT_FALSE(page.isEmpty());
            pictures = std::make_unique<ScopedEnv>("SUITE_CAMERA_PICTURES", QFile::encodeName(page));
        }
        // The camera reads its settings again (the process's first test set them).
        capture::VirtualCamera::resetToDefault();
        ASSERT_TRUE(wm.start());
        if (composited) {
            ASSERT_TRUE(compositor.start()) << "xcompmgr is missing";
        }
        live.usePrimaryScreen();
        live.fakes.desktop.setCompositor(platform::X11DesktopWindows().hasCompositor());
        if (programStyle) {
            QFile style(QStringLiteral(":main.qss"));
            ASSERT_TRUE(style.open(QIODevice::ReadOnly));
            qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
        }
        presenter::Services services = live.services();
        if (answering)
            services.prompter = answering;
        window = std::make_unique<MainWindow>(services);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        ASSERT_TRUE(waitFor([&] { return !window->cameraReopening().pending; }, 20000));
        ASSERT_TRUE(waitFor([&] { return window->activeScene()->isCamera0Open(); }, 20000));
        liveplay::GraphicsItemRenderer *renderer = window->activeScene()->rendererItem();
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(waitFor([&] { return !renderer->GetCurrentFrame().isNull(); }, 30000));
        ASSERT_TRUE(waitFor([&] { return namedChild<NavigationDialog>(window, "navigationPanel") && namedChild<NavigationDialog>(window, "navigationPanel")->isVisible(); }, 10000));
    }

    ~Pictor()
    {
        if (window) {
            // Whatever the test left, nothing asks any more.
            window->saveAct->setEnabled(false);
            window->close();
            window.reset();
        }
        clearQuitRequest();
        if (programStyle)
            qApp->setStyleSheet(QString());
        compositor.stop();
        wm.stop();
    }

    bool composited;
    bool deskScene;
    TempUserFolders folders;
    QTemporaryDir out;
    QString page;
    std::unique_ptr<ScopedEnv> pictures;
    WindowManager wm;
    CompositingManager compositor;
    VirtualCameraServices live;
    std::unique_ptr<MainWindow> window;
};

// The scene's visible top-level items.
inline int itemCount(QGraphicsScene *scene)
{
    int n = 0;
    for (QGraphicsItem *item : scene->items())
        if (!item->parentItem() && item->isVisible())
            ++n;
    return n;
}

// The edit side bar as it stands: its dock's and its own geometry, the height
// it wants, the icon size it was fitted to, the image list and window it sits
// in and the tools it hides (for failure messages).
inline std::string sideBarState(MainWindow &w)
{
    const QRect dock = w.sideBarDock.geometry(), bar = w.sideBar ? w.sideBar->geometry() : QRect();
    const QWidget *listDock = w.findChild<QWidget *>(QStringLiteral("imageListDock"));
    const QRect list = listDock ? listDock->geometry() : QRect();
    return QStringLiteral("side bar dock %1x%2+%3+%4 visible=%5 floating=%6, bar %7x%8 wants %9 icons %10,"
                          " image list %11x%12+%13+%14, window %15x%16 state %17, hidden: %18")
        .arg(dock.width()).arg(dock.height()).arg(dock.x()).arg(dock.y())
        .arg(w.sideBarDock.isVisible()).arg(w.sideBarDock.isFloating())
        .arg(bar.width()).arg(bar.height())
        .arg(w.sideBar ? w.sideBar->sizeHint().height() : 0)
        .arg(w.sideBar ? w.sideBar->iconSize().height() : 0)
        .arg(list.width()).arg(list.height()).arg(list.x()).arg(list.y())
        .arg(w.width()).arg(w.height()).arg(int(w.windowState()))
        .arg(w.sideBar ? road::hiddenEntries(w.sideBar).join(' ') : QStringLiteral("no bar"))
        .toStdString();
}

// The edit side bar's pen chosen by a real click, once the scene has it (the
// shape mode alone may still be the tool chosen before). A click lost on a
// loaded machine, under a tool tip of the button before, say, is made again.
// The bar fits its tools to its dock after the dock has its size; on a loaded
// machine the pen can take longer than a click's usual wait to show.
inline bool choosePen(MainWindow &w)
{
    QWidget *pen = road::barButton(w.sideBar, w.freeHandBarAct);
    if (!pen || !road::waitShown(pen, pen->rect().center(), 30000))
        return false;
    const auto chosen = [&] {
        return w.editModeScene()->mode() == AnnotatingScene::ShapeMode
               && w.editModeScene()->itemType() == DiagramItem::FreeHand;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!realClick(pen))
            return false;
        if (QTest::qWaitFor(chosen, 10000))
            return true;
        std::fprintf(stderr, "the pen's click %d did not choose it; under it: %s\n", attempt + 1,
                     road::under(pen).c_str());
    }
    return false;
}

// A capture from the status bar, then its thumbnail in the picture list
// opens the edit mode.
inline void captureIntoEditMode(MainWindow &w, QString *captured)
{
    const QString folder = w.workFolder;
    const QStringList before = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_TRUE(realClick(w.captureBtn)) << road::under(w.captureBtn);
    ASSERT_TRUE(waitFor(
        [&] {
            for (const QString &name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files))
                if (!before.contains(name))
                    *captured = folder + QLatin1Char('/') + name;
            return !captured->isEmpty();
        },
        20000));
    ASSERT_TRUE(realClick(w.imageListBtn)) << road::under(w.imageListBtn);
    ASSERT_TRUE(waitFor([&] { return namedChild<ImageListWin>(&w, "projectionImageList")->isVisible(); }));
    ImageThumbnail *thumbnail = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (ImageThumbnail *t : namedChild<ImageListWin>(&w, "projectionImageList")->thumbnails)
            if (t->GetFilePath() == *captured && t->isVisible())
                thumbnail = t;
        return thumbnail != nullptr;
    }));
    QGraphicsView *list = namedChild<ImageListWin>(&w, "projectionImageList")->view;
    list->ensureVisible(thumbnail);
    ASSERT_TRUE(road::doubleClickAt(list->viewport(), road::itemPoint(list, thumbnail)));
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::EditMode && editViewOf(&w)->isVisible(); }, 10000));
    ASSERT_EQ(w.currentFilePath, *captured);
    ASSERT_TRUE(waitFor([&] { return w.topBar->isVisible() && w.sideBar->isVisible(); }));
}

// "Presenter" on the panel: the live view is back and its frames come in.
inline void presenterBringsLiveViewBack(MainWindow &w, QPushButton *presenter)
{
    ASSERT_TRUE(realClick(presenter)) << road::under(presenter);
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::CameraMode && w.isVisible(); }, 10000));
    ASSERT_TRUE(waitFor([&] { return w.activeScene()->isCamera0Open() && w.activeScene()->rendererItem(); }, 20000));
    liveplay::GraphicsItemRenderer *renderer = w.activeScene()->rendererItem();
    const uint64_t frames = renderer->framesReceived();
    EXPECT_TRUE(waitFor([&] { return renderer->framesReceived() > frames + 3; }, 20000));
}

}  // namespace live
}  // namespace road
