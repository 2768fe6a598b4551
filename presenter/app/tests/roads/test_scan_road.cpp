// The scan mode's picture, by real clicks through the X server: a capture is
// opened in the edit mode, the camera's scene changes, and Scan's Color Scan
// and B/W Scan write what the live view shows, never the edited picture;
// with the live view frozen, the frozen frame.
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"

#include "presenter/WorkModes.h"

#include "capture/VirtualCamera.h"
#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"

#include "ClickRoad.h"
#include "LivePictor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdio>

using namespace pictor_test;
using road::live::captureIntoEditMode;
using road::live::Pictor;
using road::live::realClick;
using road::live::screenShot;

namespace {

// Pages told apart by where they are light, in colour and in black and
// white alike: A (dark red top, light bottom), B (light top, dark bottom),
// C (light left, dark right).
enum class Page { A, B, C, Other };

const char *pageName(Page page)
{
    switch (page) {
    case Page::A:
        return "A";
    case Page::B:
        return "B";
    case Page::C:
        return "C";
    default:
        return "other";
    }
}

QString writePage(const QString &folder, const QString &name, const std::function<void(QPainter &)> &paint)
{
    QImage page(1600, 1200, QImage::Format_RGB32);
    QPainter p(&page);
    paint(p);
    p.end();
    const QString path = folder + QLatin1Char('/') + name;
    return page.save(path) ? path : QString();
}

QString writePageA(const QString &folder)
{
    return writePage(folder, QStringLiteral("a.png"), [](QPainter &p) {
        p.fillRect(QRect(0, 0, 1600, 600), QColor(150, 30, 30));
        p.fillRect(QRect(0, 600, 1600, 600), QColor(230, 230, 160));
    });
}

QString writePageB(const QString &folder)
{
    return writePage(folder, QStringLiteral("b.png"), [](QPainter &p) {
        p.fillRect(QRect(0, 0, 1600, 600), QColor(235, 235, 215));
        p.fillRect(QRect(0, 600, 1600, 600), QColor(25, 60, 25));
    });
}

QString writePageC(const QString &folder)
{
    return writePage(folder, QStringLiteral("c.png"), [](QPainter &p) {
        p.fillRect(QRect(0, 0, 800, 1200), QColor(235, 235, 235));
        p.fillRect(QRect(800, 0, 800, 1200), QColor(20, 20, 80));
    });
}

// Which page a picture (a frame or a written file, colour or bilevel) shows.
Page pageOf(const QImage &picture)
{
    if (picture.isNull())
        return Page::Other;
    const QImage small = picture.convertToFormat(QImage::Format_RGB32)
                             .scaled(40, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto mean = [&](const QRect &area) {
        double sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                sum += qGray(small.pixel(x, y));
        return sum / (area.width() * area.height());
    };
    const double top = mean(QRect(3, 3, 34, 9)), bottom = mean(QRect(3, 18, 34, 9));
    const double left = mean(QRect(3, 3, 14, 24)), right = mean(QRect(23, 3, 14, 24));
    if (top - bottom > 80 && std::abs(left - right) < 40)
        return Page::B;
    if (left - right > 80 && std::abs(top - bottom) < 40)
        return Page::C;
    if (bottom - top > 80 && std::abs(left - right) < 40)
        return Page::A;
    return Page::Other;
}

// True when every pixel is black or white.
bool bilevel(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 7)
        for (int x = 0; x < rgb.width(); x += 7) {
            const int g = qGray(rgb.pixel(x, y));
            if (g > 40 && g < 215)
                return false;
        }
    return true;
}

QStringList scanFiles(const MainWindow &w)
{
    QStringList found;
    for (const QString &folder : {w.workFolder, w.saveFolder})
        for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("Image*")}, QDir::Files))
            if (!found.contains(info.absoluteFilePath()))
                found << info.absoluteFilePath();
    return found;
}

// A real click on the top bar's button for `action`; the new scan's file,
// once written whole.
QString scanBy(MainWindow &w, QAction *action)
{
    QWidget *button = road::barButton(w.topBar, action);
    if (!button || !waitFor([&] { return button->isEnabled(); }, 30000)) {
        std::fprintf(stderr, "the scan button is missing or stays grey\n");
        return QString();
    }
    const QStringList before = scanFiles(w);
    if (!realClick(button)) {
        std::fprintf(stderr, "the click missed: %s\n", road::under(button).c_str());
        return QString();
    }
    QString file;
    waitFor(
        [&] {
            for (const QString &f : scanFiles(w))
                if (!before.contains(f) && !QImage(f).isNull())
                    file = f;
            return !file.isEmpty();
        },
        30000);
    return file;
}

}  // namespace

