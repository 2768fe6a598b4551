#include "presenter/OcrEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace presenter;

namespace {

const char *kPageText =
    "The quick brown fox jumps over the lazy dog while seven\n"
    "wizards quietly brew a potion of golden honey and thyme.\n"
    "Every document camera stores pictures in a folder that\n"
    "the teacher chooses before the lesson begins each morning.\n"
    "Students read the projected page and answer questions about\n"
    "rivers, mountains, forests and the history of old harbours.";

QStringList words(const QString &text)
{
    return text.toLower().split(QRegularExpression("[^a-z0-9]+"), Qt::SkipEmptyParts);
}

// A page of the text at 300 dpi in DejaVu Sans 12 pt.
QString renderPage(const QString &path)
{
    const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (id < 0)
        return QString();
    QImage page(2480, 1200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(50);  // 12 pt at 300 dpi
    p.setFont(font);
    p.setPen(Qt::black);
    int y = 150;
    for (const QString &line : QString::fromLatin1(kPageText).split('\n')) {
        p.drawText(150, y, line);
        y += 80;
    }
    p.end();
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    return page.save(path) ? path : QString();
}

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void writeFile(const QString &path, const QByteArray &data, bool executable = false)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

}  // namespace

TEST(OcrEngine, ReadsARenderedEnglishPage)
{
    QTemporaryDir dir;
    const QString image = renderPage(dir.filePath("tmp.tif"));
    ASSERT_FALSE(image.isEmpty()) << "the TIFF writer or the font is missing";
    const QString outBase = dir.filePath("120000.jpg");
    writeFile(outBase + ".txt", "older result");

    OcrEngine engine;
    ASSERT_EQ(engine.run("eng", image, outBase), OcrEngine::Result::Done) << engine.errorText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(outBase + ".part.txt"));

    const QStringList expected = words(kPageText);
    QStringList got = words(readAll(outBase + ".txt"));
    int found = 0;
    for (const QString &w : expected) {
        const int at = got.indexOf(w);
        if (at >= 0) {
            ++found;
            got.removeAt(at);
        }
    }
    EXPECT_GE(found * 100, expected.size() * 95) << found << " of " << expected.size();
}

TEST(OcrEngine, MissingEngineDataOrPictureIsReported)
{
    QTemporaryDir dir;
    const QString image = dir.filePath("tmp.png");
    QImage small(40, 40, QImage::Format_RGB32);
    small.fill(Qt::white);
    ASSERT_TRUE(small.save(image));
    const QString outBase = dir.filePath("out");

    OcrEngine missing("/nonexistent/tesseract");
    EXPECT_EQ(missing.run("eng", image, outBase), OcrEngine::Result::EngineMissing);
    EXPECT_FALSE(missing.errorText().isEmpty());

    OcrEngine engine;
    EXPECT_EQ(engine.run("kor", image, outBase), OcrEngine::Result::LanguageMissing);
    EXPECT_TRUE(engine.errorText().contains("kor")) << engine.errorText().toStdString();
    EXPECT_EQ(engine.run("eng", dir.filePath("none.tif"), outBase), OcrEngine::Result::Failed);
    EXPECT_FALSE(QFileInfo::exists(outBase + ".txt"));

    // The Office engine does not exist here: "not usable".
    EXPECT_EQ(Do_OCR("", image, outBase, 0, engine), 1);
    EXPECT_NE(Do_OCR("kor", image, outBase, 1, engine), 0);
}

TEST(OcrEngine, StopEndsTheChildAndLeavesNoPartialFile)
{
    QTemporaryDir dir;
    // An engine that writes half its text, notes its pid and hangs.
    const QString fake = dir.filePath("fake-ocr");
    writeFile(fake,
              "#!/bin/sh\n"
              "if [ \"$1\" = --list-langs ]; then echo 'List of languages (1):'; echo eng; exit 0; fi\n"
              "printf 'half a line' > \"$2.txt\"\n"
              "echo $$ > \"$2.pid\"\n"
              "exec sleep 60\n",
              true);
    const QString image = dir.filePath("tmp.png");
    QImage small(40, 40, QImage::Format_RGB32);
    small.fill(Qt::white);
    ASSERT_TRUE(small.save(image));
    const QString outBase = dir.filePath("120000.jpg");
    writeFile(outBase + ".txt", "older result");

    OcrEngine engine(fake);
    OcrEngine::Result result = OcrEngine::Result::Done;
    std::thread worker([&] { result = engine.run("eng", image, outBase); });
    const QString pidFile = outBase + ".part.pid";
    while (!QFileInfo::exists(pidFile) || QFileInfo(pidFile).size() == 0)
        std::this_thread::yield();
    const pid_t pid = pid_t(readAll(pidFile).trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    engine.stop();
    worker.join();

    EXPECT_EQ(result, OcrEngine::Result::Stopped);
    EXPECT_NE(::kill(pid, 0), 0) << "the engine still runs";
    EXPECT_FALSE(QFileInfo::exists(outBase + ".part.txt"));
    EXPECT_EQ(readAll(outBase + ".txt"), "older result");

    // A stop that came before the run is cleared by reset().
    engine.reset();
    QFile::remove(pidFile);
    std::thread again([&] { result = engine.run("eng", image, outBase); });
    while (!QFileInfo::exists(pidFile) || QFileInfo(pidFile).size() == 0)
        std::this_thread::yield();
    engine.stop();
    again.join();
    EXPECT_EQ(result, OcrEngine::Result::Stopped);
}
