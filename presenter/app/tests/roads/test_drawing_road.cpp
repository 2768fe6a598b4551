// The teacher's drawings, by real clicks and drags through the X server
// (XTest), with and without a compositing manager, at the screen size the
// test runs on: a drawing in the edit mode reaches every written file (Save
// As, Save, PDF, print to a file, Exit -> Save), each read back by an outside
// tool; and a stroke in the presentation mode leaves the panel reachable, so
// "Presenter" brings the live view back.
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/ModeTables.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"
#include "pictor_testsupport/UrlCatcher.h"

#include "capture/VirtualCamera.h"
#include "platform/X11DesktopWindows.h"
#include "player/GraphicsItemRenderer.h"

#include "ClickRoad.h"
#include "LivePictor.h"

#include <QToolButton>
#include <QToolBar>
#include <QMenu>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QAbstractPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace pictor_test;
using namespace road::live;

namespace {

// The share of the pen's red among the pixels of `area` of a picture file,
// as ImageMagick reads it.
double redShare(const QString &file, const QRect &area)
{
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    const QString mean = run(QStringLiteral("convert"),
                             {file, QStringLiteral("-crop"), crop, QStringLiteral("+repage"), QStringLiteral("-fx"),
                              QStringLiteral("(r>0.6 && g<0.4 && b<0.4) ? 1 : 0"), QStringLiteral("-format"),
                              QStringLiteral("%[fx:mean]"), QStringLiteral("info:")});
    bool ok = false;
    const double share = mean.toDouble(&ok);
    return ok ? share : -1;
}

// The first page of a PDF as a PNG, at `dpi`, by pdftoppm.
QString pdfPage(const QString &pdf, int dpi)
{
    const QString stem = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-singlefile"), pdf, stem});
    return QFile::exists(stem + QStringLiteral(".png")) ? stem + QStringLiteral(".png") : QString();
}

// The picture's band around a stroke from `a` to `b` (picture points).
QRect strokeBand(const QPointF &a, const QPointF &b)
{
    const int left = int(std::min(a.x(), b.x()));
    const int right = int(std::max(a.x(), b.x()));
    const int inset = (right - left) / 5;
    const int y = int((a.y() + b.y()) / 2);
    return QRect(left + inset, y - 12, right - left - 2 * inset, 25);
}


// A stroke with the side bar's pen across the canvas at `height` (a share of
// its height); the picture's band around it.
void drawStroke(MainWindow &w, double height, QRect *band)
{
    ASSERT_TRUE(choosePen(w)) << road::under(road::barButton(w.sideBar, w.freeHandBarAct)) << "; "
                              << sideBarState(w);
    QWidget *canvas = editViewOf(&w)->viewport();
    const QPoint from(canvas->width() * 3 / 10, int(canvas->height() * height));
    const QPoint to(canvas->width() * 7 / 10, int(canvas->height() * height));
    const int itemsBefore = itemCount(w.editModeScene());
    ASSERT_TRUE(realDrag(canvas, from, to));
    ASSERT_TRUE(waitFor([&] { return itemCount(w.editModeScene()) > itemsBefore; }));
    *band = strokeBand(editViewOf(&w)->mapToScene(from), editViewOf(&w)->mapToScene(to));
}

class DrawingRoad : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(DrawingRoad, EditModeDrawingReachesEveryWrittenFile)
{
    UrlCatcher desktop;
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());

    QString captured;
    ASSERT_NO_FATAL_FAILURE(captureIntoEditMode(w, &captured));

