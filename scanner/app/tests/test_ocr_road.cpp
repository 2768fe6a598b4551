// The OCR road by clicks only, under a window manager, from the program's
// start: a page is captured, shown in edit mode, and "Export" > "OCR" turns
// it into a workbook through the OCR dialog's buttons; a second run is
// stopped. The crop rectangle's menu names the page after its bar code and
// its text; ScrivoXP's dialog hands the page to the chosen engine. The
// outside programs are small fakes named in the settings files.
#include "WindowFixture.h"

#include "ocr/OcrHandOff.h"
#include "ocr/OcrPrograms.h"
#include "processing/PageAutoProcess.h"
#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/QMyView.h"
#include "scanner/OcrDlg.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <capture/VirtualCamera.h>

#include <gtest/gtest.h>

#include <cstdio>

#include <functional>
#include <memory>

using scanner_test::clickAction;
using scanner_test::clickVisible;
using scanner_test::saveGrab;
using scanner_test::waitFor;

namespace {
QString roadScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The camera shows a page with a heading and a QR code holding "../INV-7/x"
// while this suite's tests run; the default camera is back afterwards, so
// other tests of the same process see their own page.
class BarcodePageCamera {
public:
    static void SetUp()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        if (QStandardPaths::findExecutable("qrencode").isEmpty())
            return;
        const QString qr = dir_->filePath("qr.png");
        QProcess p;
        p.start("qrencode", {"-8", "-s", "10", "-m", "4", "-o", qr, "../INV-7/x"});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return;
        QImage page(1280, 960, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            painter.drawImage(700, 300, QImage(qr));
            QFont font("DejaVu Sans");
            font.setPixelSize(56);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(120, 200), "Invoice 2024");
        }
        const QString path = dir_->filePath("page.png");
        ASSERT_TRUE(page.save(path));
        capture::VirtualCameraConfig camera;
        camera.pictureFiles.push_back(QFile::encodeName(path).toStdString());
        capture::VirtualCamera::configure({camera});
        shown_ = true;
    }
    static void TearDown()
    {
        if (shown_)
            capture::VirtualCamera::resetToDefault();
        shown_ = false;
        dir_.reset();
    }
    static bool hasBarcode() { return shown_; }

private:
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline bool shown_ = false;
};

class ScannerOcrRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BarcodePageCamera::SetUp(); }
    static void TearDownTestSuite() { BarcodePageCamera::TearDown(); }
};

// Runs `step` once `widget` is shown on the screen (gives up after 120 s).
void whenShown(QWidget *widget, std::function<void()> step)
{
    auto *timer = new QTimer;
    timer->setInterval(50);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        const bool shown = widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
        if (!shown && clock.elapsed() < 120000) return;
        timer->stop();
        timer->deleteLater();
        if (shown) step();
    });
    timer->start();
}

// A click on a radio button's mark (it takes clicks on its mark and text only).
void clickChoice(QRadioButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// The same, once the mark is on the screen where the user sees it (not cut
// off by its dialog); a dialog just shown may still be moved into place by
// the window manager, so this waits for it.
bool clickMark(QRadioButton *button)
{
    const QPoint mark(8, button->height() / 2);
    const bool reachable = QTest::qWaitFor(
        [&] { return button->isVisible() && QApplication::widgetAt(button->mapToGlobal(mark)) == button; }, 30000);
    if (!reachable)
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, mark);
    return true;
}

// Ends a dialog whose road broke, so that the test goes on to report it.
void abandon(scanner::OcrDlg *dlg)
{
    dlg->closeButton->setEnabled(true);
    dlg->close();
}

// A drag with the left button, the pointer moving as a user's does.
bool dragOn(QWidget *widget, QPoint from, QPoint to, int steps = 6)
{
    const QPoint global = widget->mapToGlobal(from);
    if (QApplication::widgetAt(global) != widget) return false;
    QCursor::setPos(global);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QCursor::setPos(widget->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    return true;
}

// A right click through the window system, which turns the press into a
// context-menu request for the widget under the pointer.
void rightClick(QWidget *widget, QPoint at)
{
    QWidget *top = widget->window();
    QCursor::setPos(widget->mapToGlobal(at));
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, widget->mapTo(top, at));
}

