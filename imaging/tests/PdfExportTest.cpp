/*
 * Checks PDF export through two sets of calls, the plain exported functions and the pdfexport
 * namespace, which work on one shared document. A document is created, pages are added as JPEG
 * files or bitmaps, and a save writes it and drops it, so any later page needs a new document
 * first. The fixture prepares one small JPEG file for each test. Results are judged by the outcome
 * values, the page count, the exact lines printed to stdout and the bytes of the saved PDF. The
 * last test needs no document and reads the built library's symbol table instead.
 */
#include <imaging/PdfExport.h>
#include <imaging/ZVJPegEnc.h>

#include "TestTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace testtools;

namespace {

// Copies the UTF-16 code units into a string of their own, so the result does not depend on the
// QString staying alive. The length counts code units, not characters.
std::u16string utf16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

class PdfExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here keeps the test body from running, so the tests can rely on the JPEG
        // being there.
        ASSERT_TRUE(dir.isValid());
        const QImage img = smoothPicture(64, 40);
        const std::vector<uint8_t> in = bmpInput(img);
        ZVJPegEnc enc;
        ASSERT_TRUE(enc.encode(64, 40, in.data()));
        // The bytes are copied, because enc is local and its output is still needed after SetUp
        // returns.
        jpeg = QByteArray(reinterpret_cast<const char*>(enc.outputBuffer()), enc.outputLength());
        jpegPath = dir.filePath("page.jpg").toLocal8Bit();
        writeFile(jpegPath, jpeg);
    }
    // The document is not part of the fixture and outlives it. A save drops it even when writing
    // fails, so a page left over from one test cannot be counted in the next.
    void TearDown() override { pdfexport::saveDocument(QString()); }

    void save(const QString& path)
    {
        const std::u16string p = utf16(path);
        // p has to live until the call returns. The cast is needed because the parameter is a
        // pointer to non-const data.
        SaveToPdfFile(const_cast<char16_t*>(p.c_str()));
    }

    // Each test object has its own folder, deleted with everything in it when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QByteArray jpeg;
    QByteArray jpegPath;
};

} // namespace

