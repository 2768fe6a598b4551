// The editing and output road by clicks only, under a window manager: pages
// captured with auto processing, then in edit mode the side bar's and the
// main bar's commands, an item's menu, the save question, Save As, the print
// preview and every entry of the export menu.
#include "WindowFixture.h"

#include "scanner_testsupport/FakeMailTool.h"

#include "scanner_testsupport/ShownWindow.h"

#include "scanner/QMultiPDF_Dialog.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/QMyView.h"

#include "processing/PageAutoProcess.h"

#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using scanner_test::clickAction;
using scanner_test::clickVisible;
using scanner_test::saveGrab;
using scanner_test::showMaximisedLive;
using scanner_test::waitFor;

namespace {

int itemsOfType(QGraphicsScene *scene, int type)
{
    int n = 0;
    for (QGraphicsItem *item : scene->items())
        n += item->type() == type;
    return n;
}

// A drag with the left button over the view, in scene coordinates.
void dragOnView(QMyView *view, QPointF from, QPointF to)
{
    QWidget *port = view->viewport();
    const QPoint a = view->mapFromScene(from);
    const QPoint b = view->mapFromScene(to);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, a);
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(port, a + (b - a) * i / 8);
        scanner_test::moveMouseAndWait(port, a + (b - a) * i / 8);
    }
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, b);
}

// Clicks `entry` in the pop-up menu once it is shown; `after` runs when the
// menu has closed. Call before the click that opens the menu.
void clickInPopupLater(QAction *entry, bool *done, const QString &shot = QString())
{
    QTimer::singleShot(0, [entry, done, shot] {
        QMenu *menu = nullptr;
        waitFor([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }, 5000);
        if (!menu)
            return;
        scanner_test::waitForRepaint(menu);
        if (!shot.isEmpty())
            saveGrab(menu->grab().toImage(), shot);
        const QRect r = menu->actionGeometry(entry);
        if (r.isEmpty()) {
            menu->close();
            return;
        }
        QTest::mouseMove(menu, r.center());
        scanner_test::moveMouseAndWait(menu, r.center());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, r.center());
        *done = true;
    });
}

// Black and white only, and both of them.
bool onlyBlackAndWhite(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return false;
    bool black = false, white = false;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = row[x] | 0xff000000u;
            black = black || p == qRgb(0, 0, 0);
            white = white || p == qRgb(255, 255, 255);
            if (p != qRgb(0, 0, 0) && p != qRgb(255, 255, 255))
                return false;
        }
    }
    // Text on paper: both.
    return black && white;
}

// The picture type identify reads from a file ("JPEG", "PNG", "BMP3" ...); empty when
// there is no file or identify cannot read it.
QString identifyFormat(const QString &path)
{
    if (!QFile::exists(path))
        return QString();
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

bool jobsIdle(MainWindow &w)
{
    auto *q = w.findChild<scanner::AutoProcessQueue *>();
    return !q || (q->runningCount() == 0 && q->waitingCount() == 0);
}

}  // namespace

class ScannerEditOutputRoad : public ScreenWindowTest {};

