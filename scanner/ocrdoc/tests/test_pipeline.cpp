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
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <gtest/gtest.h>

using namespace scanner;
using namespace scanner::testing;

namespace {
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
    EXPECT_EQ(OcrPipeline::cleanedImagePath("/p/a.b.jpg", "/work"), "/work/a.tif");
    EXPECT_EQ(OcrPipeline::engineArguments(0, "/work/a.tif", 1, 0),
              QStringList({"--image_dir=/work/a.tif", "1", "0"}));
    EXPECT_EQ(OcrPipeline::engineArguments(1, "/work/a.tif", 0, 0), QStringList({"/work/a.tif", "0", "0"}));
    EXPECT_EQ(OcrPipeline::languageFlag("eng", 0), 1);
    EXPECT_EQ(OcrPipeline::languageFlag("chi_sim", 1), 0);
    EXPECT_EQ(OcrPipeline::languageFlag("deu", 1), 1);
}

TEST(OcrPipeline, LayoutBetweenTheMarkers)
{
    EXPECT_EQ(OcrPipeline::layoutText("loading model\r\nstep 2\ntextstart{:}{\"a\":1}\r\ntextend{:}\r\n"),
              "{\"a\":1}");
    EXPECT_EQ(OcrPipeline::layoutText("textstart{:}{\"a\":1}\ntextend{:}"), "");
    EXPECT_EQ(OcrPipeline::layoutText("{\"a\":1}\r\ntextend{:}"), "");
    EXPECT_EQ(OcrPipeline::layoutText("\r\ntextend{:}textstart{:}"), "");
}

TEST(OcrPipeline, GbkOutputIsDecodedWithoutTouchingTheLocaleCodec)
{
    QTextCodec *before = QTextCodec::codecForLocale();
    const QByteArray gbk("textstart{:}\xd6\xd0\xce\xc4\r\ntextend{:}");
    EXPECT_EQ(OcrPipeline::layoutText(OcrPipeline::decodeEngineOutput(gbk, 1)), QString::fromUtf8("中文"));
    EXPECT_EQ(OcrPipeline::decodeEngineOutput(QString::fromUtf8("中文").toUtf8(), 0), QString::fromUtf8("中文"));
    EXPECT_EQ(QTextCodec::codecForLocale(), before);
}

TEST(OcrPipeline, TesseractTsvBecomesOneBoxPerLine)
{
    const QString tsv =
        "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext\n"
        "1\t1\t0\t0\t0\t0\t0\t0\t1000\t1400\t-1\t\n"
        "5\t1\t1\t1\t1\t1\t100\t50\t200\t40\t95\tHello\n"
        "5\t1\t1\t1\t1\t2\t320\t52\t180\t40\t95\tworld\n"
        "5\t1\t1\t1\t2\t1\t100\t120\t90\t30\t95\tnext\n"
        "5\t1\t1\t1\t2\t2\t200\t120\t0\t30\t95\tzero\n";
    OcrLayout layout;
    ASSERT_TRUE(layout.parseJson(OcrPipeline::layoutFromTesseractTsv(tsv)));
    EXPECT_EQ(layout.pageWidth, 1000);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "Hello world");
    EXPECT_EQ(layout.lines[0].width, 400);
    EXPECT_EQ(layout.lines[1].text, "next");

    // chi_sim gives a word for each character or run: no blanks between them.
    const QString chinese = QString::fromUtf8(
        "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext\n"
        "5\t1\t1\t1\t1\t1\t100\t50\t40\t40\t90\t中\n"
        "5\t1\t1\t1\t1\t2\t142\t50\t40\t40\t90\t文\n"
        "5\t1\t1\t1\t1\t3\t184\t50\t80\t40\t90\t字符\n"
        "5\t1\t1\t1\t1\t4\t280\t50\t60\t40\t90\tOCR\n");
    OcrLayout zh;
    ASSERT_TRUE(zh.parseJson(OcrPipeline::layoutFromTesseractTsv(chinese)));
    ASSERT_EQ(zh.lines.size(), 1u);
    EXPECT_EQ(zh.lines[0].text, QString::fromUtf8("中文字符 OCR"));
}

