/*
 * Exercises the page-saving code end to end: pictures built in memory are written as JPEG, BMP,
 * PNG, TIFF or PDF into a temporary folder, then read back with Qt or with pdfinfo, pdftoppm and
 * identify. The tests build up from the single writers, through the size tables for particular
 * models, to capturePage, which chooses the name, colour, size and format of a page. State that
 * spans calls is checked as well: the PDF document held by the process, the name counter that the
 * caller carries from result to job, and the front side kept during a two-sided scan. Failure
 * cases check that an error is reported and, for the writers, that the old file survives.
 */
#include "scanner_core/PageCapture.h"
#include "scanner_core/PageWriter.h"

#include "suite_testsupport/TestSupport.h"

#include <imaging/PdfExport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// An empty string stands for every failure: a program that did not start, ran past the 60000 ms
// limit or returned a non-zero exit code. A program that succeeds without printing gives the same
// result, so callers must judge such a run by the files it leaves.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// When pdfinfo fails or prints no size, the default QSizeF is returned. Its sides are -1, so the
// EXPECT_NEAR checks of the callers fail instead of passing by accident.
QSizeF pdfPageSize(const QString &pdf)
{
    const QString info = run("pdfinfo", {pdf});
    const QRegularExpression re("Page size:\\s+([0-9.]+) x ([0-9.]+) pts");
    const auto m = re.match(info);
    if (!m.hasMatch())
        return QSizeF();
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// Returns -1 when there is no count to read, which cannot be mistaken for a real number of pages.
int pdfPages(const QString &pdf)
{
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Red grows from left to right and green from top to bottom, so a pixel's colour tells its
// position and a flipped or blank result shows. Integer division keeps the top value just under
// full: for w = 1700 the last column has 1699 * 255 / 1700 = 254.
QImage gradientPage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}

// Gives format, width and height as one line, such as "JPEG 64 48".
QString identify(const QString &path)
{
    return run("identify", {"-format", "%m %w %h", path}).trimmed();
}

}  // namespace

TEST(SaveImageToPDF, PageOfOnePointPerPixel)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    QString error;
    // ASSERT rather than EXPECT, because the checks below are meaningless without a written file.
    ASSERT_TRUE(scanner::SaveImageToPDF(gradientPage(1700, 2200), pdf, dir.path(), 80, &error))
        << qPrintable(error);
    EXPECT_EQ(pdfPages(pdf), 1);
    const QSizeF size = pdfPageSize(pdf);
    // One pixel becomes one point, so 1700 x 2200 pixels must be reported as 1700 x 2200 pts. The
    // half point allows for rounding in the printed figures.
    EXPECT_NEAR(size.width(), 1700.0, 0.5);
    EXPECT_NEAR(size.height(), 2200.0, 0.5);
    EXPECT_NEAR(1700.0f / 72.0f, 23.6111f, 1e-4f);

    // The page shows the picture: rendered back it has the gradient.
    const QString png = run("pdftoppm", {"-r", "9", "-png", "-singlefile", pdf, dir.filePath("back")});
    // With -singlefile the tool adds just ".png" to the given name, with no page number. A failed
    // run shows here as a null image. At 9 dots per inch the page is about 1700 / 72 * 9 = 212
    // pixels wide.
    const QImage back(dir.filePath("back.png"));
    ASSERT_FALSE(back.isNull());
    // One pixel in from the corners, away from any blending at the page's border. The limits below
    // are loose because shrinking the page mixes neighbouring colours.
    const QRgb tl = back.pixel(1, 1);
    const QRgb br = back.pixel(back.width() - 2, back.height() - 2);
    EXPECT_LT(qRed(tl), 40);
    EXPECT_GT(qRed(br), 210);
    EXPECT_GT(qGreen(br), 210);
}