// Clicks the entry named `objectName` of the pop-up menu once it is open and
// painted (`screen`: the grab shows the whole screen, else the menu alone). A
// menu without the entry (one still closing, say) is closed and the wait goes
// on; it ends after 120 s.
void clickPopupEntry(const QString &objectName, const QString &shot, bool *clicked, bool screen = true,
                     int triesLeft = 1200, std::shared_ptr<bool> seen = nullptr)
{
    QTimer::singleShot(100, [=] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *entry = nullptr;
        for (QAction *a : menu ? menu->actions() : QList<QAction *>())
            if (a->objectName() == objectName)
                entry = a;
        if (!entry) {
            if (menu) {
                std::fprintf(stderr, "a menu without %s was open (%s); closed\n", qPrintable(objectName),
                             qPrintable(menu->objectName()));
                menu->close();
            }
            if (triesLeft > 0)
                clickPopupEntry(objectName, shot, clicked, screen, triesLeft - 1, seen);
            else
                std::fprintf(stderr, "no menu with %s opened\n", qPrintable(objectName));
            return;
        }
        scanner_test::waitForRepaint(menu);
        saveGrab(screen ? QGuiApplication::primaryScreen()->grabWindow(0).toImage() : menu->grab().toImage(), shot);
        if (seen)
            *seen = true;  // the click below may open a dialog and return when it closes
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        *clicked = true;
    });
}

// The window from the program's start, maximised with its first frame.
std::unique_ptr<MainWindow> startedWindow(WindowFixture &fx, const scanner::Variant &variant)
{
    auto w = fx.makeWindow(variant);
    w->showMaximized();
    if (!QTest::qWaitForWindowExposed(w.get(), 30000)) return nullptr;
    if (!waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000)) return nullptr;
    if (!scanner_test::waitForRepaint(w.get())) return nullptr;
    return w;
}

// A captured page shown in edit mode, by the bars' buttons and the thumbnail.
QString capturedPageInEditMode(MainWindow &w)
{
    auto *bar = w.findChild<QToolBar *>("mainToolBar");
    if (!waitFor([&] { return clickAction(bar, w.action("colorScanAct")); }, 15000)) return QString();
    if (!clickVisible(w.barWidget("editModeButton"))) return QString();
    auto *list = w.findChild<ImageListWin *>("imageList");
    if (!waitFor([&] { return !list->thumbnails.isEmpty(); }, 10000)) return QString();
    ImageThumbnail *thumbnail = list->thumbnails.last();
    QTest::mouseClick(list->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->view->mapFromScene(thumbnail->sceneBoundingRect().center()));
    if (!waitFor([&] { return w.cameraScene()->picture.width() > 1; }, 10000)) return QString();
    // The page's after-capture job has written it.
    auto *jobs = w.findChild<scanner::AutoProcessQueue *>();
    if (!waitFor([&] { return !jobs || (jobs->runningCount() == 0 && jobs->waitingCount() == 0); }, 120000))
        return QString();
    return w.currentImageFile();
}

// Export on the bar, then "OCR" in its pop-up. A pop-up that could not take
// the pointer (the dialog before still closing) closes at once; the user
// clicks Export again.
bool exportThenOcr(QToolBar *bar, MainWindow &w, bool *clicked)
{
    auto seen = std::make_shared<bool>(false);
    clickPopupEntry(QStringLiteral("ocrAct"), QStringLiteral("scanner_ocr_export_menu"), clicked, false, 1200, seen);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (!waitFor([&] { return clickAction(bar, w.action("exportAct")); }, 15000))
            return false;
        if (waitFor([&] { return *seen; }, 20000))
            return true;
        std::fprintf(stderr, "Export click %d opened no menu\n", attempt);
    }
    return false;
}
}  // namespace