TEST_F(ScannerEditOutputRoad, ClicksReachEveryEditingAndOutputCommand)
{
    auto w = fx.makeWindow();
    ASSERT_TRUE(showMaximisedLive(w.get()));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    auto *side = w->findChild<QToolBar *>("sideToolBar");
    const QString folder = w->currentFolderPath();
    auto &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.Info17 = true;  // deskew after scanning
    config.Info38 = false;
    config.Info11 = QStringLiteral("https://fax.example.org/send");

    // Two pages; their jobs straighten them.
    ASSERT_TRUE(clickAction(bar, w->action("colorScanAct")));
    // The button is back when the first page's flight has landed.
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorScanAct")); }, 20000));
    ASSERT_TRUE(waitFor([&] { return QDir(folder).entryList(QDir::Files).size() == 2 && jobsIdle(*w); }, 120000));

    // Edit mode; a click on a thumbnail shows its page.
    ASSERT_TRUE(clickVisible(w->barWidget("editModeButton")));
    ASSERT_EQ(w->currentWorkMode(), scanner::EditMode);
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_EQ(list->thumbnails.size(), 2);
    ImageThumbnail *first = list->thumbnails.first();
    QTest::mouseClick(list->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->view->mapFromScene(first->sceneBoundingRect().center()));
    DiagramScene *scene = w->cameraScene();
    ASSERT_TRUE(waitFor([&] { return w->currentImageFile() == first->GetFilePath(); }, 10000));
    const QSize pageSize = scene->picture.size();
    ASSERT_GT(pageSize.width(), 1);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_edit_page_shown").isEmpty());

    // The side bar: turn, mirror, zoom.
    ASSERT_TRUE(clickAction(side, w->action("turnRightAct")));
    EXPECT_EQ(scene->picture.size(), pageSize.transposed());
    EXPECT_TRUE(w->action("saveAct")->isEnabled());
    ASSERT_TRUE(clickAction(side, w->action("turnLeftAct")));
    EXPECT_EQ(scene->picture.size(), pageSize);
    const QImage beforeMirror = scene->picture.toImage();
    ASSERT_TRUE(clickAction(side, w->action("mirrorHAct")));
    EXPECT_EQ(scene->picture.toImage(), beforeMirror.mirrored(true, false));
    ASSERT_TRUE(clickAction(side, w->action("mirrorVAct")));
    EXPECT_EQ(scene->picture.toImage(), beforeMirror.mirrored(true, true));
    QMyView *view = w->cameraView();
    const double fitted = view->zoomFactor();
    ASSERT_TRUE(clickAction(side, w->action("zoomInAct")));
    EXPECT_GT(view->zoomFactor(), fitted);
    ASSERT_TRUE(clickAction(side, w->action("zoomOutAct")));
    ASSERT_TRUE(clickAction(side, w->action("fullSizeAct")));
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
    ASSERT_TRUE(clickAction(side, w->action("fitViewAct")));
    EXPECT_NEAR(view->zoomFactor(), fitted, 1e-6);

    // Drawing: a rectangle, then the move tool, its menu and delete.
    const QRectF page(QPointF(0, 0), QSizeF(pageSize));
    ASSERT_TRUE(clickVisible(w->barWidget("rectButton")));
    EXPECT_EQ(scene->mode(), AnnotatingScene::ShapeMode);
    dragOnView(view, page.center() - QPointF(200, 150), page.center() + QPointF(100, 50));
    ASSERT_EQ(itemsOfType(scene, DiagramItem::Type), 1);
    DiagramItem *rect = nullptr;
    for (QGraphicsItem *item : scene->items())
        if (item->type() == DiagramItem::Type)
            rect = static_cast<DiagramItem *>(item);
    ASSERT_TRUE(rect);
    ASSERT_TRUE(clickVisible(w->barWidget("ellipseButton")));
    dragOnView(view, page.center() - QPointF(120, 100), page.center() + QPointF(150, 120));
    ASSERT_EQ(itemsOfType(scene, DiagramItem::Type), 2);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_edit_drawn").isEmpty());
    ASSERT_TRUE(clickAction(side, w->action("moveAct")));
    EXPECT_EQ(scene->mode(), AnnotatingScene::MoveMode);
    // A right click on the rectangle's visible corner opens its menu.
    const QPoint onRect = view->mapFromScene(rect->mapToScene(rect->boundingRect().topLeft() + QPointF(6, 6)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onRect);
    ASSERT_TRUE(waitFor([&] { return rect->isSelected(); }, 3000));
    bool menuClicked = false;
    clickInPopupLater(w->action("bringToFrontAct"), &menuClicked, "scanner_edit_item_menu");
    QContextMenuEvent context(QContextMenuEvent::Mouse, onRect, view->viewport()->mapToGlobal(onRect));
    QApplication::sendEvent(view->viewport(), &context);
    ASSERT_TRUE(waitFor([&] { return menuClicked; }, 5000));
    EXPECT_GT(rect->zValue(), 0.0);
    ASSERT_TRUE(clickAction(side, w->action("deleteAct")));
    EXPECT_EQ(itemsOfType(scene, DiagramItem::Type), 1);

    // A text: typed, then left.
    ASSERT_TRUE(clickVisible(w->barWidget("textButton")));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->mapFromScene(page.topLeft() + QPointF(60, 60)));
    ASSERT_TRUE(waitFor([&] { return itemsOfType(scene, DiagramTextItem::Type) == 1; }, 3000));
    QTest::keyClicks(view->viewport(), "Note");
    ASSERT_TRUE(scanner_test::waitForRepaint(view->viewport()));
    // The eraser tool and its cursor.
    ASSERT_TRUE(clickVisible(w->barWidget("eraserButton")));
    EXPECT_EQ(scene->mode(), AnnotatingScene::EraseMode);
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    ASSERT_TRUE(clickVisible(w->barWidget("clearButton")));
    EXPECT_TRUE(scene->items().isEmpty());

    // The main bar: processing commands, then "Restore".
    ASSERT_TRUE(clickAction(bar, w->action("deskewAct")));
    ASSERT_TRUE(clickAction(bar, w->action("autoCutAct")));
    ASSERT_TRUE(clickAction(bar, w->action("colorBoostAct")));
    ASSERT_TRUE(clickAction(bar, w->action("grayBoostAct")));
    EXPECT_TRUE(scene->picture.toImage().isGrayscale());
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_edit_processed").isEmpty());
    ASSERT_TRUE(clickAction(bar, w->action("restoreAct")));
    ASSERT_TRUE(waitFor([&] { return scene->picture.size() == pageSize; }, 5000));
    EXPECT_FALSE(scene->picture.toImage().isGrayscale());
    EXPECT_FALSE(w->action("saveAct")->isEnabled());
    // "B/W Boost": a page of black and white only.
    ASSERT_TRUE(clickAction(bar, w->action("bwBoostAct")));
    EXPECT_TRUE(onlyBlackAndWhite(scene->picture.toImage()));
    EXPECT_TRUE(w->action("saveAct")->isEnabled());
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_edit_bw_boost").isEmpty());
    ASSERT_TRUE(clickAction(bar, w->action("restoreAct")));
    ASSERT_TRUE(waitFor([&] { return !scene->picture.toImage().isGrayscale(); }, 5000));
    // "Auto Process": straightened, cut to the page, a grey page.
    ASSERT_TRUE(clickAction(bar, w->action("autoProcessAct")));
    EXPECT_TRUE(scene->picture.toImage().isGrayscale());
    EXPECT_LE(scene->picture.width(), pageSize.width());
    EXPECT_TRUE(w->action("saveAct")->isEnabled());
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_edit_auto_process").isEmpty());
    ASSERT_TRUE(clickAction(bar, w->action("restoreAct")));
    ASSERT_TRUE(waitFor([&] { return scene->picture.size() == pageSize; }, 5000));
    EXPECT_FALSE(scene->picture.toImage().isGrayscale());

    // "Select", a drag, "Crop".
    ASSERT_TRUE(clickAction(bar, w->action("selectAct")));
    EXPECT_TRUE(w->action("selectAct")->isChecked());
    dragOnView(view, page.topLeft() + QPointF(40, 30), page.center());
    ASSERT_TRUE(scene->cropRectItem() && scene->cropRectItem()->isVisible());
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_edit_crop_area").isEmpty());
    ASSERT_TRUE(clickAction(bar, w->action("cropAct")));
    EXPECT_LT(scene->picture.width(), pageSize.width());
    EXPECT_TRUE(w->action("moveAct")->isChecked());

    // "Save" asks, then writes the cropped page over its file.
    const QString shownFile = w->currentImageFile();
    const QSize cropped = scene->picture.size();
    fx.prompter.answerMessage(QMessageBox::Save);
    ASSERT_TRUE(clickAction(bar, w->action("saveAct")));
    EXPECT_EQ(QImage(shownFile).size(), cropped);
    EXPECT_FALSE(w->action("saveAct")->isEnabled());

    // "Save As" through every offered type, answered as the file dialog
    // hands the filter back (blanks simplified); identify reads each file.
    const struct {
        const char *filter;
        const char *name;
        const char *format;
    } types[] = {{"jpeg files(*.jpg)", "copy.jpg", "JPEG"},
                 {"bmp files(*.bmp)", "copy.bmp", "BMP"},
                 {"png files(*.png)", "copy.png", "PNG"},
                 {"tiff files(*.tif)", "copy.tif", "TIFF"}};
    for (const auto &t : types) {
        fx.prompter.answerFiles({folder + "/copy"}, t.filter);
        ASSERT_TRUE(clickAction(bar, w->action("saveAsAct"))) << t.filter;
        // identify names Qt's BMP files "BMP3".
        const QString read = identifyFormat(folder + "/" + t.name);
        EXPECT_TRUE(read.startsWith(t.format)) << t.filter << ": " << read.toStdString();
    }

    // "Print": the preview comes up; it is looked at and closed.
    bool previewSeen = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = nullptr;
        waitFor([&] {
            dialog = QApplication::activeModalWidget();
            return dialog && dialog->objectName() == QLatin1String("printPreviewDialog") && dialog->isVisible();
        }, 15000);
        if (!dialog)
            return;
        scanner_test::waitForRepaint(dialog);
        previewSeen = dialog->windowTitle().endsWith(QFileInfo(shownFile).fileName());
        saveGrab(dialog->grab().toImage(), "scanner_print_preview");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(clickAction(bar, w->action("printAct")));
    EXPECT_TRUE(previewSeen);

    // The export menu, one entry after the other.
    struct Entry {
        const char *action;
        std::function<void()> prepare;
        std::function<bool()> done;
    };
    // The multi-page PDF dialog, found from a timer once it is open: Start,
    // then its second button closes it.
    bool multiPdfWritten = false;
    QTimer multiPdfWatch;
    multiPdfWatch.setInterval(100);
    QObject::connect(&multiPdfWatch, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QMultiPDF_Dialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || d->isConverting())
            return;
        if (QDir(folder).entryList({"2*.pdf"}, QDir::Files).size() == 1) {
            multiPdfWritten = true;
            multiPdfWatch.stop();
            QTest::mouseClick(d->findChild<QPushButton *>("pushButton_6"), Qt::LeftButton);
            return;
        }
        QTest::mouseClick(d->findChild<QPushButton *>("pushButton_5"), Qt::LeftButton);
    });
    std::function<void()> runMultiPdfDialog = [&] { multiPdfWatch.start(); };
    // The desktop's mail tool, with a mail program that takes the mail.
    scanner_test::FakeMailTool mailTool;
    const Entry entries[] = {
        {"toPdfAct", [&] { fx.prompter.answerFiles({folder + "/one.pdf"}); },
         [&] { return QFile::exists(folder + "/one.pdf"); }},
        {"toMultiPdfAct", [&] { runMultiPdfDialog(); },
         [&] { return multiPdfWritten; }},
        {"formatConvertAct", [&] { fx.prompter.answerFiles({folder + "/conv"}, "bmp files(*.bmp)"); },
         [&] { return identifyFormat(folder + "/conv.bmp").startsWith(QLatin1String("BMP")); }},
        {"faxToAct", [] {}, [&] { return fx.opened.contains(QUrl("https://fax.example.org/send")); }},
        {"emailAct", [] {}, [&] { return mailTool.calls(1).contains(QStringLiteral("--attach")); }},
    };
    for (const Entry &e : entries) {
        e.prepare();
        bool clicked = false;
        clickInPopupLater(w->action(e.action), &clicked,
                          e.action == QLatin1String("toPdfAct") ? QString("scanner_export_menu") : QString());
        ASSERT_TRUE(clickAction(bar, w->action("exportAct"))) << e.action;
        ASSERT_TRUE(waitFor([&] { return clicked; }, 5000)) << e.action;
        EXPECT_TRUE(waitFor(e.done, 60000)) << e.action;
    }
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_edit_after_output").isEmpty());
    // The save question and the multi-page PDF's "finished".
    EXPECT_EQ(fx.prompter.messages().size(), 2);
}

