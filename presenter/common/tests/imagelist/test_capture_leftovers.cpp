// What an interrupted capture or recording left in the save folders: complete
// pictures and grabbed videos get their names, the rest goes, others' files
// and files still being written stay.
#include "presenter/CaptureLeftovers.h"
#include "imaging/PictureEnds.h"

#include "imaging/PictureWriter.h"
#include "suite_testsupport/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using presenter::cleanCaptureLeftovers;

namespace {

QByteArray jpegBytes()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

QByteArray grabbedVideo(const char *name)
{
    QFile f(QStringLiteral(GRABBED_VIDEO_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(CaptureLeftovers, CompleteOnesAreRecoveredTheRestRemovedOthersKept)
{
    QTemporaryDir root;
    const QString day = root.filePath(QStringLiteral("2026_12_15"));
    ASSERT_TRUE(QDir().mkpath(day));
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-3600);
    const QByteArray jpeg = jpegBytes();
    write(day + "/.ZArero233748.jpg.vaOylE", jpeg, old);               // complete: recovered
    write(day + "/.Image120000.png.Ab12Cd", "\x89PNG\r\n\x1a\n", old);   // cut short: removed
    write(day + "/Image120001.jpg", "mine", old);
    write(day + "/.Image120001.jpg.Xy98Zz", jpeg, old);                // its name is taken: removed
    write(day + "/.Scan1.pdf.Qq11Ww", "%PDF-1.4\n1 0 obj\n%%EOF\n", old); // complete PDF: recovered
    write(day + "/.record090000.mp4.video.mp4", grabbedVideo("grab.mp4"), old);  // the grab finished it: recovered
    write(day + "/.record090000.mp4.join.mp4", "HALF", old);           // a join cut short: removed
    write(day + "/.record090001.avi.view.avi", "RIFF", old);           // a view recording without index: removed
    write(day + "/.young.jpg.Qw12Er", jpeg, now);                       // perhaps being written: kept
    write(day + "/.notes.txt.Ab12Cd", "text", old);                     // not ours: kept
    write(day + "/.hidden", "x", old);                                  // not ours: kept
    write(root.filePath(".Image090000.jpg.Zz00Yy"), jpeg, old);         // in the root too

    const presenter::LeftoverCount count = cleanCaptureLeftovers(root.path(), 60, now);
    EXPECT_EQ(count.recovered, 4);
    EXPECT_EQ(count.removed, 4);
    EXPECT_EQ(filesIn(day), (QStringList{".hidden", ".notes.txt.Ab12Cd", ".young.jpg.Qw12Er", "Image120001.jpg",
                                         "Scan1.pdf", "ZArero233748.jpg", "record090000.mp4"}));
    EXPECT_EQ(filesIn(root.path()), QStringList{"Image090000.jpg"});
    QFile recovered(day + "/ZArero233748.jpg");
    ASSERT_TRUE(recovered.open(QIODevice::ReadOnly));
    EXPECT_EQ(recovered.readAll(), jpeg);
    QFile kept(day + "/Image120001.jpg");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "mine");

    // Nothing is left to do the second time; a missing folder is no error.
    const presenter::LeftoverCount again = cleanCaptureLeftovers(root.path(), 60, now);
    EXPECT_EQ(again.recovered + again.removed, 0);
    EXPECT_EQ(cleanCaptureLeftovers(root.filePath("missing")).removed, 0);
}

// The private work folder: the named work files and our writers' hidden files
// go, whatever they hold; others' files and young files stay.
TEST(CaptureLeftovers, WorkFolderKeepsNothingOfOurs)
{
    QTemporaryDir work;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-3600);
    const QByteArray jpeg = jpegBytes();
    const struct {
        const char *name;
        bool young;
        bool removed;
    } cases[] = {
        {"tmp132fwet3.jpg", false, true},     {"tmp132fwet3.tif", false, true},
        {"tt.Ab12Cd.jpg", false, true},       {".tt.Ab12Cd.jpg.Zz9Yy8", false, true},
        {".notes.txt.Ab12Cd", false, true},   {"tmp132fwet3.jpg.doc", false, false},
        {"settings.ini", false, false},       {"tt.jpg", false, false},
        {"tmp.tif", true, false},             {".hidden", false, false},
    };
    for (const auto &c : cases)
        write(work.filePath(c.name), jpeg, c.young ? now : old);
    const int removed = presenter::cleanWorkLeftovers(
        work.path(), {"tmp132fwet3.jpg", "tmp132fwet3.tif", "tmp.tif", "tt.??????.jpg"}, 60, now);
    int expected = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(QFileInfo::exists(work.filePath(c.name)), !c.removed) << c.name;
        expected += c.removed;
    }
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(presenter::cleanWorkLeftovers(work.filePath("missing"), {"*"}), 0);
}

