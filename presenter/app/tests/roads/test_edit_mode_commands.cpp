// In the edit mode every picture command works on the edit scene's picture,
// the one the user opened from a thumbnail and changed there: the file
// commands write it, PDF, print, mail and OCR take it, the after-capture
// commands change it, and the status bar gives its size.
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/UrlCatcher.h"
#include "pictor_testsupport/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// A portrait picture with four coloured quarters and a dark band, so a
// mirror, a grey or black-and-white version and a turn all show.
QImage portrait()
{
    QImage image = quarters(90, 140);
    QPainter p(&image);
    p.fillRect(QRect(10, 60, 70, 12), Qt::black);
    return image.convertToFormat(QImage::Format_RGB32);
}

bool samePixels(const QImage &a, const QImage &b)
{
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

QString pdfInfo(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A strong red near `at` (the pen's colour), where the picture has none.
bool redNear(const QImage &image, QPoint at, int reach = 3)
{
    for (int y = at.y() - reach; y <= at.y() + reach; ++y)
        for (int x = at.x() - reach; x <= at.x() + reach; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90)
                return true;
        }
    return false;
}

QImage pdfPage(const QString &pdf, int dpi)
{
    QProcess p;
    const QString stem = pdf + QStringLiteral("-page");
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"), pdf, stem});
    p.waitForFinished(120000);
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

struct EditModeCommands : WindowTest {
    QTemporaryDir out;
    QString file;
    QImage edited;  // the picture as the edit scene holds it after the user's change

    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(buildShown(QSize(1100, 800)));
        file = window->workFolder + QStringLiteral("/lesson.png");
        ASSERT_TRUE(portrait().save(file));
        // The user's road: the status bar's image list, a double click on the
        // thumbnail, then a change (mirror) in the edit mode.
        ASSERT_TRUE(window->imageListBtn->isVisible());
        QTest::mouseClick(window->imageListBtn, Qt::LeftButton);
        ImageListWin *list = namedChild<ImageListWin>(window, "projectionImageList");
        ASSERT_TRUE(waitFor([list] { return list->isVisible(); }));
        ImageThumbnail *thumbnail = nullptr;
        for (ImageThumbnail *t : list->thumbnails)
            if (t->GetFilePath() == file)
                thumbnail = t;
        ASSERT_NE(thumbnail, nullptr);
        QWidget *viewport = list->view->viewport();
        const QPoint at = list->view->mapFromScene(thumbnail->sceneBoundingRect().center());
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &twice);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(waitFor([this] { return window->currentWorkMode() == presenter::EditMode; }));
        ASSERT_EQ(window->currentFilePath, file);
        ASSERT_TRUE(samePixels(window->editModeScene()->backgroundPixmap().toImage(), portrait()));
        window->act_MirrorH();
        edited = window->editModeScene()->backgroundPixmap().toImage();
        ASSERT_FALSE(samePixels(edited, portrait()));
        ASSERT_TRUE(window->saveAct->isEnabled());
    }
};

}  // namespace

TEST_F(EditModeCommands, SaveAsAndConvertWriteTheEditedPicture)
{
    UrlCatcher desktop;
    struct Case {
        void (MainWindow::*command)();
        const char *typed;
        int filter;
        const char *written;
    };
    // The typed suffix chooses the format when the filters offer it.
    const Case cases[] = {
        {&MainWindow::act_SaveAs, "copy.png", 0, "copy.png"},
        {&MainWindow::act_SaveAs, "plain", 2, "plain.png"},
        {&MainWindow::act_ConvertTo, "other.bmp", 3, "other.bmp"},
        {&MainWindow::act_ConvertTo, "same.tif", 2, "same.tif"},
    };
    const QStringList filters = {"jpeg files(*.jpg)", "bmp  files(*.bmp)", "png  files(*.png)",
                                 "tiff files(*.tif)"};
    for (const Case &c : cases) {
        services->prompter.answerFiles({out.filePath(c.typed)}, filters[c.filter]);
        (window.get()->*c.command)();
        const QString written = out.filePath(c.written);
        EXPECT_TRUE(samePixels(QImage(written), edited)) << c.written;
    }
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(services->prompter.messages().isEmpty());
}

