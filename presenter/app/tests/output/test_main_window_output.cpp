// The main window's output commands over fake services: files written and
// read back, PDFs and prints checked with pdfinfo and pdftoppm, the mail
// client's arguments through a fake xdg-email.
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "presenter/OutputRules.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/ThumbnailItems.h"

#include "pictor_testsupport/WindowTest.h"

#include "OutputFixtures.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pictor_test;
using namespace output_test;

namespace {

// Catches what the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URL handlers belong to the whole process. While a catcher lives, QDesktopServices calls its
    // open slot for these schemes and no outside program starts, so a test creates it before the
    // command it watches.
    UrlCatcher()
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Takes the handlers away again, so that no scheme stays tied to a destroyed object.
    ~UrlCatcher() override
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    // Called by name through Qt's meta-object system, so it must stay a slot under this name; this
    // is also why the class needs moc.
    void open(const QUrl &url) { opened << url; }
};

// Holds the files the user is said to choose in a folder apart from the window's work folder, so
// listing it shows what the commands wrote and nothing else.
struct OutputWindowTest : WindowTest {
    QTemporaryDir out;

    // Each test starts with a built window. Tests that need a subclass reset it and put their own
    // object in its place.
    void SetUp() override
    {
        WindowTest::SetUp();
        build();
    }

    QString saved(const QString &name) const { return window->workFolder + "/" + name; }
    // A shown picture: a file on disk and (maybe edited) the scene's picture.
    void showPicture(const QString &name, const QImage &scenePicture)
    {
        // The file on disk is a blue 10 x 10 picture whatever the scene shows, so a test can tell
        // whether a command used the file or the scene.
        const QString path = saved(name);
        ASSERT_TRUE(testPicture(QSize(10, 10), Qt::blue).save(path));
        window->currentFilePath = path;
        window->currentFileName = name;
        ASSERT_NE(window->activeScene(), nullptr);
        window->activeScene()->ShowImage(scenePicture);
    }
    // Runs `body` once the modal window or pop-up is up, then closes it.
    static void whenShown(const std::function<void(QWidget *)> &body)
    {
        // The command under test blocks in the event loop of its menu or dialog, and this timer
        // fires inside that loop. whenShown must therefore be called before the command. The body
        // is captured by value because whenShown has returned by the time it runs.
        QTimer::singleShot(0, [body] {
            QWidget *w = QApplication::activePopupWidget();
            if (!w)
                w = QApplication::activeModalWidget();
            // The widget is null when neither a pop-up nor a modal window is up, so each body must
            // cope with that. Closing the widget afterwards ends the inner loop and lets the
            // command return.
            body(w);
            if (w)
                w->close();
        });
    }
};

// Largest per-channel difference of two pictures of one size; 255 when the sizes differ.
int maxDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 255;
    // Both pictures are brought to one format first, so a file read back with another pixel layout
    // compares by its colours.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // The channels are compared one by one and not summed: a pixel that is off by 40 in
            // red and 10 in blue counts as 40.
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

}  // namespace

TEST_F(OutputWindowTest, CommandsAreConnected)
{
    // The slots are listed by signature, so the names carry their parentheses.
    for (const char *slot : {"act_SaveAs()", "act_ConvertTo()", "act_Export()", "Explorer()", "act_Reset()",
                             "act_Printsetup()", "act_Redo()", "act_Undo()", "act_ToPDF()", "act_Print()",
                             "act_Sendmail()", "act_NexFax()"})
        EXPECT_FALSE(window->unconnectedSlots().contains(slot)) << slot;
}

