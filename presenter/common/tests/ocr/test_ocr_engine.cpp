/*
 * Runs the OCR engine class against the real tesseract and against small shell scripts that play
 * the engine, so that results, errors, stopping and the child's environment can each be checked.
 * Pages are drawn at test time from one known text, and the recognised words are compared with it.
 * The scripts answer a --list-langs query and otherwise take their second argument as the output
 * base, to which they add an ending. A run blocks its caller, so tests that stop or time one put
 * it on a worker thread and poll a file or a flag.
 */
#include "presenter/OcrEngine.h"

#include <platform/ProcessLauncher.h>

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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

using namespace presenter;

namespace {

// The capture repeats these six lines, and the busy-cores test looks for five of the words spelled
// and capitalised as they are here.
const char *kPageText =
    "The quick brown fox jumps over the lazy dog while seven\n"
    "wizards quietly brew a potion of golden honey and thyme.\n"
    "Every document camera stores pictures in a folder that\n"
    "the teacher chooses before the lesson begins each morning.\n"
    "Students read the projected page and answer questions about\n"
    "rivers, mountains, forests and the history of old harbours.";

// Lower case and a split at everything but a-z and 0-9 make the comparison blind to case,
// punctuation and line breaks: "harbours." becomes "harbours".
QStringList words(const QString &text)
{
    return text.toLower().split(QRegularExpression("[^a-z0-9]+"), Qt::SkipEmptyParts);
}

// A page of the text at 300 dpi in DejaVu Sans 12 pt.
QString renderPage(const QString &path)
{
    const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // An empty path tells the caller that the font is missing, just as it does below when the
    // picture can't be saved.
    if (id < 0)
        return QString();
    QImage page(2480, 1200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(50);  // 12 pt at 300 dpi
    p.setFont(font);
    p.setPen(Qt::black);
    // Baselines run from 150 to 550 in steps of 80, so all six lines fit the height of 1200.
    int y = 150;
    for (const QString &line : QString::fromLatin1(kPageText).split('\n')) {
        p.drawText(150, y, line);
        y += 80;
    }
    p.end();
    // 300 dots per inch divided by 0.0254 m is 11811 dots per metre. The file then states the
    // resolution the letter size was chosen for.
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
    // A fatal assertion needs a function that returns void, and it leaves this helper, not the
    // test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// Every core kept busy by a spinning thread at this program's priority, as
// on a machine that compiles or encodes meanwhile.
class BusyCores {
public:
    BusyCores()
    {
        // hardware_concurrency() may return 0 when the number is unknown, so at least two threads
        // spin.
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                // volatile keeps the compiler from removing a loop whose result nobody reads.
                volatile unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyCores()
    {
        // The flag must be set before the joins, or the first join would wait forever.
        stop_ = true;
        for (std::thread &t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// Removes a variable from this program's environment for a test's length.
class WithoutVariable {
public:
    // Whether the variable was set is kept apart from its value, because an unset variable and one
    // set to nothing both read as an empty array. Both are read before the variable is removed,
    // and the removal holds for the whole process.
    explicit WithoutVariable(const char *name) : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qunsetenv(name);
    }
    ~WithoutVariable()
    {
        // A variable that was not set before stays unset instead of coming back empty.
        if (had_)
            qputenv(name_, saved_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char *name_;
    QByteArray saved_;
    bool had_;
};

// A 5-megapixel capture of a printed page: lines of text at 12 pt.
QString renderCapture(const QString &path)
{
    const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (id < 0)
        return QString();
    // 2592 x 1944 is about 5.04 million pixels. The last of the 24 lines has its baseline at 120 +
    // 23 * 74 = 1822, still inside the page.
    QImage page(2592, 1944, QImage::Format_RGB32);
    page.fill(QColor(236, 236, 230));
    QPainter p(&page);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(44);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    const QStringList lines = QString::fromLatin1(kPageText).split('\n');
    for (int row = 0; row < 24; ++row)
        p.drawText(140, 120 + row * 74, lines[row % lines.size()]);
    p.end();
    return page.save(path, "JPG", 92) ? path : QString();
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
    // The engine writes under a ".part" name first, and a finished run must not leave that file
    // beside the result.
    EXPECT_FALSE(QFileInfo::exists(outBase + ".part.txt"));

    const QStringList expected = words(kPageText);
    QStringList got = words(readAll(outBase + ".txt"));
    int found = 0;
    for (const QString &w : expected) {
        const int at = got.indexOf(w);
        if (at >= 0) {
            ++found;
            // Each recognised word is used up by one match, so a word that occurs several times,
            // such as "the", has to be read that many times.
            got.removeAt(at);
        }
    }
    // Multiplying both sides avoids rounding. The text has 57 words and 57 * 95 = 5415, so 55
    // found words pass (5500) and 54 do not (5400).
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
    // This needs a machine without Korean data; with it installed the run would not end in
    // LanguageMissing.
    EXPECT_EQ(engine.run("kor", image, outBase), OcrEngine::Result::LanguageMissing);
    EXPECT_TRUE(engine.errorText().contains("kor")) << engine.errorText().toStdString();
    EXPECT_EQ(engine.run("eng", dir.filePath("none.tif"), outBase), OcrEngine::Result::Failed);
    // None of the three failed runs may leave a result file under the shared output base.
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
    // exec lets sleep take over the shell's process, so the pid noted just before is that of the
    // process that hangs. The text is written before the pid, so a filled pid file means that the
    // partial text is there too.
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
    // The worker writes result, and this thread reads it only after the join.
    std::thread worker([&] { result = engine.run("eng", image, outBase); });
    const QString pidFile = outBase + ".part.pid";
    // The shell creates the file before echo fills it, so waiting for its existence alone could
    // read an empty pid.
    while (!QFileInfo::exists(pidFile) || QFileInfo(pidFile).size() == 0)
        std::this_thread::yield();
    const pid_t pid = pid_t(readAll(pidFile).trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    engine.stop();
    worker.join();

    EXPECT_EQ(result, OcrEngine::Result::Stopped);
    // Signal 0 delivers nothing and only asks whether the process exists. A child that has ended
    // but was not waited for still exists, so this also checks that the run collected it.
    EXPECT_NE(::kill(pid, 0), 0) << "the engine still runs";
    EXPECT_FALSE(QFileInfo::exists(outBase + ".part.txt"));
    // The stopped run must leave the result of an earlier one untouched.
    EXPECT_EQ(readAll(outBase + ".txt"), "older result");

    // A stop that came before the run is cleared by reset().
    engine.reset();
    // The pid file of the first run has to go, or the wait below would end at once and the stop
    // could come before the second engine has started.
    QFile::remove(pidFile);
    std::thread again([&] { result = engine.run("eng", image, outBase); });
    while (!QFileInfo::exists(pidFile) || QFileInfo(pidFile).size() == 0)
        std::this_thread::yield();
    engine.stop();
    again.join();
    EXPECT_EQ(result, OcrEngine::Result::Stopped);
}

// The engine runs with one OpenMP thread whatever this program's
// environment says (the tests' own environment limits it for every test, so
// it is removed here): with more, its threads wait for each other on busy
// cores and a capture takes minutes. On a full-size capture with every core
// busy the engine returns in seconds; the wait for it is bounded far below
// the minutes the unlimited engine takes there.
TEST(OcrEngine, AFullSizeCaptureOnBusyCoresIsReadInSeconds)
{
    WithoutVariable unlimited("OMP_THREAD_LIMIT");
    QTemporaryDir dir;

    // What the engine's child finds in its environment.
    const QString fake = dir.filePath("fake-ocr");
    // This script returns the variable's value as its text, so an unset one would give "limit "
    // with nothing after it instead of "limit 1".
    writeFile(fake,
              "#!/bin/sh\n"
              "if [ \"$1\" = --list-langs ]; then echo 'List of languages (1):'; echo eng; exit 0; fi\n"
              "printf 'limit %s' \"$OMP_THREAD_LIMIT\" > \"$2.txt\"\n",
              true);
    const QString small = dir.filePath("small.png");
    QImage blank(40, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ASSERT_TRUE(blank.save(small));
    OcrEngine standIn(fake);
    ASSERT_EQ(standIn.run("eng", small, dir.filePath("env")), OcrEngine::Result::Done) << standIn.errorText().toStdString();
    EXPECT_EQ(readAll(dir.filePath("env.txt")), "limit 1");

    // The skip comes after the environment check, which needs no tesseract and so runs on every
    // machine.
    if (platform::ProcessLauncher::resolve("tesseract").isEmpty())
        GTEST_SKIP() << "tesseract is not installed";
    const QString image = renderCapture(dir.filePath("capture.jpg"));
    ASSERT_FALSE(image.isEmpty()) << "the JPEG writer or the font is missing";
    const QString outBase = dir.filePath("capture");

    OcrEngine engine;
    // Atomic because this thread polls it while the worker sets it; result is plain and is read
    // after the join.
    std::atomic<bool> finished{false};
    OcrEngine::Result result = OcrEngine::Result::Failed;
    {
        // The spinning threads live for this block only, so they are gone before the text is
        // checked.
        BusyCores busy;
        std::thread worker([&] {
            result = engine.run("eng", image, outBase);
            finished = true;
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!finished && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Without the stop the join would last as long as the engine does. A stopped run then
        // fails the assertion below instead of blocking the test.
        if (!finished)
            engine.stop();
        worker.join();
    }
    ASSERT_EQ(result, OcrEngine::Result::Done)
        << "the engine had not finished after 120 s with every core busy: " << engine.errorText().toStdString();
    const QString text = readAll(outBase + ".txt");
    // One word from each of the first five lines of the page text, compared with its capitals.
    for (const char *w : {"quick", "wizards", "document", "teacher", "Students"})
        EXPECT_TRUE(text.contains(w)) << w << " in " << text.toStdString();
}
