// The OCR run's outside programs: exact argument lists, both output
// encodings, the layout markers, time-outs and stopping, with small fake
// programs; and a whole run through the page tool and tesseract.
#include "OcrFixtures.h"
#include "scanner_ocrdoc/OcrPipeline.h"
#include "scanner_ocrdoc/qdocxproc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

using namespace scanner;
using namespace scanner::testing;

namespace {
// Puts a /bin/sh line in front of body, makes the file executable for its owner and returns its
// path. The file is closed before anyone runs it, because Linux refuses to execute a file that is
// still open for writing. The script lives only as long as dir.
QString writeScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Gives a null string when the file can't be opened, so a missing file shows up in the caller as a
// failed comparison.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

TEST(OcrPipeline, ArgumentListsAsTheProgramsExpect)
{
    EXPECT_EQ(OcrPipeline::pageToolArguments("/p/tmp132fwet3.jpg", "/work"),
              QStringList({"--layout=1", "--rotate=0.0", "--color-mode=black_and_white", "--deskew=auto",
                           "--depth-perception=2.0", "--dpi=300", "--output-dpi=300", "--despeckle=off",
                           "--dewarping=off", "/p/tmp132fwet3.jpg", "/work"}));
    // The name is cut at its first dot, not its last: a.b.jpg becomes a.tif, not a.b.tif.
    EXPECT_EQ(OcrPipeline::cleanedImagePath("/p/a.b.jpg", "/work"), "/work/a.tif");
    // Flavour 0 puts --image_dir= in front of the image path and flavour 1 passes the bare path.
    // The two numbers follow as arguments of their own.
    EXPECT_EQ(OcrPipeline::engineArguments(0, "/work/a.tif", 1, 0),
              QStringList({"--image_dir=/work/a.tif", "1", "0"}));
    EXPECT_EQ(OcrPipeline::engineArguments(1, "/work/a.tif", 0, 0), QStringList({"/work/a.tif", "0", "0"}));
    // Of these three codes only chi_sim gives 0; eng and deu both give 1.
    EXPECT_EQ(OcrPipeline::languageFlag("eng", 0), 1);
    EXPECT_EQ(OcrPipeline::languageFlag("chi_sim", 1), 0);
    EXPECT_EQ(OcrPipeline::languageFlag("deu", 1), 1);
}

TEST(OcrPipeline, LayoutBetweenTheMarkers)
{
    // Log lines before the start marker are dropped, and the line break in front of the end marker
    // is not part of the layout.
    EXPECT_EQ(OcrPipeline::layoutText("loading model\r\nstep 2\ntextstart{:}{\"a\":1}\r\ntextend{:}\r\n"),
              "{\"a\":1}");
    // The end marker counts only after \r\n; after a bare \n there is no layout.
    EXPECT_EQ(OcrPipeline::layoutText("textstart{:}{\"a\":1}\ntextend{:}"), "");
    EXPECT_EQ(OcrPipeline::layoutText("{\"a\":1}\r\ntextend{:}"), "");
    // Both markers are there but in the wrong order, which must give an empty text and not a
    // negative length.
    EXPECT_EQ(OcrPipeline::layoutText("\r\ntextend{:}textstart{:}"), "");
}

TEST(OcrPipeline, GbkOutputIsDecodedWithoutTouchingTheLocaleCodec)
{
    // The locale codec belongs to the whole process, so a decoder that swapped it would change
    // every local 8-bit conversion elsewhere. The pointer is compared again at the end.
    QTextCodec *before = QTextCodec::codecForLocale();
    // Four GBK bytes for two characters: d6 d0 is 中 and ce c4 is 文. Read as UTF-8 they would not
    // give these characters.
    const QByteArray gbk("textstart{:}\xd6\xd0\xce\xc4\r\ntextend{:}");
    EXPECT_EQ(OcrPipeline::layoutText(OcrPipeline::decodeEngineOutput(gbk, 1)), QString::fromUtf8("中文"));
    EXPECT_EQ(OcrPipeline::decodeEngineOutput(QString::fromUtf8("中文").toUtf8(), 0), QString::fromUtf8("中文"));
    EXPECT_EQ(QTextCodec::codecForLocale(), before);
}

TEST(OcrPipeline, MissingFailingAndSlowPrograms)
{
    QTemporaryDir dir;
    OcrToolConfig tools;
    // This limit holds for each program the pipeline runs, so fail.sh too has to end within 300 ms
    // to be reported as Failed and not as TimedOut.
    tools.timeoutMs = 300;
    OcrPipeline pipeline(tools);
    QByteArray out;
    EXPECT_EQ(pipeline.runProgram(dir.filePath("nothing-here"), {}, &out), OcrPipeline::ProgramMissing);
    EXPECT_FALSE(pipeline.errorText().isEmpty());
    // The exit code decides: output printed before exit 3 does not make the run a success.
    EXPECT_EQ(pipeline.runProgram(writeScript(dir, "fail.sh", "echo partial\nexit 3\n"), {}, &out),
              OcrPipeline::Failed);
    QElapsedTimer clock;
    clock.start();
    // exec replaces the shell with sleep, so the process the pipeline ends is the sleeping one and
    // no grandchild is left behind.
    EXPECT_EQ(pipeline.runProgram(writeScript(dir, "slow.sh", "exec sleep 600\n"), {}, &out), OcrPipeline::TimedOut);
    EXPECT_TRUE(pipeline.errorText().contains("did not finish within")) << pipeline.errorText().toStdString();
    // Far below the 600 s of the sleep, which proves the child was not waited out, and far above
    // 300 ms, so that a loaded machine still passes.
    EXPECT_LT(clock.elapsed(), 120000);
    // A page tool that writes nothing is a failure, not an empty page.
    tools.pageTool = writeScript(dir, "lazy.sh", "exit 0\n");
    OcrPipeline lazy(tools);
    QString cleaned;
    EXPECT_EQ(lazy.cleanPage(dir.filePath("a.jpg"), dir.path(), &cleaned), OcrPipeline::Failed);
}

TEST(OcrRun, FakeEngineBothFlavoursWriteTheWorkbook)
{
    for (int flavour : {0, 1}) {
        QTemporaryDir dir;
        const QString work = dir.filePath("work");
        ASSERT_TRUE(QDir().mkpath(work));
        QImage page(200, 100, QImage::Format_RGB32);
        page.fill(Qt::white);
        const QString image = dir.filePath("tmp132fwet3.jpg");
        ASSERT_TRUE(page.save(image));
        QByteArray json = ocrJson(ocrFixturePage());
        // The fixture's JSON is UTF-8. For flavour 1 the same text is re-encoded as GBK, so both
        // rounds carry one layout in two encodings.
        QByteArray printed = flavour == 0 ? json : QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(json));
        QFile payload(dir.filePath("layout.txt"));
        ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
        // The output goes through a file that the script prints with cat, so neither its quotes
        // nor its GBK bytes pass through the shell's quoting.
        payload.write("engine log line\r\ntextstart{:}" + printed + "\r\ntextend{:}\r\n");
        payload.close();
        OcrToolConfig tools;
        tools.pageTool = QStringLiteral(PAGETOOL_PATH);
        // The fake engine first records its arguments, then prints the payload. printf repeats its
        // format for each argument, which gives one argument a line in args.txt.
        tools.engine = writeScript(dir, "engine.sh",
                                   "printf '%s\\n' \"$@\" > '" + dir.filePath("args.txt").toUtf8() + "'\ncat '" +
                                       payload.fileName().toUtf8() + "'\n");
        tools.engineFlavour = flavour;
        const QString output = dir.filePath("page.jpg.xls");
        qdocxproc run(image, QString(), output, tools, work);
        run.setOcrLanguage(0, "eng");
        run.setOutputType(OcrExcelOutput);
        // The spy has to be connected before start(), or a quick run could send freeself with
        // nobody counting it.
        QSignalSpy done(&run, &qdocxproc::freeself);
        run.start();
        ASSERT_TRUE(done.wait(300000));
        // The signal comes while the run's thread may still be winding up. Waiting for the thread
        // as well keeps run from being destroyed under it at the end of the round.
        ASSERT_TRUE(run.wait(60000));
        EXPECT_TRUE(run.written()) << run.errorText().toStdString();
        EXPECT_TRUE(QFileInfo(output).size() > 0);
        const QString cleaned = work + "/tmp132fwet3.tif";
        EXPECT_TRUE(QFileInfo::exists(cleaned));
        const QString first = flavour == 0 ? "--image_dir=" + cleaned : cleaned;
        // The whole argument list in order: the image in the flavour's own form, then 1 and 0. An
        // extra or missing argument changes the file and fails the comparison.
        EXPECT_EQ(readAll(dir.filePath("args.txt")), first + "\n1\n0\n");
        // 300 dots per inch divided by 0.0254 m per inch is 11811.02, stored as 11811. The cleaned
        // image therefore carries the output resolution asked of the page tool.
        EXPECT_EQ(QImage(cleaned).dotsPerMeterX(), 11811);
    }
}

