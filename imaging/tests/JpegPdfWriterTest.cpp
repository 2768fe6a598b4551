/*
 * Checks how JPEG headers are read and how JpegPdfWriter wraps the untouched JPEG bytes into a
 * PDF. Pictures mostly come from ourJpeg, go in through addJpeg and come out through document (in
 * memory) or save (on disk); the bytes are then compared with literal PDF text, and checkXref
 * follows each table offset to its object. Several tests patch header bytes at fixed offsets,
 * which hold as long as the encoder writes the same segments before the frame header. The PdfTools
 * tests hand saved files to outside programs for a second opinion.
 */
#include <imaging/JpegPdfWriter.h>
#include <imaging/ZVJPegEnc.h>

#include "TestTools.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace testtools;

namespace {

// Encodes a picture with ZVJPegEnc and returns an empty array if that fails. The bytes are copied
// out, so the result outlives the local encoder.
QByteArray ourJpeg(const QImage& img)
{
    const std::vector<uint8_t> in = bmpInput(img);
    ZVJPegEnc enc;
    if (!enc.encode(img.width(), img.height(), in.data()))
        return {};
    return QByteArray(reinterpret_cast<const char*>(enc.outputBuffer()), enc.outputLength());
}

// Serialises the document in memory. The writer is taken as const, so a test can call this
// repeatedly and compare the result with a saved file.
QByteArray document(const JpegPdfWriter& w)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(w.writeTo(buf));
    return buf.data();
}

// Parses the cross-reference table and checks each entry points at "<id> 0 obj"
// (entries point at the CR LF before image objects).
void checkXref(const QByteArray& pdf, int expectedEntries)
{
    // Searches from the end, because the JPEG data earlier in the file could hold the same bytes
    // by chance.
    const int sx = pdf.lastIndexOf("startxref\r\n");
    ASSERT_GT(sx, 0);
    // "startxref" and its CR LF take 11 bytes; the decimal offset of the table follows, up to the
    // next CR.
    const int xref = pdf.mid(sx + 11).split('\r').first().toInt();
    ASSERT_TRUE(pdf.mid(xref).startsWith("xref\r\n0 " + QByteArray::number(expectedEntries) + "\r\n"));
    // Steps over "xref\r\n" (6), "0 " (2), the digits of the count and CR LF (2). For 8 entries
    // that is 6 + 2 + 1 + 2 = 11 bytes.
    int pos = xref + 6 + 2 + QByteArray::number(expectedEntries).size() + 2;
    EXPECT_EQ(pdf.mid(pos, 20), QByteArray("0000000000 65535 f\r\n"));
    // Entry 0 is the free one checked above, so expectedEntries is one more than the number of
    // objects. Each entry is exactly 20 bytes, which lets entry id be found by multiplication.
    for (int id = 1; id < expectedEntries; ++id) {
        const QByteArray entry = pdf.mid(pos + 20 * id, 20);
        ASSERT_TRUE(entry.endsWith(" 00000 n\r\n")) << entry.constData();
        int off = entry.left(10).toInt();
        if (pdf.mid(off, 2) == "\r\n")
            off += 2;
        EXPECT_TRUE(pdf.mid(off).startsWith(QByteArray::number(id) + " 0 obj\r\n")) << "object " << id;
    }
}

} // namespace

