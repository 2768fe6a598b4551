// The teacher's road through Pictor on a real X display, by clicks only:
// start, capture, the picture list, the capture into the edit mode, a
// drawing, Save As PNG, a PDF, OCR of the page, deskew, and back to the live
// view. Each written file is checked by an outside tool (identify, pdfinfo,
// pdftoppm, python). Run with openbox alone and with openbox and xcompmgr.
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/OcrDlg.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/WindowViews.h"
#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/Screens.h"
#include "pictor_testsupport/UrlCatcher.h"

#include "player/GraphicsItemRenderer.h"

#include "suite_testsupport/Screens.h"

#include "ClickRoad.h"

#include <QComboBox>
#include <QListView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// Returns an empty string when the tool cannot start or does not end within two minutes. `code` is
// then left untouched, so a caller that checks it must start it with a value that is not 0.
QString run(const QString &program, const QStringList &args, int *code = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return QString();
    if (code)
        *code = p.exitCode();
    // Standard output alone is read, so what a tool writes to standard error does not appear in
    // the result.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A printed page turned by 3 degrees: three lines of large words.
QString writePage(const QString &folder)
{
    QImage page(1600, 1200, QImage::Format_RGB32);
    page.fill(QColor(236, 233, 226));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle of the page before the turn, so the page turns about its
    // centre and the rectangles below count from there. The sheet reaches 640 across and 460 down
    // from the centre; turned by 3 degrees its corners reach about 663 and 493, still inside the
    // 800 and 600 available.
    p.translate(800, 600);
    p.rotate(3);
    p.fillRect(QRect(-640, -460, 1280, 920), Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the letters equally large at any screen resolution, which a size in
    // points would not.
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    // The three boxes start 260 apart and are 160 high, which leaves 100 between the lines. The
    // OCR step below searches for words from these lines, so the two must change together.
    p.drawText(QRect(-600, -380, 1200, 160), Qt::AlignCenter, QStringLiteral("GARDEN LESSON"));
    p.drawText(QRect(-600, -120, 1200, 160), Qt::AlignCenter, QStringLiteral("WATER THE PLANTS"));
    p.drawText(QRect(-600, 140, 1200, 160), Qt::AlignCenter, QStringLiteral("MONDAY MORNING"));
    // The painter has to let go of the image before it is written to disk.
    p.end();
    const QString path = folder + QStringLiteral("/page.png");
    return page.save(path) ? path : QString();
}

// A compositing manager on the test's display while it lives; started once
// it owns the compositing selection.
using Compositor = suite_test::CompositingManager;

// Window 0 stands for the whole screen, so the picture includes frames, popups and anything lying
// over Pictor, not just what Pictor's own widgets would paint.
QImage screenShot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Matches the exact text among the visible buttons and returns the first one, or null when there
// is none. The caller checks for null before it clicks.
QPushButton *panelButton(NavigationDialog *panel, const QString &text)
{
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        if (b->isVisible() && b->text() == text)
            return b;
    return nullptr;
}

// Children are left out so that a shape built from several parts counts once. Hidden items do
// count. The number is meant for comparing before and after, not as an absolute figure.
int itemCount(QGraphicsScene *scene)
{
    int n = 0;
    for (QGraphicsItem *item : scene->items())
        if (!item->parentItem())
            ++n;
    return n;
}

// The parameter says whether a compositing manager runs beside the window manager.
class ClickRoad : public ::testing::TestWithParam<bool> {};

}  // namespace

// One long road in which later steps use the results of earlier ones: the captured file, the
// picture's size, the saved PNG. A step the rest depends on is therefore an ASSERT and ends the
// test, while a plain check is an EXPECT and lets the road go on.
TEST_P(ClickRoad, CaptureEditDrawSavePdfOcrDeskewAndBack)
{
    const bool composited = GetParam();
    // Goes into the names of the saved screenshots, so the two runs do not overwrite each other's
    // pictures.
    const QString tag = composited ? QStringLiteral("composited") : QStringLiteral("plain");
    TempUserFolders folders;
    QTemporaryDir out;
    const QString page = writePage(out.path());
    ASSERT_FALSE(page.isEmpty());
    // Set before the camera services and the window are built, so that the page is in place when
    // the camera starts. The object lives until the test returns.
    ScopedEnv pictures("SUITE_CAMERA_PICTURES", QFile::encodeName(page));
    WindowManager wm;
    // Runs before any window is shown, because the checks on bar positions and the clicks need
    // windows that have been placed.
    ASSERT_TRUE(wm.start());
    Compositor compositor;
    if (composited) {
        ASSERT_TRUE(compositor.start());
    }
    VirtualCameraServices live;
    // The waits below ask for camera 0 by name, so the virtual camera has to be the one with that
    // index.
    ASSERT_EQ(live.camera.documentCameraIndex(), 0);
    live.usePrimaryScreen();
    UrlCatcher desktop;

    // Declared after the folders, the managers and the services, so it is destroyed before them,
    // even when an ASSERT leaves the test early.
    MainWindow w(live.services());
    ASSERT_EQ(w.currentWorkMode(), presenter::CameraMode);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    // The start is awaited in stages: no reopening pending, the camera open, then a first frame
    // that is not null. The renderer is fetched after the camera is open, and a capture makes
    // sense once a frame is there.
    ASSERT_TRUE(waitFor([&] { return !w.cameraReopening().pending; }, 20000));
    ASSERT_TRUE(waitFor([&] { return w.activeScene()->isCamera0Open(); }, 20000));
    liveplay::GraphicsItemRenderer *renderer = w.activeScene()->rendererItem();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(waitFor([&] { return !renderer->GetCurrentFrame().isNull(); }, 120000));
    ASSERT_TRUE(waitFor([&] { return w.pointerBarDock.isVisible() && w.captureBtn->isVisible(); }, 10000));
    ASSERT_TRUE(waitForRepaint(&w));
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("road_start_") + tag).isEmpty());

    // Every control of the left drawing bar shows; "Extension" opens the
    // second bar, whose controls show too.
    EXPECT_EQ(road::hiddenEntries(w.pointerBar), QStringList());
    // The same button closes the bar again further down, so the rest of the road runs without it.
    ASSERT_TRUE(road::click(road::barButton(w.pointerBar, w.extensionAct)));
    ASSERT_TRUE(waitFor([&] { return w.toolsBarDock.isVisible(); }));
    EXPECT_EQ(road::hiddenEntries(w.toolsBar), QStringList());
    // Right beside the drawing bar, bottoms level, once the window manager
    // has placed both.
    const auto besideThePointerBar = [&] {
        // The frame geometry counts the window manager's borders. QRect::right() is the last pixel
        // inside, so bars that touch differ by one: a bar from 0 with a width of 60 has its right
        // at 59, and its neighbour starts at 60.
        const QRect pointer = w.pointerBarDock.frameGeometry();
        const QRect tools = w.toolsBarDock.frameGeometry();
        return tools.left() == pointer.right() + 1 && tools.bottom() == pointer.bottom();
    };
    EXPECT_TRUE(waitFor(besideThePointerBar, 30000))
        << "pointer bar " << w.pointerBarDock.frameGeometry().right() << ", tools bar from "
        << w.toolsBarDock.frameGeometry().left();
    ASSERT_TRUE(road::click(road::barButton(w.pointerBar, w.extensionAct)));
    ASSERT_TRUE(waitFor([&] { return !w.toolsBarDock.isVisible(); }));

    // 1. Capture from the status bar: the file, and its thumbnail in the list.
    const QString folder = w.workFolder;
    // The name of the new file is not known beforehand, so the folder is listed before the click
    // and the capture is found as the difference.
    const QStringList before = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_TRUE(road::click(w.captureBtn));
    QString captured;
    ASSERT_TRUE(waitFor(
        [&] {
            const QStringList now = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
            // Should more than one new file turn up, the last one listed is kept.
            for (const QString &name : now)
                if (!before.contains(name))
                    captured = folder + QLatin1Char('/') + name;
            return !captured.isEmpty();
        },
        20000));
    // "%m" is the format identify recognises, so the check does not rest on the file's .jpg ending
    // alone.
    EXPECT_TRUE(run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m"), captured})
                    .startsWith(QStringLiteral("JPEG")));

    // 2. The status bar's image list shows the capture; its double click opens
    // the edit mode with it.
    ASSERT_TRUE(road::click(w.imageListBtn));
    ASSERT_TRUE(waitFor([&] { return namedChild<ImageListWin>(&w, "projectionImageList")->isVisible(); }));
    ImageThumbnail *thumbnail = nullptr;
    // The thumbnail is looked up by its file path, not by its place in the list, and the search is
    // repeated because it may arrive after the list is already visible.
    ASSERT_TRUE(waitFor([&] {
        for (ImageThumbnail *t : namedChild<ImageListWin>(&w, "projectionImageList")->thumbnails)
            if (t->GetFilePath() == captured && t->isVisible())
                thumbnail = t;
        return thumbnail != nullptr;
    }));
    QGraphicsView *list = namedChild<ImageListWin>(&w, "projectionImageList")->view;
    // Scrolling moves the item within the viewport, so its point is worked out afresh afterwards,
    // in the wait and again for the double click. The wait also makes sure the list itself is what
    // shows at that point.
    list->ensureVisible(thumbnail);
    ASSERT_TRUE(waitFor([&] {
        return road::showsAt(list->viewport(), list->viewport()->mapToGlobal(road::itemPoint(list, thumbnail)));
    }));
    const QPoint onList = road::itemPoint(list, thumbnail);
    // Noted before the double click, for the failure message: afterwards something else may be
    // showing there.
    QWidget *under = road::widgetUnder(list->viewport()->mapToGlobal(onList));
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("road_list_") + tag).isEmpty());
    ASSERT_TRUE(road::doubleClickAt(list->viewport(), onList))
        << (under ? under->metaObject()->className() : "nothing") << " "
        << (under ? under->objectName().toStdString() : std::string()) << " at " << onList.x() << "," << onList.y()
        << " list " << list->viewport()->mapToGlobal(QPoint(0, 0)).x() << ","
        << list->viewport()->mapToGlobal(QPoint(0, 0)).y() << " " << list->viewport()->width() << "x"
        << list->viewport()->height();
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::EditMode && editViewOf(&w)->isVisible(); }, 10000));
    ASSERT_EQ(w.currentFilePath, captured);
    // The docked list of the edit mode shows the capture too.
    bool docked = false;
    // A single visible thumbnail with the captured path is enough; other pictures in the list do
    // not matter.
    for (ImageThumbnail *t : namedChild<ImageListWin>(&w, "imageListDock")->thumbnails)
        docked = docked || (t->GetFilePath() == captured && t->isVisible());
    EXPECT_TRUE(docked);
    // Every entry of the edit mode's top bar shows.
    ASSERT_TRUE(waitFor([&] { return w.topBar->isVisible() && w.sideBar->isVisible(); }));
    // The result is dropped on purpose: this gives the bar time to lay itself out, and the
    // comparison after it names the entries still hidden.
    waitFor([&] { return road::hiddenEntries(w.topBar).isEmpty(); }, 10000);
    EXPECT_EQ(road::hiddenEntries(w.topBar), QStringList());
    // The reference for the exports below: the PNG must have this size in pixels, the PDF page the
    // same numbers in points, and the rendered PDF page half of them.
    const QSize pictureSize = w.editModeScene()->backgroundPixmap().size();
    ASSERT_FALSE(pictureSize.isEmpty());

    // 3. Draw an ellipse with the side bar's tool.
    ASSERT_TRUE(road::click(road::barButton(w.sideBar, w.ellipseBarAct)));
    // Counted after the tool is chosen, so that anything the choice itself adds to the scene is
    // not taken for the drawing.
    const int itemsBefore = itemCount(w.editModeScene());
    QWidget *canvas = editViewOf(&w)->viewport();
    // From one third to two thirds of the canvas: on 1200 by 900 that is from 400,300 to 800,600,
    // well away from the edges and large enough for a real shape.
    ASSERT_TRUE(road::dragOn(canvas, QPoint(canvas->width() / 3, canvas->height() / 3),
                             QPoint(canvas->width() * 2 / 3, canvas->height() * 2 / 3)));
    EXPECT_GT(itemCount(w.editModeScene()), itemsBefore);
    ASSERT_TRUE(waitForRepaint(&w));
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("road_edit_drawing_") + tag).isEmpty());

    // 4. Save As with "road.png" typed while the jpeg filter is chosen: a PNG.
    const QString png = out.filePath(QStringLiteral("road.png"));
    // The answer has to be ready before the click, because the click is what leads to the question
    // for a file name.
    live.fakes.prompter.answerFiles({png}, QStringLiteral("jpeg files(*.jpg)"));
    ASSERT_TRUE(road::click(road::barButton(w.topBar, w.saveAsAct)));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(png); }));
    // Format and size are compared in one string; a picture of 1600 by 1200 must give "PNG 1600
    // 1200".
    EXPECT_EQ(run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), png}),
              QStringLiteral("PNG %1 %2").arg(pictureSize.width()).arg(pictureSize.height()));

    // 5. Export -> "To PDF".
    const QString pdf = out.filePath(QStringLiteral("road.pdf"));
    live.fakes.prompter.answerFiles({pdf});
    {
        // A step has a name, a condition to wait for and an action. The steps are added and the
        // script started before the click on Export, since the menu appears as a result of that
        // click. The menu is looked up inside the lambdas because it is not open yet when they are
        // written down.
        road::Script script(60000);
        script.add(
            "export menu", [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; },
            [] { return road::clickMenuEntry(qobject_cast<QMenu *>(QApplication::activePopupWidget()), "To PDF"); });
        // The menus' events, for a failure message.
        struct MenuLog : QObject {
            QStringList lines;
            // Installed on the application, this sees the events of other objects too, so it picks
            // out the menus. It returns false so that the menus still receive their events.
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (qobject_cast<QMenu *>(o))
                    lines << QStringLiteral("%1:%2").arg(o->objectName()).arg(int(e->type()));
                return false;
            }
        } menuLog;
        qApp->installEventFilter(&menuLog);
        script.onFailure = [&menuLog] {
            QWidget *popup = QApplication::activePopupWidget();
            ADD_FAILURE() << "popup " << (popup ? road::under(popup) : std::string("none")) << " menu events "
                          << menuLog.lines.join(' ').toStdString();
        };
        script.start();
        QWidget *exportButton = road::barButton(w.topBar, w.exportAct);
        // Taken before the click, because the open menu may cover the button afterwards.
        const std::string before = road::under(exportButton);
        ASSERT_TRUE(road::click(exportButton)) << before;
        // The result is not checked here; the ASSERT below reports a script that did not finish,
        // together with the menus' events.
        waitFor([&] { return script.finished(); }, 30000);
        qApp->removeEventFilter(&menuLog);
        ASSERT_TRUE(script.finished()) << "menu events " << menuLog.lines.join(' ').toStdString();
        ASSERT_TRUE(script.failure().isEmpty()) << before;
        ASSERT_TRUE(script.failure().isEmpty()) << script.failure().toStdString();
    }
    ASSERT_TRUE(waitFor([&] { return QFile::exists(pdf); }));
    // Starts at -1 so that a pdfinfo that does not finish cannot pass as exit code 0.
    int code = -1;
    const QString info = run(QStringLiteral("pdfinfo"), {pdf}, &code);
    EXPECT_EQ(code, 0);
    // The word boundary after the 1 keeps 10 or 12 pages from matching, and the spaces are left
    // open because pdfinfo pads its columns.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(
        QStringLiteral("%1 x %2 pts").arg(pictureSize.width()).arg(pictureSize.height())))
        << info.toStdString();
    const QString rendered = out.filePath(QStringLiteral("pdfpage"));
    // A point is 1/72 inch, so at 36 dots per inch it becomes half a pixel: a page 1600 points
    // wide gives 800 pixels. With "-singlefile" no page number is added to the name, just ".png".
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("36"),
                                     QStringLiteral("-singlefile"), pdf, rendered},
        &code);
    const QImage pdfPage(rendered + QStringLiteral(".png"));
    ASSERT_FALSE(pdfPage.isNull());
    EXPECT_EQ(pdfPage.size(), pictureSize / 2);
    // A blank page would also have the right size, so the content is checked as well.
    EXPECT_TRUE(hasDarkPixel(pdfPage));
    EXPECT_FALSE(saveGrab(pdfPage, QStringLiteral("road_pdf_page_") + tag).isEmpty());

    // 6. Export -> "OCR": the default engine in English.
    const QString rtf = captured + QStringLiteral(".rtf");
    presenter::OcrDlg *ocrDialog = namedChild<presenter::OcrDlg>(&w, "ocrDialog");
    ASSERT_NE(ocrDialog, nullptr);
    {
        // Recognition takes minutes on a busy machine.
        road::Script script(600000);
        script.onFailure = [&] {
            saveGrab(screenShot(), QStringLiteral("road_ocr_failure_") + tag);
            QWidget *modal = QApplication::activeModalWidget();
            ADD_FAILURE() << "at failure: dialog visible=" << ocrDialog->isVisible()
                          << " close enabled=" << ocrDialog->closeButton->isEnabled() << " modal="
                          << (modal ? modal->metaObject()->className() : "none");
        };
        script.add(
            "export menu", [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; },
            [] { return road::clickMenuEntry(qobject_cast<QMenu *>(QApplication::activePopupWidget()), "OCR"); });
        script.add(
            "ocr dialog", [] { return qobject_cast<presenter::OcrDlg *>(QApplication::activeModalWidget()) != nullptr; },
            [] {
                auto *dialog = qobject_cast<presenter::OcrDlg *>(QApplication::activeModalWidget());
                // The round mark of "Default OCR" (the button's text ends before its middle).
                QRadioButton *choice = dialog->defaultChoice;
                // The state is checked right after the click, so a click that misses the mark
                // stops the script here and recognition does not run with another choice.
                if (!road::clickAt(choice, QPoint(8, choice->height() / 2)) || !choice->isChecked())
                    return false;
                QAbstractItemView *languages = dialog->languageList;
                QModelIndex english;
                // The language is found by its text, whatever its row. The index stays invalid
                // when no row matches, and the step then fails.
                for (int row = 0; row < languages->model()->rowCount(); ++row) {
                    const QModelIndex index = languages->model()->index(row, 0);
                    if (index.data().toString() == QStringLiteral("English"))
                        english = index;
                }
                if (!english.isValid())
                    return false;
                // The row's rectangle depends on the scroll position, so the list scrolls first;
                // otherwise the point could lie outside the viewport.
                languages->scrollTo(english);
                if (!road::clickAt(languages->viewport(), languages->visualRect(english).center()))
                    return false;
                return road::click(dialog->okButton);
            });
        // The dialog closes itself when the text is written.
        script.add(
            "recognised", [&] { return QFile::exists(rtf) && !ocrDialog->isVisible(); }, [] { return true; });
        script.start();
        ASSERT_TRUE(road::click(road::barButton(w.topBar, w.exportAct)));
        // A minute longer than the script's own limit of 600 seconds, so that the script gives up
        // first and its failure can be reported.
        ASSERT_TRUE(waitFor([&] { return script.finished(); }, 660000));
        // Gathers the dialog's state and the messages given to the fake prompter, to explain a
        // failed recognition.
        QStringList said;
        QWidget *modal = QApplication::activeModalWidget();
        said << QStringLiteral("dialog visible=%1 close enabled=%2 modal=%3")
                    .arg(ocrDialog->isVisible())
                    .arg(ocrDialog->closeButton->isEnabled())
                    .arg(modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("none"));
        for (const auto &m : live.fakes.prompter.messages())
            said << m.title + QStringLiteral(": ") + m.text;
        ASSERT_TRUE(script.failure().isEmpty())
            << script.failure().toStdString() << " | " << said.join(" / ").toStdString() << " | "
            << QDir(folder).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    }
    // Kept for looking at; the result is not checked.
    saveGrab(QImage(w.tempFolder + QStringLiteral("/tmp.tif")), QStringLiteral("road_ocr_input_") + tag);
    // Keeps runs of four or more capitals, which passes over lower-case RTF control words: "WATER
    // THE PLANTS" becomes "WATER PLANTS". Latin-1 accepts any byte, so reading cannot fail on the
    // encoding.
    const QString words = run(QStringLiteral("python3"),
                              {QStringLiteral("-c"),
                               QStringLiteral("import re,sys; t=open(sys.argv[1],encoding='latin-1').read(); "
                                              "print(' '.join(w for w in re.findall(r'[A-Z]{4,}', t)))"),
                               rtf});
    // One word of three is enough, since recognition may misread some and the page is still turned
    // at this point; deskew comes later.
    EXPECT_TRUE(words.contains(QStringLiteral("GARDEN")) || words.contains(QStringLiteral("WATER")) ||
                words.contains(QStringLiteral("MONDAY")))
        << words.toStdString() << " in " << run(QStringLiteral("head"), {QStringLiteral("-c"), QStringLiteral("400"), rtf}).toStdString();

    // 7. Deskew from the top bar; the straightened picture saved as PNG differs.
    const QImage beforeDeskew = w.editModeScene()->backgroundPixmap().toImage();
    ASSERT_TRUE(road::click(road::barButton(w.topBar, w.deskewAct)));
    // The whole pictures are compared, so the wait ends as soon as the background has changed in
    // any way.
    ASSERT_TRUE(waitFor([&] { return w.editModeScene()->backgroundPixmap().toImage() != beforeDeskew; }, 60000));
    const QString straight = out.filePath(QStringLiteral("straight.png"));
    live.fakes.prompter.answerFiles({straight}, QStringLiteral("png  files(*.png)"));
    ASSERT_TRUE(road::click(road::barButton(w.topBar, w.saveAsAct)));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(straight); }));
    // "%#" is a signature computed from the pixels, so a difference in metadata alone would not
    // count as a change.
    const QString signatureBefore = run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%#"), png});
    const QString signatureAfter =
        run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%#"), straight});
    // Checked first because an empty signature from a failed run would also differ from the
    // earlier one.
    EXPECT_FALSE(signatureAfter.isEmpty());
    EXPECT_NE(signatureBefore, signatureAfter);

    // 8. Back to the live view with the panel's "Presenter" (the edited
    // picture is discarded): the camera runs and its bar is whole.
    live.fakes.prompter.answerMessage(QMessageBox::Discard);
    QPushButton *presenter = panelButton(namedChild<NavigationDialog>(&w, "navigationPanel"), QStringLiteral("Presenter"));
    ASSERT_NE(presenter, nullptr);
    ASSERT_TRUE(road::click(presenter));
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::CameraMode; }, 10000));
    ASSERT_TRUE(waitFor([&] { return w.activeScene()->isCamera0Open() && w.activeScene()->rendererItem(); }, 20000));
    // Fetched anew, since the scene may have another renderer after the edit mode.
    liveplay::GraphicsItemRenderer *again = w.activeScene()->rendererItem();
    const uint64_t frames = again->framesReceived();
    // Counts from the number just read: from 40, at least 44 must be reached, so one late frame is
    // not enough.
    EXPECT_TRUE(waitFor([&] { return again->framesReceived() > frames + 3; }, 120000));
    const QList<QWidget *> liveControls = {w.captureBtn, w.videoSetBtn, w.outputSizeCombo, w.imageListBtn};
    for (QWidget *control : liveControls)
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    EXPECT_EQ(road::hiddenEntries(w.pointerBar), QStringList());
    w.close();
    wm.stop();
    // Both runs share one process, so a quit request left by closing the window must not reach the
    // next one.
    clearQuitRequest();
}

// Both window managers in one process, the one without a compositor first.
INSTANTIATE_TEST_SUITE_P(WindowManagers, ClickRoad, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // These become part of the test names, where GoogleTest accepts
                             // letters, digits and underscores and needs them to be unique.
                             return info.param ? std::string("OpenboxWithXcompmgr") : std::string("OpenboxAlone");
                         });