TEST_F(OutputWindowTest, SaveAsAndConvertRoundTrips)
{
    const QImage picture = testPicture(QSize(64, 48), QColor(200, 40, 90));
    showPicture("a.tiff", picture);
    const QString shownPath = window->currentFilePath;
    UrlCatcher catcher;
    struct Case {
        // A pointer to the member function lets Save As and Convert run through the same loop.
        void (MainWindow::*command)();
        const char *caption;
        const char *chosen;
        int filter;  // the filter the user leaves chosen
        const char *written;
        int tolerance;
    };
    // A name without an extension takes that of the chosen filter: "copy" with filter 3 becomes
    // copy.tif. A name that has one keeps it as typed, capitals included. TIFF, PNG and BMP must
    // come back pixel for pixel, while JPEG is lossy and may differ by up to 40 in a channel.
    const Case cases[] = {
        {&MainWindow::act_SaveAs, "Save As", "copy", 3, "copy.tif", 0},
        {&MainWindow::act_SaveAs, "Save As", "copy.PNG", 2, "copy.PNG", 0},
        {&MainWindow::act_ConvertTo, "Convert to other format", "conv", 1, "conv.bmp", 0},
        {&MainWindow::act_ConvertTo, "Convert to other format", "conv.JPG", 0, "conv.JPG", 40},
    };
    const QStringList filters = presenter::saveAsFilters();
    int n = 0;
    for (const Case &c : cases) {
        services->prompter.answerFiles({out.filePath(c.chosen)}, filters[c.filter]);
        (window.get()->*c.command)();
        const auto requests = services->prompter.fileRequests();
        // The prompter keeps each request, so the count also shows that a command asked exactly
        // once.
        ASSERT_EQ(requests.size(), ++n);
        EXPECT_EQ(requests.last().caption, c.caption);
        EXPECT_EQ(requests.last().dir, window->workFolder);
        EXPECT_EQ(requests.last().filter, presenter::saveAsFilterText());
        EXPECT_EQ(requests.last().selectedFilter, "tiff files(*.tif)");  // from "a.tiff"
        const QString written = out.filePath(c.written);
        const QImage back(written);
        ASSERT_FALSE(back.isNull()) << c.written;
        EXPECT_LE(maxDifference(back, picture), c.tolerance) << c.written;
        ASSERT_EQ(catcher.opened.size(), n);
        EXPECT_EQ(catcher.opened.last(), QUrl::fromLocalFile(written));
    }
    // Only the written files; the shown picture stays the current one.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(window->currentFilePath, shownPath);
    EXPECT_TRUE(services->prompter.messages().isEmpty());
}

TEST_F(OutputWindowTest, FilterAsTheDialogShowsItChoosesTheType)
{
    // The file dialog hands back the filter's text with its blanks simplified.
    showPicture("a.jpg", testPicture(QSize(16, 12), Qt::blue));
    const struct {
        const char *filter;
        const char *written;
        const char *format;
    } cases[] = {{"bmp files(*.bmp)", "d1.bmp", "bmp"},
                 {"png files(*.png)", "d2.png", "png"},
                 {"tiff files(*.tif)", "d3.tif", "tiff"},
                 {"jpeg files(*.jpg)", "d4.jpg", "jpeg"}};
    for (const auto &c : cases) {
        // Cuts "d1.bmp" down to "d1", so the type can come from the filter text alone.
        const QString name = QString(c.written).section('.', 0, 0);
        services->prompter.answerFiles({out.filePath(name)}, c.filter);
        window->act_SaveAs();
        ASSERT_TRUE(QFile::exists(out.filePath(c.written))) << c.filter;
        // The format is read from the file's content, so a file with the right extension but
        // another encoding fails here.
        EXPECT_EQ(QImageReader::imageFormat(out.filePath(c.written)), QByteArray(c.format)) << c.filter;
    }
}

TEST_F(OutputWindowTest, PreselectionFollowsTheCurrentName)
{
    // The extension is matched without regard to case: "a.JPG" preselects the jpeg filter, and
    // "b.JPG" counts as complete and gets no second extension.
    showPicture("a.JPG", testPicture(QSize(8, 8), Qt::red));
    services->prompter.answerFiles({out.filePath("b.JPG")}, "jpeg files(*.jpg)");
    window->act_SaveAs();
    ASSERT_EQ(services->prompter.fileRequests().size(), 1);
    EXPECT_EQ(services->prompter.fileRequests()[0].selectedFilter, "jpeg files(*.jpg)");
    EXPECT_TRUE(QFile::exists(out.filePath("b.JPG")));
    EXPECT_FALSE(QFile::exists(out.filePath("b.JPG.jpg")));

    // A name without an extension falls back to the jpeg filter. The request is recorded although
    // the dialog is cancelled, so it can be read as entry 1.
    window->currentFileName = "noextension";
    services->prompter.cancelFiles();
    window->act_ConvertTo();
    EXPECT_EQ(services->prompter.fileRequests()[1].selectedFilter, "jpeg files(*.jpg)");
}