TEST(JpegFrameInfo, RefusalTable)
{
    // Layout of the encoder's header as used below: the APP0 marker is at 2, the DQT marker at 20
    // with its length at 22, and the SOF0 marker at 154 with its length at 156 and the sample
    // precision at 158.
    const QByteArray good = ourJpeg(smoothPicture(64, 48));
    JpegFrameInfo info;
    ASSERT_TRUE(readJfifFrameInfo(reinterpret_cast<const uint8_t*>(good.constData()), size_t(good.size()), info));
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 48);
    EXPECT_EQ(info.components, 3);

    QByteArray exif = good;
    // Turns the APP0 marker into APP1, the segment that Exif files begin with.
    exif[3] = char(0xE1);
    QByteArray progressive = good;
    progressive[155] = char(0xC2);  // SOF0 -> SOF2
    QByteArray overrun = good;
    // Sets the high byte of the length, which becomes at least 0x7F00 = 32512, far more than the
    // 300 bytes handed over.
    overrun[22] = char(0x7F);  // DQT length runs past the end
    // Guards the fixed offsets: if the encoder's header changes, the test stops here instead of
    // patching unrelated bytes.
    ASSERT_EQ(good.mid(154, 2), QByteArray("\xFF\xC0", 2));
    ASSERT_EQ(good[158], char(8));  // sample precision
    QByteArray twelveBit = good;
    twelveBit[158] = char(12);
    QByteArray zeroBit = good;
    zeroBit[158] = char(0);
    // The cuts fall at different depths: 10 bytes end inside APP0, 100 inside the quantisation
    // tables and 160 inside the frame header, which runs to 173.
    const QByteArray cases[] = {exif, progressive, good.left(10), good.left(100), overrun.left(300),
                                good.left(160), QByteArray(), twelveBit, zeroBit};
    for (const QByteArray& c : cases)
        EXPECT_FALSE(readJfifFrameInfo(reinterpret_cast<const uint8_t*>(c.constData()), size_t(c.size()), info))
            << c.size();
}

TEST(JpegFrameInfo, PrefixesAndCorruptionsStayInsideTheData)
{
    // exactly sized heap copies, so any read past the end shows under ASan
    const QByteArray good = ourJpeg(smoothPicture(16, 8));
    // The frame header takes 19 bytes: 2 for the marker and 17 for the segment, which is 8 fixed
    // bytes plus 3 for each of 3 components. It therefore ends at 173.
    const size_t sofEnd = 154 + 19;
    JpegFrameInfo info;
    for (size_t n = 0; n <= sofEnd + 1; ++n) {
        // For n = 0 the vector is empty and data() may be null, so this also covers a null pointer
        // with size 0.
        const std::vector<uint8_t> part(good.constData(), good.constData() + n);
        const bool ok = readJfifFrameInfo(part.data(), part.size(), info);
        EXPECT_EQ(ok, n >= sofEnd) << n;  // accepted only once the whole frame header is there
    }
    // A fixed seed makes the rounds the same on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes(good.constData(), good.constData() + sofEnd + 8);
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // The first four bytes stay intact, since a damaged start would be refused before the
            // later segments are looked at. The low bits of such a generator repeat quickly, so
            // the position drops the lowest eight and the value below uses the top eight.
            const size_t at = 4 + (seed >> 8) % (bytes.size() - 4);
            bytes[at] = uint8_t(seed >> 24);
        }
        seed = seed * 1664525u + 1013904223u;
        // bytes holds 173 + 8 = 181, so the new size is 11 + (0 to 170), that is 11 to 181. The
        // vector can shrink but not grow.
        bytes.resize(11 + (seed >> 8) % (bytes.size() - 10));
        // Damaged data may be accepted or refused; what counts is that an accepted header has a
        // usable size and that the reads stay in bounds.
        if (readJfifFrameInfo(bytes.data(), bytes.size(), info)) {
            EXPECT_GT(info.width, 0);
            EXPECT_GT(info.height, 0);
        }
    }
}