// Each call has a scratch picture and a document of its own: nothing is left
// in the work folder, and a document the exported functions are building
// meanwhile keeps its pages.
TEST(SaveImageToPDF, OwnScratchAndDocumentPerCall)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("page.jpg");
    ASSERT_TRUE(gradientPage(64, 48).save(jpeg));
    // Must outlive both AddPage_JpegFile calls, which are given a pointer into this buffer.
    const QByteArray jpegName = QFile::encodeName(jpeg);
    // Opens the process's document before the SaveImageToPDF calls, so that any interference from
    // them would show in its page count.
    CreatePDF(1, 1);
    AddPage_JpegFile(const_cast<char *>(jpegName.constData()), int(QFileInfo(jpeg).size()));
    ASSERT_EQ(pdfexport::documentPageCount(), 1u);

    ASSERT_TRUE(scanner::SaveImageToPDF(gradientPage(300, 200), dir.filePath("a.pdf"), dir.path(), 80));
    ASSERT_TRUE(scanner::SaveImageToPDF(gradientPage(120, 160), dir.filePath("b.pdf"), dir.path(), 80));
    EXPECT_EQ(pdfexport::documentPageCount(), 1u) << "the process's document is not touched";
    // Adding a page after the two saves shows that the document can still be extended, not just
    // that its count is unchanged. The saved file must then hold both pages.
    AddPage_JpegFile(const_cast<char *>(jpegName.constData()), int(QFileInfo(jpeg).size()));
    EXPECT_TRUE(pdfexport::saveDocument(dir.filePath("two.pdf")));
    EXPECT_EQ(pdfPages(dir.filePath("two.pdf")), 2);
    // One page, so nothing of a.pdf was carried over into the next call's document.
    EXPECT_EQ(pdfPages(dir.filePath("b.pdf")), 1);
    // Hidden files have to be asked for explicitly, or a leftover with a leading dot would go
    // unnoticed. The test's own two.pdf begins with "tw" and does not match.
    const QStringList left = QDir(dir.path()).entryList({"tt*", ".tt*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(' '));
    // Ties the patterns above to the real scratch name: if the prefix changed, the search for
    // leftovers would find nothing and pass for the wrong reason.
    EXPECT_TRUE(QFileInfo(scanner::pdfScratchTemplate(dir.path())).fileName().startsWith("tt."));
}

// A disk that fills up gives the system's reason, not "Unknown error", and
// leaves the file that was there.
TEST(PageWriters, FullDiskGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("page.jpg");
    const QString pdf = dir.filePath("page.pdf");
    for (const QString &path : {jpg, pdf}) {
        // Declared inside the loop so that its destructor flushes and closes the file before the
        // size limit applies.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Large enough that neither output fits into the 4096 bytes allowed below.
    const QImage page = gradientPage(1200, 900);
    QString pictureError, pdfError;
    {
        // A limit on file size plays the full disk, which is why the expected reason is EFBIG and
        // not the code for a device without space. The braces end the limit before the files are
        // read back.
        suite_test::ScopedFileSizeLimit full(4096);
        EXPECT_FALSE(scanner::savePagePicture(jpg, page, 95, &pictureError));
        EXPECT_FALSE(scanner::SaveImageToPDF(page, pdf, dir.path(), 95, &pdfError));
    }
    // Taken from strerror at run time, since the wording depends on the system and its language.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_TRUE(pictureError.contains(reason)) << qPrintable(pictureError);
    EXPECT_FALSE(pictureError.contains("Unknown error")) << qPrintable(pictureError);
    EXPECT_TRUE(pdfError.contains(reason)) << qPrintable(pdfError);
    for (const QString &path : {jpg, pdf}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
    }
    // The whole folder is compared, hidden files included, so a half-written temporary file under
    // any name fails the test. entryList sorts by name by default, which fixes the order of the
    // expected list.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList({"page.jpg", "page.pdf"}));
}

// Three separate causes: a null picture, a scratch folder that does not exist and a target folder
// that does not exist. The first two aim at keep.pdf, whose old content must survive.
TEST(SaveImageToPDF, FailuresAreReportedAndLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("keep.pdf");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString error;
    EXPECT_FALSE(scanner::SaveImageToPDF(QImage(), pdf, dir.path(), 80, &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared between calls, so that each message checked comes from the call just made.
    error.clear();
    EXPECT_FALSE(scanner::SaveImageToPDF(gradientPage(50, 50), pdf, dir.filePath("no/such/folder"), 80, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(scanner::SaveImageToPDF(gradientPage(50, 50), dir.filePath("missing/x.pdf"), dir.path(), 80, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST(SavePagePicture, FormatsCheckedByAReader)
{
    // Prefers a reader independent of Qt. Without identify, QImageReader confirms the size but the
    // format name is not compared.
    const bool haveIdentify = !QStandardPaths::findExecutable("identify").isEmpty();
    QTemporaryDir dir;
    struct Row {
        const char *name;
        const char *magick;
    } rows[] = {{"p.jpg", "JPEG"}, {"p.bmp", "BMP"}, {"p.png", "PNG"}, {"p.tif", "TIFF"}};
    for (const Row &row : rows) {
        const QString path = dir.filePath(row.name);
        QString error;
        ASSERT_TRUE(scanner::savePagePicture(path, gradientPage(64, 48), 80, &error)) << qPrintable(error);
        if (haveIdentify) {
            EXPECT_TRUE(identify(path).startsWith(row.magick)) << qPrintable(identify(path));
            // The leading space makes the width match as a whole number: "164 48" would not pass.
            EXPECT_TRUE(identify(path).endsWith(" 64 48")) << qPrintable(identify(path));
        } else {
            EXPECT_EQ(QImageReader(path).size(), QSize(64, 48));
        }
    }
    QString error;
    EXPECT_FALSE(scanner::savePagePicture(dir.filePath("none/p.jpg"), gradientPage(8, 8), 80, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(scanner::savePagePicture(dir.filePath("q.jpg"), QImage(), 80, &error));
}

namespace {

// The base job for the capture tests. The fixed time makes names predictable (Image093000), and
// fields not set here keep their defaults, so a test sets just what it is about. The scratch
// folder is the output folder, so leftovers would land beside the pages.
scanner::PageCaptureJob job(const QString &folder)
{
    scanner::PageCaptureJob j;
    j.frame = gradientPage(320, 240);
    j.folder = folder;
    j.prefix = "Image";
    j.now = QTime(9, 30, 0);
    j.tempFolder = folder;
    return j;
}

}  // namespace

TEST(CapturePage, NamesSavesAndNeverOverwrites)
{
    QTemporaryDir dir;
    scanner::PageCaptureJob j = job(dir.path());
    const auto a = scanner::capturePage(j, nullptr);
    const auto b = scanner::capturePage(j, nullptr);  // same second, rule 0
    ASSERT_EQ(a.outcome, scanner::PageCaptureResult::Saved) << qPrintable(a.error);
    ASSERT_EQ(b.outcome, scanner::PageCaptureResult::Saved);
    // Rule 0 joins the prefix and the time as hours, minutes and seconds. The second capture in
    // that second finds the name taken and gets "_1".
    EXPECT_EQ(QFileInfo(a.path).fileName(), "Image093000.jpg");
    EXPECT_EQ(QFileInfo(b.path).fileName(), "Image093000_1.jpg");
    EXPECT_TRUE(QFileInfo::exists(a.path));
    EXPECT_TRUE(QFileInfo::exists(b.path));

    // Rule 1 uses the counter, padded to five digits: 5 becomes 00005.
    j.namingRule = 1;
    j.counter = 5;
    const auto c = scanner::capturePage(j, nullptr);
    EXPECT_EQ(QFileInfo(c.path).fileName(), "Image00005.jpg");
    // The next value comes back in the result while j.counter stays 5. The caller has to copy it
    // into the next job, and leaving that out here is what makes the following capture meet a
    // taken name.
    EXPECT_EQ(c.counter, 6);
    // A counter set back: the earlier page stays, the new one gets a suffix.
    const auto d = scanner::capturePage(j, nullptr);
    EXPECT_EQ(QFileInfo(d.path).fileName(), "Image00005_1.jpg");
}

TEST(CapturePage, ColourModesAndFormats)
{
    QTemporaryDir dir;
    scanner::PageCaptureJob j = job(dir.path());
    j.colourMode = 1;
    j.format = 2;
    const auto grey = scanner::capturePage(j, nullptr);
    ASSERT_EQ(grey.outcome, scanner::PageCaptureResult::Saved);
    EXPECT_TRUE(grey.path.endsWith(".png"));
    // Checked on the file read back, so it covers what was stored and not just the picture in
    // memory.
    EXPECT_TRUE(QImage(grey.path).isGrayscale());
    j.colourMode = 3;
    j.format = 0;
    // One second later, so this page gets a time-based name of its own.
    j.now = QTime(9, 30, 1);
    const auto negative = scanner::capturePage(j, nullptr);
    const QImage back(negative.path);
    // The gradient's red at x = 2 is 2 * 255 / 320 = 1, which inverts to 254. The limit of 200
    // leaves room for loss in the saved file.
    EXPECT_GT(qRed(back.pixel(2, 2)), 200);  // the dark corner turned light
}

TEST(ModelOutputSize, RowsByModelAndResolutionIndex)
{
    // A row gives either a fixed size or, when its size is empty, a fraction of the page: the
    // second row means three quarters. An empty size with 0 as numerator changes nothing.
    const QVector<scanner::ModelOutputSize> rows = {
        {"a1b2", 0, QSize(2048, 1536), 1, 1},
        {"a1b2", 1, QSize(), 3, 4},
        {"c3d4", 0, QSize(), 0, 1},  // empty: ignored
    };
    // Besides the matches, the cases cover an index without a row, an unknown model and an empty
    // model id, each of which returns the page's own size. A fixed size applies to smaller pages
    // too: 640 x 480 becomes 2048 x 1536.
    struct Case {
        QString model;
        int index;
        QSize page;
        QSize expected;
    } cases[] = {
        {"a1b2", 0, QSize(2592, 1944), QSize(2048, 1536)},
        {"A1B2", 0, QSize(640, 480), QSize(2048, 1536)},  // ids compare without case
        {"a1b2", 1, QSize(1601, 1201), QSize(1200, 900)}, // 1601 * 3 / 4 truncated
        {"a1b2", 2, QSize(800, 600), QSize(800, 600)},
        {"c3d4", 0, QSize(800, 600), QSize(800, 600)},
        {"ffff", 0, QSize(800, 600), QSize(800, 600)},
        {"", 0, QSize(800, 600), QSize(800, 600)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scanner::modelOutputSize(rows, c.model, c.index, c.page), c.expected)
            << c.model.toStdString() << " " << c.index;
}

TEST(SecondCameraSaveSize, OnlyWideFramesOfListedModels)
{
    const QVector<scanner::SecondCameraSaveSize> rows = {
        {"5a01", QSize(3264, 2448)},
        {"5a02", QSize()},  // empty: ignored
        {"5a03", QSize(2592, 1944)},
    };
    // The cases pin down the width rule: for a listed model, 2048 wide is replaced at either
    // height, while 2047, 2592 and 640 wide keep their size.
    struct Case {
        QString model;
        QSize picture;
        QSize expected;
    } cases[] = {
        {"5a01", QSize(2048, 1536), QSize(3264, 2448)},
        {"5A01", QSize(2048, 1536), QSize(3264, 2448)},  // ids compare without case
        {"5a01", QSize(2048, 1152), QSize(3264, 2448)},  // the aspect ratio is not kept
        {"5a01", QSize(2047, 1536), QSize(2047, 1536)},
        {"5a01", QSize(2592, 1944), QSize(2592, 1944)},
        {"5a01", QSize(640, 480), QSize(640, 480)},
        {"5a02", QSize(2048, 1536), QSize(2048, 1536)},
        {"5a03", QSize(2048, 1536), QSize(2592, 1944)},
        {"ffff", QSize(2048, 1536), QSize(2048, 1536)},
        {"", QSize(2048, 1536), QSize(2048, 1536)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scanner::secondCameraSaveSize(rows, c.model, c.picture), c.expected)
            << c.model.toStdString() << " " << c.picture.width() << "x" << c.picture.height();

    // The picture itself is scaled smoothly: a hard black and white edge
    // gains grey steps.
    QImage picture(2048, 4, QImage::Format_RGB32);
    // 2048 wide, to meet the width rule. The left half stays black and the right half, from x =
    // 1024, turns white.
    picture.fill(Qt::black);
    for (int y = 0; y < 4; ++y)
        for (int x = 1024; x < 2048; ++x)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    // Width and height grow by different factors, 2048 to 3001 and 4 to 6, as the aspect ratio is
    // not kept.
    const QImage saved = scanner::toSecondCameraSaveSize(picture, {{"5a01", QSize(3001, 6)}}, "5a01");
    ASSERT_EQ(saved.size(), QSize(3001, 6));
    bool between = false;
    // The edge lands near 1024 * 3001 / 2048 = 1500, in the middle of this range. Copying the
    // nearest pixel would give pure black or white, so a grey between 20 and 235 proves that the
    // scaling blends.
    for (int x = 1400; x < 1600; ++x)
        between = between || (qGray(saved.pixel(x, 3)) > 20 && qGray(saved.pixel(x, 3)) < 235);
    EXPECT_TRUE(between);
    // A model without a row gets its picture back with the same size and pixels.
    EXPECT_EQ(scanner::toSecondCameraSaveSize(picture, rows, "ffff"), picture);
}

TEST(CapturePage, ColourAndNegativePagesTakeTheModelsOutputSize)
{
    QTemporaryDir dir;
    scanner::PageCaptureJob j = job(dir.path());
    j.format = 2;
    j.modelId = "a1b2";
    j.resolutionIndex = 0;
    // Empty size with 1 over 2: the 320 x 240 frame is halved to 160 x 120.
    j.outputSizes = {{"a1b2", 0, QSize(), 1, 2}};
    const auto colour = scanner::capturePage(j, nullptr);
    ASSERT_EQ(colour.outcome, scanner::PageCaptureResult::Saved) << qPrintable(colour.error);
    EXPECT_EQ(QImage(colour.path).size(), QSize(160, 120));
    // The picture handed back in the result is the scaled one too, matching the file.
    EXPECT_EQ(colour.page.size(), QSize(160, 120));
    j.colourMode = 3;
    const auto negative = scanner::capturePage(j, nullptr);
    EXPECT_EQ(QImage(negative.path).size(), QSize(160, 120));
    // Grey pages keep the camera's size.
    j.colourMode = 1;
    // The job still has the matching row, so the full size shows that grey mode passes the table
    // by.
    const auto grey = scanner::capturePage(j, nullptr);
    EXPECT_EQ(QImage(grey.path).size(), QSize(320, 240));
    // Another resolution index: no row, the frame's size.
    j.colourMode = 0;
    j.resolutionIndex = 1;
    const auto other = scanner::capturePage(j, nullptr);
    EXPECT_EQ(QImage(other.path).size(), QSize(320, 240));
}

TEST(CapturePage, TwoSidedKeepsTheFrontThenSavesOnePage)
{
    QTemporaryDir dir;
    // Carries the front side from one capture to the next, so both calls must be given the same
    // object.
    scanner::TwoSidedScan sides;
    sides.startTwoSidedScan();
    scanner::PageCaptureJob j = job(dir.path());
    j.twoSided = true;
    j.namingRule = 1;
    j.counter = 10;
    const auto first = scanner::capturePage(j, &sides);
    EXPECT_EQ(first.outcome, scanner::PageCaptureResult::FrontKept);
    EXPECT_EQ(first.counter, 11);  // the counter advances for the front too
    // Keeping the front writes no file; the picture waits in the scan object.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(sides.frontKept());
    // Carried over by the caller, so the finished page is named from 11 and number 10 is never
    // used for a file.
    j.counter = first.counter;
    const auto second = scanner::capturePage(j, &sides);
    ASSERT_EQ(second.outcome, scanner::PageCaptureResult::Saved);
    EXPECT_TRUE(second.twoSidedPage);
    // Saving the finished page ends the two-sided scan by itself. The second part of this test
    // therefore starts a new one.
    EXPECT_FALSE(sides.active());
    EXPECT_EQ(QFileInfo(second.path).fileName(), "Image00011.jpg");
    // The default layout stacks the sides: the width stays 320 and the height is 2 * 240 = 480.
    EXPECT_EQ(QImageReader(second.path).size(), QSize(320, 480));

    // Side by side: both whole frames beside each other.
    scanner::TwoSidedScan xp;
    xp.startTwoSidedScan();
    j.layout = scanner::TwoSidedPairing::SideBySide;
    // The first side, whose result is not needed. The counter is still 11 and that name is taken,
    // so the composed page is found through its returned path.
    scanner::capturePage(j, &xp);
    const auto composed = scanner::capturePage(j, &xp);
    EXPECT_EQ(QImageReader(composed.path).size(), QSize(640, 240));
}

TEST(CapturePage, PdfDirectOrJpegFirst)
{
    QTemporaryDir dir;
    scanner::PageCaptureJob j = job(dir.path());
    j.format = 4;
    const auto direct = scanner::capturePage(j, nullptr);
    ASSERT_EQ(direct.outcome, scanner::PageCaptureResult::Saved) << qPrintable(direct.error);
    EXPECT_TRUE(direct.path.endsWith("Image093000.pdf"));
    EXPECT_FALSE(direct.pdfPending);
    if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
        const QSizeF size = pdfPageSize(direct.path);
        EXPECT_NEAR(size.width(), 320, 0.5);
        EXPECT_NEAR(size.height(), 240, 0.5);
    }
    // The capture now writes just a JPEG and names the PDF to be made from it later. Until then
    // path points to a file that does not exist, and writtenPath is the one to read.
    j.pdfByJob = true;
    const auto pending = scanner::capturePage(j, nullptr);
    ASSERT_EQ(pending.outcome, scanner::PageCaptureResult::Saved);
    EXPECT_TRUE(pending.pdfPending);
    EXPECT_TRUE(pending.path.endsWith("Image093000_1.pdf"));
    // The JPEG takes the suffix of the PDF's name, although no Image093000.jpg was in the way, so
    // the two files stay a recognisable pair.
    EXPECT_TRUE(pending.writtenPath.endsWith("Image093000_1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(pending.writtenPath));
    EXPECT_FALSE(QFileInfo::exists(pending.path));
}

TEST(CapturePage, FailedSaveIsReported)
{
    QTemporaryDir dir;
    // An ordinary file used as a parent folder makes creating the subfolder fail whatever rights
    // the test runs with, which removing write permission would not ensure for root.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    scanner::PageCaptureJob j = job(dir.filePath("file/sub"));  // a folder that cannot be made
    const auto r = scanner::capturePage(j, nullptr);
    EXPECT_EQ(r.outcome, scanner::PageCaptureResult::SaveFailed);
    EXPECT_FALSE(r.error.isEmpty());
    // The folder is usable this time, leaving the null frame as the cause of the failure.
    scanner::PageCaptureJob none = job(dir.path());
    none.frame = QImage();
    EXPECT_EQ(scanner::capturePage(none, nullptr).outcome, scanner::PageCaptureResult::SaveFailed);
}
