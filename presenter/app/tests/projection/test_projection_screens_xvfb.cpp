// The drawing layer, the recording frame and the floating bars on a real X
// display with openbox, once without a compositing manager and once with
// xcompmgr: what they show over the desktop, and where real clicks land.
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/RecordAreaBox.h"
#include "pictor/RecordAreaRules.h"

#include "pictor_testsupport/Screens.h"
#include "pictor_testsupport/WindowTest.h"

#include "platform/X11DesktopWindows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

const QColor kDesktop(240, 140, 20);   // the backdrop standing in for the desktop
const QColor kChanged(30, 170, 60);    // the backdrop after a change beneath the layer

bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Another program's full-screen window kept below the others, as a desktop,
// with a button at (900, 300, 160 x 60): what lies below Pictor's windows.
class Backdrop {
public:
    ~Backdrop() { stop(); }
    bool start(const QColor &colour)
    {
        marker_ = dir_.filePath(QStringLiteral("backdrop.txt"));
        process_.start(QStringLiteral(PLATFORM_TEST_HELPER), {QStringLiteral("backdrop"), colour.name(), marker_});
        return process_.waitForStarted(10000) && QTest::qWaitFor([&] { return lines().contains("shown"); }, 20000);
    }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(5000);
    }
    void setColour(const QColor &colour) { process_.write((colour.name() + QLatin1Char('\n')).toLatin1()); }
    int clicks() const { return lines().count(QStringLiteral("clicked")); }
    QPoint buttonCentre() const { return QPoint(980, 330); }

private:
    QStringList lines() const
    {
        QFile file(marker_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QTemporaryDir dir_;
    QString marker_;
    QProcess process_;
};

class ProjectionScreens : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(wm.start());
        if (GetParam()) {
            ASSERT_TRUE(compositor.start()) << "xcompmgr is missing (platform/deps.txt)";
        }
        ASSERT_EQ(platform::X11DesktopWindows().hasCompositor(), GetParam());
        // The window asks the real desktop whether translucency shows.
        services->desktop.setCompositor(platform::X11DesktopWindows().hasCompositor());
        const QScreen *screen = QGuiApplication::primaryScreen();
        services->screen.screen = screen->geometry();
        services->screen.available = screen->availableGeometry();
        ASSERT_TRUE(backdrop.start(kDesktop));
        ASSERT_TRUE(QTest::qWaitFor([] { return near(grabScreen().pixelColor(700, 500), kDesktop); }, 20000));
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        backdrop.stop();
        compositor.stop();
        wm.stop();
    }
    QString suffix() const { return GetParam() ? QStringLiteral("_composited") : QStringLiteral("_bare"); }

    WindowManager wm;
    CompositingManager compositor;
    Backdrop backdrop;
};

TEST_P(ProjectionScreens, RecordFrameShowsTheScreenAndLetsClicksThrough)
{
    // A whole-screen recording: the frame lies along the screen's edges.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect area = pictor::recordAreaFor(screen, screen);
    RecordAreaBox box;
    box.setGeometry(area.adjusted(-3, -3, 3, 3));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, 30000));
    QImage shot;
    const auto redAlongLeftEdge = [&] {
        int red = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            red += near(shot.pixelColor(box.x() + 1, y), Qt::red, 60);
        return red;
    };
    // The recorded area shows the desktop, not a black sheet, and the red
    // frame is painted (a compositor may show the window before its frame).
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = grabScreen();
        return near(shot.pixelColor(700, 500), kDesktop) && near(shot.pixelColor(area.left() + 10, 200), kDesktop)
            && redAlongLeftEdge() > area.height() / 4;
    }, 10000));
    saveGrab(shot, QStringLiteral("record_frame_full_screen") + suffix());
    EXPECT_GT(redAlongLeftEdge(), area.height() / 4);
    // A click inside the recorded area reaches the window beneath.
    ASSERT_TRUE(clickOnScreen(backdrop.buttonCentre()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return backdrop.clicks() == 1; }, 10000));
}