    // A red stroke with the side bar's pen across the picture's middle.
    ASSERT_TRUE(choosePen(w)) << sideBarState(w);
    QWidget *canvas = editViewOf(&w)->viewport();
    const QPoint from(canvas->width() * 3 / 10, canvas->height() / 2);
    const QPoint to(canvas->width() * 7 / 10, canvas->height() / 2);
    const int itemsBefore = itemCount(w.editModeScene());
    ASSERT_TRUE(realDrag(canvas, from, to));
    ASSERT_TRUE(waitFor([&] { return itemCount(w.editModeScene()) > itemsBefore; }));
    const QRect band = strokeBand(editViewOf(&w)->mapToScene(from), editViewOf(&w)->mapToScene(to));
    ASSERT_LT(redShare(captured, band), 0.01);
    EXPECT_TRUE(waitFor([&] { return w.saveAct->isEnabled(); })) << "a drawing is a change to save";
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("drawing_road_edit_") + tag).isEmpty());

    // Save As PNG.
    const QString png = pictor.out.filePath(QStringLiteral("drawn.png"));
    pictor.live.fakes.prompter.answerFiles({png}, QStringLiteral("png  files(*.png)"));
    ASSERT_TRUE(realClick(road::barButton(w.topBar, w.saveAsAct)));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(png); }));
    EXPECT_GT(redShare(png, band), 0.05);

    // Export -> "To PDF".
    const QString pdf = pictor.out.filePath(QStringLiteral("drawn.pdf"));
    pictor.live.fakes.prompter.answerFiles({pdf});
    {
        road::Script script(30000);
        script.add(
            "export menu", [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; },
            [] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QAction *entry = road::menuEntry(menu, QStringLiteral("To PDF"));
                return entry && realClick(menu, menu->actionGeometry(entry).center());
            });
        script.start();
        ASSERT_TRUE(realClick(road::barButton(w.topBar, w.exportAct)));
        ASSERT_TRUE(waitFor([&] { return script.finished() && QFile::exists(pdf); }, 40000))
            << script.failure().toStdString();
    }
    const QString pdfPng = pdfPage(pdf, 72);
    ASSERT_FALSE(pdfPng.isEmpty());
    EXPECT_GT(redShare(pdfPng, band), 0.05);

    // Save ("Image was modified!" -> Save): the file has the drawing and the
    // screen still shows it.
    pictor.live.fakes.prompter.answerMessage(QMessageBox::Save);
    const QDateTime written = QFileInfo(captured).lastModified();
    ASSERT_TRUE(realClick(road::barButton(w.topBar, w.saveAct)));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(captured).lastModified() != written && !w.saveAct->isEnabled(); }));
    EXPECT_GT(redShare(captured, band), 0.05);
    const QPoint middle = editViewOf(&w)->mapFromScene(QPointF(band.center()));
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = canvas->grab().toImage();
        int red = 0;
        for (int x = middle.x() - 30; x <= middle.x() + 30; ++x)
            for (int y = middle.y() - 6; y <= middle.y() + 6; ++y) {
                const QRgb p = shown.pixel(qBound(0, x, shown.width() - 1), qBound(0, y, shown.height() - 1));
                red += qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
            }
        return red > 20;
    })) << "the drawing stays on the screen after Save";

    // Print to a file: the preview's Print, then the file dialog's Save. The
    // printer writes a PDF (no print system on the test machine).
    const QString printed = pictor.out.filePath(QStringLiteral("printed.pdf"));
    w.printer()->setOutputFormat(QPrinter::PdfFormat);
    w.printer()->setOutputFileName(printed);
    {
        road::Script script(30000);
        // The preview's own "Print" button, once the shown dialog shows it.
        const auto printButton = []() -> QWidget * {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible())
                return nullptr;
            for (QToolBar *bar : preview->findChildren<QToolBar *>())
                for (QAction *a : bar->actions())
                    if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Print"))
                        return bar->widgetForAction(a);
            return nullptr;
        };
        script.add(
            "preview",
            [printButton] {
                QWidget *print = printButton();
                return print && print->isVisible() && road::showsAt(print, print->mapToGlobal(print->rect().center()));
            },
            [printButton] { return realClick(printButton()); });
        // Qt's print dialog ("Print to File (PDF)", the file named already)
        // or, for a printer set to PDF, its file dialog: its Print or Save.
        script.add(
            "print or file dialog",
            [] {
                QWidget *modal = QApplication::activeModalWidget();
                return (qobject_cast<QFileDialog *>(modal) || qobject_cast<QAbstractPrintDialog *>(modal)) &&
                       modal->isVisible();
            },
            [] {
                QWidget *dialog = QApplication::activeModalWidget();
                auto *buttons = dialog->findChild<QDialogButtonBox *>();
                QPushButton *accept = nullptr;
                for (auto which : {QDialogButtonBox::Save, QDialogButtonBox::Open, QDialogButtonBox::Ok})
                    if (!accept && buttons)
                        accept = buttons->button(which);
                return realClick(accept);
            });
        script.onFailure = [&] { saveGrab(screenShot(), QStringLiteral("drawing_road_print_failure_") + tag); };
        script.start();
        ASSERT_TRUE(realClick(road::barButton(w.topBar, w.printAct)));
        const bool done = waitFor([&] { return script.finished() && QFile::exists(printed); }, 90000);
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_TRUE(done) << script.failure().toStdString() << " finished " << script.finished() << " modal "
                          << (modal ? modal->metaObject()->className() : "none") << " files "
                          << QDir(pictor.out.path()).entryList(QDir::Files).join(' ').toStdString();
    }
    // The page holds the picture scaled and centred: its red lies in the
    // middle band of the printed picture.
    const QString printedPng = pdfPage(printed, 50);
    ASSERT_FALSE(printedPng.isEmpty());
    const QImage printedPage(printedPng);
    QRect onPage;
    for (int y = 0; y < printedPage.height(); ++y)
        for (int x = 0; x < printedPage.width(); ++x)
            if (qGray(printedPage.pixel(x, y)) < 245)
                onPage |= QRect(x, y, 1, 1);
    ASSERT_FALSE(onPage.isEmpty());
    const QSizeF scale(double(onPage.width()) / w.editModeScene()->sceneRect().width(),
                       double(onPage.height()) / w.editModeScene()->sceneRect().height());
    const QRect printedBand(onPage.left() + int(band.x() * scale.width()), onPage.top() + int(band.y() * scale.height()),
                            std::max(1, int(band.width() * scale.width())), std::max(3, int(band.height() * scale.height())));
    EXPECT_GT(redShare(printedPng, printedBand), 0.05);

}