TEST_F(ScannerOcrRoad, ClicksReachTheOcrDialogAndItsRun)
{
    if (MainWindow::staticMetaObject.indexOfSlot("act_Export()") < 0)
        GTEST_SKIP() << "this build has no Export menu to reach OCR from";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));

    QTemporaryDir dir;
    QFile layout(dir.filePath("layout.txt"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("textstart{:}{\"textstart\":[{\"x\":10,\"y\":10,\"w\":300,\"h\":30,\"text\":\"Invoice\"}],"
                 "\"table\":[{\"id\":0,\"rows\":2,\"cols\":2,\"units\":[{\"text\":\"Item\"},{\"text\":\"Pen\"},"
                 "{\"text\":\"Price\"},{\"text\":\"3\"}]}],\"width\":640,\"height\":480}\r\ntextend{:}\r\n");
    layout.close();
    auto *ocr = w->findChild<scanner::OcrHandOff *>("ocrHandOff");
    ASSERT_TRUE(ocr);
    // The engine as the user names it in the settings file.
    ASSERT_TRUE(fx.registry.setValue(platform::Hive::CurrentUser, scanner::kOcrProgramsKey, "Engine",
                                     roadScript(dir, "engine.sh", "cat '" + layout.fileName().toUtf8() + "'\n")));

    // A page, then edit mode with the page shown.
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorScanAct")); }, 15000));
    ASSERT_TRUE(clickVisible(w->barWidget("editModeButton")));
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_TRUE(waitFor([&] { return !list->thumbnails.isEmpty(); }, 10000));
    ImageThumbnail *thumbnail = list->thumbnails.last();
    QTest::mouseClick(list->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->view->mapFromScene(thumbnail->sceneBoundingRect().center()));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->picture.width() > 1; }, 10000));
    const QString picture = w->currentImageFile();
    ASSERT_FALSE(picture.isEmpty());

    // Export > OCR opens the dialog; Excel, then OK.
    scanner::OcrDlg *dlg = ocr->dialog();
    bool shot = false;
    whenShown(dlg, [&] {
        saveGrab(dlg->grab().toImage(), "scanner_ocr_dialog_idle");
        QTest::mouseClick(dlg->excelButton, Qt::LeftButton, {}, QPoint(8, dlg->excelButton->height() / 2));
        QTest::mouseClick(dlg->startButton, Qt::LeftButton);
        saveGrab(dlg->grab().toImage(), "scanner_ocr_dialog_running");
        shot = true;
    });
    QTimer::singleShot(240000, dlg, [dlg] {
        dlg->closeButton->setEnabled(true);
        dlg->close();
    });
    bool menuClicked = false;
    ASSERT_TRUE(exportThenOcr(bar, *w, &menuClicked));
    ASSERT_TRUE(waitFor([&] { return !fx.opened.isEmpty(); }, 120000));
    EXPECT_TRUE(menuClicked);
    EXPECT_TRUE(shot);
    EXPECT_EQ(fx.opened.first().toLocalFile(), picture + ".xls");
    EXPECT_GT(QFileInfo(picture + ".xls").size(), 0);
    ASSERT_TRUE(waitFor([&] { return !dlg->isVisible(); }, 30000));

    // A second run with an engine that never ends, by the buttons where the
    // user sees them: "Stop" ends it, nothing is written, and the dialog
    // stays open with its choices until "Close".
    const QString started = dir.filePath("started");
    ASSERT_TRUE(fx.registry.setValue(platform::Hive::CurrentUser, scanner::kOcrProgramsKey, "Engine",
                                     roadScript(dir, "hang.sh", "touch '" + started.toUtf8() + "'\nexec sleep 600\n")));
    QSignalSpy ended(ocr, &scanner::OcrHandOff::runEnded);
    bool secondStarted = false, stopped = false, stayedOpen = false;
    whenShown(dlg, [&] {
        saveGrab(dlg->grab().toImage(), "scanner_ocr_dialog_second_opening");
        secondStarted = clickMark(dlg->txtButton) && clickVisible(dlg->startButton);
        if (!secondStarted || !waitFor([&] { return QFileInfo::exists(started); }, 120000)) return abandon(dlg);
        if (!clickVisible(dlg->startButton)) return abandon(dlg);  // "Stop"
        stopped = !dlg->isRunning();
        if (!waitFor([&] { return ended.size() == 1; }, 120000)) return abandon(dlg);
        stayedOpen = dlg->isVisible() && !dlg->isRunning();
        saveGrab(dlg->grab().toImage(), "scanner_ocr_dialog_stopped");
        if (dlg->isVisible() && !clickVisible(dlg->closeButton)) abandon(dlg);
    });
    menuClicked = false;
    ASSERT_TRUE(exportThenOcr(bar, *w, &menuClicked));
    ASSERT_TRUE(waitFor([&] { return menuClicked && !dlg->isVisible(); }, 300000));
    EXPECT_TRUE(secondStarted) << "OK or the format choice is not on the screen at the second opening";
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(stayedOpen) << "the dialog closed itself after Stop";
    EXPECT_FALSE(QFileInfo::exists(picture + ".txt"));
    EXPECT_EQ(fx.opened.size(), 1);

    // A third run: "Word" writes the document as RTF beside the picture.
    ASSERT_TRUE(fx.registry.setValue(platform::Hive::CurrentUser, scanner::kOcrProgramsKey, "Engine",
                                     dir.filePath("engine.sh")));
    bool thirdStarted = false;
    whenShown(dlg, [&] {
        saveGrab(dlg->grab().toImage(), "scanner_ocr_dialog_third_opening");
        const bool marked = clickMark(dlg->wordButton);
        thirdStarted = marked && clickVisible(dlg->startButton);
        if (!thirdStarted) {
            ADD_FAILURE() << (marked ? "OK" : "the mark of \"Word\"") << " not reachable at the third opening; dialog at "
                          << dlg->geometry().x() << "," << dlg->geometry().y() << " "
                          << dlg->width() << "x" << dlg->height();
            abandon(dlg);
        }
    });
    menuClicked = false;
    ASSERT_TRUE(exportThenOcr(bar, *w, &menuClicked));
    ASSERT_TRUE(waitFor([&] { return fx.opened.size() == 2 || (menuClicked && !dlg->isVisible()); }, 120000));
    ASSERT_TRUE(thirdStarted);
    ASSERT_TRUE(waitFor([&] { return fx.opened.size() == 2; }, 120000));
    EXPECT_EQ(fx.opened.last().toLocalFile(), picture + ".doc");
    QFile doc(picture + ".doc");
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray rtf = doc.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Invoice") && rtf.contains("Pen")) << rtf.toStdString();
    ASSERT_TRUE(waitFor([&] { return !dlg->isVisible(); }, 30000));
    saveGrab(w->grab().toImage(), "scanner_ocr_window_after");
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}

