// The window's OCR road offscreen: the OCR dialog's real buttons start a
// run with fake outside programs, the document opens, "Stop" returns to the
// idle layout at once, and the naming commands give safe names.
#include "WindowFixture.h"

#include "ocr/OcrHandOff.h"
#include "ocr/OcrPrograms.h"
#include "scanner/OcrDlg.h"

#include "presenter/ImageListWin.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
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

// A page picture in the window's folder and its list, shown in edit mode
// as a saved page is.
QString showOcrPage(MainWindow &w, const QImage &page = QImage(), const QString &name = QStringLiteral("page.jpg"))
{
    QImage image = page;
    if (image.isNull()) {
        image = QImage(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    const QString path = w.currentFolderPath() + "/" + name;
    EXPECT_TRUE(image.save(path, "JPG", 95));
    if (auto *list = w.findChild<ImageListWin *>("imageList")) {
        EXPECT_TRUE(list->ScanedImageRefreshToList(path, &image));
    }
    w.EnterEditMode();
    w.DisplayImage(path);
    return path;
}

// A program of the OCR road as the user configures it in the settings file.
void configureOcr(WindowFixture &fx, const char *name, const QString &value)
{
    ASSERT_TRUE(fx.registry.setValue(platform::Hive::CurrentUser, scanner::kOcrProgramsKey, name, value));
}

// An outside OCR program's App Paths entry in the machine registry.
void seedAppPath(WindowFixture &fx, const QString &exe, const QString &folder)
{
    fx.registry.seed(platform::Hive::LocalMachine,
                     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + exe, "Path", folder);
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

// The visible controls that are not wholly inside the laid-out dialog.
QStringList controlsOutside(QDialog *dlg)
{
    dlg->layout()->activate();
    QStringList outside;
    for (QWidget *w : dlg->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !dlg->rect().contains(w->geometry()))
            outside << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return outside;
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
    const QString picture = showOcrPage(*w);
    scanner::OcrHandOff *ocr = handOffOf(*w);
    ASSERT_TRUE(ocr);
    QFile layout(dir.filePath("layout.txt"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(kEngineLayout);
    layout.close();
    configureOcr(fx, "Engine", ocrTestScript(dir, "engine.sh", "cat '" + layout.fileName().toUtf8() + "'\n"));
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
    // Reopened: the idle layout with the last choice, "OK" and "Close" inside.
    EXPECT_FALSE(dlg->isRunning());
    EXPECT_GE(dlg->width(), 300);
    EXPECT_EQ(controlsOutside(dlg), QStringList());
    EXPECT_TRUE(dlg->excelButton->isChecked());
    EXPECT_EQ(dlg->startButton->text(), "OK");
}

TEST(ScannerOcrWindow, StopReturnsToIdleAtOnceAndWritesNothing)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    QTemporaryDir dir;
    const QString picture = showOcrPage(*w);
    scanner::OcrHandOff *ocr = handOffOf(*w);
    const QString started = dir.filePath("started");
    configureOcr(fx, "Engine", ocrTestScript(dir, "hang.sh", "touch '" + started.toUtf8() + "'\nexec sleep 600\n"));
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
        EXPECT_EQ(controlsOutside(dlg), QStringList());
        // The stopped run's end (runEnded comes last in it): the dialog stays open, idle.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 120000);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->isRunning());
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, 30000));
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
    showOcrPage(*w, page);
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
    showOcrPage(*w);
    scanner::OcrHandOff *ocr = handOffOf(*w);
    ASSERT_TRUE(ocr->engineDialog());
    EXPECT_FALSE(ocr->dialog());
    seedAppPath(fx, "FineReader.exe", dir.filePath("missing") + "/");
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
    seedAppPath(fx, "FineReader.exe", dir.path() + "/");
    QTimer::singleShot(0, dlg, [&] {
        QTest::mouseClick(dlg->abbyyChoice, Qt::LeftButton, {}, QPoint(8, dlg->abbyyChoice->height() / 2));
        QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    });
    w->action("ocrAct")->trigger();
    EXPECT_EQ(fx.prompter.messages().size(), n);
    ASSERT_EQ(fx.started.size(), 1);
    EXPECT_EQ(fx.started.first().program, QFileInfo(fake).absoluteFilePath());
    ASSERT_EQ(fx.started.first().arguments.size(), 1);
    EXPECT_TRUE(fx.started.first().arguments.first().endsWith("/tmp.tif"));
    EXPECT_TRUE(QImage(fx.started.first().arguments.first()).size() == QSize(400, 300));

    // OmniPage's choice stays hidden in the dialog; its road still warns when
    // the program is missing and hands it the picture itself when present.
    EXPECT_TRUE(dlg->omniPageChoice->isHidden());
    dlg->OCR_omnipage();
    ocr->StartOCR_Thread();
    ASSERT_EQ(fx.prompter.messages().size(), n + 1);
    EXPECT_EQ(fx.prompter.messages().last().text, "Please install 'Nuaunce OmniPage 18' first!");
    const QString omni = ocrTestScript(dir, "OmniPage18.exe", "exit 0\n");
    seedAppPath(fx, "OmniPage18.exe", dir.path() + "/");
    ocr->StartOCR_Thread();
    EXPECT_EQ(fx.prompter.messages().size(), n + 1);
    ASSERT_EQ(fx.started.size(), 2);
    EXPECT_EQ(fx.started.last().program, QFileInfo(omni).absoluteFilePath());
    EXPECT_EQ(fx.started.last().arguments, QStringList{w->currentImageFile()});
}

namespace {
// A stand-in for tesseract: answers the language list, writes its pid, waits
// for "<dir>/go", then writes the prepared text as its result.
QString standInTesseract(const QTemporaryDir &dir)
{
    const QByteArray d = dir.path().toUtf8();
    return ocrTestScript(dir, "tesseract.sh",
                         "if [ \"$1\" = --list-langs ]; then echo 'List of available languages (2):'; echo eng; "
                         "echo chi_sim; exit 0; fi\n"
                         "echo $$ > '" + d + "/pid'\n"
                         "while [ ! -f '" + d + "/go' ]; do sleep 0.02; done\n"
                         "cat '" + d + "/text' > \"$2.txt\"\n");
}

bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    // A child not yet reaped counts as ended.
    const QByteArray s = stat.readAll();
    const int close = s.lastIndexOf(')');
    return close > 0 && s.mid(close + 2, 1) == "Z";
}

qint64 readPid(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

QAction *renameEntry(MainWindow &w, const char *name)
{
    for (QAction *a : w.findChild<QMenu *>("renameMenu")->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}
}  // namespace

TEST(ScannerOcrPrograms, SettingsFileAndAppPathsNameThePrograms)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("registry.ini");
    const QString machine = dir.filePath("machine.ini");
    const QString programs = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(programs));
    QTemporaryDir tools;
    const QString ownPageTool = ocrTestScript(tools, "scrivo-pagetool", "exit 0\n");
    ASSERT_TRUE(QFile::copy(ownPageTool, programs + "/scrivo-pagetool"));
    ASSERT_TRUE(QFile::setPermissions(programs + "/scrivo-pagetool", QFile::ReadOwner | QFile::ExeOwner));

    {
        // Nothing configured: the suite's page tool beside the program, tesseract, no outside programs.
        platform::RegistryStore store(user, machine);
        const scanner::OcrPrograms p = scanner::readOcrPrograms(store, programs);
        EXPECT_EQ(p.tools.pageTool, QFileInfo(programs + "/scrivo-pagetool").absoluteFilePath());
        EXPECT_TRUE(p.tools.engine.isEmpty());
        EXPECT_EQ(p.tools.engineFlavour, 0);
        EXPECT_EQ(p.tools.tesseract, "tesseract");
        EXPECT_TRUE(p.fineReader.isEmpty());
        EXPECT_TRUE(p.omniPage.isEmpty());
        EXPECT_TRUE(scanner::readOcrPrograms(store, dir.filePath("elsewhere")).tools.pageTool.isEmpty());
    }

    // The user's file names the programs; the machine file holds the App Paths.
    const QString fineReader = ocrTestScript(tools, "FineReader.exe", "exit 0\n");
    {
        QSettings ini(machine, QSettings::IniFormat);
        ini.setValue(platform::RegistryStore::storageKey(
                         platform::Hive::LocalMachine,
                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\FineReader.exe", "Path"),
                     tools.path() + "/");
        ini.setValue(platform::RegistryStore::storageKey(
                         platform::Hive::LocalMachine,
                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OmniPage18.exe", "Path"),
                     tools.path() + "/");  // no OmniPage18.exe there
    }
    platform::RegistryStore store(user, machine);
    struct Case {
        const char *name;
        QString value;
    } values[] = {{"PageTool", "/opt/ocr/missing-pagetool"},
                  {"Engine", "/opt/ocr/layout-engine"},
                  {"EngineFlavour", "1"},
                  {"Tesseract", "/opt/ocr/tesseract"}};
    for (const Case &c : values)
        ASSERT_TRUE(store.setValue(platform::Hive::CurrentUser, scanner::kOcrProgramsKey, c.name, c.value));
    const scanner::OcrPrograms p = scanner::readOcrPrograms(platform::RegistryStore(user, machine), programs);
    // A configured program stays as given, present or not.
    EXPECT_EQ(p.tools.pageTool, "/opt/ocr/missing-pagetool");
    EXPECT_EQ(p.tools.engine, "/opt/ocr/layout-engine");
    EXPECT_EQ(p.tools.engineFlavour, 1);
    EXPECT_EQ(p.tools.tesseract, "/opt/ocr/tesseract");
    EXPECT_EQ(p.fineReader, QFileInfo(fineReader).absoluteFilePath());
    EXPECT_TRUE(p.omniPage.isEmpty());
}

TEST(ScannerOcrWindow, MissingConfiguredProgramsAreReported)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    QTemporaryDir dir;
    const QString picture = showOcrPage(*w);
    scanner::OcrHandOff *ocr = handOffOf(*w);
    scanner::OcrDlg *dlg = ocr->dialog();
    configureOcr(fx, "PageTool", dir.filePath("missing/pagetool"));
    QSignalSpy ended(ocr, &scanner::OcrHandOff::runEnded);
    guardDialog(dlg);
    QTimer::singleShot(0, dlg, [dlg] {
        QTest::mouseClick(dlg->wordButton, Qt::LeftButton);
        QTest::mouseClick(dlg->startButton, Qt::LeftButton);
    });
    w->action("ocrAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 120000);
    EXPECT_FALSE(ended.first().first().toBool());
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(fx.prompter.messages().first().title, "Warnning");
    EXPECT_TRUE(fx.prompter.messages().first().text.contains(dir.filePath("missing/pagetool") + " is not installed"))
        << fx.prompter.messages().first().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(picture + ".doc"));
    EXPECT_TRUE(fx.opened.isEmpty());

    // "OCR as filename" with the engine missing says so, and renames nothing.
    configureOcr(fx, "Tesseract", dir.filePath("missing/tesseract"));
    renameEntry(*w, "ocrFileNameAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(fx.prompter.messages().size(), 2, 60000);
    EXPECT_EQ(fx.prompter.messages().last().title, "Warnning");
    EXPECT_TRUE(fx.prompter.messages().last().text.contains("is not installed"));
    EXPECT_TRUE(fx.prompter.inputRequests().isEmpty());
    EXPECT_FALSE(ocr->namingWait().isWaiting());
}

TEST(ScannerOcrWindow, OcrAsFilenameWaitsForTheEngineThenForItsText)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    QTemporaryDir dir;
    showOcrPage(*w);
    scanner::OcrHandOff *ocr = handOffOf(*w);
    configureOcr(fx, "Tesseract", standInTesseract(dir));
    // The first line in UTF-16 with its byte-order mark.
    const QString line = QString::fromUtf8("Rechnung 2024/07 \u00e4");
    QByteArray utf16("\xff\xfe", 2);
    for (const QChar c : line + "\nsecond line\n") {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    auto prepareText = [&](const QByteArray &content) {
        QFile text(dir.filePath("text"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(content);
    };
    auto release = [&] {
        QFile go(dir.filePath("go"));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    };
    auto startNaming = [&]() -> qint64 {
        QFile::remove(dir.filePath("pid"));
        QFile::remove(dir.filePath("go"));
        renameEntry(*w, "ocrFileNameAct")->trigger();
        // The caller checks the pid read after the wait.
        (void)QTest::qWaitFor([&] { return readPid(dir.filePath("pid")) > 0; }, 60000);
        return readPid(dir.filePath("pid"));
    };
    scanner::TextFileWait &wait = ocr->namingWait();
    wait.setManualClock(true);  // each tick() is one round of 100 ms
    const QString noText = "No text was recognised on the page, so no file name is proposed.";

    // A slow engine: its running time does not count; the text it returns is used.
    fx.prompter.cancelInput();
    prepareText(utf16);
    ASSERT_GT(startNaming(), 0);
    EXPECT_FALSE(wait.isWaiting());
    for (int round = 0; round < 40; ++round) wait.tick();  // long past three seconds
    release();
    QTRY_VERIFY_WITH_TIMEOUT(wait.isWaiting(), 60000);
    wait.tick();
    EXPECT_FALSE(wait.isWaiting());
    ASSERT_EQ(fx.prompter.inputRequests().size(), 1);
    EXPECT_EQ(fx.prompter.inputRequests().last().title, "Rename");
    EXPECT_EQ(fx.prompter.inputRequests().last().label, "New name for \"page.jpg\":");
    EXPECT_EQ(fx.prompter.inputRequests().last().text, QString::fromUtf8("Rechnung 202407 \u00e4"));
    EXPECT_TRUE(fx.prompter.messages().isEmpty());

    // An engine that returns no text: said so, nothing asked.
    prepareText(QByteArray());
    ASSERT_GT(startNaming(), 0);
    release();
    QTRY_VERIFY_WITH_TIMEOUT(wait.isWaiting(), 60000);
    wait.tick();
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(fx.prompter.messages().last().text, noText);
    EXPECT_EQ(fx.prompter.inputRequests().size(), 1);

    // An engine past its time limit is ended, and it is said that it took
    // too long (not that the page has no text).
    // (The limit may pass before the stand-in has even written its pid.)
    ocr->setNamingEngineLimit(300);
    QFile::remove(dir.filePath("pid"));
    QFile::remove(dir.filePath("go"));
    renameEntry(*w, "ocrFileNameAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(fx.prompter.messages().size(), 2, 60000);
    EXPECT_EQ(fx.prompter.messages().last().text,
              "Recognising the text took too long and was ended, so no file name is proposed.");
    QTRY_VERIFY_WITH_TIMEOUT(readPid(dir.filePath("pid")) == 0 || processGone(readPid(dir.filePath("pid"))), 60000);
    EXPECT_FALSE(wait.isWaiting());
    EXPECT_EQ(fx.prompter.inputRequests().size(), 1);
}

// "OCR as filename" names the picture it was asked for: moving to another
// picture while the engine runs leaves that one alone; a second request is
// told to wait; a picture deleted meanwhile is said to be gone.
TEST(ScannerOcrWindow, OcrAsFilenameNamesThePictureItWasAskedFor)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    QTemporaryDir dir;
    const QString first = showOcrPage(*w, QImage(), "first.jpg");
    scanner::OcrHandOff *ocr = handOffOf(*w);
    auto *list = w->findChild<ImageListWin *>("imageList");
    configureOcr(fx, "Tesseract", standInTesseract(dir));
    {
        QFile text(dir.filePath("text"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Invoice 2024\n");
    }
    scanner::TextFileWait &wait = ocr->namingWait();
    wait.setManualClock(true);
    auto startNaming = [&] {
        QFile::remove(dir.filePath("pid"));
        QFile::remove(dir.filePath("go"));
        renameEntry(*w, "ocrFileNameAct")->trigger();
        return QTest::qWaitFor([&] { return readPid(dir.filePath("pid")) > 0; }, 60000);
    };
    auto release = [&] {
        QFile go(dir.filePath("go"));
        return go.open(QIODevice::WriteOnly);
    };

    ASSERT_TRUE(startNaming());
    EXPECT_EQ(ocr->namingPicture(), first);
    const QString second = showOcrPage(*w, QImage(), "second.jpg");
    ASSERT_EQ(w->currentImageFile(), second);
    renameEntry(*w, "ocrFileNameAct")->trigger();
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(fx.prompter.messages().last().title, "Warnning");
    EXPECT_EQ(fx.prompter.messages().last().text,
              "A file name is still being recognised for first.jpg. Please ask again when it has been proposed.");
    fx.prompter.answerInput(QStringLiteral("Invoice 2024"));
    ASSERT_TRUE(release());
    QTRY_VERIFY_WITH_TIMEOUT(wait.isWaiting(), 60000);
    wait.tick();
    ASSERT_EQ(fx.prompter.inputRequests().size(), 1);
    EXPECT_EQ(fx.prompter.inputRequests().last().label, "New name for \"first.jpg\":");
    EXPECT_EQ(fx.prompter.inputRequests().last().text, "Invoice 2024");
    const QString renamed = w->currentFolderPath() + "/Invoice 2024.jpg";
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(w->currentImageFile(), second);
    ASSERT_TRUE(list->thumbnailOf(renamed));
    EXPECT_TRUE(ocr->namingPicture().isEmpty());

    // The second page, asked for, then deleted while its text is recognised.
    ASSERT_TRUE(startNaming());
    EXPECT_EQ(ocr->namingPicture(), second);
    fx.prompter.answerMessage(QMessageBox::Yes);
    list->DelImage(list->thumbnailOf(second));
    ASSERT_FALSE(QFileInfo::exists(second));
    const int told = fx.prompter.messages().size();  // with the question to delete
    ASSERT_TRUE(release());
    QTRY_VERIFY_WITH_TIMEOUT(wait.isWaiting(), 60000);
    wait.tick();
    EXPECT_EQ(fx.prompter.inputRequests().size(), 1);
    ASSERT_EQ(fx.prompter.messages().size(), told + 1);
    EXPECT_EQ(fx.prompter.messages().last().text, "second.jpg is no longer in the list, so it is not renamed.");
    EXPECT_TRUE(QFileInfo::exists(renamed));
}
