// Output commands in the window (offscreen): the save question, Save As and
// Convert names and filters, To PDF, the multi-page PDF, printing to a PDF
// file, mail and fax; every file checked by an outside reader where one exists.
#include "WindowFixture.h"

#include "scanner_testsupport/FakeMailTool.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/OutputCommandRules.h"
#include "scanner/QMultiPDF_Dialog.h"

#include "presenter/DiagramItem.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using scanner_test::FakeMailTool;
using scanner_test::waitFor;

// The folder and the name are joined with one slash whether or not the folder already ends in one,
// as the second case shows.
TEST(OutputRules, ProposedMultiPdfName)
{
    // The single-digit month, day, minute and second make missing zero padding show: 5 January
    // 2024, 14:03:09 has to come out as 240105_140309.
    const QDateTime at(QDate(2024, 1, 5), QTime(14, 3, 9));
    EXPECT_EQ(scanner::proposedMultiPdfName("C:/scan/2024_01_05", at), "C:/scan/2024_01_05/240105_140309.pdf");
    EXPECT_EQ(scanner::proposedMultiPdfName("/home/u/scan/", at), "/home/u/scan/240105_140309.pdf");
}

// With no flag set, every picture in the list is taken. As soon as some are flagged, only those
// count, so a.jpg drops out of the second list. Files that are not pictures are left out even when
// flagged, as c.pdf shows, and extensions match in any letter case.
TEST(OutputRules, MultiPdfPicturesTable)
{
    const QVector<scanner::ListedFile> none = {{"a.jpg", false}, {"b.PDF", false}, {"c.TIFF", false},
                                               {"d.txt", false}, {"e.jpeg", false}, {"f.Bmp", false}};
    EXPECT_EQ(scanner::multiPdfPictures(none), QStringList({"a.jpg", "c.TIFF", "e.jpeg", "f.Bmp"}));
    const QVector<scanner::ListedFile> two = {{"a.jpg", false}, {"b.png", true}, {"c.pdf", true}, {"d.tif", true}};
    EXPECT_EQ(scanner::multiPdfPictures(two), QStringList({"b.png", "d.tif"}));
    EXPECT_TRUE(scanner::multiPdfPictures({}).isEmpty());
}

