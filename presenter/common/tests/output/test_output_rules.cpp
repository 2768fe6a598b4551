// Rules of the output commands and the PDF of selected pictures, checked
// with pdfinfo.
#include "presenter/OutputRules.h"
#include "presenter/PdfOutcomeText.h"
#include "presenter/PrintPainting.h"
#include "presenter/SelectedPdf.h"

#include "OutputFixtures.h"

#include "suite_testsupport/Pictures.h"

#include <imaging/PdfExport.h>

#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace output_test;

// Feeds tables of inputs to the presenter's rules for filters, names, addresses and placement and
// compares the exact results, then has whole PDF files written and reads them back from disk. The
// tests of the rules need no preparation and keep no state between them. The PDF tests use a
// fixture whose temporary folder holds the source pictures, the finished PDFs and one scratch
// folder passed to the writers. Page counts and sizes are taken from the written file as well as
// from the returned result, so a result that merely claims success does not pass.
TEST(OutputRules, FilterTextAndItsFourFilters)
{
    EXPECT_EQ(presenter::saveAsFilterText(),
              "jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)");
    // The order matters as much as the text: an index into this list is what the preselection and
    // the dialog lookup return. The double spaces belong to the entries and must survive the
    // split.
    EXPECT_EQ(presenter::saveAsFilters(), (QStringList{"jpeg files(*.jpg)", "bmp  files(*.bmp)", "png  files(*.png)",
                                                    "tiff files(*.tif)"}));
    // Extensions carry their dot and stand in filter order. The jpeg filter gives ".jpg", taken
    // from its pattern and not from its description.
    const QStringList extensions = {".jpg", ".bmp", ".png", ".tif"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(presenter::filterExtension(presenter::saveAsFilters()[i]), extensions[i]);
}

TEST(OutputRules, PreselectionAndAppendedExtension)
{
    // current file, preselected filter, chosen name, written name
    struct Case {
        const char *current;
        int filter;
        const char *chosen;
        const char *written;
    };
    // An extension is added unless the chosen name already ends in exactly that one, ignoring
    // case. For "a.tiff" the filter is 3 and the extension ".tif"; the chosen "/x/b.tiff" does not
    // end in ".tif", so "/x/b.tiff.tif" is written. A current name that matches no filter falls
    // back to index 0.
    const Case cases[] = {
        {"a.JPG", 0, "/x/b.JPG", "/x/b.JPG"},  // jpeg by fallback; the check ignores case
        {"a.JPG", 0, "/x/b", "/x/b.jpg"},
        {"a.jpg", 0, "/x/b.jpeg", "/x/b.jpeg.jpg"},
        {"a.jpeg", 0, "/x/b.Jpg", "/x/b.Jpg"},
        {"a.tiff", 3, "/x/b", "/x/b.tif"},
        {"a.tiff", 3, "/x/b.tiff", "/x/b.tiff.tif"},
        {"a.tif", 3, "/x/b.TIF", "/x/b.TIF"},
        {"abc", 0, "/x/b", "/x/b.jpg"},        // no dot
        {".bmp", 0, "/x/b", "/x/b.jpg"},       // dot first
        {"a.", 0, "/x/b", "/x/b.jpg"},         // dot last
        {"a.bmp", 1, "/x/b.png", "/x/b.png.bmp"},
        {"a.png", 2, "/x/b", "/x/b.png"},
        {"a.PNG", 0, "/x/b", "/x/b.jpg"},      // case-sensitive preselection
        {"a.gif", 0, "/x/b", "/x/b.jpg"},
        {"1.2.bmp", 1, "/x/b", "/x/b.bmp"},
    };
    for (const Case &c : cases) {
        const int index = presenter::preselectedFilterIndex(c.current);
        EXPECT_EQ(index, c.filter) << c.current;
        // value() gives an empty string for an index outside the list, so a wrong index shows up
        // as a failed row instead of stopping the program.
        const QString ext = presenter::filterExtension(presenter::saveAsFilters().value(index));
        EXPECT_EQ(presenter::withExtension(c.chosen, ext), QString(c.written)) << c.current << " " << c.chosen;
    }
}

TEST(OutputRules, FilterHandedBackByTheDialogIsFound)
{
    const QStringList filters = presenter::saveAsFilters();
    // What the file dialog itself hands back for each filter chosen in it.
    QFileDialog dialog(nullptr, QString(), QString(), presenter::saveAsFilterText());
    // Qt's own dialog is asked for, so the text handed back does not depend on the desktop's
    // native dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (int i = 0; i < filters.size(); ++i) {
        // The entry is picked by position from the dialog's own list, because the dialog may space
        // the text differently from saveAsFilters().
        dialog.selectNameFilter(dialog.nameFilters().value(i));
        EXPECT_EQ(presenter::chosenFilterIndex(filters, dialog.selectedNameFilter()), i) << filters[i].toStdString();
    }
    struct Case {
        const char *selected;
        int index;
    };
    // The pattern in brackets decides and the description does not: "PNG pictures (*.png)" still
    // finds 2. A pattern without brackets, an empty text or an unknown pattern gives -1, which
    // callers must be ready for.
    const Case cases[] = {
        {"jpeg files(*.jpg)", 0}, {"bmp  files(*.bmp)", 1}, {"bmp files(*.bmp)", 1},
        {"png files(*.png)", 2},  {" tiff   files(*.tif) ", 3}, {"PNG pictures (*.png)", 2},
        {"*.bmp", -1},            {"", -1},                  {"gif files(*.gif)", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(presenter::chosenFilterIndex(filters, c.selected), c.index) << c.selected;
}

// One text per outcome for every program; empty only for an added page.
TEST(OutputRules, PdfOutcomeTexts)
{
    using pdfexport::AddOutcome;
    // Several outcomes share a text, so the text cannot be turned back into an outcome: three of
    // them read as too large for a page, and two as a page that could not be added.
    const std::pair<AddOutcome, const char *> cases[] = {
        {AddOutcome::Added, ""},
        {AddOutcome::NoDocument, "the page could not be added"},
        {AddOutcome::Unreadable, "the picture cannot be read"},
        {AddOutcome::NotBaselineJfif, "the picture is not a baseline JPEG"},
        {AddOutcome::PageLimit, "the picture is too large for a PDF page"},
        {AddOutcome::TooLarge, "the picture is too large for a PDF page"},
        {AddOutcome::EncodeFailed, "the page could not be added"},
        {AddOutcome::OutOfMemory, "out of memory"},
        {AddOutcome::PictureTooLarge, "the picture is too large for a PDF page"},
    };
    // The outcome is printed as a number, since texts shared by several rows would not tell which
    // one failed.
    for (const auto &c : cases)
        EXPECT_EQ(presenter::pdfOutcomeText(c.first), QString::fromLatin1(c.second)) << int(c.first);
}

TEST(OutputRules, PdfNames)
{
    // toPdfName compares the ending with case, so "a.PDF" gains a second extension, while
    // selectedPdfName ignores case and leaves it alone. Swapping one for the other changes the
    // file name that gets written.
    EXPECT_EQ(presenter::toPdfName("/x/a"), "/x/a.pdf");
    EXPECT_EQ(presenter::toPdfName("/x/a.pdf"), "/x/a.pdf");
    EXPECT_EQ(presenter::toPdfName("/x/a.PDF"), "/x/a.PDF.pdf");
    EXPECT_EQ(presenter::selectedPdfName("/x/a.PDF"), "/x/a.PDF");
    EXPECT_EQ(presenter::selectedPdfName("/x/a"), "/x/a.pdf");
}

TEST(OutputRules, PageInchesAreSeventySecondsOfThePixels)
{
    // One pixel becomes one point, and an inch has 72 points: 3000 / 72 = 41.6667 and 2000 / 72 =
    // 27.7778.
    const QSizeF inches = presenter::pdfPageInches(QSize(3000, 2000));
    EXPECT_NEAR(inches.width(), 41.6667, 1e-3);
    EXPECT_NEAR(inches.height(), 27.7778, 1e-3);
}

TEST(OutputRules, SelectedFileKinds)
{
    using K = presenter::SelectedFileKind;
    // Only the last extension counts, in any case: "a.jpg.pdf" is Other, and so is "jpg", which
    // has no dot. JPEG files are a kind of their own, apart from the other pictures.
    const std::pair<const char *, K> cases[] = {
        {"a.jpg", K::Jpeg}, {"a.JPEG", K::Jpeg},   {"a.Jpg", K::Jpeg},     {"a.bmp", K::Picture},
        {"a.PNG", K::Picture}, {"a.tif", K::Picture}, {"a.TIFF", K::Picture}, {"a.pdf", K::Other},
        {"a.gif", K::Other},  {"jpg", K::Other},     {"a.jpg.pdf", K::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(presenter::selectedFileKind(c.first), c.second) << c.first;
}

TEST(OutputRules, FaxAddressOnlyAsWebAddress)
{
    // An address needs the scheme http or https, in any case, and a host that is not empty. Spaces
    // around it are tolerated, a space inside the host is not. Local paths, a bare host name and
    // other schemes are turned down.
    const std::pair<const char *, bool> cases[] = {
        {"https://fax.example.com/", true},
        {"http://fax.example.com/send?to=12", true},
        {"HTTPS://FAX.EXAMPLE.COM", true},
        {"  https://fax.example.com/  ", true},
        {"", false},
        {"fax.example.com", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://fax.example.com/", false},
        {"smb://server/share", false},
        {"https://", false},
        {"http:///path", false},
        {"https://fax example.com/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(presenter::isFaxAddress(c.first), c.second) << c.first;
}

TEST(OutputRules, PrintPlacementFitsAndCentres)
{
    struct Case {
        QRect viewport;
        QSize picture;
    };
    // For the 200 x 300 picture in 1000 x 700 the height is the limit: 700 * 200 / 300 = 466 in
    // whole pixels, so the fitted size is 466 x 700 and the rest of the width is shared between
    // left and right.
    const Case cases[] = {
        {QRect(0, 0, 1000, 700), QSize(300, 200)},  // wide room: centred across
        {QRect(0, 0, 1000, 700), QSize(200, 300)},  // tall picture
        {QRect(10, 20, 800, 800), QSize(3000, 2000)},
        {QRect(0, 0, 700, 1000), QSize(701, 1)},
        {QRect(0, 0, 500, 500), QSize(500, 500)},
    };
    for (const Case &c : cases) {
        const presenter::PrintPlacement p = presenter::printPlacement(c.viewport, c.picture);
        ASSERT_FALSE(p.isEmpty());
        // Whole-number scaling can reach zero: 701 x 1 in a room 700 wide gives a height of 700 /
        // 701 = 0. The lower bound of 1 keeps such a strip printable, and the placement must
        // follow the same rule.
        const QSize fitted = c.picture.scaled(c.viewport.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // As large as fits: one side fills the room.
        EXPECT_TRUE(fitted.width() == c.viewport.width() || fitted.height() == c.viewport.height())
            << fitted.width() << "x" << fitted.height();
        // The device rectangle stays at the room's corner. Centring is done by the offset inside
        // the window, not by moving the viewport.
        EXPECT_EQ(p.viewport.topLeft(), c.viewport.topLeft());
        EXPECT_EQ(p.viewport.size(), fitted);
        EXPECT_EQ(p.window, QRect(QPoint(0, 0), c.picture));
        // Where the picture's corners land on the device.
        const double sx = double(fitted.width()) / c.picture.width();
        const double sy = double(fitted.height()) / c.picture.height();
        // The offset is in picture pixels, so it is multiplied by the scale before the room's
        // origin is added.
        const double left = c.viewport.x() + p.at.x() * sx;
        const double top = c.viewport.y() + p.at.y() * sy;
        const double right = left + c.picture.width() * sx;
        const double bottom = top + c.picture.height() * sy;
        // The offset is truncated to whole picture pixels: off by less than
        // one picture pixel (and one device pixel of the halving) at most.
        EXPECT_NEAR(left - c.viewport.left(), c.viewport.x() + c.viewport.width() - right, 2 * sx + 1);
        // An offset that is wrong by some amount makes one margin smaller and the opposite one
        // larger by it, so the margins differ by twice that amount. The far edge is y() +
        // height(), because QRect::bottom() lies one pixel short of it.
        EXPECT_NEAR(top - c.viewport.top(), c.viewport.y() + c.viewport.height() - bottom, 2 * sy + 1);
        EXPECT_GE(left, c.viewport.left() - 0.5);
        EXPECT_GE(top, c.viewport.top() - 0.5);
    }
    // A default QSize is -1 x -1 and a default QRect has no area; either one must give an empty
    // placement rather than a division by zero.
    EXPECT_TRUE(presenter::printPlacement(QRect(0, 0, 100, 100), QSize()).isEmpty());
    EXPECT_TRUE(presenter::printPlacement(QRect(), QSize(10, 10)).isEmpty());
}

namespace {
// The bounding box of the page's pixels that are clearly the picture's red.
QRect redBox(const QImage &page)
{
    // A null rectangle united with another gives the other, so the first red pixel starts the box.
    // A page without red returns a null box.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The limits leave out edge pixels that smoothing has blended halfway into the white
            // page.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}
}  // namespace

TEST(OutputRules, PictureIsPaintedFittedAndCentredOnThePage)
{
    struct Case {
        QSize page;
        QSize picture;
        QRect expected;  // where a plain scaling and centring puts it
    };
    // The expected place is plain arithmetic: 100 x 200 on a 400 x 300 page scales by min(4, 1.5)
    // = 1.5 to 150 x 300, and the left edge is (400 - 150) / 2 = 125.
    const Case cases[] = {
        {QSize(400, 300), QSize(100, 200), QRect(125, 0, 150, 300)},
        {QSize(300, 400), QSize(200, 100), QRect(0, 125, 300, 150)},
        {QSize(300, 300), QSize(60, 60), QRect(0, 0, 300, 300)},
        {QSize(500, 200), QSize(1000, 100), QRect(0, 75, 500, 50)},
    };
    for (const Case &c : cases) {
        QImage page(c.page, QImage::Format_RGB32);
        // A new QImage has undefined contents, and the check of the surroundings below counts on
        // white.
        page.fill(Qt::white);
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(presenter::paintCentredOnPage(&page, picture));
        const QRect box = redBox(page);
        // Offsets are whole picture pixels: within one scaled pixel and a half.
        const double tolerance = 1.5 * double(c.expected.width()) / c.picture.width() + 1;
        // In the first row one picture pixel covers 1.5 page pixels, so the tolerance is 1.5 * 1.5
        // + 1 = 3.25. It grows with the enlargement, because the offset can only move in whole
        // picture pixels.
        EXPECT_NEAR(box.left(), c.expected.left(), tolerance) << c.page.width() << "x" << c.page.height();
        EXPECT_NEAR(box.top(), c.expected.top(), tolerance);
        EXPECT_NEAR(box.right(), c.expected.right(), tolerance);
        EXPECT_NEAR(box.bottom(), c.expected.bottom(), tolerance);
        // Nothing but white outside the picture's place.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (!box.adjusted(-1, -1, 1, 1).contains(x, y)) {
                    // The box is widened by one pixel on each side so that blended edges are not
                    // counted. A fatal check ends the test at the first wrong pixel instead of
                    // reporting thousands.
                    ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
                }
    }
    QImage page(10, 10, QImage::Format_RGB32);
    // A null picture or a null device is reported by returning false, so callers can pass either
    // without checking first.
    EXPECT_FALSE(presenter::paintCentredOnPage(&page, QImage()));
    EXPECT_FALSE(presenter::paintCentredOnPage(nullptr, QImage(4, 4, QImage::Format_RGB32)));
}

TEST(OutputRules, PrintOrientation)
{
    EXPECT_TRUE(presenter::printsPortrait(QSize(200, 300)));
    EXPECT_FALSE(presenter::printsPortrait(QSize(300, 200)));
    // Portrait needs a height strictly greater than the width; a square picture prints landscape.
    EXPECT_FALSE(presenter::printsPortrait(QSize(300, 300)));
}

TEST(OutputRules, MailAttachment)
{
    // The flag chooses between the copy in the work folder, built from folder and name, and the
    // source path as given.
    EXPECT_EQ(presenter::mailAttachmentPath(true, "/w", "a.jpg", "/s/a.jpg"), "/w/a.jpg");
    EXPECT_EQ(presenter::mailAttachmentPath(false, "/w", "a.jpg", "/s/a.jpg"), "/s/a.jpg");
    EXPECT_EQ(presenter::mailAttachmentPath(false, "/w", "", ""), "");
    // An empty name must give an empty path. Joining it to the folder would attach the folder
    // itself.
    EXPECT_EQ(presenter::mailAttachmentPath(true, "/w", "", ""), "");
    // Only the name reaches the work folder.
    EXPECT_EQ(presenter::mailAttachmentPath(true, "/w", "../../etc/a.jpg", "/s/a.jpg"), "/w/a.jpg");
}

namespace {

// Gives each test a new folder, which QTemporaryDir removes again when the fixture is destroyed.
struct SelectedPdfTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
    QString scratch() const { return dir.filePath("work"); }
    // A fatal failure here keeps the test body from running, so tests may rely on the scratch
    // folder being there.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir.filePath("work"))); }
    // The writer itself refuses the file (the case the re-encoding is for).
    static bool writerRefuses(const QString &path)
    {
        // addJpegFile takes no document, so one has to be started before it. The second
        // createDocument call starts over, so a page accepted by this probe is not carried on.
        pdfexport::createDocument(1, 1);
        const QByteArray name = QFile::encodeName(path);
        // Only the outcome for a JPEG of the wrong kind counts as a refusal; an unreadable file
        // makes this false.
        const bool refused = pdfexport::addJpegFile(name.constData(), int(QFileInfo(path).size())) ==
                             pdfexport::AddOutcome::NotBaselineJfif;
        pdfexport::createDocument(1, 1);
        return refused;
    }
};

}  // namespace

TEST_F(SelectedPdfTest, CameraJpegsArePagesAndPdfsArePassedOver)
{
    // Each picture has its own size, so the page sizes further down also prove the order of the
    // pages.
    ASSERT_TRUE(writeJfifJpeg(file("jfif.jpg"), testPicture(QSize(40, 30), Qt::red)));
    ASSERT_TRUE(writeExifFirstJpeg(file("exif.JPG"), testPicture(QSize(50, 20), Qt::green)));
    ASSERT_TRUE(writeProgressiveJpeg(file("progressive.jpeg"), testPicture(QSize(24, 60), Qt::blue)));
    ASSERT_TRUE(testPicture(QSize(33, 44), Qt::yellow).save(file("picture.png")));
    ASSERT_TRUE(writeBytes(file("old.pdf"), "%PDF-1.3\n%%EOF\n"));
    // The fixtures are what they claim.
    ASSERT_TRUE(fileBytes(file("exif.JPG")).startsWith(QByteArray("\xFF\xD8\xFF\xE1", 4)));
    // FF C2 is the JPEG marker that starts a progressive frame. The length is given because these
    // bytes are not text.
    ASSERT_TRUE(fileBytes(file("progressive.jpeg")).contains(QByteArray("\xFF\xC2", 2)));
    // One file the writer takes as it is and two it refuses: without this the test could pass with
    // the re-encoding never used.
    ASSERT_FALSE(writerRefuses(file("jfif.jpg")));
    ASSERT_TRUE(writerRefuses(file("exif.JPG")));
    ASSERT_TRUE(writerRefuses(file("progressive.jpeg")));

    const QString pdf = file("out.pdf");
    const presenter::SelectedPdfResult r =
        presenter::writeSelectedPdf({file("jfif.jpg"), file("old.pdf"), file("exif.JPG"), file("progressive.jpeg"),
                                  file("picture.png")},
                                 pdf, scratch());
    // Five names go in and four pages come out. The PDF is passed over silently and does not
    // appear among the skipped files.
    EXPECT_EQ(r.pages, 4);
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_TRUE(r.written);
    EXPECT_EQ(pdfPageCount(pdf), 4);
    EXPECT_EQ(pdfPageSizes(pdf),
              (QList<QSizeF>{QSizeF(40, 30), QSizeF(50, 20), QSizeF(24, 60), QSizeF(33, 44)}));
    // The JFIF file went in byte for byte.
    EXPECT_TRUE(fileBytes(pdf).contains(fileBytes(file("jfif.jpg"))));
}

TEST_F(SelectedPdfTest, NoPagesNoFile)
{
    ASSERT_TRUE(writeBytes(file("a.pdf"), "%PDF-1.3\n%%EOF\n"));
    ASSERT_TRUE(writeBytes(file("b.PDF"), "%PDF-1.3\n%%EOF\n"));
    const QString pdf = file("out.pdf");
    presenter::SelectedPdfResult r = presenter::writeSelectedPdf({file("a.pdf"), file("b.PDF")}, pdf, scratch());
    EXPECT_EQ(r.pages, 0);
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(QFile::exists(pdf));

    // Broken pictures: no pages, each reported, no file.
    ASSERT_TRUE(writeBytes(file("broken.jpg"), "not a picture"));
    ASSERT_TRUE(writeBytes(file("broken.png"), "not a picture"));
    // A missing file is treated like a broken one. The skipped list holds the full paths in the
    // order they were given.
    r = presenter::writeSelectedPdf({file("broken.jpg"), file("broken.png"), file("missing.tif")}, pdf, scratch());
    EXPECT_EQ(r.pages, 0);
    EXPECT_EQ(r.skipped, (QStringList{file("broken.jpg"), file("broken.png"), file("missing.tif")}));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(SelectedPdfTest, SkippedPagesAreReportedAndTheRestWritten)
{
    // The file begins with the bytes that mark the Exif fixture, but no picture follows, so the
    // start alone must not make it a page.
    ASSERT_TRUE(writeBytes(file("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE1 junk", 10)));
    ASSERT_TRUE(testPicture(QSize(16, 12), Qt::cyan).save(file("b.bmp")));
    ASSERT_TRUE(testPicture(QSize(12, 16), Qt::magenta).save(file("c.tiff")));
    const QString pdf = file("out.pdf");
    const presenter::SelectedPdfResult r =
        presenter::writeSelectedPdf({file("broken.jpg"), file("b.bmp"), file("c.tiff")}, pdf, scratch());
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(r.skipped, QStringList{file("broken.jpg")});
    EXPECT_TRUE(r.written);
    EXPECT_EQ(pdfPageSizes(pdf), (QList<QSizeF>{QSizeF(16, 12), QSizeF(12, 16)}));
}

TEST_F(SelectedPdfTest, LargePictureGivesAPageOfItsPixelsInPoints)
{
    ASSERT_TRUE(writeJfifJpeg(file("big.jpg"), testPicture(QSize(3000, 2000), Qt::gray)));
    const QString pdf = file("big.pdf");
    const presenter::SelectedPdfResult r = presenter::writeSelectedPdf({file("big.jpg")}, pdf, scratch());
    EXPECT_TRUE(r.written);
    // The page is not reduced to a paper size: 3000 x 2000 pixels give 3000 x 2000 points.
    EXPECT_EQ(pdfPageSizes(pdf), QList<QSizeF>{QSizeF(3000, 2000)});
}

TEST_F(SelectedPdfTest, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(writeJfifJpeg(file("a.jpg"), testPicture(QSize(8, 8), Qt::red)));
    // The target's folder is a plain file: nothing can be written there.
    ASSERT_TRUE(writeBytes(file("notafolder"), "x"));
    const presenter::SelectedPdfResult r =
        presenter::writeSelectedPdf({file("a.jpg")}, file("notafolder/out.pdf"), scratch());
    // The count tells how many pages were made, not that they reached the disk; callers must look
    // at written for that.
    EXPECT_EQ(r.pages, 1);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(fileBytes(file("notafolder")), QByteArray("x"));
}

// The images pdfimages lists in a PDF: width and height of each, in order.
static QList<QSize> pdfImageSizes(const QString &path)
{
    int code = -1;
    const QString list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}, &code);
    QList<QSize> sizes;
    // A failed tool gives an empty list, which then fails the comparison with the expected sizes.
    if (code != 0)
        return sizes;
    const QStringList lines = list.split(QLatin1Char('\n'));
    for (int i = 2; i < lines.size(); ++i) {  // after the two heading lines
        // simplified() reduces the column padding to single spaces, so width and height are cells
        // 3 and 4. The empty text after the last newline has too few cells and is dropped.
        const QStringList cells = lines[i].simplified().split(QLatin1Char(' '));
        if (cells.size() > 4)
            sizes << QSize(cells[3].toInt(), cells[4].toInt());
    }
    return sizes;
}

// Both PDF roads at once, with one scratch folder: each writer keeps its own
// document and scratch picture, so every file written is whole (pdfinfo's
// pages and sizes, pdfimages' pictures) and no scratch picture is left.
TEST_F(SelectedPdfTest, TwoWritersAtOnceEachWriteWholeFiles)
{
    ASSERT_TRUE(testPicture(QSize(64, 48), Qt::red).save(file("a.png")));
    ASSERT_TRUE(testPicture(QSize(30, 70), Qt::blue).save(file("b.bmp")));
    ASSERT_TRUE(writeJfifJpeg(file("c.jpg"), testPicture(QSize(50, 40), Qt::green)));
    const QImage single = testPicture(QSize(90, 60), Qt::yellow);
    constexpr int kRounds = 12;
    // Each thread adds its true results as ones, and the totals are compared after both have
    // ended, so no test check runs inside a thread.
    std::atomic<int> selectedWritten{0}, singleWritten{0};
    std::thread selected([&] {
        for (int i = 0; i < kRounds; ++i)
            selectedWritten += presenter::writeSelectedPdf({file("a.png"), file("b.bmp"), file("c.jpg")},
                                                           file(QStringLiteral("selected%1.pdf").arg(i)), scratch())
                                   .written;
    });
    std::thread one([&] {
        for (int i = 0; i < kRounds; ++i)
            singleWritten += presenter::writePicturePdf(single, file(QStringLiteral("one%1.pdf").arg(i)), scratch(), -1);
    });
    // Both joins come before any file is read; the threads also use this function's locals by
    // reference.
    selected.join();
    one.join();
    EXPECT_EQ(selectedWritten.load(), kRounds);
    EXPECT_EQ(singleWritten.load(), kRounds);
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i);
        const QString many = file(QStringLiteral("selected%1.pdf").arg(i));
        EXPECT_EQ(pdfPageSizes(many), (QList<QSizeF>{QSizeF(64, 48), QSizeF(30, 70), QSizeF(50, 40)}));
        EXPECT_EQ(pdfImageSizes(many), (QList<QSize>{QSize(64, 48), QSize(30, 70), QSize(50, 40)}));
        const QString page = file(QStringLiteral("one%1.pdf").arg(i));
        EXPECT_EQ(pdfPageSizes(page), QList<QSizeF>{QSizeF(90, 60)});
        EXPECT_EQ(pdfImageSizes(page), QList<QSize>{QSize(90, 60)});
    }
    // Hidden files are listed too, otherwise a leftover whose name begins with a dot would go
    // unnoticed.
    EXPECT_TRUE(QDir(scratch()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(scratch()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

// A picture over the suite's pixel limit is refused from its header, with the
// reason, and the others still make the PDF; one just within the limit is a
// page.
TEST_F(SelectedPdfTest, APictureOverThePixelLimitIsRefusedWithItsReason)
{
    ASSERT_TRUE(suite_test::writeLargePng(file("huge.png"), 20000, 20000));
    ASSERT_TRUE(writeJfifJpeg(file("small.jpg"), testPicture(QSize(20, 10), Qt::red)));
    const QString pdf = file("out.pdf");
    const presenter::SelectedPdfResult r = presenter::writeSelectedPdf({file("huge.png"), file("small.jpg")}, pdf, scratch());
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(r.skipped, QStringList{file("huge.png")});
    // Must be fatal, since the next check reads the first entry. Here one reason stands for the
    // one skipped file.
    ASSERT_EQ(r.reasons.size(), 1);
    EXPECT_TRUE(r.reasons[0].contains(QLatin1String("20000 x 20000"))) << r.reasons[0].toStdString();
    EXPECT_TRUE(r.written);
    EXPECT_EQ(pdfPageSizes(pdf), QList<QSizeF>{QSizeF(20, 10)});

    // 10000 x 9999 is 99,990,000 pixels. The same PDF name is used again, so the last check also
    // shows that the earlier 20 x 10 page was replaced.
    ASSERT_TRUE(suite_test::writeLargePng(file("within.png"), 10000, 9999));
    const presenter::SelectedPdfResult within = presenter::writeSelectedPdf({file("within.png")}, pdf, scratch());
    EXPECT_EQ(within.pages, 1);
    EXPECT_TRUE(within.skipped.isEmpty()) << within.reasons.join(' ').toStdString();
    EXPECT_EQ(pdfPageSizes(pdf), QList<QSizeF>{QSizeF(10000, 9999)});
}