TEST_P(ProjectionScreens, DrawingLayerOverTheDesktopShowsItAndLetsClicksThrough)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    // The start's camera reopening is over before the mode changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->cameraReopening().pending; }, 10000));
    w->EnterDesktopMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 10000));
    QTest::qWait(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return near(grabScreen().pixelColor(700, 500), kDesktop); }, 10000));

    w->ShowViewForDrawing(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(namedChild<QDockWidget>(w, "layerDock"), 30000));
    const QRect layer = namedChild<QDockWidget>(w, "layerDock")->geometry();
    EXPECT_EQ(layer.topLeft(), QPoint(0, 0));
    // A blue square drawn on the layer, away from the button beneath.
    auto *square = w->drawingLayerScene()->addRect(QRectF(400, 600, 120, 120), QPen(Qt::NoPen), QBrush(Qt::blue));
    ASSERT_NE(square, nullptr);
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = grabScreen();
        return near(shot.pixelColor(700, 500), kDesktop) && near(shot.pixelColor(460, 660), Qt::blue);
    }, 10000));
    saveGrab(shot, QStringLiteral("drawing_layer_over_desktop") + suffix());

    // The mouse goes through the layer: the desktop shows live around the
    // drawing.
    w->TransViewForDrawing(true);
    backdrop.setColour(kChanged);
    // The desktop's repaint can reach a compositor before the layer's new
    // shape does, and it then keeps the old picture there until the desktop
    // paints again: the desktop repaints now and then, as a live one does.
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = grabScreen();
        if (near(shot.pixelColor(700, 500), kChanged) && near(shot.pixelColor(460, 660), Qt::blue))
            return true;
        if (sinceRepaint.elapsed() > 300) {
            backdrop.setColour(kChanged);
            sinceRepaint.restart();
        }
        return false;
    }, 10000)) << "desktop " << shot.pixelColor(700, 500).name().toStdString() << ", drawing "
               << shot.pixelColor(460, 660).name().toStdString();
    saveGrab(shot, QStringLiteral("drawing_layer_click_through") + suffix());

    // Drawing again: the layer shows the desktop as it is now and takes the
    // mouse, so a click on the button beneath does not reach it.
    w->ShowViewForDrawing(true);
    backdrop.setColour(kDesktop);
    QTest::qWait(500);  // the desktop's repaint must not show through the layer
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = grabScreen();
        return near(shot.pixelColor(700, 500), GetParam() ? kDesktop : kChanged)
               && near(shot.pixelColor(460, 660), Qt::blue);
    }, 10000));
    ASSERT_TRUE(clickOnScreen(backdrop.buttonCentre()));
    QTest::qWait(500);
    EXPECT_EQ(backdrop.clicks(), 0);

    // Through the layer again: a real click reaches the program beneath.
    w->TransViewForDrawing(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(namedChild<QDockWidget>(w, "layerDock"), 30000));
    // The X server takes the layer's new input shape in its own time on a
    // loaded machine: a click it still swallowed is given again.
    bool reached = false;
    for (int attempt = 0; attempt < 10 && !reached; ++attempt) {
        ASSERT_TRUE(clickOnScreen(backdrop.buttonCentre()));
        reached = QTest::qWaitFor([&] { return backdrop.clicks() >= 1; }, 1000);
    }
    EXPECT_TRUE(reached);
    w->ShowViewForDrawing(false);
}

// "PPT" from the live view: the drawing bar stands on the screen's bottom
// edge, drawn, not black, also after the hidden window is resized.
TEST_P(ProjectionScreens, PresentationBarsStandOnTheScreenAndAreNotBlack)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    // The start's camera reopening is over before the mode changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->cameraReopening().pending; }, 10000));
    w->EnterPPT();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->pointerBarDock.isVisible(); }, 10000));
    QImage shot;
    const auto blackShare = [&](const QRect &r) {
        int black = 0, all = 0;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2, ++all)
                black += QColor(shot.pixel(x, y)).lightness() < 12;
        return all ? double(black) / all : 1.0;
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    w->resize(831, 114);  // what the window manager may do to the hidden window
    const auto placed = [&] {
        const QRect bar = w->pointerBarDock.frameGeometry();
        return screen.contains(bar) && bar.bottom() >= screen.bottom() - 2;
    };
    EXPECT_TRUE(QTest::qWaitFor(placed, 10000)) << w->pointerBarDock.frameGeometry().y();
    const QRect bar = w->pointerBarDock.frameGeometry().intersected(screen);
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = grabScreen();
        return blackShare(bar) < 0.2;
    }, 10000)) << blackShare(bar);
    saveGrab(shot, QStringLiteral("presentation_bars") + suffix());
}

TEST_P(ProjectionScreens, DesktopKeepsTheNavigationPanelReachable)
{
    // The real desktop, so that "Desktop" asks the window manager to show it.
    platform::X11DesktopWindows desktop;
    presenter::Services real = services->services();
    real.desktop = &desktop;
    window = std::make_unique<MainWindow>(real);
    MainWindow *w = window.get();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->cameraReopening().pending; }, 10000));
    NavigationDialog *panel = namedChild<NavigationDialog>(w, "navigationPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 30000));
    QPushButton *desktopButton = panel->getUi()->btnDesktop;
    ASSERT_TRUE(clickOnScreen(desktopButton->mapToGlobal(desktopButton->rect().center())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 10000));
    // The window manager shows the desktop (it hides the backdrop, a normal
    // window, too) but leaves the panel: its button is drawn, text and all.
    const QRect button(desktopButton->mapToGlobal(QPoint(0, 0)), desktopButton->size());
    QImage shot;
    const auto drawn = [&](const QRect &r) {
        QSet<QRgb> colours;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                colours.insert(shot.pixel(x, y));
        return colours.size();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = grabScreen();
        return !near(shot.pixelColor(700, 500), kDesktop) && drawn(button) > 8;
    }, 10000));
    saveGrab(shot, QStringLiteral("desktop_keeps_panel") + suffix());
    // Its "Presenter" button leads back to Pictor's window.
    QPushButton *presenter = panel->getUi()->btnVisualizor;
    ASSERT_TRUE(clickOnScreen(presenter->mapToGlobal(presenter->rect().center())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->isVisible(); }, 10000));
}

INSTANTIATE_TEST_SUITE_P(Compositor, ProjectionScreens, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("WithXcompmgr") : std::string("OpenboxAlone");
                         });

}  // namespace