namespace {

// A picture with detail everywhere, so that every format's data is long and
// spread over several blocks.
QImage detailedPicture()
{
    QImage picture(320, 240, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            picture.setPixel(x, y, qRgb((x * 3 + int(seed >> 24)) & 255, (y * 5) & 255, int(seed >> 16) & 255));
        }
    return picture;
}

struct Encoded {
    const char *suffix;
    QByteArray bytes;
};

std::vector<Encoded> everyWrittenFormat()
{
    using picturefile::Format;
    const QImage picture = detailedPicture();
    std::vector<Encoded> out;
    for (const auto &f : {std::make_pair("jpg", Format::Jpeg), std::make_pair("png", Format::Png),
                          std::make_pair("bmp", Format::Bmp), std::make_pair("tif", Format::Tiff),
                          std::make_pair("gif", Format::Gif), std::make_pair("tga", Format::Tga)})
        out.push_back({f.first, picturefile::encodePicture(picture, f.second, 85)});
    // A progressive JPEG has many scans.
    QByteArray progressive;
    QBuffer buffer(&progressive);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    out.push_back({"jpeg", progressive});
    return out;
}

// Lengths a kill or a full disk may leave: through the headers, the data and
// up to the last byte.
std::vector<int> cutLengths(int whole)
{
    std::vector<int> out;
    for (int n = 1; n < 64 && n < whole; ++n)
        out.push_back(n);
    for (int n = 64; n < whole; n += std::max(1, whole / 97))
        out.push_back(n);
    for (int n = std::max(1, whole - 16); n < whole; ++n)
        out.push_back(n);
    return out;
}

}  // namespace

// Every format our writers write: whole it is complete, cut anywhere it is not.
TEST(PictureEnds, WholeFilesAreCompleteCutOnesNever)
{
    for (const Encoded &e : everyWrittenFormat()) {
        ASSERT_GT(e.bytes.size(), 20000) << e.suffix;
        EXPECT_TRUE(picturefile::pictureFileComplete(e.bytes)) << e.suffix;
        for (const int n : cutLengths(e.bytes.size()))
            EXPECT_FALSE(picturefile::pictureFileComplete(e.bytes.left(n))) << e.suffix << " cut to " << n << " of "
                                                                          << e.bytes.size();
    }
    EXPECT_FALSE(picturefile::pictureFileComplete(QByteArray("not a picture at all")));
    EXPECT_FALSE(picturefile::pictureFileComplete(nullptr, 100));
}

