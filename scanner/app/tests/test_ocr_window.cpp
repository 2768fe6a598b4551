// The window's OCR road offscreen: the OCR dialog's real buttons start a
// run with fake outside programs, the document opens, "Stop" returns to the
// idle layout at once, and the naming commands give safe names.
#include "WindowFixture.h"

#include "ocr/OcrHandOff.h"
#include "scanner/OcrDlg.h"

#include "presenter/ImageListWin.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
QString ocrTestScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A page picture shown in the window, as a saved page is.
QString showOcrPage(MainWindow &w, const QTemporaryDir &dir, const QImage &page = QImage())
{
    QImage image = page;
    if (image.isNull()) {
        image = QImage(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    const QString path = dir.filePath("page.jpg");
    EXPECT_TRUE(image.save(path, "JPG", 95));
    w.EnterEditMode();
    w.DisplayImage(path);
    return path;
}

scanner::OcrHandOff *handOffOf(MainWindow &w) { return w.findChild<scanner::OcrHandOff *>("ocrHandOff"); }

// Closes the dialog should a run never end, so a failing test cannot hang.
void guardDialog(scanner::OcrDlg *dlg)
{
    QTimer::singleShot(240000, dlg, [dlg] {
        dlg->closeButton->setEnabled(true);
        dlg->close();
    });
}

const char *kEngineLayout =
    "textstart{:}{\"textstart\":[{\"x\":10,\"y\":10,\"w\":200,\"h\":30,\"text\":\"Hello\"}],"
    "\"table\":[{\"id\":0,\"rows\":1,\"cols\":2,\"units\":[{\"text\":\"a\"},{\"text\":\"b\"}]}],"
    "\"width\":400,\"height\":300}\r\ntextend{:}\r\n";
}  // namespace

TEST(ScannerOcrWindow, ExcelRunWritesBesideThePictureAndOpensIt)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    QTemporaryDir dir;
    const QString picture = showOcrPage(*w, dir);
    scanner::OcrHandOff *ocr = handOffOf(*w);
    ASSERT_TRUE(ocr);
    QFile layout(dir.filePath("layout.txt"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(kEngineLayout);
    layout.close();
    scanner::OcrToolConfig tools;
    tools.engine = ocrTestScript(dir, "engine.sh", "cat '" + layout.fileName().toUtf8() + "'\n");
    ocr->setTools(tools);
    scanner::OcrDlg *dlg = ocr->dialog();
    ASSERT_TRUE(dlg);
    QSignalSpy ended(ocr, &scanner::OcrHandOff::runEnded);
    guardDialog(dlg);
    QTimer::singleShot(0, dlg, [dlg] {
        QTest::mouseClick(dlg->excelButton, Qt::LeftButton);
        QTest::mouseClick(dlg->startButton, Qt::LeftButton);
    });
    w->action("ocrAct")->trigger();  // returns when the run has ended and closed the dialog
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(ended.first().first().toBool());
    const QString output = picture + ".xls";
    EXPECT_TRUE(QFileInfo(output).size() > 0);
    ASSERT_EQ(fx.opened.size(), 1);
    EXPECT_EQ(fx.opened.first().toLocalFile(), output);
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
    // Reopened: the idle layout with the last choice.
    EXPECT_FALSE(dlg->isRunning());
    EXPECT_EQ(dlg->size(), QSize(300, 250));
    EXPECT_TRUE(dlg->excelButton->isChecked());
    EXPECT_EQ(dlg->startButton->text(), "OK");
}

TEST(ScannerOcrWindow, StopReturnsToIdleAtOnceAndWritesNothing)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    QTemporaryDir dir;
    const QString picture = showOcrPage(*w, dir);
    scanner::OcrHandOff *ocr = handOffOf(*w);
    scanner::OcrToolConfig tools;
    const QString started = dir.filePath("started");
    tools.engine = ocrTestScript(dir, "hang.sh", "touch '" + started.toUtf8() + "'\nexec sleep 600\n");
    ocr->setTools(tools);
    scanner::OcrDlg *dlg = ocr->dialog();
    QSignalSpy ended(ocr, &scanner::OcrHandOff::runEnded);
    guardDialog(dlg);
    bool checked = false;
    QTimer::singleShot(0, dlg, [&] {
        QTest::mouseClick(dlg->startButton, Qt::LeftButton);
        EXPECT_TRUE(dlg->isRunning());
        EXPECT_EQ(dlg->size(), QSize(300, 150));
        EXPECT_EQ(dlg->startButton->text(), "Stop");
        EXPECT_TRUE(dlg->busyText->isVisible());
        EXPECT_FALSE(dlg->languageList->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 120000);
        // Escape and the title bar's close do nothing while the run is active.
        QTest::keyClick(dlg, Qt::Key_Escape);
        dlg->close();
        EXPECT_TRUE(dlg->isVisible());
        QTest::mouseClick(dlg->startButton, Qt::LeftButton);  // "Stop"
        EXPECT_FALSE(dlg->isRunning());
        EXPECT_EQ(dlg->startButton->text(), "OK");
        EXPECT_EQ(dlg->size(), QSize(300, 250));
        checked = true;
        QTest::mouseClick(dlg->closeButton, Qt::LeftButton);
    });
    w->action("ocrAct")->trigger();
    EXPECT_TRUE(checked);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 120000);
    EXPECT_FALSE(ended.first().first().toBool());
    EXPECT_FALSE(QFileInfo::exists(picture + ".doc"));
    EXPECT_TRUE(fx.opened.isEmpty());
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}

