/*
 * Runs pdfexport::folderToPdf on temporary folders and judges it by its return value, the text it
 * prints and the PDF it leaves. makeJpeg returns the exact bytes of each picture, so they can be
 * compared with what pdfimages takes back out. Stdout is captured around the calls because the
 * messages are part of the result, and each capture must be closed before the next one starts.
 */
#include "FolderToPdf.h"

#include "TestTools.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testtools;

namespace {
QByteArray makeJpeg(const QString& path, const QString& source)
{
    // Interlacing in a JPEG means progressive coding, which the PDF writer refuses, so it is
    // turned off here.
    const auto r = run("convert", {"-size", "40x30", source, "-quality", "80", "-interlace", "none", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return readFile(path);
}
} // namespace

TEST(FolderToPdf, EmptyFolderIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("picture.png"), "not considered");
    const QString pdf = dir.filePath("out.pdf");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pdfexport::folderToPdf(dir.path(), pdf));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No *.jpg files in current directory!\n");
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(FolderToPdf, EveryJpegOfTheFolderInNameOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray b = makeJpeg(dir.filePath("b.jpg"), "gradient:red-blue");
    const QByteArray a = makeJpeg(dir.filePath("A.JPG"), "gradient:white-black");
    makeJpeg(dir.filePath("c.png"), "gradient:green-blue");
    writeFile(dir.filePath("broken.jpg"), "this is no picture");
    // A directory with a matching name is expected to leave no trace, neither a page nor a line of
    // output.
    QDir(dir.path()).mkdir("sub.jpg");
    const QString out = dir.filePath("out");
    QDir().mkdir(out);
    const QString pdf = out + "/all.pdf";

    testing::internal::CaptureStdout();
    ASSERT_TRUE(pdfexport::folderToPdf(dir.path(), pdf));
    const std::string said = testing::internal::GetCapturedStdout();
    // b.jpg was made first, so the order comes from the names: A, b, then broken, as '.' sorts
    // before 'r'. The bad picture costs a warning, not the whole PDF.
    EXPECT_EQ(said,
              "Adding A.JPG (40x30) into PDF\n"
              "Adding b.jpg (40x30) into PDF\n"
              "Warning: Can't obtain image dimension from broken.jpg. Skipped.\n");

    const auto check = run("qpdf", {"--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const auto info = run("pdfinfo", {pdf});
    EXPECT_TRUE(info.out.contains("Pages:           2")) << info.out.toStdString();
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    const auto images = run("pdfimages", {"-j", pdf, out + "/x"});
    ASSERT_EQ(images.exitCode, 0);
    EXPECT_EQ(readFile(out + "/x-000.jpg"), a);
    EXPECT_EQ(readFile(out + "/x-001.jpg"), b);

    // A target that cannot be written: false, nothing left behind.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pdfexport::folderToPdf(dir.path(), dir.filePath("missing/all.pdf")));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

TEST(FolderToPdf, OnlyUnreadablePicturesWriteNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("x.jpg"), "no");
    testing::internal::CaptureStdout();
    // A .jpg is found here but gives no page, which counts as failure just like an empty folder.
    EXPECT_FALSE(pdfexport::folderToPdf(dir.path(), dir.filePath("x.pdf")));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}
