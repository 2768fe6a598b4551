// The build-time tool: bad input stops the build with a message, good input
// gives pictures of the listed sizes and types.
#include "resources/Scramble.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Outcome of one tool process. exitCode is -1 when the process crashed, so a crash can't pass for
// the tool's own failure code 1.
struct ToolRun {
    int exitCode;
    QString errors;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In a build with AddressSanitizer a leak report at exit would add text to stderr and change
    // the exit code that the tests compare.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    tool.setProcessEnvironment(env);
    tool.start(RESOURCE_TOOL, arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardError())};
}

// A failed ASSERT leaves only this function, so the calling test still runs on and fails later at
// whatever needed the file.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// The rectangle ends at y = 24 of 48 and the rest stays transparent, so one source serves the
// colour, transparency and white-fill checks.
const QByteArray kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">
<rect x="4" y="4" width="40" height="20" fill="#F26B21"/></svg>)";

} // namespace

TEST(ResourceTool, RendersEveryListedType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("square.svg"), kSquare);
    // Covers a comment line, a blank line, a trailing comment and a name with its own folder,
    // which must land beside images and not in it.
    writeFile(dir.filePath("list.txt"), "# comment\n\n"
                                        "a.png 30x20 square.svg\n"
                                        "b.jpg 16x16 square.svg   # trailing comment\n"
                                        "c.gif 24x24 square.svg\n"
                                        "res/d.ico 16x16 square.svg\n");
    const ToolRun run = runTool({"icons", dir.filePath("list.txt"), dir.path(), dir.filePath("out")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QImage png(dir.filePath("out/images/a.png"));
    // Asserted, not expected, because the pixel reads below need an image that holds those
    // coordinates.
    ASSERT_EQ(png.size(), QSize(30, 20));
    // With 20 rows for 48 units the rectangle ends at 24 * 20 / 48 = 10, so row 15 is below it and
    // row 5 inside.
    EXPECT_EQ(qAlpha(png.pixel(15, 15)), 0) << "lower half left transparent";
    EXPECT_EQ(QColor(png.pixel(15, 5)), QColor(0xF2, 0x6B, 0x21));

    QImageReader jpeg(dir.filePath("out/images/b.jpg"));
    EXPECT_EQ(jpeg.format(), QByteArray("jpeg"));
    const QImage jpegImage = jpeg.read();
    ASSERT_EQ(jpegImage.size(), QSize(16, 16));
    // The rectangle ends at row 8 of 16, so row 13 shows the background. JPEG is lossy, hence near
    // white instead of exactly 255.
    EXPECT_GT(qGray(jpegImage.pixel(8, 13)), 230) << "transparent parts become white";

    QMovie gif(dir.filePath("out/images/c.gif"));
    ASSERT_TRUE(gif.isValid());
    EXPECT_EQ(gif.frameCount(), 12);

    QImageReader ico(dir.filePath("out/res/d.ico"));
    EXPECT_EQ(ico.format(), QByteArray("ico"));
    EXPECT_EQ(ico.read().size(), QSize(16, 16));
}

TEST(ResourceTool, BadListsFail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("square.svg"), kSquare);
    writeFile(dir.filePath("broken.svg"), "<svg><rect");
    struct Case {
        const char *list;
        const char *message;
    };
    // "72" lacks a height, 0x72 is an empty size and "extra" makes a fourth field. The bmp case
    // names a good source because the tool loads the SVG before it looks at the picture type.
    const std::vector<Case> cases = {
        {"a.png 72\n", "expected"},
        {"a.png 0x72 square.svg\n", "expected"},
        {"a.png 72x72 square.svg extra\n", "expected"},
        {"a.png 72x72 missing.svg\n", "not a valid SVG"},
        {"a.png 72x72 broken.svg\n", "not a valid SVG"},
        {"a.bmp 72x72 square.svg\n", "unknown picture type"},
        {"# nothing\n", "lists no pictures"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        writeFile(dir.filePath("list.txt"), c.list);
        const ToolRun run = runTool({"icons", dir.filePath("list.txt"), dir.path(), dir.filePath("out")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
    }
}

TEST(ResourceTool, ScramblesAndRefusesEmptyInput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The tool does not look into its input, so any non-empty bytes will do.
    const QByteArray plain("not really a qm, but any bytes");
    writeFile(dir.filePath("in.qm"), plain);
    ASSERT_EQ(runTool({"scramble", dir.filePath("in.qm"), dir.filePath("out")}).exitCode, 0);
    QFile out(dir.filePath("out"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(resources::descrambleTranslation(out.readAll()), plain);

    writeFile(dir.filePath("empty.qm"), QByteArray());
    EXPECT_EQ(runTool({"scramble", dir.filePath("empty.qm"), dir.filePath("out2")}).exitCode, 1);
    // Empty input is refused before the output is opened, so no file may appear.
    EXPECT_FALSE(QFile::exists(dir.filePath("out2")));
    EXPECT_EQ(runTool({"scramble", dir.filePath("missing.qm"), dir.filePath("out3")}).exitCode, 1);
    EXPECT_EQ(runTool({"unknown"}).exitCode, 1);
}