TEST_F(EditModeCommands, PdfPrintMailAndOcrTakeTheEditedPicture)
{
    UrlCatcher desktop;
    const QString pdf = out.filePath("page.pdf");
    services->prompter.answerFiles({pdf});
    window->act_ToPDF();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(pdfInfo(pdf).contains(QRegularExpression("Page size:\\s+90 x 140 pts"))) << pdfInfo(pdf).toStdString();

    // Printing a portrait picture turns the printer to portrait.
    window->printer()->setPageOrientation(QPageLayout::Landscape);
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    window->act_Print();
    EXPECT_EQ(window->printer()->pageLayout().orientation(), QPageLayout::Portrait);

    // Mail of the changed picture attaches a copy of it (a mail client that
    // only ends: the copy counts).
    {
        QTemporaryDir bin;
        QFile client(bin.filePath("xdg-email"));
        ASSERT_TRUE(client.open(QIODevice::WriteOnly));
        client.write("#!/bin/sh\nexit 0\n");
        client.close();
        client.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ScopedEnv path("PATH", QFile::encodeName(bin.path()) + ":" + qgetenv("PATH"));
        window->act_Sendmail();
    }
    EXPECT_TRUE(samePixels(QImage(window->tempFolder + "/lesson.png"), edited));

    // OCR hands the engine the edited picture (no engine chosen: only the hand-off).
    window->DoOCR();
    const QImage handed(window->tempFolder + "/tmp.tif");
    EXPECT_TRUE(samePixels(handed, edited));
    // At a page scanner's resolution: large print is read, not skipped.
    EXPECT_NEAR(handed.dotsPerMeterX(), 11811, 2);
}

// A free-hand stroke across the picture's lower half (blue and yellow) at
// picture row `row`, drawn with the mouse on the edit view.
void drawStroke(MainWindow &w, int row)
{
    QWidget *pen = w.sideBar->widgetForAction(w.freeHandBarAct);
    ASSERT_NE(pen, nullptr);
    QTest::mouseClick(pen, Qt::LeftButton);
    ASSERT_EQ(w.editModeScene()->mode(), AnnotatingScene::ShapeMode);
    QWidget *viewport = editViewOf(&w)->viewport();
    const QPoint from = editViewOf(&w)->mapFromScene(QPointF(15, row));
    const QPoint to = editViewOf(&w)->mapFromScene(QPointF(75, row));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 8; ++i) {
        const QPoint p = from + (to - from) * i / 8;
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

TEST_F(EditModeCommands, TheDrawingIsInEveryWrittenPictureAndStaysAfterSave)
{
    UrlCatcher desktop;
    drawStroke(*window, 105);
    const QPoint onStroke(45, 105);
    ASSERT_FALSE(redNear(edited, onStroke));
    ASSERT_TRUE(redNear(window->editModeScene()->pictureAsShown().toImage(), onStroke));
    EXPECT_TRUE(window->saveAct->isEnabled());

    // Save As and Convert.
    services->prompter.answerFiles({out.filePath("drawn.png")}, "png  files(*.png)");
    window->act_SaveAs();
    EXPECT_TRUE(redNear(QImage(out.filePath("drawn.png")), onStroke));
    services->prompter.answerFiles({out.filePath("drawn.bmp")}, "bmp  files(*.bmp)");
    window->act_ConvertTo();
    EXPECT_TRUE(redNear(QImage(out.filePath("drawn.bmp")), onStroke));

    // PDF, at one pixel a point.
    services->prompter.answerFiles({out.filePath("drawn.pdf")});
    window->act_ToPDF();
    EXPECT_TRUE(redNear(pdfPage(out.filePath("drawn.pdf"), 72), onStroke));

    // Print to a file: the page's picture has red in its lower half (the
    // picture's own red is its upper left quarter).
    QPrinter *printer = window->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(out.filePath("printed.pdf"));
    window->PrintPreview(printer);
    const QImage page = pdfPage(out.filePath("printed.pdf"), 36);
    ASSERT_FALSE(page.isNull());
    QRect picture;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 235)
                picture |= QRect(x, y, 1, 1);
    ASSERT_FALSE(picture.isEmpty());
    const QPoint printed(picture.left() + picture.width() / 2, picture.top() + picture.height() * 105 / 140);
    EXPECT_TRUE(redNear(page, printed, 4));

    // Save: the file has the drawing, and the screen still shows it.
    QWidget *pen = window->sideBar->widgetForAction(window->freeHandBarAct);
    EXPECT_TRUE(pen && pen->isVisible() && pen->parentWidget() == window->sideBar) << "before save";
    services->prompter.answerMessage(QMessageBox::Save);
    ASSERT_TRUE(window->act_Save());
    pen = window->sideBar->widgetForAction(window->freeHandBarAct);
    EXPECT_TRUE(pen && pen->isVisible() && pen->parentWidget() == window->sideBar) << "after save";
    EXPECT_TRUE(redNear(QImage(file), onStroke));
    EXPECT_TRUE(redNear(window->editModeScene()->pictureAsShown().toImage(), onStroke));

    // Exit -> Save writes a second stroke too.
    drawStroke(*window, 128);
    EXPECT_TRUE(window->saveAct->isEnabled());
    services->prompter.answerMessage(QMessageBox::Save);
    window->close();
    const QImage exited(file);
    EXPECT_TRUE(redNear(exited, QPoint(45, 128)));
    EXPECT_TRUE(redNear(exited, onStroke));
}