TEST_F(ScannerOcrRoad, CropRectangleMenuNamesThePageAfterItsCodeAndText)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    QTemporaryDir dir;
    // tesseract's stand-in, named in the settings file: its text is the page's first line.
    const QString text = dir.filePath("text");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Invoice 2024/12\nmore text\n");
    }
    ASSERT_TRUE(fx.registry.setValue(
        platform::Hive::CurrentUser, scanner::kOcrProgramsKey, "Tesseract",
        roadScript(dir, "tesseract.sh",
                   "if [ \"$1\" = --list-langs ]; then echo 'List of available languages (2):'; echo eng; "
                   "echo chi_sim; exit 0; fi\ncat '" + text.toUtf8() + "' > \"$2.txt\"\n")));
    auto w = startedWindow(fx, scanner::Variant::scrivo());
    ASSERT_TRUE(w);
    const QString picture = capturedPageInEditMode(*w);
    ASSERT_FALSE(picture.isEmpty());
    auto *ocr = w->findChild<scanner::OcrHandOff *>("ocrHandOff");
    // The test drives the wait's clock: a round once the engine's text is there.
    ocr->namingWait().setManualClock(true);

    DiagramScene *scene = w->cameraScene();
    QGraphicsView *view = w->cameraView();
    QWidget *viewport = view->viewport();
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    // "Select", then a drag over the page draws the crop rectangle.
    auto drawCrop = [&] {
        if (!w->action("selectAct")->isChecked()) {
            EXPECT_TRUE(waitFor([&] { return clickAction(bar, w->action("selectAct")); }, 15000));
        }
        EXPECT_TRUE(w->action("selectAct")->isChecked());
        const QSizeF size = scene->picture.size();
        const QPoint from = view->mapFromScene(QPointF(size.width() * 0.04, size.height() * 0.04));
        const QPoint to = view->mapFromScene(QPointF(size.width() * 0.96, size.height() * 0.96));
        EXPECT_TRUE(dragOn(viewport, from, to)) << from.x() << "," << from.y() << " " << to.x() << "," << to.y();
        return scene->cropRectItem() && scene->cropRectItem()->isVisible();
    };
    auto cropCentre = [&] { return view->mapFromScene(scene->cropRectItem()->sceneBoundingRect().center()); };

    // "BCR as filename": the bar code's data, cleaned of separators and "..".
    if (BarcodePageCamera::hasBarcode()) {
        ASSERT_TRUE(drawCrop());
        ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
        saveGrab(w->grab().toImage(), "scanner_ocr_crop_rectangle");
        fx.prompter.answerInput(QStringLiteral("INV-7x"));
        bool clicked = false;
        clickPopupEntry("bcrFileNameAct", "scanner_ocr_rename_menu", &clicked);
        rightClick(viewport, cropCentre());
        ASSERT_TRUE(waitFor([&] { return clicked && !fx.prompter.inputRequests().isEmpty(); }, 30000));
        EXPECT_EQ(fx.prompter.inputRequests().last().title, "Rename");
        EXPECT_EQ(fx.prompter.inputRequests().last().text, "INV-7x");
        const QString renamed = QFileInfo(picture).absolutePath() + "/INV-7x." + QFileInfo(picture).suffix();
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(renamed); }, 10000));
        EXPECT_FALSE(QFileInfo::exists(picture)) << QDir(QFileInfo(picture).absolutePath()).entryList(QDir::Files).join(" ").toStdString() << " " << picture.toStdString();
    }

    // "OCR as filename": the first line of the recognised text.
    if (!scene->cropRectItem() || !scene->cropRectItem()->isVisible()) {
        ASSERT_TRUE(drawCrop());
    }
    fx.prompter.cancelInput();
    const int asked = fx.prompter.inputRequests().size();
    bool clicked = false;
    clickPopupEntry("ocrFileNameAct", "scanner_ocr_rename_menu_ocr", &clicked);
    rightClick(viewport, cropCentre());
    ASSERT_TRUE(waitFor([&] { return clicked; }, 30000));
    ASSERT_TRUE(waitFor(
        [&] {
            if (QFileInfo::exists(ocr->namingWait().path())) ocr->namingWait().tick();
            return fx.prompter.inputRequests().size() > asked;
        },
        120000));
    EXPECT_EQ(fx.prompter.inputRequests().last().text, "Invoice 202412");
    EXPECT_LE(ocr->namingWait().roundsChecked(), 30);
    saveGrab(w->grab().toImage(), "scanner_ocr_named_window");
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}

