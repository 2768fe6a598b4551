// The multi-page PDF list and conversion: rows, moves, sorting, progress and
// the writer calls against a recording writer, and one real PDF read back.
#include "scanner_core/MultiPdfConversion.h"
#include "scanner_core/MultiPdfList.h"
#include "scanner_core/PageWriter.h"

#include "suite_testsupport/TestSupport.h"

#include <imaging/PdfExport.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using scanner::MultiPdfConversion;
using scanner::MultiPdfList;
using scanner::MultiPdfOutcome;
using scanner::MultiPdfRow;

namespace {

// Lists the paths in row order and leaves out the check marks, which the tests look at separately.
QStringList rowPaths(const MultiPdfList &list)
{
    QStringList out;
    for (const MultiPdfRow &r : list.rows())
        out << r.path;
    return out;
}

// Records what the conversion asks of the PDF writer.
struct RecordingSink : scanner::PdfPageSink {
    // Calls are kept as text in the order they come, so one list comparison checks their order,
    // their number and that there are no others.
    QStringList calls;
    QList<QSize> pageSizes;  // of the scratch JPEGs handed over
    // Set to false by a test that wants the final write to fail.
    bool saveResult = true;
    bool begin(float w, float h) override
    {
        // Four fixed decimals turn the float sizes into stable text; the expected strings are
        // formatted the same way, so 30 / 72 reads 0.4167 on both sides.
        calls << QStringLiteral("begin %1 %2").arg(double(w), 0, 'f', 4).arg(double(h), 0, 'f', 4);
        return true;
    }
    bool addJpegFile(const QString &path) override
    {
        // The picture is read at once, because the conversion uses one scratch path for its pages
        // and removes it at the end. A file that cannot be read gives a null image and so a
        // refused page.
        const QImage page(path);
        pageSizes << page.size();
        calls << QStringLiteral("add");
        return !page.isNull();
    }
    bool save(const QString &pdfPath) override
    {
        // Only the file name is kept, so that expectations do not depend on the temporary folder.
        calls << QStringLiteral("save ") + QFileInfo(pdfPath).fileName();
        return saveResult;
    }
    void discard() override { calls << QStringLiteral("discard"); }
};

// Saves a picture of one colour and returns its path; QImage takes the format from the suffix in
// the name. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a
// value.
QString writePicture(const QString &folder, const QString &name, const QSize &size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(img.save(path));
    return path;
}

// Returns what the program prints, or an empty string if it does not start, takes longer than 60
// seconds or ends with an error code. The callers search the text for a pattern, so an empty
// string fails their check.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(MultiPdfRules, FileNamesSuffixAndPercent)
{
    EXPECT_EQ(scanner::pictureFileName("/a/b/page 1.jpg"), "page 1.jpg");
    EXPECT_EQ(scanner::pictureFileName("page.jpg"), "page.jpg");
    // An ending of .pdf counts in upper, lower or mixed case and keeps its spelling. Anything else
    // is extended and not replaced: "out.jpg" becomes "out.jpg.pdf", and "out.pdfx" is not taken
    // for a PDF.
    const struct {
        const char *in;
        const char *out;
    } suffixes[] = {{"/x/out", "/x/out.pdf"},       {"/x/out.PDF", "/x/out.PDF"}, {"/x/out.Pdf", "/x/out.Pdf"},
                    {"/x/out.pdf", "/x/out.pdf"},   {"/x/out.pdfx", "/x/out.pdfx.pdf"},
                    {"/x/out.jpg", "/x/out.jpg.pdf"}};
    for (const auto &c : suffixes)
        EXPECT_EQ(scanner::withPdfSuffix(c.in), QString(c.out)) << c.in;
    EXPECT_EQ(scanner::conversionPercent(0, 4), 0);
    EXPECT_EQ(scanner::conversionPercent(1, 4), 25);
    // Rounded down: 2 of 3 is 66.67 and gives 66. An empty list has to give 0 and not divide by
    // zero.
    EXPECT_EQ(scanner::conversionPercent(2, 3), 66);
    EXPECT_EQ(scanner::conversionPercent(0, 0), 0);
}

TEST(MultiPdfList, MovesAtTheEndsAreNoOps)
{
    MultiPdfList list;
    list.addFiles({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    // A move returns the row's new index, or -1 if nothing moved, be it at the end of the list or
    // for an index outside it.
    EXPECT_EQ(list.moveUp(0), -1);
    EXPECT_EQ(list.moveDown(2), -1);
    EXPECT_EQ(list.moveDown(-1), -1);
    EXPECT_EQ(list.moveUp(-1), -1);
    EXPECT_EQ(rowPaths(list), QStringList({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
    // Row 2 is c. Unticked and moved up it becomes row 1, and b drops to row 2 with its own mark.
    list.setChecked(2, false);
    EXPECT_EQ(list.moveUp(2), 1);
    EXPECT_EQ(rowPaths(list), QStringList({"/p/a.jpg", "/p/c.jpg", "/p/b.jpg"}));
    EXPECT_FALSE(list.rows()[1].checked) << "the check mark moves with its row";
    EXPECT_EQ(list.moveDown(0), 1);
    EXPECT_EQ(rowPaths(list), QStringList({"/p/c.jpg", "/p/a.jpg", "/p/b.jpg"}));
    // The indexes mean the rows before the call: 0 is c and 2 is b, so a is left. Naming 2 twice
    // must not take out another row.
    list.removeRows({2, 0, 2});
    EXPECT_EQ(rowPaths(list), QStringList({"/p/a.jpg"}));
    list.removeRows({0});
    EXPECT_EQ(list.count(), 0);
}

TEST(MultiPdfList, NameSortFlipsOneSharedDirection)
{
    // Two lists stand for two openings of the dialog in one run.
    MultiPdfList first;
    // The folders are chosen so that sorting by whole path would give c, a, b while sorting by
    // file name gives a, b, c. A sort on the wrong text is noticed.
    first.addFiles({"/z/b.jpg", "/a/c.jpg", "/m/a.jpg"});
    // The direction is shared by the whole process and an earlier test may have turned it, so the
    // test reads it and does not assume ascending.
    const bool descending = scanner::multiPdfSortDescending();
    EXPECT_FALSE(first.sortByColumn(1)) << "the path column does not sort";
    EXPECT_EQ(scanner::multiPdfSortDescending(), descending);
    EXPECT_TRUE(first.sortByColumn(0));
    const QStringList up = {"/m/a.jpg", "/z/b.jpg", "/a/c.jpg"};
    const QStringList down = {"/a/c.jpg", "/z/b.jpg", "/m/a.jpg"};
    // The sort uses the direction found before the click and then turns it, so the second list
    // comes out the other way round.
    EXPECT_EQ(rowPaths(first), descending ? down : up);
    MultiPdfList second;
    second.addFiles({"/z/b.jpg", "/a/c.jpg", "/m/a.jpg"});
    EXPECT_TRUE(second.sortByColumn(0));
    EXPECT_EQ(rowPaths(second), descending ? up : down);
    // Two sorts turn the direction twice, which brings it back to where it was.
    EXPECT_EQ(scanner::multiPdfSortDescending(), descending);
}

TEST(MultiPdfConversion, OnlyCheckedRowsInOrderWithProgress)
{
    QTemporaryDir dir;
    const QString a = writePicture(dir.path(), "a.png", {144, 72}, Qt::red);
    const QString b = writePicture(dir.path(), "b.bmp", {30, 40}, Qt::green);
    const QString c = writePicture(dir.path(), "c.jpg", {50, 60}, Qt::blue);
    const QString d = writePicture(dir.path(), "d.png", {70, 80}, Qt::gray);
    // The first row is unticked on purpose: its size of 144 x 72 must not become the document's
    // page size.
    QVector<MultiPdfRow> rows = {{a, false}, {b, true}, {c, false}, {d, true}};
    RecordingSink sink;
    MultiPdfConversion run(rows, dir.filePath("out.pdf"), dir.filePath("tt.jpg"), sink);
    QList<int> percents;
    while (!run.atEnd()) {
        // Asked before each row is handled, giving 0, 1, 2 and 3 of 4. Unticked rows count as
        // steps too, so two pages still show four values.
        percents << run.percent();
        run.convertNext();
    }
    EXPECT_EQ(percents, QList<int>({0, 25, 50, 75}));
    // The writer saves only here; stepping through the rows merely collects the pages.
    const MultiPdfOutcome outcome = run.finish();
    EXPECT_EQ(outcome.kind, MultiPdfOutcome::Kind::Written);
    EXPECT_EQ(outcome.pages, 2);
    EXPECT_TRUE(outcome.skipped.isEmpty());
    // The document's page size comes from the first checked picture.
    EXPECT_EQ(sink.calls, QStringList({QString("begin %1 %2").arg(30.0 / 72, 0, 'f', 4).arg(40.0 / 72, 0, 'f', 4),
                                       "add", "add", "save out.pdf"}));
    // Each page keeps its own size. The second is 70 x 80 although the document was begun with the
    // first page's 30 x 40.
    EXPECT_EQ(sink.pageSizes, QList<QSize>({QSize(30, 40), QSize(70, 80)}));
    EXPECT_FALSE(QFile::exists(dir.filePath("tt.jpg"))) << "the scratch picture is removed";
}

TEST(MultiPdfConversion, NothingCheckedMakesNoWriterCall)
{
    QTemporaryDir dir;
    const QString a = writePicture(dir.path(), "a.png", {10, 10}, Qt::red);
    RecordingSink sink;
    MultiPdfConversion run({{a, false}}, dir.filePath("out.pdf"), dir.filePath("tt.jpg"), sink);
    // An unticked row is still a step, so the loop has to run although nothing will be converted.
    while (!run.atEnd())
        run.convertNext();
    EXPECT_EQ(run.finish().kind, MultiPdfOutcome::Kind::NothingChecked);
    EXPECT_TRUE(sink.calls.isEmpty());
}

TEST(MultiPdfConversion, UnreadablePicturesAreSkippedAndReported)
{
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The suffix says JPEG but the content does not, so this file exists and opens yet cannot be
    // decoded. The missing file covers the other way to fail.
    broken.write("not a picture");
    broken.close();
    const QString good = writePicture(dir.path(), "good.png", {20, 30}, Qt::red);
    const QString missing = dir.filePath("missing.png");
    RecordingSink sink;
    // The bad picture comes first, so the document may begin only with the second row: its size is
    // 20 / 72 by 30 / 72, or 0.2778 by 0.4167.
    MultiPdfConversion run({{broken.fileName(), true}, {good, true}, {missing, true}}, dir.filePath("out.pdf"),
                           dir.filePath("tt.jpg"), sink);
    while (!run.atEnd())
        run.convertNext();
    const MultiPdfOutcome outcome = run.finish();
    EXPECT_EQ(outcome.kind, MultiPdfOutcome::Kind::Written);
    EXPECT_EQ(outcome.pages, 1);
    // Skipped files are named by full path in row order, while the page count covers only pages
    // that were added.
    EXPECT_EQ(outcome.skipped, QStringList({broken.fileName(), missing}));
    // No zero-size document and no duplicate of an earlier page.
    EXPECT_EQ(sink.calls, QStringList({QString("begin %1 %2").arg(20.0 / 72, 0, 'f', 4).arg(30.0 / 72, 0, 'f', 4),
                                       "add", "save out.pdf"}));

    RecordingSink none;
    MultiPdfConversion onlyBad({{missing, true}}, dir.filePath("out2.pdf"), dir.filePath("tt.jpg"), none);
    while (!onlyBad.atEnd())
        onlyBad.convertNext();
    // Rows were ticked but none gave a page. This differs from NothingChecked, and the writer is
    // not called in either case.
    EXPECT_EQ(onlyBad.finish().kind, MultiPdfOutcome::Kind::NoPages);
    EXPECT_TRUE(none.calls.isEmpty());
}

TEST(MultiPdfConversion, CancelDropsThePendingDocument)
{
    QTemporaryDir dir;
    const QString a = writePicture(dir.path(), "a.png", {10, 10}, Qt::red);
    const QString b = writePicture(dir.path(), "b.png", {10, 10}, Qt::red);
    RecordingSink sink;
    MultiPdfConversion run({{a, true}, {b, true}}, dir.filePath("out.pdf"), dir.filePath("tt.jpg"), sink);
    // One of two rows is done, so a document has been begun and is waiting when the run is
    // cancelled.
    run.convertNext();
    run.cancel();
    // Cancelling also ends the run, so a loop on atEnd() stops although a row is left. finish() is
    // still needed for the outcome.
    EXPECT_TRUE(run.atEnd());
    EXPECT_EQ(run.finish().kind, MultiPdfOutcome::Kind::Cancelled);
    EXPECT_EQ(sink.calls.last(), "discard");
    EXPECT_FALSE(sink.calls.join(' ').contains("save"));

    RecordingSink early;
    MultiPdfConversion before({{a, true}}, dir.filePath("out.pdf"), dir.filePath("tt.jpg"), early);
    before.cancel();
    EXPECT_EQ(before.finish().kind, MultiPdfOutcome::Kind::Cancelled);
    EXPECT_TRUE(early.calls.isEmpty()) << "cancelled before the first page: no writer call";
}

TEST(MultiPdfConversion, FailedWriteIsReported)
{
    QTemporaryDir dir;
    const QString a = writePicture(dir.path(), "a.png", {10, 10}, Qt::red);
    RecordingSink sink;
    // All pages go in and only the last step fails, so the outcome has to come from the result of
    // save().
    sink.saveResult = false;
    MultiPdfConversion run({{a, true}}, dir.filePath("out.pdf"), dir.filePath("tt.jpg"), sink);
    while (!run.atEnd())
        run.convertNext();
    EXPECT_EQ(run.finish().kind, MultiPdfOutcome::Kind::WriteFailed);
}

// Pages written between two rows (the dialog lets events through, and page
// jobs write their PDFs on the same thread) have documents of their own.
TEST(MultiPdfConversion, PagesWrittenBetweenRowsLeaveTheRunAlone)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QTemporaryDir dir;
    const QString a = writePicture(dir.path(), "a.png", {300, 200}, Qt::red);
    const QString b = writePicture(dir.path(), "b.jpg", {120, 240}, Qt::green);
    const QString c = writePicture(dir.path(), "c.bmp", {64, 48}, Qt::blue);
    const QString pdf = dir.filePath("three.pdf");
    // The real writer is used here, since a recording one has no document that others could
    // disturb.
    scanner::PdfExportSink sink;
    MultiPdfConversion run({{a, true}, {b, true}, {c, true}}, pdf, dir.filePath("run.jpg"), sink);
    int jobs = 0;
    while (!run.atEnd()) {
        // After each of the three rows a complete one-page PDF is written and a document of the
        // exported functions is begun and thrown away. If the run shared either, it would lose
        // pages or gain foreign ones.
        run.convertNext();
        QImage page(90, 70, QImage::Format_RGB32);
        page.fill(Qt::yellow);
        const QString job = dir.filePath(QString("job%1.pdf").arg(++jobs));
        QString error;
        ASSERT_TRUE(scanner::SaveImageToPDF(page, job, dir.path(), 80, &error)) << qPrintable(error);
        // An old caller of the exported functions at the same time.
        CreatePDF(1, 1);
        // The array gets a name so that its bytes live through the call, which takes a plain char
        // pointer.
        const QByteArray name = QFile::encodeName(a);
        AddPage_JpegFile(const_cast<char *>(name.constData()), 10);
        pdfexport::discardDocument();
    }
    const MultiPdfOutcome outcome = run.finish();
    ASSERT_EQ(outcome.kind, MultiPdfOutcome::Kind::Written) << qPrintable(outcome.error);
    EXPECT_EQ(outcome.pages, 3);
    EXPECT_TRUE(outcome.skipped.isEmpty()) << qPrintable(outcome.skipped.join(' '));
    // With a page range pdfinfo prints one size line per page, "Page 3 size:". Without one it
    // prints a single "Page size:", which the check of the one-page jobs relies on.
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "3", pdf});
    // The word boundary keeps 3 from matching the beginning of a number such as 30.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+3 size:\\s+64 x 48 pts"))) << qPrintable(info);
    for (int i = 1; i <= jobs; ++i) {
        const QString one = runTool("pdfinfo", {dir.filePath(QString("job%1.pdf").arg(i))});
        EXPECT_TRUE(one.contains(QRegularExpression("Pages:\\s+1\\b"))) << qPrintable(one);
        EXPECT_TRUE(one.contains(QRegularExpression("Page size:\\s+90 x 70 pts"))) << qPrintable(one);
    }
}

// A full disk: the outcome carries the system's reason and no file is left.
TEST(MultiPdfConversion, FullDiskGivesTheSystemsReason)
{
    QTemporaryDir dir;
    QImage big(900, 700, QImage::Format_RGB32);
    // A changing pattern compresses badly. A picture of one colour could shrink below the 8192
    // bytes allowed later, and the write would then succeed.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    const QString a = dir.filePath("a.png");
    ASSERT_TRUE(big.save(a));
    scanner::PdfExportSink sink;
    MultiPdfConversion run({{a, true}}, dir.filePath("out.pdf"), dir.filePath("run.jpg"), sink);
    while (!run.atEnd())
        run.convertNext();
    // Declared outside the block so that the outcome can be checked once the limit is gone.
    MultiPdfOutcome outcome;
    {
        // Only finish() runs under the limit. The scratch picture was written before it, so the
        // failure belongs to the PDF and the kind is WriteFailed.
        suite_test::ScopedFileSizeLimit full(8192);
        outcome = run.finish();
    }
    EXPECT_EQ(outcome.kind, MultiPdfOutcome::Kind::WriteFailed);
    EXPECT_TRUE(outcome.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << qPrintable(outcome.error);
    // Only the source picture may be left. Hidden files are listed too, so a half-written
    // temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.png"}));

    // Full already for the pages' scratch pictures: no page, and the reason.
    scanner::PdfExportSink again;
    MultiPdfConversion early({{a, true}}, dir.filePath("out.pdf"), dir.filePath("run.jpg"), again);
    {
        suite_test::ScopedFileSizeLimit full(8192);
        // This time the limit covers the rows as well. The source can be read but its scratch
        // picture cannot be written, so the row counts as skipped and the result is NoPages, with
        // the system's reason kept.
        while (!early.atEnd())
            early.convertNext();
        outcome = early.finish();
    }
    EXPECT_EQ(outcome.kind, MultiPdfOutcome::Kind::NoPages);
    EXPECT_EQ(outcome.skipped, QStringList({a}));
    EXPECT_TRUE(outcome.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << qPrintable(outcome.error);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.png"}));
}

TEST(MultiPdfConversion, RealPdfHasEachPictureAsAPageOfItsSize)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QTemporaryDir dir;
    const QString a = writePicture(dir.path(), "a.png", {300, 200}, Qt::red);
    const QString b = writePicture(dir.path(), "b.jpg", {120, 240}, Qt::green);
    const QString c = writePicture(dir.path(), "c.bmp", {64, 48}, Qt::blue);
    const QString pdf = dir.filePath("three.pdf");
    scanner::PdfExportSink sink;
    MultiPdfConversion run({{a, true}, {b, true}, {c, true}}, pdf, dir.filePath("tt.jpg"), sink);
    while (!run.atEnd())
        run.convertNext();
    const MultiPdfOutcome outcome = run.finish();
    ASSERT_EQ(outcome.kind, MultiPdfOutcome::Kind::Written);
    EXPECT_EQ(outcome.pages, 3);
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "3", pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << qPrintable(info);
    // One pixel becomes one point, the page being pixels / 72 inches, so the sizes in points are
    // the pixel sizes of the three sources.
    const QStringList sizes = {"300 x 200", "120 x 240", "64 x 48"};
    // Checked page by page, which covers the order as well as the sizes: a and b changing places
    // would fail twice.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(info.contains(QRegularExpression(QString("Page\\s+%1 size:\\s+%2 pts").arg(i + 1).arg(sizes[i]))))
            << qPrintable(info);
}

TEST(MultiPdfConversion, RealCancelWritesNoFile)
{
    QTemporaryDir dir;
    const QString a = writePicture(dir.path(), "a.png", {30, 20}, Qt::red);
    const QString b = writePicture(dir.path(), "b.png", {30, 20}, Qt::red);
    const QString oldCwd = QDir::currentPath();
    // The working folder is moved into the temporary one, so that a file written under a relative
    // name would turn up in the listing below.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    scanner::PdfExportSink sink;
    MultiPdfConversion run({{a, true}, {b, true}}, dir.filePath("out.pdf"), dir.filePath("tt.jpg"), sink);
    run.convertNext();
    run.cancel();
    EXPECT_EQ(run.finish().kind, MultiPdfOutcome::Kind::Cancelled);
    // Put back before the remaining checks, because the working folder belongs to the whole
    // process. The check before it is an EXPECT, which does not leave the test, so this line is
    // reached even when it fails.
    QDir::setCurrent(oldCwd);
    EXPECT_FALSE(pdfexport::hasDocument()) << "the pending document is dropped";
    EXPECT_FALSE(QFile::exists(dir.filePath("out.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("aaa")));
    // The whole folder is compared, so a leftover scratch picture or partial PDF under any visible
    // name fails too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.png", "b.png"}));
}
