/*
 * Checks the steps around an OCR run: saving the picture or an area as TIFF, writing text as RTF,
 * finding outside programs through registry keys, waiting for a text file, and running the engine
 * in the background. Files, keys and scripts are made inside a temporary folder for each test. The
 * runner reports its end by a signal, so the tests watch for that before they start it and read
 * the last result afterwards.
 */
#include "presenter/OcrHandOff.h"

#include <platform/RegistryStore.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace presenter;

namespace {
// A file that can't be opened reads as empty, so callers compare with content that is not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(OcrHandOff, PictureOrSelectedAreaSavedAsTiff)
{
    QTemporaryDir dir;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // One red pixel marks where the area cut out further down has to begin.
    picture.setPixel(10, 20, qRgb(255, 0, 0));
    const QString path = dir.filePath("tmp.tif");

    // An empty rectangle stands for the whole picture.
    ASSERT_TRUE(saveOcrPicture(picture, QRectF(), path));
    EXPECT_EQ(QImageReader(path).format(), "tiff");
    EXPECT_EQ(QImage(path).size(), QSize(200, 100));

    // Position and size truncated: (10.9, 20.7) 30.9 x 15.2 gives 10,20 30x15.
    ASSERT_TRUE(saveOcrPicture(picture, QRectF(10.9, 20.7, 30.9, 15.2), path));
    const QImage cut(path);
    EXPECT_EQ(cut.size(), QSize(30, 15));
    // Rounding would have put the corner at 11,21 and lost the red pixel. The exact colour also
    // requires the file to be saved without loss.
    EXPECT_EQ(cut.pixel(0, 0), qRgb(255, 0, 0));
    // An area beyond the picture is clipped; one outside keeps the old file.
    ASSERT_TRUE(saveOcrPicture(picture, QRectF(190, 90, 50, 50), path));
    // From 190,90 there are 10 columns and 10 rows left in the 200 x 100 picture.
    EXPECT_EQ(QImage(path).size(), QSize(10, 10));
    EXPECT_FALSE(saveOcrPicture(picture, QRectF(500, 500, 5, 5), path));
    EXPECT_FALSE(saveOcrPicture(QImage(), QRectF(), path));
    // Still the size of the clipped save, so neither refused call touched the file.
    EXPECT_EQ(QImage(path).size(), QSize(10, 10));
}

TEST(OcrHandOff, RtfResultHoldsTheText)
{
    struct Case { QString text; QByteArray body; };
    // Characters beyond ASCII become their decimal code and a "?" for readers without Unicode:
    // U+0101 is 257 and U+5F20 is 24352. The number is a signed 16-bit one, so U+FFFD gives 65533
    // - 65536 = -3.
    const Case cases[] = {
        {"HELLO 123", "HELLO 123"},
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"one\ntwo", "one\\par\ntwo"},
        {QString::fromUtf8("Zhāng 张"), "Zh\\u257?ng \\u24352?"},
        {QString::fromUtf8("\xef\xbf\xbd"), "\\u-3?"},  // U+FFFD as a signed value
    };
    for (const Case &c : cases) {
        const QByteArray rtf = rtfFromText(c.text);
        EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
        EXPECT_TRUE(rtf.contains(c.body)) << rtf.constData();
        // Braces escaped as text are taken off both counts, and the remaining ones, which open and
        // close groups, must balance.
        EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("120000.jpg.rtf");
    ASSERT_TRUE(writeRtfText("HELLO 123", path));
    EXPECT_EQ(readAll(path), rtfFromText("HELLO 123"));
}

TEST(OcrHandOff, OutsideProgramsFromTheirAppPathsKeys)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin") + "/";
    QDir().mkpath(bin);
    QFile exe(bin + "FineReader.exe");
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("#!/bin/sh\n");
    exe.close();
    exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner);

    const QString machine = dir.filePath("machine.ini");
    {
        // Creates an empty machine file, so the store has a file to read but no keys in it.
        QFile ini(machine);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    }
    platform::RegistryStore empty(dir.filePath("user.ini"), machine);
    EXPECT_EQ(outsideOcrProgram(empty, "FineReader.exe"), QString());

    platform::RegistryStore seeded(dir.filePath("user2.ini"), QString());
    // Both keys name the same folder, but only FineReader.exe exists there. A key whose program is
    // missing must give an empty path, like a missing key.
    seeded.seed(platform::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\FineReader.exe", "Path", bin);
    seeded.seed(platform::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OmniPage18.exe", "Path", bin);
    EXPECT_EQ(outsideOcrProgram(seeded, "FineReader.exe"), QFileInfo(bin + "FineReader.exe").absoluteFilePath());
    EXPECT_EQ(outsideOcrProgram(seeded, "OmniPage18.exe"), QString());
}

TEST(OcrHandOff, WaitForTextFileTriesThirtyTimes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("temp.txt");
    int pauses = 0;
    // The file appears during the fifteenth pause.
    EXPECT_TRUE(waitForTextFile(path, 30, [&] {
        // The callback takes the place of the pause, so the test needs no real time. The wait has
        // to look again after each call and end at the fifteenth.
        if (++pauses == 15) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("name\n");
        }
    }));
    EXPECT_EQ(pauses, 15);

    pauses = 0;
    EXPECT_FALSE(waitForTextFile(dir.filePath("never.txt"), 30, [&] { ++pauses; }));
    // Thirty tries mean thirty pauses before the wait gives up.
    EXPECT_EQ(pauses, 30);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("never.txt")));
}