TEST(JpegPdfWriter, OnePageLayout)
{
    const QByteArray jpeg = ourJpeg(smoothPicture(640, 480));
    JpegPdfWriter w(8.5f, 11.0f);
    // 8.5 inches at 72 points each are 612. The MediaBox below still follows the picture, 640 x
    // 480, not this page size.
    EXPECT_EQ(w.pageWidthPoints(), 612);
    ASSERT_EQ(w.addJpeg(jpeg), JpegPdfWriter::AddResult::Added);
    const QByteArray pdf = document(w);
    EXPECT_TRUE(pdf.startsWith("%PDF-1.3\r\n%\xFF"));
    // Each page takes five objects in a row: image, page, content, content length and resources,
    // here 2 to 6. Object 1 is the page list and the catalog gets the number after the last page.
    EXPECT_TRUE(pdf.contains("\r\n2 0 obj\r\n<</Type/XObject/Subtype/Image/Filter/DCTDecode/BitsPerComponent 8"
                             "/ColorSpace/DeviceRGB/Width 640/Height 480/Length "
                             + QByteArray::number(jpeg.size()) + ">>\r\nstream\r\n" + jpeg
                             + "\r\nendstream\r\nendobj\r\n3 0 obj\r\n"));
    EXPECT_TRUE(pdf.contains("3 0 obj\r\n<</Type/Page/Parent 1 0 R/MediaBox[0 0 640 480]/Contents 4 0 R"
                             "/Resources 6 0 R>>\r\nendobj\r\n"));
    const QByteArray content = "q\r\n1 0 0 1 0.00 0.00 cm\r\n640.00 0 0 480.00 0 0 cm\r\n/I0 Do\r\nQ\r\n";
    // The lines take 3 + 22 + 26 + 8 + 3 = 62 bytes. Object 5 must state the same number, as the
    // stream's Length refers to it.
    EXPECT_EQ(content.size(), 62);
    EXPECT_TRUE(pdf.contains("4 0 obj\r\n<</Length 5 0 R>>stream\r\n" + content + "endstream\r\nendobj\r\n"));
    EXPECT_TRUE(pdf.contains("5 0 obj\r\n62\r\nendobj\r\n"));
    EXPECT_TRUE(pdf.contains("6 0 obj\r\n<</ProcSet[/PDF/ImageC]/XObject<</I0 2 0 R>>>>\r\nendobj\r\n"));
    EXPECT_TRUE(pdf.contains("7 0 obj\r\n<</Type/Catalog/Pages 1 0 R>>\r\nendobj\r\n"));
    EXPECT_TRUE(pdf.contains("1 0 obj\r\n<</Type /Pages /Kids [3 0 R] /Count 1>>\r\nendobj\r\n"));
    // The 8 entries are the free entry 0 and objects 1 to 7. In general n pages give 5n + 3.
    EXPECT_TRUE(pdf.contains("xref\r\n0 8\r\n"));
    EXPECT_TRUE(pdf.contains("trailer\r\n<</Root 7 0 R /Size 8>>\r\n"));
    EXPECT_TRUE(pdf.endsWith("%%EOF\r\n"));
    checkXref(pdf, 8);
}

TEST(JpegPdfWriter, TwoPagesAndEmptyDocument)
{
    const QByteArray jpeg = ourJpeg(smoothPicture(32, 16));
    JpegPdfWriter w(1, 1);
    ASSERT_EQ(w.addJpeg(jpeg), JpegPdfWriter::AddResult::Added);
    ASSERT_EQ(w.addJpeg(jpeg), JpegPdfWriter::AddResult::Added);
    const QByteArray pdf = document(w);
    // The second page starts at object 7, right after the five of the first, and its image name
    // counts on to I1. Its page object is then 8 and the catalog 12.
    EXPECT_TRUE(pdf.contains("/XObject<</I1 7 0 R>>"));
    EXPECT_TRUE(pdf.contains("/Kids [3 0 R 8 0 R] /Count 2"));
    EXPECT_TRUE(pdf.contains("12 0 obj\r\n<</Type/Catalog"));
    checkXref(pdf, 13);

    JpegPdfWriter empty(1, 1);
    // With no pages the catalog directly follows the page list as object 2, and the result is
    // still a well-formed document.
    const QByteArray e = document(empty);
    EXPECT_TRUE(e.contains("2 0 obj\r\n<</Type/Catalog/Pages 1 0 R>>"));
    EXPECT_TRUE(e.contains("/Kids [] /Count 0"));
    EXPECT_TRUE(e.contains("xref\r\n0 3\r\n"));
    checkXref(e, 3);
}