TEST_F(OutputWindowTest, FailedSaveAsIsShownAndOpensNothing)
{
    showPicture("a.png", testPicture(QSize(8, 8), Qt::red));
    UrlCatcher catcher;
    // The chosen folder is a plain file: the write must fail.
    ASSERT_TRUE(writeBytes(out.filePath("plain"), "keep"));
    services->prompter.answerFiles({out.filePath("plain/b.png")}, "png  files(*.png)");
    window->act_SaveAs();
    EXPECT_TRUE(catcher.opened.isEmpty());
    ASSERT_EQ(services->prompter.messages().size(), 1);
    EXPECT_EQ(services->prompter.messages()[0].title, "Warnning");
    // The message must name the file that could not be written.
    EXPECT_TRUE(services->prompter.messages()[0].text.contains(out.filePath("plain/b.png")));

    // No picture to write: the existing file stays as it was.
    window->activeScene()->ShowImage(QImage());
    // These bytes are no picture, so a write of any kind would show in the comparison below.
    ASSERT_TRUE(writeBytes(out.filePath("old.png"), "old bytes"));
    services->prompter.answerFiles({out.filePath("old.png")}, "png  files(*.png)");
    window->act_ConvertTo();
    EXPECT_EQ(fileBytes(out.filePath("old.png")), QByteArray("old bytes"));
    EXPECT_TRUE(catcher.opened.isEmpty());
    // One message from the failed write above and one from this command; the cancelled dialog
    // below must leave the count at 2.
    EXPECT_EQ(services->prompter.messages().size(), 2);

    // Cancelled: nothing at all.
    services->prompter.cancelFiles();
    window->act_SaveAs();
    EXPECT_EQ(services->prompter.messages().size(), 2);
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(OutputWindowTest, ExplorerOpensTheSaveFolderWithoutAPicture)
{
    // Without a session bus no file manager can be reached over D-Bus, so Explorer has to open the
    // folder as a URL, which the catcher sees. The old value is kept because the variable belongs
    // to the whole process.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    UrlCatcher catcher;
    window->currentFilePath.clear();
    window->Explorer();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(window->workFolder));

    // With a picture in another folder and no file-manager service: its folder.
    ASSERT_TRUE(testPicture(QSize(4, 4), Qt::red).save(out.filePath("p.png")));
    // The picture lies outside the work folder, so the two cases expect different folders.
    window->currentFilePath = out.filePath("p.png");
    window->Explorer();
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[1], QUrl::fromLocalFile(out.path()));
    // When the variable was not set before, it stays unset and is not turned into an empty one.
    if (!bus.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

TEST_F(OutputWindowTest, ExportMenuListsTheOutputCommandsUnderItsButton)
{
    // The button's place can be read from the bar only when the action is on it and the window has
    // been laid out.
    window->topBar->addAction(window->exportAct);
    window->show();
    QStringList texts;
    // The starting value -1 makes the last check fail if the menu did not come up at all.
    QPoint shownAt, underButton(-1, -1);
    whenShown([&](QWidget *w) {
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            for (QAction *a : menu->actions())
                texts << a->text();
            // The menu's place is read while it is open. Its position is in screen coordinates, so
            // the button's corner is mapped to the screen before the two are compared.
            shownAt = menu->pos();
            const QRect button = window->topBar->actionGeometry(window->exportAct);
            underButton = window->topBar->mapToGlobal(QPoint(button.left(), button.bottom()));
        }
    });
    window->act_Export();
    EXPECT_EQ(texts, (QStringList{"To PDF", "OCR", "Format Convert", "Fax to", "E-Mail"}));
    // Under the button; Qt may pull a menu left to keep it on the screen.
    EXPECT_EQ(shownAt.y(), underButton.y());
    EXPECT_LE(shownAt.x(), underButton.x());
    EXPECT_GE(underButton.x(), 0);
}