TEST_F(ScannerOcrRoad, ScrivoXpHandsThePageToTheChosenEngine)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    QTemporaryDir dir;
    // FineReader's App Paths entry names a fake; OmniPage has none; the
    // default engine is tesseract's stand-in from the settings file.
    const QString fineReader = roadScript(dir, "FineReader.exe", "exit 0\n");
    const QString appPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
    fx.registry.seed(platform::Hive::LocalMachine, appPaths + "FineReader.exe", "Path", dir.path() + "/");
    ASSERT_TRUE(fx.registry.setValue(
        platform::Hive::CurrentUser, scanner::kOcrProgramsKey, "Tesseract",
        roadScript(dir, "tesseract.sh",
                   "if [ \"$1\" = --list-langs ]; then echo 'List of available languages (2):'; echo eng; "
                   "echo chi_sim; exit 0; fi\nprintf 'Invoice %s\\n' \"$4\" > \"$2.txt\"\n")));
    auto w = startedWindow(fx, scanner::Variant::scrivoXP());
    ASSERT_TRUE(w);
    const QString picture = capturedPageInEditMode(*w);
    ASSERT_FALSE(picture.isEmpty());
    auto *ocr = w->findChild<scanner::OcrHandOff *>("ocrHandOff");
    presenter::OcrDlg *dlg = ocr->engineDialog();
    ASSERT_TRUE(dlg);
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    // Export > OCR with `step` run in the dialog once it shows.
    auto openOcr = [&](std::function<void()> step) {
        whenShown(dlg, std::move(step));
        bool menuClicked = false;
        EXPECT_TRUE(exportThenOcr(bar, *w, &menuClicked));
        EXPECT_TRUE(waitFor([&] { return menuClicked && !dlg->isVisible(); }, 150000));
    };

    // First opening: ABBYY chosen, the default engine and its list offered
    // already; "Microsoft Office OCR" warns.
    openOcr([&] {
        scanner_test::waitForRepaint(dlg);
        saveGrab(dlg->grab().toImage(), "scanner_xp_ocr_dialog_first");
        EXPECT_TRUE(dlg->abbyyChoice->isChecked());
        EXPECT_TRUE(dlg->defaultChoice->isVisible());
        EXPECT_TRUE(dlg->languageList->isVisible());
        clickChoice(dlg->officeChoice);
        QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    });
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(fx.prompter.messages().last().title, "Warnning");
    EXPECT_EQ(fx.prompter.messages().last().text, "Please install 'Microsoft Office 2003' fully first!");

    // ABBYY: the fake FineReader is started with the saved page.
    openOcr([&] {
        clickChoice(dlg->abbyyChoice);
        QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    });
    EXPECT_EQ(fx.prompter.messages().size(), 1);
    ASSERT_EQ(fx.started.size(), 1);
    EXPECT_EQ(fx.started.first().program, QFileInfo(fineReader).absoluteFilePath());
    ASSERT_EQ(fx.started.first().arguments.size(), 1);
    EXPECT_TRUE(fx.started.first().arguments.first().endsWith("/tmp.tif"));

    // Without its App Paths entry: the install warning.
    fx.registry.seed(platform::Hive::LocalMachine, appPaths + "FineReader.exe", "Path", dir.filePath("gone") + "/");
    openOcr([&] {
        clickChoice(dlg->abbyyChoice);
        QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    });
    ASSERT_EQ(fx.prompter.messages().size(), 2);
    EXPECT_EQ(fx.prompter.messages().last().text, "Please install 'ABBYY FineReader' first!");
    EXPECT_EQ(fx.started.size(), 1);

    // The default engine, now offered with its list: Chinese, then a real
    // RTF document beside the picture, opened.
    bool running = false;
    openOcr([&] {
        scanner_test::waitForRepaint(dlg);
        saveGrab(dlg->grab().toImage(), "scanner_xp_ocr_dialog_default");
        clickChoice(dlg->defaultChoice);
        QListView *list = dlg->languageList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QTest::mouseClick(dlg->okButton, Qt::LeftButton);
        running = dlg->isRecognising() || !fx.opened.isEmpty();
        saveGrab(dlg->grab().toImage(), "scanner_xp_ocr_dialog_running");
    });
    EXPECT_TRUE(running);
    ASSERT_TRUE(waitFor([&] { return !fx.opened.isEmpty(); }, 60000));
    const QString rtf = picture + ".rtf";
    EXPECT_EQ(fx.opened.last().toLocalFile(), rtf);
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    EXPECT_TRUE(content.startsWith("{\\rtf1")) << content.toStdString();
    EXPECT_TRUE(content.contains("Invoice chi_sim")) << content.toStdString();
    EXPECT_FALSE(QFileInfo::exists(picture + ".txt"));
    EXPECT_EQ(w->settingsRecord().Info21, 1);
    EXPECT_EQ(fx.prompter.messages().size(), 2);
    saveGrab(w->grab().toImage(), "scanner_xp_ocr_window_after");
}