namespace {

// Blocks until the program ends and returns what it wrote to standard output. A program that does
// not start or overruns the minute gives an empty string, and the exit code is not looked at, so
// callers notice a failure only because their pattern finds no match.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool haveTool(const char *name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Asks pdfinfo for a single page, counted from 1, because with -f and -l it prints a line per page
// such as "Page    1 size: 340 x 440 pts", which the pattern reads as 340 by 440 points. Without a
// match the result is a default QSizeF, whose isEmpty() is true.
QSizeF pdfPageSize(const QString &pdf, int page = 1)
{
    const QString out = runTool("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), pdf});
    const auto m = QRegularExpression(QString("Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+) pts").arg(page)).match(out);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Returns -1 when pdfinfo gives no page count, so an unreadable file cannot pass for one with the
// expected number of pages.
int pdfPages(const QString &pdf)
{
    const auto m = QRegularExpression("Pages:\\s+([0-9]+)").match(runTool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One solid colour lets the pixel checks tell the page from white paper and from the blue shape of
// annotate().
QImage redPage(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

// The order of the members matters: they are destroyed in reverse, so the window goes before the
// fixture that made it. The scene pointer is borrowed from the window and is set only once open()
// has got that far.
struct OutputFixture {
    WindowFixture fx;
    std::unique_ptr<MainWindow> w;
    DiagramScene *scene = nullptr;

    // Shows a window, switches it to edit mode, writes the picture into the current folder and
    // displays it. A null format lets Qt choose the encoder from the file's suffix, so a name
    // without one needs the format spelled out. Callers must check the result, since a false
    // return can leave the scene pointer null.
    bool open(const QString &name, const QImage &picture, const char *format = nullptr)
    {
        w = fx.makeWindow();
        w->resize(1000, 760);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get(), 30000))
            return false;
        qobject_cast<QPushButton *>(w->barWidget("editModeButton"))->click();
        scene = w->cameraScene();
        const QString path = w->currentFolderPath() + "/" + name;
        if (!picture.save(path, format))
            return false;
        w->DisplayImage(path);
        return !scene->picture.isNull();
    }

    QString folder() const { return w->currentFolderPath(); }

    // A drawn shape over the page marks it as edited.
    void annotate()
    {
        // The shape covers 30 to 70 in both directions, so (45, 45) and (60, 60) lie inside it and
        // (190, 140) lies outside. Having no pen keeps it plain blue up to its edge. The scene
        // takes ownership of the item.
        auto *item = new QGraphicsRectItem(30, 30, 40, 40);
        item->setBrush(Qt::blue);
        item->setPen(Qt::NoPen);
        scene->addItem(item);
        // The item is put straight into the scene rather than drawn with the mouse, so the edit
        // step is recorded by hand.
        w->AddEditSetp(QPixmap());
    }
};

}  // namespace

TEST(ScannerOutput, SaveAsNamesAndFilters)
{
    OutputFixture o;
    ASSERT_TRUE(o.open("page.TIFF", redPage(QSize(200, 100)), "TIFF"));
    struct Row {
        const char *answer;
        const char *filter;
        const char *written;
    };
    // The extension of the chosen filter is added unless the name already ends in it, in any
    // letter case: copy.png under the jpeg filter becomes copy.png.jpg, while shot.PNG under the
    // png filter keeps its name.
    const Row rows[] = {{"copy", "tiff files(*.tif)", "copy.tif"},
                        {"copy.png", "jpeg files(*.jpg)", "copy.png.jpg"},
                        {"shot.PNG", "png  files(*.png)", "shot.PNG"},
                        {"old", "bmp  files(*.bmp)", "old.bmp"},
                        // As the file dialog hands the filters back: blanks simplified.
                        {"dlg_bmp", "bmp files(*.bmp)", "dlg_bmp.bmp"},
                        {"dlg_png", "png files(*.png)", "dlg_png.png"},
                        {"dlg_tif", "tiff files(*.tif)", "dlg_tif.tif"}};
    for (const Row &r : rows) {
        // The answer has to be queued before the action is triggered, because the file request is
        // made and answered during the trigger.
        o.fx.prompter.answerFiles({o.folder() + "/" + r.answer}, r.filter);
        o.w->action("saveAsAct")->trigger();
        const platform::FileRequest asked = o.fx.prompter.fileRequests().last();
        EXPECT_EQ(asked.selectedFilter, "tiff files(*.tif)");
        EXPECT_EQ(asked.caption, "Save As");
        EXPECT_EQ(asked.filter, "jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)");
        EXPECT_EQ(asked.dir, o.folder());
        const QString written = o.folder() + "/" + r.written;
        ASSERT_TRUE(QFile::exists(written)) << r.written;
        EXPECT_EQ(QImage(written).size(), QSize(200, 100));
        // Qt names two of the formats differently from their suffixes, so jpg is compared as jpeg
        // and tif as tiff. The format is detected from the file's contents, which catches a file
        // that has the right name but the wrong encoding.
        const QString suffix = QFileInfo(written).suffix().toLower();
        EXPECT_EQ(QString(QImageReader::imageFormat(written)),
                  suffix == "jpg" ? QString("jpeg") : suffix == "tif" ? QString("tiff") : suffix)
            << r.written;
        ASSERT_FALSE(o.fx.opened.isEmpty());
        EXPECT_EQ(o.fx.opened.last(), QUrl::fromLocalFile(written));
    }
    // The current page stays the same.
    EXPECT_EQ(o.w->currentImageFile(), o.folder() + "/page.TIFF");

    // Convert asks with its own caption; a cancel writes nothing.
    const int before = QDir(o.folder()).count();
    o.fx.prompter.cancelFiles();
    o.w->action("formatConvertAct")->trigger();
    EXPECT_EQ(o.fx.prompter.fileRequests().last().caption, "Convert to other format");
    EXPECT_EQ(int(QDir(o.folder()).count()), before);
}

// The file holds PNG data, yet jpeg is preselected: the choice follows the name, not the contents.
TEST(ScannerOutput, SaveAsOfANameWithoutExtensionPreselectsJpeg)
{
    OutputFixture o;
    ASSERT_TRUE(o.open("plain", redPage(QSize(50, 50)), "PNG"));
    o.fx.prompter.cancelFiles();
    o.w->action("saveAsAct")->trigger();
    EXPECT_EQ(o.fx.prompter.fileRequests().last().selectedFilter, "jpeg files(*.jpg)");
}

TEST(ScannerOutput, FailedSaveAsIsReported)
{
    OutputFixture o;
    ASSERT_TRUE(o.open("page.png", redPage(QSize(50, 50))));
    // An ordinary file stands where the target path needs a folder, so blocker/copy.jpg cannot be
    // created whatever rights the test runs with.
    QFile blocker(o.folder() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    o.fx.prompter.answerFiles({o.folder() + "/blocker/copy.jpg"}, "jpeg files(*.jpg)");
    o.w->action("saveAsAct")->trigger();
    ASSERT_EQ(o.fx.prompter.messages().size(), 1);
    EXPECT_TRUE(o.fx.opened.isEmpty());
}

TEST(ScannerOutput, ToPdfWithAnUpperCaseName)
{
    if (!haveTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is not installed";
    OutputFixture o;
    ASSERT_TRUE(o.open("page.png", redPage(QSize(340, 440))));
    o.fx.prompter.answerFiles({o.folder() + "/report.PDF"});
    o.w->action("toPdfAct")->trigger();
    EXPECT_EQ(o.fx.prompter.fileRequests().last().caption, "Convert to PDF");
    EXPECT_EQ(o.fx.prompter.fileRequests().last().filter, "PDF files (*.pdf)");
    EXPECT_FALSE(QFile::exists(o.folder() + "/report.PDF.pdf"));
    ASSERT_TRUE(QFile::exists(o.folder() + "/report.PDF"));
    // One pixel of the picture becomes one point of the page, so 340 x 440 pixels give a page of
    // 340 x 440 points. The half point of tolerance allows for rounding.
    const QSizeF size = pdfPageSize(o.folder() + "/report.PDF");
    EXPECT_NEAR(size.width(), 340, 0.5);
    EXPECT_NEAR(size.height(), 440, 0.5);
    EXPECT_EQ(o.fx.opened.last(), QUrl::fromLocalFile(o.folder() + "/report.PDF"));

    // Without a current picture nothing is written.
    o.w->DisplayImage(QString());
    // An answer is queued here too, so the missing file cannot be put down to a cancelled dialog.
    o.fx.prompter.answerFiles({o.folder() + "/none.pdf"});
    o.w->action("toPdfAct")->trigger();
    EXPECT_FALSE(QFile::exists(o.folder() + "/none.pdf"));
}

TEST(ScannerOutput, MultiPagePdfOfTheListsPictures)
{
    if (!haveTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is not installed";
    OutputFixture o;
    ASSERT_TRUE(o.open("a.png", redPage(QSize(300, 200))));
    ASSERT_TRUE(redPage(QSize(120, 400)).save(o.folder() + "/b.jpg"));
    ASSERT_TRUE(redPage(QSize(250, 250)).save(o.folder() + "/c.bmp"));
    // A bare header is enough, since this file only has to appear in the list and then be left out
    // of the conversion.
    QFile pdf(o.folder() + "/d.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    auto *list = o.w->findChild<ImageListWin *>("imageList");
    list->LoadImages();
    // The thumbnails may arrive after LoadImages() returns, so the test waits for all four: three
    // pictures and the PDF.
    ASSERT_TRUE(waitFor([&] { return list->thumbnails.size() == 4; }, 10000));
    // Fixing the clock makes the proposed file name known in advance.
    o.fx.fakes.clock.time = QDateTime(QDate(2024, 1, 5), QTime(14, 3, 9));

    // The dialog opens on the proposed name with the pictures, the PDF left
    // out; Start writes the file, the second button closes the dialog.
    const QString out = o.folder() + "/240105_140309.pdf";
    QStringList rows;
    // This is queued before the action is triggered because the trigger does not return while the
    // modal dialog is open. The lambda runs inside the dialog's event loop, and the locals it
    // captures by reference are still alive then.
    QTimer::singleShot(0, [&] {
        QMultiPDF_Dialog *d = nullptr;
        waitFor([&] { return (d = qobject_cast<QMultiPDF_Dialog *>(QApplication::activeModalWidget())); }, 30000);
        if (!d)
            return;
        for (const scanner::MultiPdfRow &row : d->pictureList().rows())
            rows << QFileInfo(row.path).fileName();
        d->findChild<QPushButton *>("pushButton_5")->click();
        // Both conditions are needed: the flag alone does not show that a file was written, and
        // the file may exist before the conversion has finished.
        waitFor([&] { return !d->isConverting() && QFile::exists(out); }, 60000);
        d->findChild<QPushButton *>("pushButton_6")->click();
    });
    o.w->action("toMultiPdfAct")->trigger();
    EXPECT_EQ(rows.size(), 3) << rows.join(' ').toStdString();
    EXPECT_FALSE(rows.contains("d.pdf"));
    ASSERT_EQ(pdfPages(out), 3);
    // The order is read from the list instead of being assumed. Names without an expected size,
    // such as d.pdf, are skipped before the page number advances, so page keeps counting the pages
    // of the PDF from 1.
    QStringList order;
    for (ImageThumbnail *t : list->thumbnails)
        order << t->GetFileName();
    // Page sizes follow the pictures in list order.
    const QMap<QString, QSizeF> sizes = {{"a.png", {300, 200}}, {"b.jpg", {120, 400}}, {"c.bmp", {250, 250}}};
    int page = 0;
    for (const QString &name : order) {
        if (!sizes.contains(name))
            continue;
        const QSizeF size = pdfPageSize(out, ++page);
        EXPECT_NEAR(size.width(), sizes[name].width(), 0.5) << name.toStdString();
        EXPECT_NEAR(size.height(), sizes[name].height(), 0.5) << name.toStdString();
    }
}

TEST(ScannerOutput, PrintingToAPdfFileTurnsAndCentres)
{
    if (!haveTool("pdfinfo") || !haveTool("pdftoppm"))
        GTEST_SKIP() << "poppler tools are not installed";
    QTemporaryDir dir;
    struct Row {
        QSize picture;
        bool portrait;
    };
    // Only a picture taller than it is wide gets a portrait page; the square one goes on a
    // landscape page. The widths all differ, which keeps the output file names apart.
    const Row rows[] = {{{300, 600}, true}, {{500, 500}, false}, {{800, 300}, false}};
    for (const Row &r : rows) {
        OutputFixture o;
        ASSERT_TRUE(o.open("page.png", redPage(r.picture)));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(false);
        const QString file = dir.filePath(QString("print%1.pdf").arg(r.picture.width()));
        printer.setOutputFileName(file);
        o.w->preparePrinter(&printer);
        o.w->PrintPreview(&printer);
        const QSizeF page = pdfPageSize(file);
        ASSERT_FALSE(page.isEmpty()) << file.toStdString();
        EXPECT_EQ(page.width() < page.height(), r.portrait) << r.picture.width();
        // The red picture sits in the middle of the page.
        runTool("pdftoppm", {"-r", "30", "-png", "-singlefile", file, dir.filePath("shot")});
        const QImage shot(dir.filePath("shot.png"));
        ASSERT_FALSE(shot.isNull());
        // Starts as a null rectangle, and uniting it with each red pixel grows it into the
        // bounding box of the picture. The colour limits are loose so that slightly blended pixels
        // still count.
        QRect red;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80)
                    red |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(red.isEmpty());
        // Three pixels at this resolution are a tenth of an inch.
        EXPECT_NEAR(red.center().x(), shot.width() / 2.0, 3.0) << r.picture.width();
        EXPECT_NEAR(red.center().y(), shot.height() / 2.0, 3.0) << r.picture.width();
        // The proportions must survive the scaling: 0.5, 1 and about 2.67 for the three rows.
        EXPECT_NEAR(double(red.width()) / red.height(), double(r.picture.width()) / r.picture.height(), 0.08);
    }
}

TEST(ScannerOutput, MailAttachesTheUnannotatedCopyOfAnEditedPage)
{
    OutputFixture o;
    ASSERT_TRUE(o.open("page.png", redPage(QSize(200, 150))));
    FakeMailTool tool;
    o.w->action("emailAct")->trigger();
    // An unedited page is attached from its own place in the folder, with no copy made.
    EXPECT_EQ(tool.calls(1), QStringList({"--attach", o.folder() + "/page.png", "<end>"}));

    // Mirroring a plain red page leaves its colours as they were, so the pixel check further down
    // still holds.
    o.w->action("mirrorHAct")->trigger();
    o.annotate();
    ASSERT_TRUE(o.w->action("saveAct")->isEnabled());
    o.w->action("emailAct")->trigger();
    const QStringList calls = tool.calls(2);
    // The record holds both calls, three entries each, so the second call starts at index 3 and
    // its attachment is at index 4.
    ASSERT_EQ(calls.size(), 6) << calls.join(' ').toStdString();
    EXPECT_EQ(calls[3], "--attach");
    const QString copy = calls[4];
    EXPECT_NE(copy, o.folder() + "/page.png");
    EXPECT_TRUE(copy.endsWith("/kzja164331579ah967/page.png")) << copy.toStdString();
    const QImage picture(copy);
    ASSERT_EQ(picture.size(), QSize(200, 150));
    // No blue shape in it: the annotations stay out.
    EXPECT_EQ(picture.pixel(60, 60), qRgb(255, 0, 0));
    EXPECT_TRUE(o.fx.prompter.messages().isEmpty());
}

// The desktop's mail tool is there but no mail program is set up: it prints
// to the console and ends with an error; the user is told, as in Pictor.
TEST(ScannerOutput, MailSaysSoWhenNoMailProgramTakesIt)
{
    OutputFixture o;
    ASSERT_TRUE(o.open("page.png", redPage(QSize(60, 40))));
    FakeMailTool tool(3);
    o.w->action("emailAct")->trigger();
    EXPECT_EQ(tool.calls(1), QStringList({"--attach", o.folder() + "/page.png", "<end>"}));
    // The failure is known only after the tool has ended, so the message is waited for. The
    // assertion also guards the indexing below it.
    ASSERT_TRUE(waitFor([&] { return !o.fx.prompter.messages().isEmpty(); }, 30000));
    EXPECT_EQ(o.fx.prompter.messages()[0].title, "Warnning");
    EXPECT_EQ(o.fx.prompter.messages()[0].text,
              "No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.");

    // Without the mail tool at all it is said at once.
    QTemporaryDir empty;
    // With PATH pointing at an empty folder neither the fake nor a real mail tool can be found.
    // The old value is put back right after the trigger, before an assertion can leave the test,
    // so that later tests still find their tools.
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(empty.path()));
    o.w->action("emailAct")->trigger();
    qputenv("PATH", savedPath);
    ASSERT_EQ(o.fx.prompter.messages().size(), 2);
    EXPECT_EQ(o.fx.prompter.messages()[1].text,
              "The mail could not be handed to a mail program: xdg-email was not found.");
}

TEST(ScannerOutput, FaxOpensOnlyWebAddresses)
{
    OutputFixture o;
    ASSERT_TRUE(o.open("page.png", redPage(QSize(50, 50))));
    // The address is written straight into the window's own settings record, so each row takes
    // effect at the next trigger without a settings dialog.
    auto &config = const_cast<scanner::AppConfig &>(o.w->settingsRecord());
    struct Row {
        const char *address;
        bool opened;
    };
    // Blanks around an address are trimmed before it is judged. Other schemes, an empty address
    // and a bare host name without a scheme are all refused.
    const Row rows[] = {{"https://fax.example.org/send", true}, {" http://fax.example.org/ ", true},
                        {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
                        {"", false},                            {"fax.example.org", false}};
    for (const Row &r : rows) {
        // Both lists keep growing over the rows, so each row is measured against the counts before
        // it: either one address is opened or one message appears, not both.
        const int opened = o.fx.opened.size();
        const int messages = o.fx.prompter.messages().size();
        config.Info11 = r.address;
        o.w->action("faxToAct")->trigger();
        EXPECT_EQ(o.fx.opened.size(), opened + (r.opened ? 1 : 0)) << r.address;
        EXPECT_EQ(o.fx.prompter.messages().size(), messages + (r.opened ? 0 : 1)) << r.address;
        if (r.opened) {
            EXPECT_EQ(o.fx.opened.last(), QUrl(QString(r.address).trimmed()));
        }
    }
}

TEST(ScannerOutput, SaveQuestionSavesDiscardsOrStays)
{
    OutputFixture o;
    ASSERT_TRUE(o.open("page.png", redPage(QSize(200, 150))));
    const QString page = o.folder() + "/page.png";

    // Cancel: the window stays in edit mode with its edits.
    o.annotate();
    o.fx.prompter.answerMessage(QMessageBox::Cancel);
    qobject_cast<QPushButton *>(o.w->barWidget("scanModeButton"))->click();
    EXPECT_EQ(o.w->currentWorkMode(), scanner::EditMode);
    ASSERT_EQ(o.fx.prompter.messages().size(), 1);
    EXPECT_EQ(o.fx.prompter.messages().last().title, "Warnning");
    EXPECT_EQ(o.fx.prompter.messages().last().text, "Image was modified! Save the image?  \n' page.png '");
    EXPECT_TRUE(o.w->action("saveAct")->isEnabled());

    // Save: the page is written with its annotations and shown again.
    o.fx.prompter.answerMessage(QMessageBox::Save);
    o.w->action("saveAct")->trigger();
    const QImage saved(page);
    ASSERT_EQ(saved.size(), QSize(200, 150));
    // The first point lies inside the blue shape and the second outside it, which shows that the
    // annotation was merged into the page and the rest left alone.
    EXPECT_EQ(qBlue(saved.pixel(45, 45)), 255);
    EXPECT_EQ(saved.pixel(190, 140), qRgb(255, 0, 0));
    EXPECT_FALSE(o.w->action("saveAct")->isEnabled());
    EXPECT_TRUE(o.scene->items().isEmpty());

    // Discard: nothing written, the mode changes.
    o.w->action("mirrorVAct")->trigger();
    o.fx.prompter.answerMessage(QMessageBox::Discard);
    qobject_cast<QPushButton *>(o.w->barWidget("manageModeButton"))->click();
    EXPECT_EQ(o.w->currentWorkMode(), scanner::ManageMode);
    EXPECT_EQ(QImage(page), saved);
}

TEST(ScannerOutput, TextBarStaysInTheStatusBarInEditMode)
{
    OutputFixture o;
    ASSERT_TRUE(o.open("page.png", redPage(QSize(50, 50))));
    auto *fontDock = o.w->findChild<QDockWidget *>("fontDock");
    ASSERT_TRUE(fontDock);
    // In edit mode the request must leave the dock hidden; the same call in manage mode shows it
    // at the given point.
    o.w->showTextToolbar(true, QPoint(100, 100));
    EXPECT_FALSE(fontDock->isVisible());
    o.w->EnterManageMode();
    ASSERT_EQ(o.w->currentWorkMode(), scanner::ManageMode);
    o.w->showTextToolbar(true, QPoint(120, 90));
    EXPECT_TRUE(fontDock->isVisible());
    EXPECT_EQ(fontDock->pos(), QPoint(120, 90));
    // The position has no meaning when hiding, so a null point is passed.
    o.w->showTextToolbar(false, QPoint());
    EXPECT_FALSE(fontDock->isVisible());
}