// Exit with a drawing not saved yet: "Image was modified!" -> Save writes it.
TEST_P(DrawingRoad, ExitSavesTheDrawing)
{
    UrlCatcher desktop;
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    QString captured;
    ASSERT_NO_FATAL_FAILURE(captureIntoEditMode(w, &captured));
    QRect band;
    ASSERT_NO_FATAL_FAILURE(drawStroke(w, 0.6, &band));
    ASSERT_LT(redShare(captured, band), 0.01);
    ASSERT_TRUE(waitFor([&] { return w.saveAct->isEnabled(); }));
    pictor.live.fakes.prompter.answerMessage(QMessageBox::Save);
    ASSERT_TRUE(realClick(namedChild<NavigationDialog>(&w, "navigationPanel")->getUi()->btnExit)) << road::under(namedChild<NavigationDialog>(&w, "navigationPanel")->getUi()->btnExit);
    ASSERT_TRUE(waitFor([&] { return !w.isVisible(); }, 10000));
    EXPECT_GT(redShare(captured, band), 0.05);
}

TEST_P(DrawingRoad, PresentationStrokeLeavesThePanelReachable)
{
    Pictor pictor(GetParam());
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    // The presentation program's window is there already.
    pictor.live.fakes.desktop.addWindow(QStringLiteral("lesson.pptx - PowerPoint"));

    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    ASSERT_TRUE(realClick(panel->getUi()->btnPPT)) << road::under(panel->getUi()->btnPPT);
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::PresentationMode && w.pointerBarDock.isVisible(); }, 10000));

    // The pen, one stroke on the drawing layer.
    ASSERT_TRUE(realClick(road::barButton(w.pointerBar, w.freeHandBarAct))) << road::under(
        road::barButton(w.pointerBar, w.freeHandBarAct));
    ASSERT_TRUE(waitFor([&] { return namedChild<QDockWidget>(&w, "layerDock")->isVisible() && layerViewOf(&w) && layerViewOf(&w)->isVisible(); }, 10000));
    QWidget *layer = layerViewOf(&w)->viewport();
    const int itemsBefore = itemCount(w.drawingLayerScene());
    ASSERT_TRUE(realDrag(layer, QPoint(layer->width() / 3, layer->height() / 3),
                         QPoint(layer->width() / 2, layer->height() / 3 + 40)));
    ASSERT_TRUE(waitFor([&] { return itemCount(w.drawingLayerScene()) > itemsBefore; }));

    // The panel and the bar still show above the layer.
    QPushButton *presenter = panel->getUi()->btnVisualizor;
    QWidget *pen = road::barButton(w.pointerBar, w.freeHandBarAct);
    const bool panelShows = road::waitShown(presenter, presenter->rect().center());
    const bool barShows = road::waitShown(pen, pen->rect().center());
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("drawing_road_ppt_stroke_") + tag).isEmpty());
    EXPECT_TRUE(panelShows) << road::under(presenter);
    // One mode is on: PPT's button alone is checked.
    QStringList checked;
    for (QPushButton *button : panel->getUi()->buttons())
        if (button->isCheckable() && button->isChecked())
            checked << button->objectName();
    EXPECT_EQ(checked, QStringList{QStringLiteral("btnPPT")});
    EXPECT_TRUE(barShows) << road::under(pen);

    // "Presenter": the live view is back.
    ASSERT_NO_FATAL_FAILURE(presenterBringsLiveViewBack(w, presenter));
    EXPECT_TRUE(waitFor([&] { return road::showsAt(w.activeView()->viewport(),
                                                    w.activeView()->viewport()->mapToGlobal(
                                                        w.activeView()->viewport()->rect().center())); },
                        10000))
        << road::under(w.activeView()->viewport());
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("drawing_road_ppt_back_") + tag).isEmpty());
}