TEST(JpegPdfWriter, GreyPagesAreDeviceGrayOtherCountsRefused)
{
    QByteArray grey = ourJpeg(smoothPicture(16, 16));
    // rewrite SOF0 as one component (the writer reads only the headers)
    const int sof = grey.indexOf("\xFF\xC0");
    // Byte 9 from the marker is the component count and byte 3 the low byte of the segment length.
    // The two must agree: 8 + 3 * 1 = 11 for one component, 8 + 3 * 4 = 20 for four.
    grey[sof + 9] = 1;
    grey[sof + 3] = 11;
    JpegPdfWriter w(1, 1);
    ASSERT_EQ(w.addJpeg(grey), JpegPdfWriter::AddResult::Added);
    QByteArray pdf = document(w);
    EXPECT_TRUE(pdf.contains("/ColorSpace/DeviceGray/Width 16"));

    QByteArray four = ourJpeg(smoothPicture(16, 16));
    // The offset found in the first picture is reused, as both are encoded from the same image.
    four[sof + 9] = 4;
    four[sof + 3] = 20;
    EXPECT_EQ(w.addJpeg(four), JpegPdfWriter::AddResult::NotBaselineJfif);
    // The refused picture has not been counted as a page.
    EXPECT_EQ(w.pageCount(), 1u);
}

TEST(JpegPdfWriter, PageLimitAndSizeLimit)
{
    const QByteArray jpeg = ourJpeg(smoothPicture(8, 8));
    JpegPdfWriter w(1, 1);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(w.addJpeg(jpeg), JpegPdfWriter::AddResult::Added);
    EXPECT_EQ(w.addJpeg(jpeg), JpegPdfWriter::AddResult::PageLimit);
    EXPECT_EQ(w.pageCount(), 256u);
    const QByteArray pdf = document(w);
    // 256 pages give 5 * 256 + 3 = 1283 entries.
    checkXref(pdf, 1283);
    // The page list and the table grow with the page count, so the fullest document is the one to
    // hold against the reserve.
    EXPECT_LE(w.tail().size(), size_t(JpegPdfWriter::kTailReserve));

    // A page that would push the file past the limit is refused; the document stays as it was.
    const int64_t limit = JpegPdfWriter::kTailReserve + 3 * (jpeg.size() + 600);
    JpegPdfWriter small(1, 1, limit);
    int added = 0;
    while (small.addJpeg(jpeg) == JpegPdfWriter::AddResult::Added)
        ++added;
    EXPECT_GE(added, 1);
    EXPECT_LE(added, 3);
    // Asking again gives the same refusal, and the checks below show that the document still fits
    // the limit and keeps a correct table.
    EXPECT_EQ(small.addJpeg(jpeg), JpegPdfWriter::AddResult::TooLarge);
    EXPECT_LE(document(small).size(), limit);
    checkXref(document(small), 2 + 5 * added + 1);
}

TEST(JpegPdfWriter, SaveReplacesOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("keep.pdf");
    writeFile(target, "old contents");
    JpegPdfWriter w(1, 1);
    ASSERT_EQ(w.addJpeg(ourJpeg(smoothPicture(8, 8))), JpegPdfWriter::AddResult::Added);
    // The missing folder is not created on the way; the save simply fails. An empty name fails as
    // well.
    EXPECT_FALSE(w.save(dir.filePath("missing-folder/x.pdf")));
    EXPECT_FALSE(w.save(QString()));
    // a folder in the way: nothing replaced
    ASSERT_TRUE(QDir().mkpath(dir.filePath("taken.pdf")));
    EXPECT_FALSE(w.save(dir.filePath("taken.pdf")));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.pdf")).isDir());
    // The same writer saves after three failures, so a failed save does not spoil the document it
    // holds.
    EXPECT_TRUE(w.save(target));
    EXPECT_TRUE(readFile(target).startsWith("%PDF-1.3"));
}