TEST(OcrRun, StopEndsTheChildAndWritesNothing)
{
    QTemporaryDir dir;
    QImage page(50, 50, QImage::Format_RGB32);
    page.fill(Qt::white);
    ASSERT_TRUE(page.save(dir.filePath("p.jpg")));
    OcrToolConfig tools;
    // The script leaves a file as its sign of life and then turns into a sleep that would outlast
    // every wait in this test.
    tools.engine = writeScript(dir, "hang.sh", "touch '" + dir.filePath("started").toUtf8() + "'\nexec sleep 600\n");
    const QString output = dir.filePath("p.jpg.doc");
    qdocxproc run(dir.filePath("p.jpg"), QString(), output, tools, dir.path());
    run.setOutputType(OcrWordOutput);
    QSignalSpy done(&run, &qdocxproc::freeself);
    run.start();
    // Stopping earlier could end the run before it has a child at all; only once the file is there
    // does stop() meet a running engine.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath("started")), 120000);
    QElapsedTimer clock;
    // The clock starts after the page tool's work, so it measures only how long stopping takes.
    clock.start();
    run.stop();
    ASSERT_TRUE(done.wait(120000));
    EXPECT_TRUE(run.wait(60000));
    // Less than the 600 s sleep, so the engine was ended and did not run out by itself.
    EXPECT_LT(clock.elapsed(), 100000);
    EXPECT_TRUE(run.stopped());
    EXPECT_FALSE(run.written());
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST(OcrRun, GeneratedPageThroughPageToolAndTesseract)
{
    if (QStandardPaths::findExecutable("tesseract").isEmpty()) GTEST_SKIP() << "tesseract is not installed";
    QTemporaryDir dir;
    QImage page(1700, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&page);
        p.setPen(Qt::black);
        QFont heading("DejaVu Sans", 40, QFont::Bold);
        heading.setPixelSize(64);
        p.setFont(heading);
        p.drawText(QPoint(500, 150), "Harvest");
        QFont body("DejaVu Sans");
        body.setPixelSize(36);
        p.setFont(body);
        p.drawText(QPoint(150, 300), "Apples ripen slowly");
        p.drawText(QPoint(150, 380), "Pears follow later");
    }
    const QString image = dir.filePath("tmp132fwet3.jpg");
    ASSERT_TRUE(page.save(image, "JPG", 95));
    OcrToolConfig tools;
    tools.pageTool = QStringLiteral(PAGETOOL_PATH);
    const QString output = dir.filePath("page.jpg.txt");
    qdocxproc run(image, QString(), output, tools, dir.path());
    run.setOcrLanguage(0, "eng");
    run.setOutputType(OcrTextOutput);
    QSignalSpy done(&run, &qdocxproc::freeself);
    run.start();
    ASSERT_TRUE(done.wait(600000));
    run.wait(60000);
    ASSERT_TRUE(run.written()) << run.errorText().toStdString();
    const QString text = readAll(output);
    // Single words are looked for, not whole lines, so one misread letter elsewhere on the page
    // does not fail the test.
    for (const char *w : {"Harvest", "Apples", "ripen", "Pears"}) EXPECT_TRUE(text.contains(w)) << w << text.toStdString();
    // The heading comes first, on its own line.
    EXPECT_LT(text.indexOf("Harvest"), text.indexOf("Apples"));
}

