// The OCR road by clicks only, under a window manager, from the program's
// start: a page is captured, shown in edit mode, and "Export" > "OCR" turns
// it into a workbook through the OCR dialog's buttons; a second run is
// stopped. The outside programs are small fakes.
#include "WindowFixture.h"

#include "ocr/OcrHandOff.h"
#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/OcrDlg.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QAction>
#include <QApplication>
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

#include <gtest/gtest.h>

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

// Clicks "OCR" in the Export pop-up once it is open.
void clickOcrInExportMenu(bool *clicked)
{
    QTimer::singleShot(100, [clicked] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            clickOcrInExportMenu(clicked);  // not open yet
            return;
        }
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QLatin1String("ocrAct")) {
                saveGrab(menu->grab().toImage(), "scanner_ocr_export_menu");
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                *clicked = true;
                return;
            }
        }
        menu->close();
    });
}
}  // namespace

TEST(ScannerOcrRoad, ClicksReachTheOcrDialogAndItsRun)
{
    if (MainWindow::staticMetaObject.indexOfSlot("act_Export()") < 0)
        GTEST_SKIP() << "this build has no Export menu to reach OCR from";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000));
    QTest::qWait(300);

    QTemporaryDir dir;
    QFile layout(dir.filePath("layout.txt"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("textstart{:}{\"textstart\":[{\"x\":10,\"y\":10,\"w\":300,\"h\":30,\"text\":\"Invoice\"}],"
                 "\"table\":[{\"id\":0,\"rows\":2,\"cols\":2,\"units\":[{\"text\":\"Item\"},{\"text\":\"Pen\"},"
                 "{\"text\":\"Price\"},{\"text\":\"3\"}]}],\"width\":640,\"height\":480}\r\ntextend{:}\r\n");
    layout.close();
    auto *ocr = w->findChild<scanner::OcrHandOff *>("ocrHandOff");
    ASSERT_TRUE(ocr);
    scanner::OcrToolConfig tools = ocr->tools();
    tools.engine = roadScript(dir, "engine.sh", "cat '" + layout.fileName().toUtf8() + "'\n");
    ocr->setTools(tools);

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
    QTimer::singleShot(300, dlg, [&] {
        if (!dlg->isVisible()) return;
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
    clickOcrInExportMenu(&menuClicked);
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("exportAct")); }, 15000));
    ASSERT_TRUE(waitFor([&] { return !fx.opened.isEmpty(); }, 120000));
    EXPECT_TRUE(menuClicked);
    EXPECT_TRUE(shot);
    EXPECT_EQ(fx.opened.first().toLocalFile(), picture + ".xls");
    EXPECT_GT(QFileInfo(picture + ".xls").size(), 0);
    ASSERT_TRUE(waitFor([&] { return !dlg->isVisible(); }, 30000));

    // A second run with an engine that never ends: "Stop" ends it, nothing is written.
    const QString started = dir.filePath("started");
    tools.engine = roadScript(dir, "hang.sh", "touch '" + started.toUtf8() + "'\nexec sleep 600\n");
    ocr->setTools(tools);
    bool stopped = false;
    QTimer::singleShot(300, dlg, [&] {
        QTest::mouseClick(dlg->txtButton, Qt::LeftButton, {}, QPoint(8, dlg->txtButton->height() / 2));
        QTest::mouseClick(dlg->startButton, Qt::LeftButton);
        if (!waitFor([&] { return QFileInfo::exists(started); }, 120000)) return;
        QTest::mouseClick(dlg->startButton, Qt::LeftButton);  // "Stop"
        stopped = !dlg->isRunning();
        saveGrab(dlg->grab().toImage(), "scanner_ocr_dialog_stopped");
        QTest::mouseClick(dlg->closeButton, Qt::LeftButton);
    });
    menuClicked = false;
    clickOcrInExportMenu(&menuClicked);
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("exportAct")); }, 15000));
    ASSERT_TRUE(waitFor([&] { return stopped && !dlg->isVisible(); }, 150000));
    EXPECT_FALSE(QFileInfo::exists(picture + ".txt"));
    EXPECT_EQ(fx.opened.size(), 1);
    saveGrab(w->grab().toImage(), "scanner_ocr_window_after");
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}