TEST_F(OutputWindowTest, SelectedToPdfTakesCameraJpegs)
{
    ImageListWin *list = namedChild<ImageListWin>(window, "imageListDock");
    // Three kinds of JPEG, a PNG, a PDF and an unselected picture. The PDF is selected but gives
    // no page, so six files must lead to four pages.
    ASSERT_TRUE(writeJfifJpeg(saved("a_jfif.jpg"), testPicture(QSize(40, 30), Qt::red)));
    ASSERT_TRUE(writeExifFirstJpeg(saved("b_exif.jpg"), testPicture(QSize(50, 20), Qt::green)));
    ASSERT_TRUE(writeProgressiveJpeg(saved("c_progressive.jpg"), testPicture(QSize(24, 60), Qt::blue)));
    ASSERT_TRUE(testPicture(QSize(33, 44), Qt::yellow).save(saved("d.png")));
    ASSERT_TRUE(writeBytes(saved("e.pdf"), "%PDF-1.3\n%%EOF\n"));
    ASSERT_TRUE(testPicture(QSize(9, 9), Qt::black).save(saved("f_unselected.png")));
    list->LoadImages();
    ASSERT_EQ(list->thumbnails.size(), 6);
    // No two pictures share a size, so the list of page sizes also proves the order of the pages.
    // The PDF and the unselected picture have no entry.
    const QMap<QString, QSizeF> sizes = {{"a_jfif.jpg", QSizeF(40, 30)},
                                         {"b_exif.jpg", QSizeF(50, 20)},
                                         {"c_progressive.jpg", QSizeF(24, 60)},
                                         {"d.png", QSizeF(33, 44)}};
    QList<QSizeF> expected;
    // The expected sizes are gathered while walking the list itself, so the test does not assume
    // how the list sorts its files.
    for (ImageThumbnail *t : list->thumbnails) {
        t->frame->checked = !t->GetFileName().startsWith("f_");
        if (sizes.contains(t->GetFileName()))
            expected << sizes[t->GetFileName()];
    }
    UrlCatcher catcher;
    services->prompter.answerFiles({out.filePath("lesson")});
    window->act_SelectedToPDF();
    ASSERT_EQ(services->prompter.fileRequests().size(), 1);
    EXPECT_EQ(services->prompter.fileRequests()[0].caption, "Convert to PDF");
    EXPECT_EQ(services->prompter.fileRequests()[0].filter, "PDF files (*.pdf)");
    const QString pdf = out.filePath("lesson.pdf");
    EXPECT_EQ(pdfPageCount(pdf), 4);
    // A page measures as many units as its picture has pixels: the 40 x 30 picture gives a 40 x 30
    // page.
    EXPECT_EQ(pdfPageSizes(pdf), expected);  // list order
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    EXPECT_TRUE(services->prompter.messages().isEmpty());
    // The scratch JPEG, this call's own, is gone with it.
    EXPECT_TRUE(QDir(window->tempFolder).exists());
    EXPECT_TRUE(QDir(window->tempFolder).entryList({"tt*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(OutputWindowTest, SelectedToPdfWithoutPagesWritesAndOpensNothing)
{
    ImageListWin *list = namedChild<ImageListWin>(window, "imageListDock");
    // With only PDFs selected there is something to ask about but no page to write.
    ASSERT_TRUE(writeBytes(saved("a.pdf"), "%PDF-1.3\n%%EOF\n"));
    ASSERT_TRUE(writeBytes(saved("b.pdf"), "%PDF-1.3\n%%EOF\n"));
    list->LoadImages();
    ASSERT_EQ(list->thumbnails.size(), 2);
    for (ImageThumbnail *t : list->thumbnails)
        t->frame->checked = true;
    UrlCatcher catcher;
    services->prompter.answerFiles({out.filePath("only")});
    window->act_SelectedToPDF();
    // Both spellings are checked, since the extension is added to the name the user chose.
    EXPECT_FALSE(QFile::exists(out.filePath("only.pdf")));
    EXPECT_FALSE(QFile::exists(out.filePath("only")));
    EXPECT_TRUE(catcher.opened.isEmpty());

    // A broken picture among them is reported; still no file.
    ASSERT_TRUE(writeBytes(saved("c.png"), "not a picture"));
    // Loading again takes in the new file; all thumbnails are then selected, the new one too.
    list->LoadImages();
    for (ImageThumbnail *t : list->thumbnails)
        t->frame->checked = true;
    services->prompter.answerFiles({out.filePath("only")});
    window->act_SelectedToPDF();
    EXPECT_FALSE(QFile::exists(out.filePath("only.pdf")));
    EXPECT_TRUE(catcher.opened.isEmpty());
    // The count is a total: the first run, with PDFs alone, gave no message, and the broken
    // picture gave one.
    ASSERT_EQ(services->prompter.messages().size(), 1);
    EXPECT_TRUE(services->prompter.messages()[0].text.contains(saved("c.png")));

    // Nothing selected: not even the question.
    for (ImageThumbnail *t : list->thumbnails)
        t->frame->checked = false;
    window->act_SelectedToPDF();
    // Still the two requests of the runs above; with nothing selected the command returns before
    // asking.
    EXPECT_EQ(services->prompter.fileRequests().size(), 2);
}

TEST_F(OutputWindowTest, PrintsALandscapePictureCentredOnALandscapePage)
{
    // Large enough that whole picture pixels are finer than the check's pixels.
    QImage picture(3000, 2000, QImage::Format_RGB32);
    // One plain colour lets the printed area be found again by its colour. The sides are in the
    // ratio 3000 : 2000 = 1.5, which is checked below.
    picture.fill(Qt::red);
    showPicture("wide.jpg", picture);
    QPrinter *printer = window->printer();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->resolution() >= 300, true);  // high resolution
    const QString pdf = out.filePath("print.pdf");
    // The printer writes to a PDF file, so the test needs no real printer and can inspect the
    // page.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    // Starts with the wrong orientation on purpose, so act_Print has to turn the page itself.
    printer->setPageOrientation(QPageLayout::Portrait);

    QString title;
    int previewPages = -1;
    whenShown([&](QWidget *w) {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(w);
        // If something other than the preview is up, or nothing, the title stays empty and the
        // page count stays -1, and the checks below fail.
        if (!dialog)
            return;
        title = dialog->windowTitle();
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
            previewPages = preview->pageCount();
        saveGrab(grab(dialog), "output_print_preview");
    });
    window->act_Print();
    EXPECT_EQ(title, "Print preview: wide.jpg");
    EXPECT_EQ(previewPages, 1);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);

    // The preview was closed without printing, so the drawing step is called directly to fill the
    // PDF file.
    window->PrintPreview(printer);
    const QList<QSizeF> pages = pdfPageSizes(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_GT(pages[0].width(), pages[0].height());

    int code = -1;
    // At 36 dots per inch a page point becomes half a pixel: A4 landscape, about 842 x 595 points,
    // gives a picture of about 421 x 298. That is small enough to scan pixel by pixel.
    runTool("pdftoppm", {"-r", "36", "-png", "-singlefile", pdf, out.filePath("page")}, &code);
    ASSERT_EQ(code, 0);
    const QImage page(out.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // Starts as a null rectangle. Uniting with it gives the other rectangle unchanged, so it grows
    // into the box around all red pixels.
    QRect red;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            // The limits leave room for pixels on the border that are blended with the white page.
            if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)
                red |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(red.isEmpty());
    // right() is the last column inside the box, so the margin needs the -1: on a page 421 wide
    // with the box ending at 410, it is 421 - 1 - 410 = 10.
    const int left = red.left(), right = page.width() - 1 - red.right();
    const int top = red.top(), bottom = page.height() - 1 - red.bottom();
    EXPECT_NEAR(left, right, 2);
    EXPECT_NEAR(top, bottom, 2);
    // Aspect kept and as large as fits: the width is the limit on A4 landscape.
    EXPECT_NEAR(double(red.width()) / red.height(), 1.5, 0.03);
    // A4 landscape has a ratio of about 1.41, less than the picture's 1.5, so the width fills up
    // first and the spare room lies above and below.
    EXPECT_GT(top, left);
    EXPECT_GT(red.width(), page.width() * 3 / 4);
}

TEST_F(OutputWindowTest, PortraitPictureGivesAPortraitPage)
{
    showPicture("tall.png", testPicture(QSize(200, 300), Qt::red));
    QPrinter *printer = window->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(out.filePath("tall.pdf"));
    // Again the opposite of what the picture needs, so a portrait result must come from act_Print.
    printer->setPageOrientation(QPageLayout::Landscape);
    // The body has nothing to do, but whenShown still closes the preview; without it act_Print
    // would wait for a user.
    whenShown([](QWidget *) {});
    window->act_Print();
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
    window->PrintPreview(printer);
    const QList<QSizeF> pages = pdfPageSizes(out.filePath("tall.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_LT(pages[0].width(), pages[0].height());
}

namespace {

// A fake xdg-email first on PATH that appends its arguments, one a line, and
// an end line after each call.
struct FakeMailClient {
    QTemporaryDir dir;
    // Read by the member initialiser, before the constructor's body puts the fake folder on PATH.
    QByteArray savedPath = qgetenv("PATH");
    QString log() const { return dir.filePath("argv.txt"); }
    FakeMailClient()
    {
        const QString script = dir.filePath("xdg-email");
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        // The braces send the arguments and the end line through one append to the log. The quoted
        // "$@" keeps an argument with blanks in one piece, so each argument takes one line, and a
        // subject of a single blank is a line holding that blank.
        f.write("#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo '<end>'; } >> \"" +
                QFile::encodeName(log()) + "\"\n");
        // Linux refuses to run a file that is still open for writing, so the script is closed
        // before anyone can start it.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the fake folder, so other programs are still found while this
        // xdg-email is met first.
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + savedPath);
    }
    ~FakeMailClient() { qputenv("PATH", savedPath); }
    // The arguments of every call so far, each call closed by "<end>".
    QStringList calls() const
    {
        // The client is a separate process, so its log is polled until an end line closes it.
        // After 10 seconds the marker text is returned, which matches no expected argument list.
        if (!waitFor([this] { return fileBytes(log()).endsWith("<end>\n"); }, 10000))
            return {"<no call>"};
        QStringList lines = QString::fromUtf8(fileBytes(log())).split('\n');
        // The log ends with a line break, so the split leaves an empty last entry.
        lines.removeLast();
        return lines;
    }
};

}  // namespace

TEST_F(OutputWindowTest, MailOfAModifiedPictureAttachesTheWorkFolderCopy)
{
    const QImage edited = testPicture(QSize(40, 30), Qt::green);
    showPicture("lesson 1.png", edited);
    // An enabled save action stands for unsaved changes. The scene's picture then has to be
    // written to the temporary folder and that copy attached.
    window->saveAct->setEnabled(true);
    FakeMailClient client;
    window->act_Sendmail();
    const QString copy = window->tempFolder + "/lesson 1.png";
    // The blank in "lesson 1.png" must arrive inside one argument, which the log shows as a single
    // line. Subject and body are one blank each.
    EXPECT_EQ(client.calls(), (QStringList{"--subject", " ", "--body", " ", "--attach", copy, "<end>"}));
    // The copy equals the edited scene, not the blue file on disk, and PNG loses nothing, so the
    // difference is 0.
    EXPECT_EQ(maxDifference(QImage(copy), edited), 0);
    EXPECT_FALSE(copy.contains('\\'));
}

TEST_F(OutputWindowTest, MailOfAnUnmodifiedPictureAttachesTheFile)
{
    showPicture("a.png", testPicture(QSize(40, 30), Qt::green));
    window->saveAct->setEnabled(false);
    FakeMailClient client;
    window->act_Sendmail();
    EXPECT_EQ(client.calls(),
              (QStringList{"--subject", " ", "--body", " ", "--attach", window->currentFilePath, "<end>"}));
    // Without unsaved changes the file itself is attached, and no copy may appear in the temporary
    // folder.
    EXPECT_FALSE(QFile::exists(window->tempFolder + "/a.png"));
}

TEST_F(OutputWindowTest, MailSaysWhyWhenNoMailProgramIsThere)
{
    showPicture("a.png", testPicture(QSize(40, 30), Qt::green));
    window->saveAct->setEnabled(false);
    QTemporaryDir empty;
    const QByteArray savedPath = qgetenv("PATH");
    // PATH holds nothing but an empty folder, so xdg-email cannot be found. It is put back
    // straight after the command, before an assertion can leave the test early.
    qputenv("PATH", QFile::encodeName(empty.path()));
    window->act_Sendmail();
    qputenv("PATH", savedPath);
    // No wait is needed: a missing program is reported before act_Sendmail returns. The next test
    // has to wait, because there the program does start and its failure comes later.
    ASSERT_EQ(services->prompter.messages().size(), 1);
    EXPECT_EQ(services->prompter.messages()[0].text,
              "The mail could not be handed to a mail program: xdg-email was not found.");
}

// xdg-email is there but finds no mail program: it only prints to the
// console and ends with an error; the user is told in a sentence.
TEST_F(OutputWindowTest, MailSaysWhyWhenNoMailProgramTakesIt)
{
    showPicture("a.png", testPicture(QSize(40, 30), Qt::green));
    window->saveAct->setEnabled(false);
    QTemporaryDir bin;
    QFile client(bin.filePath("xdg-email"));
    ASSERT_TRUE(client.open(QIODevice::WriteOnly));
    // The failure is told by the exit status. The text goes to the error stream, and the message
    // expected below holds none of it.
    client.write("#!/bin/sh\necho 'xdg-email: no method available for opening mailto:' >&2\nexit 3\n");
    client.close();
    client.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + savedPath);
    window->act_Sendmail();
    qputenv("PATH", savedPath);
    ASSERT_TRUE(waitFor([&] { return services->prompter.messages().size() == 1; }, 20000));
    EXPECT_EQ(services->prompter.messages()[0].text,
              "No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.");
}

TEST_F(OutputWindowTest, MailIsNotSentWhenTheCopyCannotBeWritten)
{
    showPicture("a.png", testPicture(QSize(40, 30), Qt::green));
    // No image writer knows this extension, so saving the copy fails; the enabled save action is
    // what makes a copy necessary.
    window->currentFileName = "a.unknownformat";
    window->saveAct->setEnabled(true);
    FakeMailClient client;
    window->act_Sendmail();
    ASSERT_EQ(services->prompter.messages().size(), 1);
    EXPECT_EQ(services->prompter.messages()[0].title, "Warnning");
    // The next mail (unmodified) is the only call the client saw.
    window->saveAct->setEnabled(false);
    // This second mail serves as a marker: had the first one reached the client, its arguments
    // would stand before these in the log.
    window->act_Sendmail();
    EXPECT_EQ(client.calls(),
              (QStringList{"--subject", " ", "--body", " ", "--attach", window->currentFilePath, "<end>"}));
}

TEST_F(OutputWindowTest, FaxOpensOnlyWebAddresses)
{
    UrlCatcher catcher;
    window->config.Info11 = "https://fax.example.com/send";
    window->act_NexFax();
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("https://fax.example.com/send")});
    EXPECT_TRUE(services->prompter.messages().isEmpty());

    // A file URL, a plain path and an address without a scheme are each refused with a message of
    // their own, so the catcher still holds one URL and the prompter three messages.
    for (const char *address : {"file:///usr/bin/xterm", "/usr/bin/xterm", "fax.example.com"}) {
        window->config.Info11 = address;
        window->act_NexFax();
    }
    EXPECT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(services->prompter.messages().size(), 3);
}

TEST_F(OutputWindowTest, ToPdfWithoutAPictureWritesNothing)
{
    UrlCatcher catcher;
    window->currentFilePath.clear();
    services->prompter.answerFiles({out.filePath("none")});
    window->act_ToPDF();
    // The name is asked for even without a picture; the command stops after the answer and before
    // writing.
    EXPECT_EQ(services->prompter.fileRequests().size(), 1);
    EXPECT_EQ(services->prompter.fileRequests()[0].caption, "Convert to PDF");
    EXPECT_FALSE(QFile::exists(out.filePath("none.pdf")));
    EXPECT_TRUE(catcher.opened.isEmpty());
}

namespace {

// The window with a stand-in for the one-page PDF writer that another area provides.
class ToPdfWindow : public MainWindow {
    Q_OBJECT
public:
    using MainWindow::MainWindow;
    bool succeed = true;
    QStringList paths;
    QSize pictureSize;
public slots:
    // act_ToPDF reaches this through the virtual call, so the test sees the final path and the
    // picture handed over. A null picture is recorded as an invalid size.
    void SaveImageToPDF(QPixmap *picture, QString path) override
    {
        paths << path;
        pictureSize = picture ? picture->size() : QSize();
        if (succeed)
            writeBytes(path, "%PDF-1.3 new\n");
    }
};

}  // namespace

TEST_F(OutputWindowTest, ToPdfOpensOnlyAWrittenFile)
{
    // The fixture's window is destroyed before the new one is built, so two main windows do not
    // share the services at one time. The fixture then owns the new window, and w gives access to
    // the members the subclass adds.
    window.reset();
    auto *w = new ToPdfWindow(services->services());
    window.reset(w);
    showPicture("a.jpg", testPicture(QSize(30, 20), Qt::red));
    UrlCatcher catcher;

    services->prompter.answerFiles({out.filePath("one")});
    w->act_ToPDF();
    ASSERT_EQ(w->paths, QStringList{out.filePath("one.pdf")});
    EXPECT_EQ(w->pictureSize, QSize(30, 20));
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(out.filePath("one.pdf"))});

    // The name check is case-sensitive.
    services->prompter.answerFiles({out.filePath("two.PDF")});
    w->act_ToPDF();
    EXPECT_EQ(w->paths.last(), out.filePath("two.PDF.pdf"));
    EXPECT_EQ(catcher.opened.size(), 2);

    // A failed write leaves the old file and opens nothing.
    ASSERT_TRUE(writeBytes(out.filePath("old.pdf"), "%PDF-1.3 old\n"));
    // old.pdf exists before and after the failed write, so its existence alone does not show
    // success. The command must notice that the file has not changed.
    w->succeed = false;
    services->prompter.answerFiles({out.filePath("old.pdf")});
    w->act_ToPDF();
    EXPECT_EQ(w->paths.last(), out.filePath("old.pdf"));
    EXPECT_EQ(fileBytes(out.filePath("old.pdf")), QByteArray("%PDF-1.3 old\n"));
    EXPECT_EQ(catcher.opened.size(), 2);

    // Rewritten in place (a new file replacing the old one): opened.
    w->succeed = true;
    // The new content is as long as the old, so a look at the file size would not be enough to see
    // the change.
    services->prompter.answerFiles({out.filePath("old.pdf")});
    w->act_ToPDF();
    EXPECT_EQ(catcher.opened.size(), 3);
}