TEST(ScannerOcrWindow, LanguageRowFollowsBothWays)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    scanner::OcrDlg *dlg = handOffOf(*w)->dialog();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    const QModelIndex chinese = dlg->languageList->model()->index(1, 0);
    QTest::mouseClick(dlg->languageList->viewport(), Qt::LeftButton, {},
                      dlg->languageList->visualRect(chinese).center());
    EXPECT_EQ(w->settingsRecord().Info21, 1);
    auto *combo = w->findChild<QComboBox *>("ocrLanguageCombo");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setCurrentIndex(0);  // the settings panel's choice moves the list
    EXPECT_EQ(dlg->languageList->currentIndex().row(), 0);
    dlg->close();
}

TEST(ScannerOcrWindow, BarcodeNamesCannotLeaveTheFolder)
{
    if (QStandardPaths::findExecutable("qrencode").isEmpty()) GTEST_SKIP() << "qrencode is not installed";
    WindowFixture fx;
    auto w = fx.makeWindow();
    QTemporaryDir dir;
    const QString qr = dir.filePath("qr.png");
    QProcess p;
    p.start("qrencode", {"-8", "-s", "6", "-m", "4", "-o", qr, "../../etc/INV-7/x"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    QImage page(500, 500, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawImage(50, 50, QImage(qr));
    }
    showOcrPage(*w, dir, page);
    fx.prompter.cancelInput();
    QMenu *rename = w->findChild<QMenu *>("renameMenu");
    ASSERT_TRUE(rename);
    QAction *bcr = nullptr;
    for (QAction *a : rename->actions())
        if (a->objectName() == "bcrFileNameAct") bcr = a;
    ASSERT_TRUE(bcr);
    bcr->trigger();
    ASSERT_EQ(fx.prompter.inputRequests().size(), 1);
    EXPECT_EQ(fx.prompter.inputRequests().first().text, "etcINV-7x");
}

TEST(ScannerOcrWindow, XpEngineChoiceWarnsAboutMissingPrograms)
{
    WindowFixture fx;
    auto w = fx.makeWindow(scanner::Variant::scrivoXP());
    QTemporaryDir dir;
    showOcrPage(*w, dir);
    scanner::OcrHandOff *ocr = handOffOf(*w);
    ASSERT_TRUE(ocr->engineDialog());
    EXPECT_FALSE(ocr->dialog());
    ocr->setOutsidePrograms(dir.filePath("missing/FineReader.exe"), QString());
    struct Case {
        QRadioButton *presenter::OcrDlg::*choice;
        QString message;
    } cases[] = {{&presenter::OcrDlg::officeChoice, "Please install 'Microsoft Office 2003' fully first!"},
                 {&presenter::OcrDlg::abbyyChoice, "Please install 'ABBYY FineReader' first!"}};
    presenter::OcrDlg *dlg = ocr->engineDialog();
    int n = 0;
    for (const Case &c : cases) {
        QTimer::singleShot(0, dlg, [&] {
            // A radio button takes clicks on its mark and its text only.
            QTest::mouseClick(dlg->*c.choice, Qt::LeftButton, {}, QPoint(8, (dlg->*c.choice)->height() / 2));
            QTest::mouseClick(dlg->okButton, Qt::LeftButton);
        });
        w->action("ocrAct")->trigger();
        ASSERT_EQ(fx.prompter.messages().size(), ++n);
        EXPECT_EQ(fx.prompter.messages().last().title, "Warnning");
        EXPECT_EQ(fx.prompter.messages().last().text, c.message);
    }
    // A configured program is started with the saved page.
    const QString fake = ocrTestScript(dir, "FineReader.exe", "exit 0\n");
    ocr->setOutsidePrograms(fake, QString());
    QTimer::singleShot(0, dlg, [&] {
        QTest::mouseClick(dlg->abbyyChoice, Qt::LeftButton, {}, QPoint(8, dlg->abbyyChoice->height() / 2));
        QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    });
    w->action("ocrAct")->trigger();
    EXPECT_EQ(fx.prompter.messages().size(), n);
}