// "OCR as filename" on a full-size page with the real engine: however long
// tesseract takes on it, its first line is proposed.
TEST_F(ScannerOcrRoad, OcrAsFilenameWithTesseractOnAFullSizePage)
{
    if (QStandardPaths::findExecutable("tesseract").isEmpty()) GTEST_SKIP() << "tesseract is not installed";
    if (!BarcodePageCamera::hasBarcode()) GTEST_SKIP() << "qrencode is not installed: no page picture";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    auto w = startedWindow(fx, scanner::Variant::scrivo());
    ASSERT_TRUE(w);
    const QString picture = capturedPageInEditMode(*w);
    ASSERT_FALSE(picture.isEmpty());
    DiagramScene *scene = w->cameraScene();
    EXPECT_EQ(QImage(picture).size(), QSize(2592, 1944));

    // "Select", a drag over the page, then the crop rectangle's menu.
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    QGraphicsView *view = w->cameraView();
    QWidget *viewport = view->viewport();
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("selectAct")); }, 15000));
    const QSizeF size = scene->picture.size();
    ASSERT_TRUE(dragOn(viewport, view->mapFromScene(QPointF(size.width() * 0.02, size.height() * 0.02)),
                       view->mapFromScene(QPointF(size.width() * 0.98, size.height() * 0.98))));
    ASSERT_TRUE(scene->cropRectItem() && scene->cropRectItem()->isVisible());
    fx.prompter.cancelInput();
    bool clicked = false;
    clickPopupEntry("ocrFileNameAct", "scanner_ocr_full_page_rename_menu", &clicked);
    rightClick(viewport, view->mapFromScene(scene->cropRectItem()->sceneBoundingRect().center()));
    ASSERT_TRUE(waitFor([&] { return clicked; }, 30000));
    ASSERT_TRUE(waitFor([&] { return !fx.prompter.inputRequests().isEmpty() || !fx.prompter.messages().isEmpty(); },
                        300000));
    saveGrab(w->grab().toImage(), "scanner_ocr_full_page_named");
    ASSERT_EQ(fx.prompter.inputRequests().size(), 1)
        << (fx.prompter.messages().isEmpty() ? std::string() : fx.prompter.messages().last().text.toStdString());
    EXPECT_EQ(fx.prompter.inputRequests().last().title, "Rename");
    EXPECT_EQ(fx.prompter.inputRequests().last().text, "Invoice 2024");
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}