TEST_F(PdfExport, FilePagesWithMessages)
{
    CreatePDF(8.5f, 11.0f);
    testing::internal::CaptureStdout();
    AddPage_JpegFile(jpegPath.data(), int(jpeg.size()));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Adding " + jpegPath.toStdString() + " (64x40) into PDF\n");
    EXPECT_EQ(pdfexport::documentPageCount(), 1u);

    // size larger than the file: reads only the file, warns, still adds the page
    testing::internal::CaptureStdout();
    EXPECT_EQ(pdfexport::addJpegFile(jpegPath.constData(), int(jpeg.size()) + 1000000), pdfexport::AddOutcome::Added);
    std::string warn = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can only match at 0, so this is a test for a prefix.
    // What is printed after the warning is not compared.
    EXPECT_EQ(warn.rfind("Warning: File " + jpegPath.toStdString() + " should be " + std::to_string(jpeg.size() + 1000000)
                             + " Bytes. But only read in " + std::to_string(jpeg.size()) + " Bytes.\n",
                         0),
              0u)
        << warn;

    // size 0 or negative: nothing read, refused
    for (int size : {0, -5, 10}) {
        // The third size, 10, does read bytes, but they end long before the frame header that
        // holds width and height (offset 154 in this JPEG), so the outcome is the same as for no
        // bytes.
        testing::internal::CaptureStdout();
        EXPECT_EQ(pdfexport::addJpegFile(jpegPath.constData(), size), pdfexport::AddOutcome::NotBaselineJfif);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Warning: Can't obtain image dimension from " + jpegPath.toStdString() + ". Skipped.\n");
    }
    EXPECT_EQ(pdfexport::addJpegFile(dir.filePath("none.jpg").toLocal8Bit().constData(), 100),
              pdfexport::AddOutcome::Unreadable);
    // Two pages were added, one by each interface; the four refused calls left no page behind.
    EXPECT_EQ(pdfexport::documentPageCount(), 2u);

    // The name has characters outside Latin-1, so it only comes out right if the UTF-16 path
    // survives the whole way to the file system.
    const QString target = dir.filePath(QString::fromUtf8("Prüfung 東京.pdf"));
    save(target);
    EXPECT_FALSE(pdfexport::hasDocument());
    const QByteArray pdf = readFile(target);
    EXPECT_TRUE(pdf.startsWith("%PDF-1.3"));
    EXPECT_TRUE(pdf.contains("/Count 2"));

    // second save without a new document writes nothing
    QFile::remove(target);
    // The first file has just been removed, so a file found afterwards could only come from this
    // call.
    save(target);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(PdfExport, BitmapPagesAndRefusals)
{
    const QImage img = smoothPicture(30, 20);
    std::vector<uint8_t> in = bmpInput(img);
    AddPage_Bmpdata(in.data(), 30, 20);  // no document: nothing happens
    EXPECT_FALSE(pdfexport::hasDocument());

    CreatePDF(1, 1);
    testing::internal::CaptureStdout();
    // Four calls give three lines, so one of the three refusals is silent. The bitmap has no file
    // name, which leaves two spaces after "Adding". The buffer holds only 30x20 pixels, so a width
    // of 70000 has to be refused before any pixel is read.
    AddPage_Bmpdata(in.data(), 30, 20);
    AddPage_Bmpdata(nullptr, 30, 20);
    AddPage_Bmpdata(in.data(), 0, 20);
    AddPage_Bmpdata(in.data(), 70000, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Adding  (30x20) into PDF\n"
              "Warning: Can't obtain image dimension from Skipped.\n"
              "Warning: Can't obtain image dimension from Skipped.\n");
    EXPECT_EQ(pdfexport::documentPageCount(), 1u);
    EXPECT_TRUE(pdfexport::saveDocument(dir.filePath("b.pdf")));
    EXPECT_TRUE(readFile(dir.filePath("b.pdf")).contains("/Width 30/Height 20"));
}

TEST_F(PdfExport, NamesThatCannotBeReadAreRefusedWithTheLine)
{
    CreatePDF(1, 1);
    const QByteArray missing = dir.filePath("none.jpg").toLocal8Bit();
    // A folder is a case of its own: on Linux fopen can open one for reading, and only the read
    // itself fails.
    const QByteArray folder = dir.filePath("folder.jpg").toLocal8Bit();
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(folder)));
    for (const QByteArray& name : {missing, folder}) {
        SCOPED_TRACE(name.constData());
        testing::internal::CaptureStdout();
        EXPECT_EQ(pdfexport::addJpegFile(name.constData(), 1000), pdfexport::AddOutcome::Unreadable);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Warning: Can't obtain image dimension from " + name.toStdString() + ". Skipped.\n");
    }
    EXPECT_EQ(pdfexport::documentPageCount(), 0u);

    // A name that is not UTF-8 opens by its bytes.
    const QByteArray latin1 = dir.path().toLocal8Bit() + "/Pr\xFC" "fung\xE9.jpg";
    // Opened with fopen, since a QString would have to decode these bytes and might not give the
    // same ones back.
    FILE* f = std::fopen(latin1.constData(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(jpeg.constData(), 1, size_t(jpeg.size()), f), size_t(jpeg.size()));
    std::fclose(f);
    testing::internal::CaptureStdout();
    AddPage_JpegFile(const_cast<char*>(latin1.constData()), int(jpeg.size()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Adding " + latin1.toStdString() + " (64x40) into PDF\n");
    EXPECT_EQ(pdfexport::documentPageCount(), 1u);
}

TEST_F(PdfExport, TwelveBitJpegFileIsRefused)
{
    QByteArray twelve = jpeg;
    // The frame header starts with the marker FF C0 at 154, followed by two length bytes, so the
    // sample precision is at 154 + 4 = 158. If the encoder's header layout changes, this assertion
    // stops the test before it alters some other byte.
    ASSERT_EQ(twelve.mid(154, 2), QByteArray("\xFF\xC0", 2));
    twelve[158] = char(12);
    const QByteArray name = dir.filePath("twelve.jpg").toLocal8Bit();
    writeFile(name, twelve);
    CreatePDF(1, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(pdfexport::addJpegFile(name.constData(), int(twelve.size())), pdfexport::AddOutcome::NotBaselineJfif);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Can't obtain image dimension from " + name.toStdString() + ". Skipped.\n");
    EXPECT_EQ(pdfexport::documentPageCount(), 0u);
}

// libjpeg decodes no JPEG wider than 65,500 pixels.
TEST_F(PdfExport, BitmapsBeyondWhatLibjpegDecodesAreRefused)
{
    // Room for one row of 65,535 pixels at 3 bytes each, 196,605 bytes after the header. The
    // accepted row of 65,500 pixels takes 196,500, already a multiple of 4, so it needs no
    // padding.
    std::vector<uint8_t> row(size_t(ZVJPegEnc::kHeaderBytes) + 65535 * 3, 0x80);
    CreatePDF(1, 1);
    for (int width : {65501, 65535}) {
        SCOPED_TRACE(width);
        testing::internal::CaptureStdout();
        EXPECT_EQ(pdfexport::addBitmap(row.data(), width, 1), pdfexport::AddOutcome::PictureTooLarge);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: Can't obtain image dimension from Skipped.\n");
        EXPECT_EQ(pdfexport::addBitmap(row.data(), 1, width), pdfexport::AddOutcome::PictureTooLarge);
    }
    EXPECT_EQ(pdfexport::documentPageCount(), 0u);

    // The widest accepted one decodes.
    ASSERT_TRUE(haveTool("djpeg"));
    // The encoder is called directly here to get a plain JPEG file that djpeg, libjpeg's own
    // decoder, can judge. With 65,501 refused above, 65,500 is tested as the exact edge.
    ZVJPegEnc enc;
    ASSERT_TRUE(enc.encode(65500, 1, row.data()));
    writeFile(dir.filePath("wide.jpg"), QByteArray(reinterpret_cast<const char*>(enc.outputBuffer()), enc.outputLength()));
    const RunResult r = run("djpeg", {"-outfile", dir.filePath("wide.ppm"), dir.filePath("wide.jpg")});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(pdfexport::addBitmap(row.data(), 65500, 1), pdfexport::AddOutcome::Added);
}

TEST_F(PdfExport, FailedSaveSaysSo)
{
    CreatePDF(1, 1);
    AddPage_JpegFile(jpegPath.data(), int(jpeg.size()));
    const QString target = dir.filePath("no/such/folder/x.pdf");
    testing::internal::CaptureStdout();
    save(target);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Can't write PDF file " + QFile::encodeName(target).toStdString() + ".\n");
    // The document is gone after a failed save too, so a caller cannot simply try another path but
    // has to build the pages again.
    EXPECT_FALSE(pdfexport::hasDocument());

    // A good save and a save without a document say nothing.
    CreatePDF(1, 1);
    // One capture spans both saves. The first shows that a document without pages is still
    // written; it also drops the document, so the second has nothing to write.
    testing::internal::CaptureStdout();
    save(dir.filePath("good.pdf"));
    save(dir.filePath("again.pdf"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(QFile::exists(dir.filePath("good.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("again.pdf")));
}

TEST_F(PdfExport, PageLimitMessageAndFailedSaveKeepsOldFile)
{
    ASSERT_TRUE(pdfexport::createDocument(1, 1));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(pdfexport::addJpegFile(jpegPath.constData(), int(jpeg.size())), pdfexport::AddOutcome::Added);
    testing::internal::CaptureStdout();
    // This is page 257, one past the limit; the count below stays at 256.
    AddPage_JpegFile(jpegPath.data(), int(jpeg.size()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Add JPEG into PDF Skipped. Reason: Reached Max Page Number (256) in single PDF.\n");
    EXPECT_EQ(pdfexport::documentPageCount(), 256u);
    EXPECT_FALSE(pdfexport::saveDocument(dir.filePath("no/such/folder/x.pdf")));
    EXPECT_FALSE(pdfexport::hasDocument());

    // an existing file stays untouched when the write cannot complete (read-only folder)
    const QString ro = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(ro));
    writeFile(ro + "/old.pdf", "previous");
    // Only the folder loses its write permission; old.pdf could still be opened for writing. The
    // failure expected below therefore means that a save creates a new file in the folder instead
    // of writing into the old one.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    const bool canStillWrite = QFile(ro + "/probe").open(QIODevice::WriteOnly);  // true when running as root
    // A new document is needed because the failed save above dropped the previous one.
    ASSERT_TRUE(pdfexport::createDocument(1, 1));
    const bool saved = pdfexport::saveDocument(ro + "/old.pdf");
    if (!canStillWrite) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(readFile(ro + "/old.pdf"), QByteArray("previous"));
    }
    // Write permission has to come back, or the temporary folder could not delete what is in ro.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(PdfExportSymbols, FiveExportsVisible)
{
    ASSERT_TRUE(haveTool("nm"));
    const RunResult r = run("nm", {"-D", "--defined-only", PDFEXPORT_LIBRARY});
    ASSERT_EQ(r.exitCode, 0);
    // The mangled names carry the parameter types, ff for two floats or Pci for char* and int, so
    // a changed signature fails as well as a missing function. The " T " before and the newline
    // after make it a match of the whole name of a global code symbol.
    for (const char* sym : {"_Z9CreatePDFff", "_Z16AddPage_JpegFilePci", "_Z15AddPage_BmpdataPhii",
                            "_Z13SaveToPdfFilePv", "_Z9SendEmailPPviPcS1_S0_i"})
        EXPECT_TRUE(r.out.contains(QByteArray(" T ") + sym + "\n")) << sym;
    // the encoder stays internal
    EXPECT_FALSE(r.out.contains("ZVJPegEnc"));
}