namespace {
// A page of text lines drawn at 40 pixels, left-aligned at x = 150.
QImage textPage(const QStringList &lines, const QString &family, int pixelSize = 40)
{
    QImage page(1700, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(Qt::black);
    QFont font(family);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    int y = 300;
    for (const QString &line : lines) {
        p.drawText(QPoint(150, y), line);
        // The step between baselines is 1.75 times the type size: 40 gives 70 and 56 gives 98. The
        // multiplication has to come first, since 7 / 4 alone is 1 in integers.
        y += pixelSize * 7 / 4;
    }
    return page;
}

// One run through the page tool and tesseract; the output's text, or a
// null string when nothing was written.
QByteArray tesseractRun(const QTemporaryDir &dir, const QImage &page, int type, const QString &language,
                        const QString &outputName)
{
    // The name is fixed, so two runs need two directories. The cleaned page stays behind there as
    // tmp132fwet3.tif, which TesseractChineseKeepsTheEnginesOwnSpacing reads again.
    const QString image = dir.filePath("tmp132fwet3.jpg");
    EXPECT_TRUE(page.save(image, "JPG", 95));
    OcrToolConfig tools;
    tools.pageTool = QStringLiteral(PAGETOOL_PATH);
    const QString output = dir.filePath(outputName);
    qdocxproc run(image, QString(), output, tools, dir.path());
    run.setOcrLanguage(0, language);
    run.setOutputType(type);
    QSignalSpy done(&run, &qdocxproc::freeself);
    run.start();
    // The checks here are EXPECT and not ASSERT, because ASSERT returns without a value and this
    // function has to return the text. After a failure the run goes on and the caller gets
    // whatever was written.
    EXPECT_TRUE(done.wait(600000));
    run.wait(60000);
    EXPECT_TRUE(run.written()) << run.errorText().toStdString();
    QFile f(output);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool haveTesseractLanguage(const QString &code)
{
    if (QStandardPaths::findExecutable("tesseract").isEmpty()) return false;
    QProcess p;
    p.start("tesseract", {"--list-langs"});
    if (!p.waitForFinished(60000)) return false;
    // Both output channels are searched, so it doesn't matter on which one the list is printed.
    // Whole lines are compared: chi_sim_vert does not count as chi_sim.
    return (p.readAllStandardOutput() + p.readAllStandardError()).split('\n').contains(code.toUtf8());
}

// Covers the basic block of Han characters only. Full-width punctuation such as ： (U+FF1A) and ，
// (U+FF0C) lies outside it and is not counted as Han.
bool isHan(QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }
}  // namespace

// A paragraph whose first line runs to the right edge: every output has
// ordinary blanks between the words, and the document joins the two lines
// of the paragraph with one.
TEST(OcrRun, TesseractWordsGetOrdinaryBlanksInEveryOutput)
{
    if (!haveTesseractLanguage("eng")) GTEST_SKIP() << "tesseract with eng is not installed";
    const QImage page = textPage({"The reader checks every line of", "the page before it goes out."}, "DejaVu Sans");

    QTemporaryDir dir;
    const QString text = QString::fromUtf8(tesseractRun(dir, page, OcrTextOutput, "eng", "page.jpg.txt"));
    EXPECT_FALSE(text.contains(QChar(0x00A0))) << text.toStdString();
    // The text output keeps the page's line break between "of" and "the", whereas the Word output
    // below has a blank in the same place.
    EXPECT_TRUE(text.contains("reader checks every line of\nthe page before")) << text.toStdString();

    QTemporaryDir wordDir;
    const QByteArray rtf = tesseractRun(wordDir, page, OcrWordOutput, "eng", "page.jpg.doc");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The form a no-break space, U+00A0, takes as an RTF escape: 160 is its decimal code.
    EXPECT_FALSE(rtf.contains("\\u160?")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("reader checks every line of the page before")) << rtf.toStdString();

    // The workbook, read back by the office program: one line a row.
    QTemporaryDir sheetDir;
    const QByteArray xls = tesseractRun(sheetDir, page, OcrExcelOutput, "eng", "page.jpg.xls");
    ASSERT_FALSE(xls.isEmpty());
    // The text and Word checks above have already run by now, so a missing office program leaves
    // out only the reading back of the workbook.
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "soffice is not installed";
    QProcess office;
    office.setWorkingDirectory(sheetDir.path());
    // A profile inside the temporary directory keeps this run apart from the user's own settings
    // and from an office program that is already open.
    office.start("soffice", {"-env:UserInstallation=file://" + sheetDir.filePath("profile"), "--headless",
                             "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                             sheetDir.filePath("csv"), sheetDir.filePath("page.jpg.xls")});
    ASSERT_TRUE(office.waitForFinished(600000));
    QFile csv(sheetDir.filePath("csv/page.jpg.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << office.readAllStandardError().toStdString();
    const QStringList rows = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2) << rows.join("|").toStdString();
    // The leading comma means an empty first cell: the paragraph's first line starts in a later
    // column.
    EXPECT_TRUE(rows[0].startsWith(",") && rows[0].contains("reader checks every line of")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].contains("page before it goes out")) << rows[1].toStdString();
}

TEST(OcrRun, TesseractChineseCharactersAreNotSplitApart)
{
    if (!haveTesseractLanguage("chi_sim")) GTEST_SKIP() << "tesseract with chi_sim is not installed";
    const QImage page = textPage({QString::fromUtf8("中文字符识别测试"), QString::fromUtf8("扫描仪文件管理")},
                                 "WenQuanYi Micro Hei", 56);
    QTemporaryDir dir;
    const QString text = QString::fromUtf8(tesseractRun(dir, page, OcrTextOutput, "chi_sim", "page.jpg.txt"));
    int han = 0;
    for (QChar c : text) han += isHan(c) ? 1 : 0;
    // 8 and 7 characters are drawn, 15 in all, and a little over half must come back. Without this
    // floor the blank check below would pass on an empty or wholly misread text.
    EXPECT_GE(han, 8) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x00A0))) << text.toStdString();
    // The range leaves out the first and last character, so both neighbours exist; a text of fewer
    // than three characters gives no round at all.
    for (int i = 1; i + 1 < text.size(); ++i)
        EXPECT_FALSE(text.at(i) == QLatin1Char(' ') && isHan(text.at(i - 1)) && isHan(text.at(i + 1)))
            << "blank at " << i << " in " << text.toStdString();
}

namespace {
// A page with one paragraph of lines at 40 pixels, justified to the widest
// (the last line ragged).
QImage justifiedParagraph(const QStringList &lines)
{
    QImage page(1700, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(Qt::black);
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int left = 150;
    int width = 0;
    // The widest line at its natural spacing sets the right edge that the other lines are
    // stretched to.
    for (const QString &line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    int y = 200;
    for (int i = 0; i < lines.size(); ++i, y += 70) {
        const QStringList words = lines[i].split(' ');
        // The last line stays ragged. A line of one word is drawn the same way, which also keeps
        // the division by words.size() - 1 below from dividing by zero.
        if (i + 1 == lines.size() || words.size() < 2) {
            p.drawText(QPoint(left, y), lines[i]);
            continue;
        }
        int inked = 0;
        for (const QString &w : words) inked += metrics.horizontalAdvance(w);
        // The space left over by the words is shared equally among the gaps: with a width of 1000
        // and five words taking 880 together, each of the four gaps is 30.
        const double gap = double(width - inked) / (words.size() - 1);
        // Kept as a fraction so that rounding does not add up from word to word and move the right
        // edge.
        double x = left;
        for (const QString &w : words) {
            p.drawText(QPointF(x, y), w);
            x += metrics.horizontalAdvance(w) + gap;
        }
    }
    return page;
}

// The paragraphs of an RTF document from the Word sink: each one's text and
// the type sizes (half points) of its runs.
struct RtfParagraph {
    QString text;
    // A set, so a paragraph in one size has one entry however many runs it has. In half points, 20
    // means 10 point.
    std::set<int> sizes;
};
std::vector<RtfParagraph> rtfParagraphs(const QByteArray &rtf)
{
    std::vector<RtfParagraph> out;
    // Matches a group such as {\fs20\b Title}, giving 20 and "Title". Control words after the size
    // may hold only letters, and the text ends at the first closing brace; a group of another form
    // adds nothing to the paragraph.
    const QRegularExpression run("\\{\\\\fs(\\d+)[a-z\\\\]* ([^}]*)\\}");
    for (const QByteArray &block : rtf.split('\n')) {
        // Relies on the sink starting each paragraph on a new line with \pard; the header and
        // other lines are passed over.
        if (!block.startsWith("\\pard")) continue;
        RtfParagraph p;
        auto it = run.globalMatch(QString::fromLatin1(block));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            p.sizes.insert(m.captured(1).toInt());
            p.text += m.captured(2);
        }
        out.push_back(p);
    }
    return out;
}
}  // namespace

// tesseract's line boxes are its ink: a line without ascenders or
// descenders looked like smaller type, was written a size or more smaller
// and began a paragraph of its own. The lines of one paragraph now keep one
// size and run on in one paragraph.
TEST(OcrRun, TesseractParagraphKeepsOneTypeSizeWhateverItsInk)
{
    if (!haveTesseractLanguage("eng")) GTEST_SKIP() << "tesseract with eng is not installed";
    // One line of x-height letters only, one of capitals only: their ink is
    // far lower than the others'.
    const QImage page = justifiedParagraph({"The reader checks every line of the page",
                                            "once more so that no error goes by: one",
                                            "as we are unsure no one can move on now",
                                            "THE LIST HAS IT ALL IN THE OLD HALL", "before the page goes out."});
    QTemporaryDir dir;
    const QByteArray rtf = tesseractRun(dir, page, OcrWordOutput, "eng", "page.jpg.doc");
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    const std::vector<RtfParagraph> paragraphs = rtfParagraphs(rtf);
    ASSERT_FALSE(paragraphs.empty()) << rtf.toStdString();
    std::set<int> sizes;
    QStringList texts;
    for (const RtfParagraph &p : paragraphs) {
        sizes.insert(p.sizes.begin(), p.sizes.end());
        texts << p.text;
    }
    // The sizes of all paragraphs go into one set, so a change between paragraphs fails here just
    // as one inside a paragraph does.
    EXPECT_EQ(sizes.size(), 1u) << texts.join("\n").toStdString() << "\n" << rtf.toStdString();
    // The bar marks each paragraph's end. If a line had begun its own paragraph, the text would
    // read "page|once more" and the joint below would not be found.
    const QString all = texts.join('|');
    // One joint for each of the four line ends inside the five-line paragraph: the last words of
    // one drawn line and the first of the next.
    for (const char *joint : {"page once more", "one as we are", "now THE LIST", "HALL before"})
        EXPECT_TRUE(all.contains(joint)) << joint << " in " << all.toStdString();
}

// chi_sim's words are single characters or runs of digits and letters; the
// engine itself puts no blank between Han characters and digits, and that
// is what the document keeps: the same lines as the engine's own text.
TEST(OcrRun, TesseractChineseKeepsTheEnginesOwnSpacing)
{
    if (!haveTesseractLanguage("chi_sim")) GTEST_SKIP() << "tesseract with chi_sim is not installed";
    const QImage page = textPage({QString::fromUtf8("日期：2024年05月16日"), QString::fromUtf8("共12页，第3页")},
                                 "WenQuanYi Micro Hei", 56);
    QTemporaryDir dir;
    const QString text = QString::fromUtf8(tesseractRun(dir, page, OcrTextOutput, "chi_sim", "page.jpg.txt"));
    // No blank between a Han character and a digit.
    for (int i = 1; i + 1 < text.size(); ++i) {
        const QChar a = text.at(i - 1), b = text.at(i + 1);
        EXPECT_FALSE(text.at(i) == QLatin1Char(' ') && ((isHan(a) && b.isDigit()) || (a.isDigit() && isHan(b))))
            << "blank at " << i << " in " << text.toStdString();
    }
    // Makes sure that digits between Han characters were really read; without them the loop above
    // would have nothing to object to.
    EXPECT_TRUE(text.contains(QString::fromUtf8("年05月"))) << text.toStdString();
    // The engine's own text of the page the run recognised, line for line.
    QProcess engine;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The same limit the pipeline gives its own children, so this direct run does not spread over
    // several threads.
    environment.insert("OMP_THREAD_LIMIT", "1");
    engine.setProcessEnvironment(environment);
    // Reads the cleaned page that tesseractRun left in dir, not the JPG, so both recognitions
    // start from the same pixels.
    engine.start("tesseract", {dir.filePath("tmp132fwet3.tif"), "stdout", "-l", "chi_sim"});
    ASSERT_TRUE(engine.waitForFinished(600000));
    const QStringList own = QString::fromUtf8(engine.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList ownLines;
    // simplified() makes each run of blanks one blank and is applied to both sides. Whether there
    // is a blank is therefore compared, but not how wide it is. Lines with nothing but blanks or a
    // form feed are left out.
    for (const QString &line : own)
        if (!line.trimmed().remove(QChar('\f')).isEmpty()) ownLines << line.simplified();
    QStringList ours = text.split('\n', Qt::SkipEmptyParts);
    for (QString &line : ours) line = line.simplified();
    EXPECT_EQ(ours, ownLines);
}

namespace {
// Line `row` of a capture's text: ten words of a list, from a different
// place for each row.
QString captureLine(int row)
{
    static const QStringList words = QString("every document camera stores pictures in a folder that the teacher "
                                             "chooses before lesson begins each morning students read projected "
                                             "page and answer questions about rivers mountains forests history "
                                             "old harbours quick brown fox jumps over lazy dog while seven wizards "
                                             "quietly brew potion golden honey thyme")
                                         .split(' ');
    QStringList line;
    // The list has 47 words. Row 0 takes places 0, 3, 6 and so on, row 1 starts at 7, and row 6
    // wraps round: 42, 45, then 48 % 47 = 1. The result depends on row alone, so the test can call
    // this again to get the words it drew.
    for (int i = 0; i < 10; ++i) line << words[(row * 7 + i * 3) % words.size()];
    return line.join(' ');
}
}  // namespace

// The engine's child runs with one OpenMP thread whatever this program's
// environment says (the tests' environment sets a limit for every test, so
// it is removed here). A full-size capture with every core busy is read in
// seconds; the unlimited engine takes minutes there, far past the bounded
// wait below.
TEST(OcrPipeline, AFullSizeCaptureOnBusyCoresIsReadInSeconds)
{
    const QByteArray saved = qgetenv("OMP_THREAD_LIMIT");
    const bool had = qEnvironmentVariableIsSet("OMP_THREAD_LIMIT");
    qunsetenv("OMP_THREAD_LIMIT");
    // Puts the variable back on every way out, including the returns hidden in ASSERT and
    // GTEST_SKIP; the environment is shared by all tests of the process. If it was not set before,
    // leaving it unset is already right.
    struct Restore {
        QByteArray value;
        bool had;
        ~Restore()
        {
            if (had) qputenv("OMP_THREAD_LIMIT", value);
        }
    } restore{saved, had};

    QTemporaryDir dir;
    OcrPipeline probe{OcrToolConfig()};
    QByteArray out;
    ASSERT_EQ(probe.runProgram(writeScript(dir, "env.sh", "printf '%s' \"$OMP_THREAD_LIMIT\"\n"), {}, &out),
              OcrPipeline::Ok);
    // The variable was removed from this process above, so the 1 can come only from the
    // environment the pipeline gives its child.
    EXPECT_EQ(out, "1");

    if (!haveTesseractLanguage("eng")) GTEST_SKIP() << "tesseract with eng is not installed";
    QImage page(2592, 1944, QImage::Format_RGB32);
    page.fill(QColor(236, 236, 230));
    {
        QPainter p(&page);
        p.setPen(QColor(30, 30, 30));
        QFont font("DejaVu Sans");
        font.setPixelSize(44);
        p.setFont(font);
        // 24 different lines, so that no blanks line up into columns.
        for (int row = 0; row < 24; ++row) p.drawText(QPoint(140, 120 + row * 74), captureLine(row));
    }
    const QString image = dir.filePath("capture.jpg");
    ASSERT_TRUE(page.save(image, "JPG", 92));

    OcrPipeline pipeline{OcrToolConfig()};
    // Atomic because the worker sets it while this thread polls it. status and layout are plain
    // variables and may be read only after worker.join().
    std::atomic<bool> finished{false};
    OcrPipeline::Status status = OcrPipeline::Failed;
    QByteArray layout;
    {
        // Nothing in this block may return early: a std::thread destroyed before it is joined ends
        // the whole program. That is why the status is checked only after the block.
        std::atomic<bool> stop{false};
        std::vector<std::thread> busy;
        // hardware_concurrency() may return 0 when the number is not known; max still gives two
        // busy threads.
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            busy.emplace_back([&stop] {
                // volatile keeps the compiler from dropping a loop that has no other effect.
                volatile unsigned long spin = 0;
                while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
            });
        std::thread worker([&] {
            status = pipeline.recognise(image, "eng", 0, &layout);
            finished = true;
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!finished && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // recognise() blocks the worker, so it has to be cancelled from here, and before the join;
        // otherwise the join would last as long as the engine does.
        if (!finished) pipeline.cancel();
        worker.join();
        // The busy threads leave their loop only on this flag, so it has to be set before they are
        // joined.
        stop = true;
        for (std::thread &t : busy) t.join();
    }
    ASSERT_EQ(status, OcrPipeline::Ok) << "not read within 120 s with every core busy: "
                                      << pipeline.errorText().toStdString();
    OcrLayout readLayout;
    ASSERT_TRUE(readLayout.parseJson(layout));
    EXPECT_GE(readLayout.lines.size(), 20u);
    QStringList read;
    for (const OcrTextLine &line : readLayout.lines) read << line.text.split(' ');
    int found = 0, words = 0;
    for (int row = 0; row < 24; ++row)
        for (const QString &word : captureLine(row).split(' ')) {
            ++words;
            // Each match is taken out of the list, so a word drawn three times has to be read
            // three times to count three times.
            found += read.removeOne(word) ? 1 : 0;
        }
    // Nine tenths in whole numbers: of 24 * 10 = 240 words at least 216 must be found, since 216 *
    // 10 equals 240 * 9.
    EXPECT_GE(found * 10, words * 9) << found << " of " << words << " words read";
}