TEST(ScanRoad, ScansTakeTheLiveFrameNeverTheEditedPicture)
{
    Pictor pictor(false);
    pictor.pageWriter = writePageA;
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;

    // A capture of page A, opened in the edit mode.
    QString captured;
    ASSERT_NO_FATAL_FAILURE(captureIntoEditMode(w, &captured));
    const QByteArray editedBytes = [&] {
        QFile f(captured);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_EQ(pageOf(QImage(captured)), Page::A);

    // The camera's scene changes: pages B and C in turn, frame by frame, from
    // its next opening on (the scan mode opens it).
    const QString pageB = writePageB(pictor.out.path());
    const QString pageC = writePageC(pictor.out.path());
    ASSERT_FALSE(pageB.isEmpty());
    ASSERT_FALSE(pageC.isEmpty());
    ScopedEnv scene("SUITE_CAMERA_PICTURES", QFile::encodeName(pageB + QLatin1Char(':') + pageC));
    capture::VirtualCamera::resetToDefault();

    ASSERT_TRUE(realClick(w.scanModeBtn)) << road::under(w.scanModeBtn);
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::ScanMode; }, 10000));
    DiagramScene *live = w.activeScene();
    ASSERT_TRUE(waitFor([&] { return live->isCamera0Open() && live->shownItem() == live->rendererItem(); }, 30000));
    liveplay::GraphicsItemRenderer *renderer = live->rendererItem();
    ASSERT_TRUE(waitFor(
        [&] {
            const Page shown = pageOf(renderer->GetCurrentFrame().toImage());
            return shown == Page::B || shown == Page::C;
        },
        30000))
        << "the live view shows " << pageName(pageOf(renderer->GetCurrentFrame().toImage()));
    // The screen shows the new page too, where the live picture lies.
    QGraphicsView *view = w.activeView();
    const auto onScreen = [&] {
        const QRect shown = view->mapFromScene(renderer->sceneBoundingRect()).boundingRect();
        const QRect global(view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
        return pageOf(screenShot().copy(global.intersected(view->viewport()->rect().translated(
            view->viewport()->mapToGlobal(QPoint(0, 0))))));
    };
    EXPECT_TRUE(waitFor([&] { return onScreen() == Page::B || onScreen() == Page::C; }, 30000))
        << "the screen shows page " << pageName(onScreen());
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("scan_road_live")).isEmpty());

    // Color Scan and B/W Scan: what the live view shows, B or C, never A.
    struct Case {
        QAction *action;
        const char *name;
        bool blackAndWhite;
    };
    for (const Case &c : {Case{w.colorScanAct, "colour", false}, Case{w.bwScanAct, "black and white", true}}) {
        SCOPED_TRACE(c.name);
        const QString file = scanBy(w, c.action);
        ASSERT_FALSE(file.isEmpty());
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_NE(written.readAll(), editedBytes);
        const QImage picture(file);
        const Page page = pageOf(picture);
        EXPECT_TRUE(page == Page::B || page == Page::C)
            << file.toStdString() << " shows page " << pageName(page)
            << saveGrab(picture, QStringLiteral("scan_road_") + QLatin1String(c.name)).toStdString();
        EXPECT_EQ(bilevel(picture), c.blackAndWhite);
    }

    // Frozen (the player paused, as Lock Screen does): the camera goes on
    // with its pages, and each scan writes the frozen frame.
    ASSERT_NE(live->mainPlayer(), nullptr);
    live->mainPlayer()->pause(true);
    ASSERT_TRUE(live->mainPlayer()->isPaused());
    const QImage frozen = renderer->GetCurrentFrame().toImage();
    const Page frozenPage = pageOf(frozen);
    ASSERT_TRUE(frozenPage == Page::B || frozenPage == Page::C) << pageName(frozenPage);
    for (const Case &c : {Case{w.colorScanAct, "frozen colour", false}, Case{w.bwScanAct, "frozen black and white", true},
                          Case{w.colorScanAct, "frozen colour again", false}}) {
        SCOPED_TRACE(c.name);
        const int delivered = capture::VirtualCamera::framesDelivered(0);
        ASSERT_TRUE(waitFor([&] { return capture::VirtualCamera::framesDelivered(0) > delivered + 6; }, 30000))
            << "the camera stopped";
        EXPECT_EQ(pageOf(renderer->GetCurrentFrame().toImage()), frozenPage) << "the view did not stay frozen";
        const QString file = scanBy(w, c.action);
        ASSERT_FALSE(file.isEmpty());
        const QImage picture(file);
        EXPECT_EQ(pageOf(picture), frozenPage)
            << file.toStdString() << " shows page " << pageName(pageOf(picture)) << ", the frozen frame "
            << pageName(frozenPage);
        EXPECT_EQ(bilevel(picture), c.blackAndWhite);
        if (!c.blackAndWhite) {
            // The frozen frame itself, pixel for pixel but for the JPEG's loss.
            ASSERT_EQ(picture.size(), frozen.size());
            const QImage a = picture.convertToFormat(QImage::Format_RGB32).scaled(64, 48);
            const QImage b = frozen.convertToFormat(QImage::Format_RGB32).scaled(64, 48);
            double difference = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            EXPECT_LT(difference / (64 * 48), 6.0);
        }
    }
    // Unfrozen, the screen shows the camera's page again once new frames
    // are painted (a grab at once may catch the view before its repaint).
    live->mainPlayer()->pause(false);
    const int resumedAt = capture::VirtualCamera::framesDelivered(0);
    ASSERT_TRUE(waitFor([&] { return capture::VirtualCamera::framesDelivered(0) > resumedAt + 6; }, 30000))
        << "the camera stopped";
    EXPECT_TRUE(waitFor([&] { return onScreen() == Page::B || onScreen() == Page::C; }, 30000))
        << "the screen shows page " << pageName(onScreen()) << " after the view was unfrozen";
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("scan_road_done")).isEmpty());
}