TEST_F(EditModeCommands, DiscardLeavesTheFileAsItWas)
{
    drawStroke(*window, 105);
    services->prompter.answerMessage(QMessageBox::Discard);
    ASSERT_TRUE(window->act_Save());
    EXPECT_TRUE(samePixels(QImage(file), portrait()));
}

TEST_F(EditModeCommands, AfterCaptureCommandsChangeTheEditedPicture)
{
    window->act_Remove_BK3();
    const QImage bw = window->editModeScene()->backgroundPixmap().toImage();
    ASSERT_FALSE(bw.isNull());
    EXPECT_FALSE(samePixels(bw, edited));
    EXPECT_LE(distinctColours(bw, bw.rect()), 2);

    // Grey background removal on the mirrored picture again.
    window->editModeScene()->setBackgroundPixmap(QPixmap::fromImage(edited));
    window->act_Remove_BK1();
    EXPECT_FALSE(samePixels(window->editModeScene()->backgroundPixmap().toImage(), edited));
    EXPECT_TRUE(window->saveAct->isEnabled());
    // The live scene's picture is left alone.
    EXPECT_TRUE(window->paneScene(1)->storedPicture().isNull() ||
                !samePixels(window->paneScene(1)->storedPicture().toImage(), bw));
}

TEST_F(EditModeCommands, StatusBarGivesTheEditedPictureSize)
{
    window->UpdateStatusbar();
    EXPECT_TRUE(window->statusInfoLabel->text().contains("90 X 140 Pixels")) << window->statusInfoLabel->text().toStdString();
}

TEST_F(EditModeCommands, HiddenRenameMenuNamesThePictureByItsText)
{
    QMenu *rename = nullptr;
    for (QAction *a : window->menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("&Rename"))
            rename = a->menu();
    ASSERT_NE(rename, nullptr);
    EXPECT_FALSE(window->menuBar()->isVisible());
    QStringList texts;
    for (QAction *a : rename->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"OCR as filename", "BCR as filename", "Cancel"}));
    // "BCR as filename" hands the picture to the barcode reader at once; a
    // picture without a code leaves the name and ends the request.
    QFile::remove(window->tempFolder + "/tmp.tif");
    rename->actions().at(1)->trigger();
    EXPECT_TRUE(samePixels(QImage(window->tempFolder + "/tmp.tif"), edited));
    EXPECT_FALSE(window->renamingAfterPicture());
    EXPECT_TRUE(QFile::exists(file));
    // "Cancel" does nothing.
    rename->actions().at(2)->trigger();
    EXPECT_EQ(window->currentWorkMode(), presenter::EditMode);
}

namespace {

// A stand-in for the OCR engine on PATH: answers the language list, writes
// its pid, waits for "<dir>/go", then writes the prepared text as its result.
struct StandInEngine {
    QTemporaryDir dir;
    QByteArray oldPath = qgetenv("PATH");