TEST(OcrHandOff, RunnerRefusesASecondRunAndStopsTheFirst)
{
    QTemporaryDir dir;
    const QString fake = dir.filePath("fake-ocr");
    {
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script leaves partial text and then hangs, so the first run is still going when the
        // second is asked for.
        f.write("#!/bin/sh\n"
                "if [ \"$1\" = --list-langs ]; then echo eng; exit 0; fi\n"
                "printf partial > \"$2.txt\"\n"
                "exec sleep 60\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::white);
    const QString image = dir.filePath("tmp.png");
    ASSERT_TRUE(small.save(image));
    const QString outBase = dir.filePath("pic.jpg");

    OcrRunner runner(nullptr, fake);
    // The spy is connected before the start so that no signal can be missed.
    QSignalSpy finished(&runner, &OcrRunner::finished);
    ASSERT_TRUE(runner.start("eng", image, outBase));
    EXPECT_TRUE(runner.isRunning());
    EXPECT_FALSE(runner.start("eng", image, outBase));
    runner.stop();
    // No events are handled between the two calls, so stop() itself must have ended the running
    // state when it returns.
    EXPECT_FALSE(runner.isRunning());
    // wait() notices only signals that arrive after it is called; the count covers one that was
    // already sent during stop().
    EXPECT_TRUE(finished.wait(10000) || finished.count() == 1);
    EXPECT_EQ(runner.lastResult(), OcrEngine::Result::Stopped);
    EXPECT_FALSE(QFileInfo::exists(outBase + ".txt"));
    EXPECT_FALSE(QFileInfo::exists(outBase + ".part.txt"));
}

TEST(OcrHandOff, DefaultEngineOnARenderedTiff)
{
    QTemporaryDir dir;
    QImage page(900, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter ends with this block, before the page is saved.
        QPainter p(&page);
        QFont font("DejaVu Sans");
        font.setPixelSize(64);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(60, 180, "HELLO 123");
    }
    const QString image = dir.filePath("tmp.tif");
    ASSERT_TRUE(saveOcrPicture(page, QRectF(), image));
    const QString outBase = dir.filePath("120000.jpg");
    OcrRunner runner;
    QSignalSpy finished(&runner, &OcrRunner::finished);
    ASSERT_TRUE(runner.start("eng", image, outBase));
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(runner.lastResult(), OcrEngine::Result::Done) << runner.lastError().toStdString();
    // Tesseract may end its text with line breaks or a form feed, so the ends are trimmed before
    // the comparison.
    EXPECT_EQ(QString::fromUtf8(readAll(outBase + ".txt")).trimmed(), "HELLO 123");
}