namespace {

// The board's expected colour at a scene point: the background tile's.
QRgb tileColour(const QString &picture, QPointF at)
{
    const QImage tile = QImage(picture).convertToFormat(QImage::Format_RGB32);
    return tile.pixel(int(at.x()) % tile.width(), int(at.y()) % tile.height());
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

TEST_F(ScannerEditOutputRoad, WhiteboardBackgroundsTextBarAndScreenPictureByClicks)
{
    auto w = fx.makeWindow();
    ASSERT_TRUE(showMaximisedLive(w.get()));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    const QString folder = w->currentFolderPath();
    DiagramScene *scene = w->cameraScene();

    // "Projection", then the whiteboard from the pointer bar.
    ASSERT_TRUE(clickVisible(w->barWidget("projectionModeButton")));
    auto *pointerBar = w->findChild<QToolBar *>("pointerToolBar");
    auto *drawBar = w->findChild<QToolBar *>("drawToolBar");
    ASSERT_TRUE(pointerBar && drawBar);
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible() && drawBar->isVisible(); }, 15000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pointerBar->window(), 30000));
    ASSERT_TRUE(scanner_test::waitForRepaint(drawBar));
    ASSERT_TRUE(clickAction(pointerBar, w->action("whiteBoardModeAct")));
    ASSERT_EQ(w->currentWorkMode(), scanner::WhiteboardMode);
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible() && drawBar->isVisible(); }, 15000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(drawBar->window(), 30000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    const QPointF onBoard(16 * 20, 16 * 15);
    EXPECT_EQ(scene->picture.toImage().pixel(onBoard.toPoint()), qRgb(255, 255, 255));

    // The drawing bar's backgrounds: "Gray Grid", then "Dot Grid".
    struct Choice {
        const char *button;
        const char *picture;
    };
    for (const Choice &c : {Choice{"grayGridButton", ":/images/background3.png"},
                            Choice{"dotGridButton", ":/images/background4.png"}}) {
        QWidget *button = w->barWidget(c.button);
        ASSERT_TRUE(waitFor([&] { return clickVisible(button); }, 5000)) << c.button;
        EXPECT_TRUE(qobject_cast<QToolButton *>(button)->isChecked()) << c.button;
        const QImage board = scene->picture.toImage();
        for (const QPointF at : {onBoard, QPointF(5, 5), QPointF(101, 77), QPointF(640, 333)})
            EXPECT_EQ(board.pixel(at.toPoint()), tileColour(c.picture, at)) << c.button << " " << at.x();
    }
    for (const char *other : {"blueGridButton", "whiteGridButton", "grayGridButton"})
        EXPECT_FALSE(qobject_cast<QToolButton *>(w->barWidget(other))->isChecked()) << other;
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "scanner_whiteboard_dot_grid")
                     .isEmpty());

    // The text tool brings the font bar beside its button; a text is typed.
    QWidget *textButton = w->barWidget("textButton");
    auto *fontDock = w->findChild<QDockWidget *>("fontDock");
    ASSERT_TRUE(fontDock);
    EXPECT_FALSE(fontDock->isVisible());
    ASSERT_TRUE(clickVisible(textButton));
    ASSERT_TRUE(waitFor([&] { return fontDock->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fontDock, 30000));
    const QPoint besideText = textButton->mapToGlobal(QPoint(textButton->width(), 0));
    // The window manager places the bar in its own time on a loaded machine.
    waitFor([&] {
        const QPoint off = fontDock->frameGeometry().topLeft() - besideText;
        return qAbs(off.x()) <= 40 && qAbs(off.y()) <= 40;
    }, 5000);
    EXPECT_NEAR(fontDock->frameGeometry().left(), besideText.x(), 40);
    EXPECT_NEAR(fontDock->frameGeometry().top(), besideText.y(), 40);
    QMyView *view = w->cameraView();
    const QPointF textAt(700, 400);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(textAt));
    ASSERT_TRUE(waitFor([&] { return itemsOfType(scene, DiagramTextItem::Type) == 1; }, 3000));
    QTest::keyClicks(view->viewport(), "Board");
    // The whole font bar shows: no entry behind its overflow arrow.
    auto *fontBar = w->findChild<QToolBar *>("fontToolBar");
    ASSERT_TRUE(fontBar);
    ASSERT_TRUE(scanner_test::waitForRepaint(fontBar));
    for (QAction *a : fontBar->actions())
        if (!a->isSeparator() && a->isVisible()) {
            EXPECT_TRUE(fontBar->widgetForAction(a) && fontBar->widgetForAction(a)->isVisible())
                << a->objectName().toStdString();
        }
    for (QWidget *arrow : fontBar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
        EXPECT_FALSE(arrow->isVisible());
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "scanner_whiteboard_text_bar")
                     .isEmpty());
    // Another tool puts the font bar away.
    ASSERT_TRUE(clickVisible(w->barWidget("rectButton")));
    EXPECT_TRUE(waitFor([&] { return !fontDock->isVisible(); }, 5000));

    // "Save to Picture": the screen, board and text included, into the folder
    // and the image list.
    auto *list = w->findChild<ImageListWin *>("imageList");
    const int listed = list->thumbnails.size();
    ASSERT_TRUE(scanner_test::waitForRepaint(view));
    ASSERT_TRUE(clickAction(pointerBar, w->action("saveToPictureAct")));
    QString saved;
    ASSERT_TRUE(waitFor([&] {
        const QStringList files = QDir(folder).entryList({"ZArero*.jpg"}, QDir::Files);
        if (files.size() == 1)
            saved = folder + "/" + files.first();
        return !saved.isEmpty();
    }, 10000));
    const QImage screenPicture(saved);
    ASSERT_FALSE(screenPicture.isNull());
    EXPECT_EQ(screenPicture.size(), QGuiApplication::primaryScreen()->size());
    // The board shows in it where the view shows the board.
    const QPoint onScreen = view->viewport()->mapToGlobal(view->mapFromScene(onBoard));
    EXPECT_TRUE(near(screenPicture.pixel(onScreen), tileColour(":/images/background4.png", onBoard), 24))
        << std::hex << screenPicture.pixel(onScreen);
    EXPECT_EQ(list->thumbnails.size(), listed + 1);
    bool inList = false;
    for (ImageThumbnail *t : list->thumbnails)
        inList = inList || t->GetFilePath() == saved;
    EXPECT_TRUE(inList);
    EXPECT_FALSE(saveGrab(screenPicture, "scanner_whiteboard_saved_screen").isEmpty());

    // Back to scan mode by "E&xit".
    ASSERT_TRUE(waitFor([&] { return drawBar->isVisible(); }, 5000));
    ASSERT_TRUE(clickAction(drawBar, w->action("exitAct")));
    ASSERT_TRUE(waitFor([&] { return w->currentWorkMode() == scanner::ScanMode; }, 15000));
    w->close();
}