// The screen over a widget, as the X server shows it.
QImage shownOver(QWidget *widget)
{
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return screenShot().copy(area);
}

// A pen chosen on the live view: the drawing layer covers the picture, and
// the picture goes on moving under it (the camera's frame counter changes on
// the screen), before and after a stroke.
TEST_P(DrawingRoad, LivePictureMovesUnderTheDrawingLayer)
{
    Pictor pictor(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    ASSERT_EQ(w.currentWorkMode(), presenter::CameraMode);
    QWidget *live = paneViewOf(&w, 1)->viewport();
    QWidget *pen = road::barButton(w.pointerBar, w.freeHandBarAct);
    ASSERT_TRUE(realClick(pen)) << road::under(pen);
    ASSERT_TRUE(waitFor([&] { return namedChild<QDockWidget>(&w, "layerDock")->isVisible() && layerViewOf(&w) && layerViewOf(&w)->isVisible(); }, 10000));
    QWidget *layer = layerViewOf(&w)->viewport();
    // The layer is what shows over the picture.
    ASSERT_TRUE(road::waitShown(layer, layer->mapFromGlobal(live->mapToGlobal(live->rect().center()))))
        << road::under(live);

    const auto keepsMoving = [&](const char *when) {
        const QImage first = shownOver(live);
        QImage later;
        const bool moved = waitFor([&] {
            later = shownOver(live);
            return later != first;
        }, 20000);
        EXPECT_TRUE(moved) << when << ": the picture stands still on the screen";
        // Still the camera's picture: its desk shows.
        int desk = 0;
        for (int y = 0; y < later.height(); y += 4)
            for (int x = 0; x < later.width(); x += 4) {
                const QColor c = later.pixelColor(x, y);
                desk += qAbs(c.red() - kDesk.red()) < 40 && qAbs(c.green() - kDesk.green()) < 40
                        && qAbs(c.blue() - kDesk.blue()) < 40;
            }
        EXPECT_GT(desk, (later.width() / 4) * (later.height() / 4) / 20) << when;
    };
    keepsMoving("pen chosen");
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("drawing_road_live_under_layer_") + tag).isEmpty());

    const int itemsBefore = itemCount(w.drawingLayerScene());
    ASSERT_TRUE(realDrag(layer, QPoint(layer->width() / 3, layer->height() / 2),
                         QPoint(layer->width() * 2 / 3, layer->height() / 2)));
    ASSERT_TRUE(waitFor([&] { return itemCount(w.drawingLayerScene()) > itemsBefore; }));
    keepsMoving("after a stroke");
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("drawing_road_live_under_stroke_") + tag).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DrawingRoad, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("OpenboxWithXcompmgr") : std::string("OpenboxAlone");
                         });