TEST(OcrPipeline, MissingFailingAndSlowPrograms)
{
    QTemporaryDir dir;
    OcrToolConfig tools;
    tools.timeoutMs = 300;
    OcrPipeline pipeline(tools);
    QByteArray out;
    EXPECT_EQ(pipeline.runProgram(dir.filePath("nothing-here"), {}, &out), OcrPipeline::ProgramMissing);
    EXPECT_FALSE(pipeline.errorText().isEmpty());
    EXPECT_EQ(pipeline.runProgram(writeScript(dir, "fail.sh", "echo partial\nexit 3\n"), {}, &out),
              OcrPipeline::Failed);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(pipeline.runProgram(writeScript(dir, "slow.sh", "exec sleep 600\n"), {}, &out), OcrPipeline::TimedOut);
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
        QByteArray printed = flavour == 0 ? json : QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(json));
        QFile payload(dir.filePath("layout.txt"));
        ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
        payload.write("engine log line\r\ntextstart{:}" + printed + "\r\ntextend{:}\r\n");
        payload.close();
        OcrToolConfig tools;
        tools.pageTool = QStringLiteral(PAGETOOL_PATH);
        tools.engine = writeScript(dir, "engine.sh",
                                   "printf '%s\\n' \"$@\" > '" + dir.filePath("args.txt").toUtf8() + "'\ncat '" +
                                       payload.fileName().toUtf8() + "'\n");
        tools.engineFlavour = flavour;
        const QString output = dir.filePath("page.jpg.xls");
        qdocxproc run(image, QString(), output, tools, work);
        run.setOcrLanguage(0, "eng");
        run.setOutputType(OcrExcelOutput);
        QSignalSpy done(&run, &qdocxproc::freeself);
        run.start();
        ASSERT_TRUE(done.wait(300000));
        ASSERT_TRUE(run.wait(60000));
        EXPECT_TRUE(run.written()) << run.errorText().toStdString();
        EXPECT_TRUE(QFileInfo(output).size() > 0);
        const QString cleaned = work + "/tmp132fwet3.tif";
        EXPECT_TRUE(QFileInfo::exists(cleaned));
        const QString first = flavour == 0 ? "--image_dir=" + cleaned : cleaned;
        EXPECT_EQ(readAll(dir.filePath("args.txt")), first + "\n1\n0\n");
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
    tools.engine = writeScript(dir, "hang.sh", "touch '" + dir.filePath("started").toUtf8() + "'\nexec sleep 600\n");
    const QString output = dir.filePath("p.jpg.doc");
    qdocxproc run(dir.filePath("p.jpg"), QString(), output, tools, dir.path());
    run.setOutputType(OcrWordOutput);
    QSignalSpy done(&run, &qdocxproc::freeself);
    run.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath("started")), 120000);
    QElapsedTimer clock;
    clock.start();
    run.stop();
    ASSERT_TRUE(done.wait(120000));
    EXPECT_TRUE(run.wait(60000));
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
        y += pixelSize * 7 / 4;
    }
    return page;
}

// One run through the page tool and tesseract; the output's text, or a
// null string when nothing was written.
QByteArray tesseractRun(const QTemporaryDir &dir, const QImage &page, int type, const QString &language,
                        const QString &outputName)
{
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
    return (p.readAllStandardOutput() + p.readAllStandardError()).split('\n').contains(code.toUtf8());
}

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
    EXPECT_TRUE(text.contains("reader checks every line of\nthe page before")) << text.toStdString();

    QTemporaryDir wordDir;
    const QByteArray rtf = tesseractRun(wordDir, page, OcrWordOutput, "eng", "page.jpg.doc");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_FALSE(rtf.contains("\\u160?")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("reader checks every line of the page before")) << rtf.toStdString();

    // The workbook, read back by the office program: one line a row.
    QTemporaryDir sheetDir;
    const QByteArray xls = tesseractRun(sheetDir, page, OcrExcelOutput, "eng", "page.jpg.xls");
    ASSERT_FALSE(xls.isEmpty());
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "soffice is not installed";
    QProcess office;
    office.setWorkingDirectory(sheetDir.path());
    office.start("soffice", {"-env:UserInstallation=file://" + sheetDir.filePath("profile"), "--headless",
                             "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                             sheetDir.filePath("csv"), sheetDir.filePath("page.jpg.xls")});
    ASSERT_TRUE(office.waitForFinished(600000));
    QFile csv(sheetDir.filePath("csv/page.jpg.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << office.readAllStandardError().toStdString();
    const QStringList rows = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2) << rows.join("|").toStdString();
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
    EXPECT_GE(han, 8) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x00A0))) << text.toStdString();
    for (int i = 1; i + 1 < text.size(); ++i)
        EXPECT_FALSE(text.at(i) == QLatin1Char(' ') && isHan(text.at(i - 1)) && isHan(text.at(i + 1)))
            << "blank at " << i << " in " << text.toStdString();
}