// The screen picture's writer: a file that cannot be written is reported and
// never listed; a written one is listed (a real screen, so under the X server).
TEST_F(ScannerEditOutputRoad, ScreenPictureThatCannotBeWrittenIsReportedAndNotListed)
{
    auto w = fx.makeWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_TRUE(list);
    const QString folder = w->currentFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const int listed = list->thumbnails.size();
    QFile blocker(folder + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_FALSE(QGuiApplication::primaryScreen()->grabWindow(0).isNull());
    w->saveToPicture(folder + "/blocker/screen.jpg");
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(list->thumbnails.size(), listed);
    const QString good = folder + "/screen.jpg";
    w->saveToPicture(good);
    ASSERT_TRUE(QFile::exists(good));
    EXPECT_EQ(QImage(good).size(), QGuiApplication::primaryScreen()->size());
    EXPECT_EQ(list->thumbnails.size(), listed + 1);
    EXPECT_EQ(fx.prompter.messages().size(), 1);
    w->close();
}

namespace {

// The drawing tools and view commands the projection layouts offer.
const char *const kDrawingTools[] = {"ellipseButton", "rectButton", "triangleButton", "lineButton",
                                     "textButton",    "eraserButton", "clearButton"};
const char *const kProjectionCommands[] = {"moveAct", "deleteAct", "zoomInAct", "zoomOutAct", "fitViewAct",
                                           "fullSizeAct", "fullScreenAct", "turnLeftAct", "turnRightAct"};

}  // namespace

// Manage mode of an empty folder has nothing to edit; the projection
// layouts after it still draw.
TEST_F(ScannerEditOutputRoad, ProjectionAfterAnEmptyManageDrawsWithItsTools)
{
    auto w = fx.makeWindow();
    ASSERT_TRUE(showMaximisedLive(w.get()));
    ASSERT_TRUE(clickVisible(w->barWidget("manageModeButton")));
    ASSERT_EQ(w->currentWorkMode(), scanner::ManageMode);
    ASSERT_TRUE(QDir(w->currentFolderPath()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(w->action("moveAct")->isEnabled());

    ASSERT_TRUE(clickVisible(w->barWidget("projectionModeButton")));
    ASSERT_EQ(w->currentWorkMode(), scanner::CameraMode);
    auto *pointerBar = w->findChild<QToolBar *>("pointerToolBar");
    auto *drawBar = w->findChild<QToolBar *>("drawToolBar");
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible() && drawBar->isVisible(); }, 15000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pointerBar->window(), 30000));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 15000));
    for (const char *name : kDrawingTools)
        EXPECT_TRUE(w->barWidget(name)->isEnabled()) << name;
    for (const char *name : kProjectionCommands)
        EXPECT_TRUE(w->action(name)->isEnabled()) << name;
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                          "scanner_projection_after_empty_manage").isEmpty());

    // On the whiteboard a rectangle is drawn with the pointer bar's tool.
    ASSERT_TRUE(clickAction(pointerBar, w->action("whiteBoardModeAct")));
    ASSERT_EQ(w->currentWorkMode(), scanner::WhiteboardMode);
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible() && drawBar->isVisible(); }, 15000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(drawBar->window(), 30000));
    for (const char *name : kDrawingTools)
        EXPECT_TRUE(w->barWidget(name)->isEnabled()) << name;
    ASSERT_TRUE(waitFor([&] { return clickVisible(w->barWidget("rectButton")); }, 5000));
    DiagramScene *scene = w->cameraScene();
    dragOnView(w->cameraView(), QPointF(400, 300), QPointF(700, 500));
    EXPECT_EQ(itemsOfType(scene, DiagramItem::Type), 1);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                          "scanner_whiteboard_after_empty_manage").isEmpty());
    ASSERT_TRUE(clickAction(drawBar, w->action("exitAct")));
    ASSERT_TRUE(waitFor([&] { return w->currentWorkMode() == scanner::ManageMode; }, 15000));
}