// A file the user made read-only is kept (its folder writable: the rename
// alone would replace it): the save fails with the reason and leaves nothing
// beside it. A writable one is replaced and keeps its mode.
TEST(JpegPdfWriter, SaveKeepsAFileMadeReadOnly)
{
    JpegPdfWriter w(1, 1);
    ASSERT_EQ(w.addJpeg(ourJpeg(smoothPicture(8, 8))), JpegPdfWriter::AddResult::Added);
    // The owner's write bit decides: 0464 lets the group write but is still kept, because the
    // test's user owns the file.
    const struct {
        mode_t mode;
        bool replaced;
    } cases[] = {{0444, false}, {0400, false}, {0440, false}, {0464, false}, {0644, true}, {0600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode 0" + QString::number(c.mode, 8).toStdString());
        QTemporaryDir dir;
        const QString target = dir.filePath("kept.pdf");
        writeFile(target, "old contents");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
        QString why;
        EXPECT_EQ(w.save(target, &why), c.replaced) << why.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        // The mask drops the file type bits and keeps the permissions. This holds for replaced
        // files too, so the new file must take over the old one's mode.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        // Has to come after the mode check, which would otherwise see 0600.
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        if (c.replaced) {
            EXPECT_EQ(readFile(target), document(w));
        } else {
            EXPECT_EQ(readFile(target), QByteArray("old contents"));
            EXPECT_EQ(why, QStringLiteral("the file is read-only"));
        }
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.pdf"});
    }
}

TEST(JpegPdfWriter, WriteFailingPartWayKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("keep.pdf");
    writeFile(target, "old contents");
    JpegPdfWriter w(1, 1);
    // Noise compresses badly, which makes four small pictures enough to pass the size needed
    // below. Each page gets its own seed, 1 to 4.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(w.addJpeg(ourJpeg(noisePicture(64, 64, uint32_t(i + 1)))), JpegPdfWriter::AddResult::Added);
    // Twice the 8192 bytes allowed later, so the write is sure to hit the limit.
    ASSERT_GT(document(w).size(), 16384);

    // files may grow to 8 KiB only: the write stops part-way (EFBIG instead of SIGXFSZ)
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers the soft limit and leaves the hard one, so that an ordinary process may raise it
    // again afterwards.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = w.save(target);
    // The limit and the signal handler belong to the whole process, so both are put back before
    // any check can report or leave the test.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(target), QByteArray("old contents"));
    // no half-written file left beside it
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.pdf"});
    EXPECT_TRUE(w.save(target));
    EXPECT_EQ(readFile(target), document(w));
}

TEST(JpegPdfWriter, PagesBeyondTheViewerLimitAreScaledToFit)
{
    struct Case {
        int width, height;
        const char* mediaBox;
        const char* scale;
    };
    // A side over 14400 scales both sides by 14400 / longest side. For 20000 x 50 the factor is
    // 0.72, giving 14400 x 36; for 65500 x 7 it is about 0.2198, giving 1.539, written as 1.54.
    // Scaled boxes carry two decimals, unscaled ones are whole numbers.
    const Case cases[] = {
        {14400, 8, "0 0 14400 8", "14400.00 0 0 8.00"},          // at the limit: as it is
        {20000, 50, "0 0 14400.00 36.00", "14400.00 0 0 36.00"},
        {30, 14401, "0 0 30.00 14400.00", "30.00 0 0 14400.00"},  // 29.998 rounds to 30.00
        {65500, 7, "0 0 14400.00 1.54", "14400.00 0 0 1.54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Only the headers are read: a frame header alone is enough here.
        QByteArray jpeg = ourJpeg(smoothPicture(16, 8));
        // The frame header stores height, then width, high byte first. A width of 20000 is 0x4E20,
        // so it becomes 0x4E and 0x20.
        jpeg[154 + 5] = char(c.height >> 8);
        jpeg[154 + 6] = char(c.height);
        jpeg[154 + 7] = char(c.width >> 8);
        jpeg[154 + 8] = char(c.width);
        JpegPdfWriter w(1, 1);
        ASSERT_EQ(w.addJpeg(jpeg), JpegPdfWriter::AddResult::Added);
        const QByteArray pdf = document(w);
        EXPECT_TRUE(pdf.contains("/MediaBox[" + QByteArray(c.mediaBox) + "]")) << pdf.left(700).constData();
        EXPECT_TRUE(pdf.contains("\r\n" + QByteArray(c.scale) + " 0 0 cm\r\n"));
        // The image object keeps the true pixel counts; the scaling affects just the page box and
        // the matrix.
        EXPECT_TRUE(pdf.contains("/Width " + QByteArray::number(c.width) + "/Height " + QByteArray::number(c.height)));
        checkXref(pdf, 8);
    }
}

// Gives each test a folder of its own and requires the outside programs. A missing one fails the
// test instead of skipping it, and the failed assertion in SetUp keeps the test body from running.
class PdfTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* t : {"qpdf", "pdfinfo", "pdfimages", "pdftoppm", "compare", "cjpeg", "mutool"})
            ASSERT_TRUE(haveTool(t)) << t << " missing (see imaging/deps.txt)";
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& n) const { return dir.filePath(n); }
    QTemporaryDir dir;
};