namespace {

// The window with stand-ins for the picture display and the item clearing
// that other areas provide; records the calls in order.
class ResetWindow : public MainWindow {
    Q_OBJECT
public:
    using MainWindow::MainWindow;
    QStringList calls;
public slots:
    // Records the path without calling the base class, so no picture is loaded.
    void DisplayImage(QString path) override { calls << "DisplayImage " + path; }
    void deleteAllItem() override { calls << "deleteAllItem"; }
};

}  // namespace

TEST_F(OutputWindowTest, RestoreShowsTheCurrentPictureAgainWithoutItems)
{
    window.reset();
    auto *w = new ResetWindow(services->services());
    window.reset(w);
    ASSERT_TRUE(testPicture(QSize(8, 8), Qt::red).save(saved("a.png")));
    ASSERT_TRUE(testPicture(QSize(8, 8), Qt::red).save(saved("b.png")));
    namedChild<ImageListWin>(w, "imageListDock")->LoadImages();
    ASSERT_EQ(namedChild<ImageListWin>(w, "imageListDock")->thumbnails.size(), 2);
    // The second entry is made current, so a reset that took the first picture of the list would
    // be seen.
    ImageThumbnail *current = namedChild<ImageListWin>(w, "imageListDock")->thumbnails[1];
    current->SetCurrent();
    // Drops whatever loading the list and choosing the thumbnail may have recorded, so that just
    // the calls of act_Reset remain.
    w->calls.clear();
    w->act_Reset();
    // The order counts too: the picture is shown first, then the items are cleared.
    EXPECT_EQ(w->calls, (QStringList{"DisplayImage " + current->GetFilePath(), "deleteAllItem"}));

    // The three empty commands change nothing.
    w->calls.clear();
    w->act_Printsetup();
    w->act_Redo();
    w->act_Undo();
    EXPECT_TRUE(w->calls.isEmpty());
    EXPECT_TRUE(services->prompter.messages().isEmpty());
}

#include "test_main_window_output.moc"