// A PDF in the folder is shown in edit mode with its placeholder; nothing
// edits it, and leaving edit mode asks nothing.
TEST_F(ScannerEditOutputRoad, PdfInEditModeIsShownButNotEdited)
{
    QString pdf;
    {
        // The folder of the day, with a letter kept as PDF, before the window starts.
        auto first = fx.makeWindow();
        pdf = first->currentFolderPath() + "/letter.pdf";
    }
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), "Letter");
    }
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    auto w = fx.makeWindow();
    ASSERT_TRUE(showMaximisedLive(w.get()));
    ASSERT_TRUE(clickVisible(w->barWidget("editModeButton")));
    ASSERT_EQ(w->currentWorkMode(), scanner::EditMode);
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_TRUE(waitFor([&] { return !list->thumbnails.isEmpty(); }, 10000));
    ImageThumbnail *thumb = nullptr;
    for (ImageThumbnail *t : list->thumbnails)
        if (t->GetFilePath() == pdf)
            thumb = t;
    ASSERT_TRUE(thumb);
    QTest::mouseClick(list->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->view->mapFromScene(thumb->sceneBoundingRect().center()));
    ASSERT_TRUE(waitFor([&] { return w->currentImageFile() == pdf; }, 10000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_edit_pdf_placeholder").isEmpty());

    // Every editing command is off: the side bar's turn cannot be clicked.
    for (const char *name : kDrawingTools)
        EXPECT_FALSE(w->barWidget(name)->isEnabled()) << name;
    for (const char *name : {"turnLeftAct", "turnRightAct", "mirrorHAct", "mirrorVAct", "deskewAct", "cropAct",
                             "selectAct", "ocrAct", "saveAsAct"})
        EXPECT_FALSE(w->action(name)->isEnabled()) << name;
    const QImage placeholder = w->cameraScene()->picture.toImage();
    QTest::mouseClick(w->findChild<QToolBar *>("sideToolBar")->widgetForAction(w->action("turnRightAct")),
                      Qt::LeftButton);
    EXPECT_EQ(w->cameraScene()->picture.toImage(), placeholder);
    EXPECT_FALSE(w->action("saveAct")->isEnabled());

    // Leaving edit mode: no save question, no failed save.
    ASSERT_TRUE(clickVisible(w->barWidget("scanModeButton")));
    EXPECT_EQ(w->currentWorkMode(), scanner::ScanMode);
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}