// "OCR as filename" asked for the first of two captured pages, then the
// second page opened while the engine still reads the first: the name is
// proposed for the first page (the box says which file) and only that file
// is renamed. A request on the second page meanwhile is told to wait.
TEST_F(ScannerOcrRoad, OcrNameGoesToThePageItWasAskedFor)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    QTemporaryDir dir;
    // tesseract's stand-in: its text is ready once the test lets it go.
    const QByteArray d = dir.path().toUtf8();
    ASSERT_TRUE(fx.registry.setValue(
        platform::Hive::CurrentUser, scanner::kOcrProgramsKey, "Tesseract",
        roadScript(dir, "tesseract.sh",
                   "if [ \"$1\" = --list-langs ]; then echo 'List of available languages (2):'; echo eng; "
                   "echo chi_sim; exit 0; fi\n"
                   "touch '" + d + "/started'\n"
                   "while [ ! -f '" + d + "/go' ]; do sleep 0.05; done\n"
                   "printf 'Invoice 2024/12\\nmore\\n' > \"$2.txt\"\n")));
    auto w = startedWindow(fx, scanner::Variant::scrivo());
    ASSERT_TRUE(w);
    auto *ocr = w->findChild<scanner::OcrHandOff *>("ocrHandOff");
    ocr->namingWait().setManualClock(true);
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    auto *list = w->findChild<ImageListWin *>("imageList");

    // Two pages by the bar's capture button.
    QStringList pages;
    for (int page = 1; page <= 2; ++page) {
        ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorScanAct")); }, 15000));
        ASSERT_TRUE(waitFor([&] { return list->thumbnails.size() == page; }, 30000));
        for (ImageThumbnail *t : list->thumbnails)
            if (!pages.contains(t->GetFilePath())) pages << t->GetFilePath();
    }
    ASSERT_EQ(pages.size(), 2);
    auto *jobs = w->findChild<scanner::AutoProcessQueue *>();
    ASSERT_TRUE(waitFor([&] { return !jobs || (jobs->runningCount() == 0 && jobs->waitingCount() == 0); }, 120000));
    ASSERT_TRUE(clickVisible(w->barWidget("editModeButton")));

    // A click on a page's thumbnail shows it.
    auto openPage = [&](const QString &path) {
        ImageThumbnail *t = list->thumbnailOf(path);
        if (!t) return false;
        list->view->ensureVisible(t);
        QTest::mouseClick(list->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->view->mapFromScene(t->sceneBoundingRect().center()));
        return waitFor([&] { return w->currentImageFile() == path && w->cameraScene()->picture.width() > 1; }, 10000);
    };
    DiagramScene *scene = w->cameraScene();
    QGraphicsView *view = w->cameraView();
    QWidget *viewport = view->viewport();
    // "Select", a drag over the page, then "OCR as filename" in the crop
    // rectangle's menu.
    auto askForOcrName = [&](const QString &shot) {
        if (!w->action("selectAct")->isChecked() &&
            !waitFor([&] { return clickAction(bar, w->action("selectAct")); }, 15000))
            return false;
        const QSizeF size = scene->picture.size();
        if (!dragOn(viewport, view->mapFromScene(QPointF(size.width() * 0.04, size.height() * 0.04)),
                    view->mapFromScene(QPointF(size.width() * 0.96, size.height() * 0.96))))
            return false;
        if (!scene->cropRectItem() || !scene->cropRectItem()->isVisible()) return false;
        bool clicked = false;
        clickPopupEntry("ocrFileNameAct", shot, &clicked);
        rightClick(viewport, view->mapFromScene(scene->cropRectItem()->sceneBoundingRect().center()));
        return waitFor([&] { return clicked; }, 30000);
    };

    ASSERT_TRUE(openPage(pages[0]));
    ASSERT_TRUE(askForOcrName("scanner_ocr_name_first_page_menu"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(dir.filePath("started")); }, 60000));
    EXPECT_EQ(ocr->namingPicture(), pages[0]);

    // The second page, while the engine still reads the first; asking there
    // too is answered with a word, not dropped.
    ASSERT_TRUE(openPage(pages[1]));
    ASSERT_TRUE(askForOcrName("scanner_ocr_name_second_page_menu"));
    ASSERT_TRUE(waitFor([&] { return !fx.prompter.messages().isEmpty(); }, 30000));
    EXPECT_EQ(fx.prompter.messages().last().text,
              "A file name is still being recognised for " + QFileInfo(pages[0]).fileName() +
                  ". Please ask again when it has been proposed.");

    // The engine's text arrives: the box names the first page's file.
    fx.prompter.answerInput(QStringLiteral("Invoice 202412"));
    {
        QFile go(dir.filePath("go"));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(waitFor(
        [&] {
            if (QFileInfo::exists(ocr->namingWait().path())) ocr->namingWait().tick();
            return !fx.prompter.inputRequests().isEmpty();
        },
        120000));
    ASSERT_EQ(fx.prompter.inputRequests().size(), 1);
    EXPECT_EQ(fx.prompter.inputRequests().last().label,
              "New name for \"" + QFileInfo(pages[0]).fileName() + "\":");
    EXPECT_EQ(fx.prompter.inputRequests().last().text, "Invoice 202412");
    const QString renamed = QFileInfo(pages[0]).absolutePath() + "/Invoice 202412." + QFileInfo(pages[0]).suffix();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(renamed); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(pages[0]));
    EXPECT_TRUE(QFileInfo::exists(pages[1]));
    EXPECT_EQ(w->currentImageFile(), pages[1]);
    ASSERT_TRUE(list->thumbnailOf(renamed));
    EXPECT_TRUE(list->thumbnailOf(pages[1]));
    EXPECT_EQ(fx.prompter.messages().size(), 1);
    saveGrab(w->grab().toImage(), "scanner_ocr_name_first_page_renamed");
}