// A writer killed mid-picture (a hand-cut leftover stands for it) or stopped
// by a full disk leaves part of the file: the start-up cleaner removes it and
// gives no broken picture a final name; the whole ones are recovered.
TEST(CaptureLeftovers, CutShortPicturesAreRemovedWholeOnesRecovered)
{
    QTemporaryDir folder;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-3600);
    QMap<QString, QByteArray> whole;
    int expectedRemoved = 0;
    int i = 0;
    for (const Encoded &e : everyWrittenFormat()) {
        const QString name = QStringLiteral("Image%1.%2").arg(100000 + i++).arg(e.suffix);
        // Cut at two places in the data, and just before the end.
        int k = 0;
        for (const int n : {e.bytes.size() / 3, e.bytes.size() * 2 / 3, e.bytes.size() - 2}) {
            write(folder.filePath(QStringLiteral(".%1.Cut%2").arg(name).arg(k++, 3, 10, QLatin1Char('0'))),
                  e.bytes.left(n), old);
            ++expectedRemoved;
        }
        // A full disk: the system takes what fits and refuses the rest.
        {
            const QString cut = folder.filePath(QStringLiteral(".%1.Fu11dk").arg(name));
            QFile f(cut);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            {
                suite_test::ScopedFileSizeLimit full(e.bytes.size() / 2);
                f.write(e.bytes);
                f.flush();
            }
            f.close();
            ASSERT_LT(QFileInfo(cut).size(), e.bytes.size()) << e.suffix;
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
            ++expectedRemoved;
        }
        const QString wholeName = QStringLiteral("Whole%1.%2").arg(i).arg(e.suffix);
        write(folder.filePath(QStringLiteral(".%1.Wh0le1").arg(wholeName)), e.bytes, old);
        whole.insert(wholeName, e.bytes);
    }
    const presenter::LeftoverCount count = cleanCaptureLeftovers(folder.path(), 60, now);
    EXPECT_EQ(count.removed, expectedRemoved);
    EXPECT_EQ(count.recovered, whole.size());
    EXPECT_EQ(filesIn(folder.path()), whole.keys());
    for (auto it = whole.cbegin(); it != whole.cend(); ++it) {
        QFile f(folder.filePath(it.key()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(it.key());
        EXPECT_EQ(f.readAll(), it.value()) << qPrintable(it.key());
    }
}

namespace {

// A JPEG cut short with an end mark put after the cut: its blocks reach an
// end mark, and a lenient decoder shows the rest grey.
QByteArray cutWithEndMark(const QByteArray &jpeg, double keep)
{
    return jpeg.left(int(jpeg.size() * keep)) + QByteArray("\xff\xd9", 2);
}

// A JPEG whose middle was lost (zeros written where its data was): every
// block is in place, the decoder warns "Corrupt JPEG data".
QByteArray zeroedMiddle(QByteArray jpeg)
{
    for (int i = jpeg.size() * 2 / 5; i < jpeg.size() * 3 / 5; ++i)
        jpeg[i] = 0;
    return jpeg;
}

}  // namespace

// Damage that leaves a JPEG's structure in place is found by decoding it.
TEST(PictureEnds, JpegDataCutOrZeroedIsNotComplete)
{
    for (const Encoded &e : everyWrittenFormat()) {
        if (QByteArray(e.suffix) != "jpg" && QByteArray(e.suffix) != "jpeg")
            continue;
        SCOPED_TRACE(e.suffix);
        EXPECT_TRUE(picturefile::pictureFileComplete(e.bytes));
        for (const double keep : {0.3, 0.6, 0.9, 0.99})
            EXPECT_FALSE(picturefile::pictureFileComplete(cutWithEndMark(e.bytes, keep))) << keep;
        EXPECT_FALSE(picturefile::pictureFileComplete(zeroedMiddle(e.bytes)));
        // The lenient decoder reads both without a word.
        for (const QByteArray &damaged : {cutWithEndMark(e.bytes, 0.6), zeroedMiddle(e.bytes)})
            EXPECT_FALSE(QImage::fromData(damaged).isNull());
    }
    EXPECT_TRUE(picturefile::pictureFileComplete(jpegBytes()));
}

// What a killed or stopped recorder and a damaged picture writer leave: a
// recording cut short (no index, or its last picture cut) and JPEGs with an
// end mark after a cut or a zeroed middle are removed, never given a name;
// whole ones beside them are recovered.
TEST(CaptureLeftovers, CutRecordingsAndDamagedJpegsAreNotRecovered)
{
    QTemporaryDir folder;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-3600);
    const QByteArray mp4 = grabbedVideo("grab.mp4");
    const QByteArray avi = grabbedVideo("grab.avi");
    ASSERT_GT(mp4.size(), 4000);
    ASSERT_GT(avi.size(), 4000);
    const QByteArray jpeg = picturefile::encodePicture(detailedPicture(), picturefile::Format::Jpeg, 85);
    const struct {
        const char *leftover;
        QByteArray bytes;
        const char *recoveredAs;  // null: removed
    } cases[] = {
        {".record100000.mp4.video.mp4", mp4.left(mp4.size() * 2 / 3), nullptr},
        {".record100001.avi.video.avi", grabbedVideo("killed.avi"), nullptr},
        {".record100002.avi.video.avi", avi.left(avi.size() / 2), nullptr},
        {".Image100003.jpg.Cut0ff", cutWithEndMark(jpeg, 0.6), nullptr},
        {".Image100004.jpg.Zer0ed", zeroedMiddle(jpeg), nullptr},
        {".record100005.avi.video.avi", avi, "record100005.avi"},
        {".record100006.mp4.video.mp4", mp4, "record100006.mp4"},
        {".Image100007.jpg.Wh0le1", jpeg, "Image100007.jpg"},
    };
    QStringList expected;
    int expectedRemoved = 0;
    for (const auto &c : cases) {
        write(folder.filePath(c.leftover), c.bytes, old);
        if (c.recoveredAs)
            expected << c.recoveredAs;
        else
            ++expectedRemoved;
    }
    const presenter::LeftoverCount count = cleanCaptureLeftovers(folder.path(), 60, now);
    EXPECT_EQ(count.removed, expectedRemoved);
    EXPECT_EQ(count.recovered, expected.size());
    expected.sort();
    EXPECT_EQ(filesIn(folder.path()), expected);
    for (const auto &c : cases) {
        if (!c.recoveredAs)
            continue;
        QFile f(folder.filePath(c.recoveredAs));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.recoveredAs;
        EXPECT_EQ(f.readAll(), c.bytes) << c.recoveredAs;
    }
}