    StandInEngine()
    {
        const QByteArray d = dir.path().toUtf8();
        QFile script(dir.filePath("tesseract"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "if [ \"$1\" = --list-langs ]; then echo 'List of available languages (1):'; echo eng; exit 0; fi\n"
                     "echo $$ > '" + d + "/pid'\n"
                     "while [ ! -f '" + d + "/go' ]; do sleep 0.02; done\n"
                     "cat '" + d + "/text' > \"$2.txt\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile text(dir.filePath("text"));
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Invoice 2024\n");
        qputenv("PATH", d + ":" + oldPath);
    }
    ~StandInEngine() { qputenv("PATH", oldPath); }

    bool started() const
    {
        QFile f(dir.filePath("pid"));
        return f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toLongLong() > 0;
    }
    void reset()
    {
        QFile::remove(dir.filePath("pid"));
        QFile::remove(dir.filePath("go"));
    }
    bool release()
    {
        QFile go(dir.filePath("go"));
        return go.open(QIODevice::WriteOnly);
    }
};

}  // namespace

TEST_F(EditModeCommands, OcrAsFilenameNamesThePictureItWasAskedFor)
{
    StandInEngine engine;
    const QString second = window->workFolder + QStringLiteral("/second.png");
    ASSERT_TRUE(quarters(60, 40).save(second));
    ImageListWin *list = namedChild<ImageListWin>(window, "imageListDock");
    ASSERT_NE(list, nullptr);
    list->LoadImages();
    ASSERT_TRUE(waitFor([&] { return list->thumbnailOf(file) && list->thumbnailOf(second); }));
    QAction *ocrAsName = nullptr;
    for (QAction *a : window->findChild<QMenu *>("renameMenu")->actions())
        if (a->text() == QStringLiteral("OCR as filename"))
            ocrAsName = a;
    ASSERT_NE(ocrAsName, nullptr);
    const int messages = services->prompter.messages().size();

    // Asked for the edited picture; another one is opened while its text is
    // recognised, and a second request is told to wait.
    ocrAsName->trigger();
    ASSERT_TRUE(waitFor([&] { return engine.started(); }, 60000));
    EXPECT_EQ(window->namingPicture(), file);
    window->DisplayImage(second);
    ASSERT_EQ(window->currentFilePath, second);
    ocrAsName->trigger();
    ASSERT_EQ(services->prompter.messages().size(), messages + 1);
    EXPECT_EQ(services->prompter.messages().last().title, "Warnning");
    EXPECT_EQ(services->prompter.messages().last().text,
              "A file name is still being recognised for lesson.png. Please ask again when it has been proposed.");
    services->prompter.answerInput(QStringLiteral("Invoice 2024"));
    ASSERT_TRUE(engine.release());
    ASSERT_TRUE(waitFor([&] { return !window->renamingAfterPicture(); }, 60000));
    ASSERT_EQ(services->prompter.inputRequests().size(), 1) << services->prompter.messages().last().text.toStdString();
    EXPECT_EQ(services->prompter.inputRequests().last().label, "New name for \"lesson.png\":");
    EXPECT_EQ(services->prompter.inputRequests().last().text, "Invoice 2024");
    const QString renamed = window->workFolder + QStringLiteral("/Invoice 2024.png");
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(window->currentFilePath, second);
    EXPECT_TRUE(window->namingPicture().isEmpty());

    // The second picture, asked for, then deleted while its text is recognised.
    engine.reset();
    ocrAsName->trigger();
    ASSERT_TRUE(waitFor([&] { return engine.started(); }, 60000));
    EXPECT_EQ(window->namingPicture(), second);
    services->prompter.answerMessage(QMessageBox::Yes);
    list->DelImage(list->thumbnailOf(second));
    ASSERT_FALSE(QFileInfo::exists(second));
    const int told = services->prompter.messages().size();  // with the question to delete
    ASSERT_TRUE(engine.release());
    ASSERT_TRUE(waitFor([&] { return !window->renamingAfterPicture(); }, 60000));
    EXPECT_EQ(services->prompter.inputRequests().size(), 1);
    ASSERT_EQ(services->prompter.messages().size(), told + 1);
    EXPECT_EQ(services->prompter.messages().last().text, "second.png is no longer in the list, so it is not renamed.");
    EXPECT_TRUE(QFileInfo::exists(renamed));
}