TEST_F(PdfTools, ColourAndGreyPagesCheckRenderAndExtract)
{
    // colour page from our encoder; grey page from cjpeg (one component)
    const QImage colour = smoothPicture(320, 200);
    ASSERT_TRUE(colour.save(path("c.png")));
    const QByteArray cj = ourJpeg(colour);
    writeFile(path("c.jpg"), cj);
    QImage g(160, 120, QImage::Format_Grayscale8);
    // The ramp ends at 60 + 79 + 39 = 178, so the values fit a byte without wrapping.
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            g.scanLine(y)[x] = uint8_t(60 + x / 2 + y / 3);
    ASSERT_TRUE(g.save(path("g.pgm")));
    RunResult r = run("cjpeg", {"-grayscale", "-quality", "90", "-outfile", path("g.jpg"), path("g.pgm")});
    ASSERT_EQ(r.exitCode, 0);
    const QByteArray gj = readFile(path("g.jpg"));

    JpegPdfWriter w(8.5f, 11.0f);
    ASSERT_EQ(w.addJpeg(cj), JpegPdfWriter::AddResult::Added);
    ASSERT_EQ(w.addJpeg(gj), JpegPdfWriter::AddResult::Added);
    // refused inputs leave the document valid
    QByteArray exif = cj;
    exif[3] = char(0xE1);
    EXPECT_EQ(w.addJpeg(exif), JpegPdfWriter::AddResult::NotBaselineJfif);
    r = run("cjpeg", {"-progressive", "-outfile", path("p.jpg"), path("g.pgm")});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(w.addJpeg(readFile(path("p.jpg"))), JpegPdfWriter::AddResult::NotBaselineJfif);
    // 120 bytes end before the frame header at 154, so no picture size can be found.
    EXPECT_EQ(w.addJpeg(cj.left(120)), JpegPdfWriter::AddResult::NotBaselineJfif);
    ASSERT_TRUE(w.save(path("out.pdf")));

    r = run("qpdf", {"--check", path("out.pdf")});
    EXPECT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    EXPECT_TRUE(r.out.contains("No syntax or stream encoding errors found"));

    r = run("pdfinfo", {path("out.pdf")});
    EXPECT_EQ(r.exitCode, 0);
    // Stderr is checked besides the exit code, because poppler tools can complain about a damaged
    // file and still return 0.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    const QString info = QString::fromUtf8(r.out);
    EXPECT_TRUE(info.contains(QRegularExpression("\\nPages: +2\\n"))) << r.out.constData();
    EXPECT_TRUE(info.contains(QRegularExpression("\\nPDF version: +1\\.3\\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("\\nPage size: +320 x 200 pts")));
    r = run("pdfinfo", {"-f", "2", "-l", "2", path("out.pdf")});
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QRegularExpression("Page +2 size: +160 x 120 pts")))
        << r.out.constData();

    r = run("pdfimages", {"-j", path("out.pdf"), path("x")});
    ASSERT_EQ(r.exitCode, 0);
    // Equal bytes show that the JPEG was embedded as it is, not decoded and compressed again.
    EXPECT_EQ(readFile(path("x-000.jpg")), cj);
    EXPECT_EQ(readFile(path("x-001.jpg")), gj);

    // At 72 dpi one point becomes one pixel, so the rendered page has the size of the picture it
    // is compared with.
    r = run("pdftoppm", {"-r", "72", "-png", path("out.pdf"), path("p")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    // The renderer and the comparison may decode with slightly different rounding, so closeness is
    // asked for, not equality.
    EXPECT_GE(psnr(path("p-1.png"), path("c.jpg")), 45.0);
    EXPECT_GE(psnr(path("p-2.png"), path("g.jpg")), 45.0);

    // a second renderer; mupdf's own note about its build is not about the file
    auto complaints = [](const RunResult& res) {
        // Both streams are searched. The build note has to be removed first, as it contains the
        // word "warning" itself.
        QString text = QString::fromUtf8(res.out + res.err);
        text.remove(QRegularExpression("warning: ICC support is not available\\n?"));
        return text.contains(QRegularExpression("warning|error", QRegularExpression::CaseInsensitiveOption));
    };
    r = run("mutool", {"info", path("out.pdf")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(complaints(r)) << r.out.constData() << r.err.constData();
    // mutool draws at 72 dpi by default, which again gives one pixel per point. The %d becomes the
    // page number, so m2.png is the grey page.
    r = run("mutool", {"draw", "-q", "-o", path("m%d.png"), path("out.pdf")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(complaints(r)) << r.err.constData();
    EXPECT_GE(psnr(path("m2.png"), path("g.jpg")), 45.0);
}

TEST_F(PdfTools, WidePageFitsTheViewerLimitAndKeepsItsPixels)
{
    // Scaled by 14400 / 20000 = 0.72, the height of 40 becomes the 28.8 points expected from
    // pdfinfo.
    QImage picture(20000, 40, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x / 100) % 2 ? qRgb(230, 40, 40) : qRgb(40, 40, 230));
    const QByteArray jpeg = ourJpeg(picture);
    ASSERT_FALSE(jpeg.isEmpty());
    JpegPdfWriter w(1, 1);
    ASSERT_EQ(w.addJpeg(jpeg), JpegPdfWriter::AddResult::Added);
    ASSERT_TRUE(w.save(path("wide.pdf")));

    RunResult r = run("qpdf", {"--check", path("wide.pdf")});
    EXPECT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    r = run("pdfinfo", {path("wide.pdf")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QRegularExpression("\\nPage size: +14400 x 28\\.8 pts")))
        << r.out.constData();
    r = run("pdfimages", {"-j", path("wide.pdf"), path("w")});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(readFile(path("w-000.jpg")), jpeg);
    // One unit a pixel at 5 dpi: 1000 x 2 pixels, stripes 5 pixels wide.
    r = run("pdftoppm", {"-r", "5", "-png", path("wide.pdf"), path("wp")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QImage shown(path("wp-1.png"));
    ASSERT_EQ(shown.width(), 1000);
    // One shown pixel covers 20 of the picture. Pixel 2 lies in stripe 0 (blue), 7 in stripe 1
    // (red) and 997 in stripe 199 (red), so the right end is on the page and not cut off.
    EXPECT_GT(qBlue(shown.pixel(2, 0)), 150);
    EXPECT_GT(qRed(shown.pixel(7, 0)), 150);
    EXPECT_GT(qRed(shown.pixel(997, 0)), 150);
}