// The capture writer killed mid-picture (SIGKILL, as by the OOM killer) on a
// folder without unnamed temporary files (a FUSE mount; the preloaded shim
// makes the folder behave so): the next start removes what it left, and
// every file under a picture's name is whole.
TEST(CaptureLeftovers, AKilledWriterLeavesNoBrokenPictureUnderItsName)
{
    QTemporaryDir folder;
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString preload = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       QStringLiteral(NO_TMPFILE_SHIM) + (preload.isEmpty() ? QString() : QLatin1Char(' ') + preload));
    // A sanitizer build's runtime then no longer loads first: it is told
    // that this is meant.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       QStringLiteral("verify_asan_link_order=0") + (asan.isEmpty() ? QString() : QLatin1Char(':') + asan));
    writer.setProcessEnvironment(environment);
    writer.start(QStringLiteral(PICTURE_WRITE_PROBE), {folder.path()});
    ASSERT_TRUE(writer.waitForStarted(30000));
    ASSERT_TRUE(writer.waitForReadyRead(120000));
    // Killed once part of a picture is in its hidden file.
    const auto partWritten = [&] {
        for (const QFileInfo &f : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Hidden))
            if (f.fileName().startsWith('.') && f.size() > 4096)
                return true;
        return false;
    };
    ASSERT_TRUE(suite_test::waitFor(partWritten, 120000)) << writer.readAllStandardError().constData();
    ::kill(pid_t(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(30000));

    // One picture at a time: the one cut short (or, had the kill come just
    // after a rename, the next one begun).
    const QStringList hidden = QDir(folder.path()).entryList({".*"}, QDir::Files | QDir::Hidden);
    ASSERT_LE(hidden.size(), 1) << qPrintable(hidden.join(' '));
    const presenter::LeftoverCount count =
        cleanCaptureLeftovers(folder.path(), 60, QDateTime::currentDateTime().addSecs(120));
    EXPECT_EQ(count.removed, hidden.size());
    EXPECT_EQ(count.recovered, 0);
    for (const QString &name : filesIn(folder.path())) {
        EXPECT_FALSE(name.startsWith('.')) << qPrintable(name);
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(picturefile::pictureFileComplete(f.readAll())) << qPrintable(name);
        EXPECT_EQ(QImageReader(folder.filePath(name)).size(), QSize(4000, 3000)) << qPrintable(name);
    }
}
