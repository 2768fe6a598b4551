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
    EXPECT_EQ(layout.lines[0].text, QString("Hello") + QChar(0xA0) + "world");
    EXPECT_EQ(layout.lines[0].width, 400);
    EXPECT_EQ(layout.lines[1].text, "next");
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
