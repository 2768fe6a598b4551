// The picture writer: every format read back by ImageMagick's identify (an
// independent reader) and by Qt's readers; failures leave the old file.
#include "imaging/PictureWriter.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using picturefile::Format;

namespace {

// identify's "%m %w %h" of the file (and more keys when asked).
QString identify(const QString &path, const QString &format = QStringLiteral("%m %w %h"))
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Smooth colour ramps: far more than 256 colours.
QImage ramps(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2)));
    return img;
}

// Eight flat colours in bars.
QImage bars(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    const QRgb colours[8] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                             qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, colours[(x * 8 / w + y) % 8]);
    return img;
}

QImage greyPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, i, i);
    img.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, uint((x * 7 + y * 3) % 256));
    return img;
}

QImage monoPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_Mono);
    img.setColor(0, qRgb(0, 0, 0));
    img.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, uint(((x / 3) + (y / 2)) % 2));
    return img;
}

// Largest channel difference between two pictures of the same size.
int maxDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

TEST(PictureWriterFormat, SuffixTable)
{
    const struct {
        const char *suffix;
        Format format;
    } cases[] = {{"jpg", Format::Jpeg}, {"JPEG", Format::Jpeg}, {"bmp", Format::Bmp}, {"Png", Format::Png},
                 {"tif", Format::Tiff}, {"TIFF", Format::Tiff}, {"gif", Format::Gif}, {"TGA", Format::Tga},
                 {"pdf", Format::Unknown}, {"", Format::Unknown}, {"jpgx", Format::Unknown}};
    for (const auto &c : cases)
        EXPECT_EQ(picturefile::formatForSuffix(QString::fromLatin1(c.suffix)), c.format) << c.suffix;
    EXPECT_EQ(picturefile::formatForPath(QStringLiteral("/a.b/c.tar.GIF")), Format::Gif);
    EXPECT_EQ(picturefile::formatForPath(QStringLiteral("/a.gif/noext")), Format::Unknown);
}

// Every format, every kind of picture: identify reads the right type and size.
TEST(PictureWriter, EveryFormatIsReadByAnIndependentReader)
{
    QTemporaryDir dir;
    const struct {
        const char *suffix, *magick;
    } formats[] = {{"jpg", "JPEG"}, {"bmp", "BMP3"}, {"png", "PNG"}, {"tif", "TIFF"}, {"gif", "GIF"}, {"tga", "TGA"}};
    const QImage pictures[] = {ramps(97, 61), greyPicture(97, 61), monoPicture(97, 61)};
    int n = 0;
    for (const auto &f : formats) {
        for (const QImage &picture : pictures) {
            const QString path = dir.filePath(QStringLiteral("p%1.%2").arg(n++).arg(QLatin1String(f.suffix)));
            QString why;
            ASSERT_TRUE(picturefile::writePicture(path, picture, 80, &why)) << path.toStdString() << why.toStdString();
            EXPECT_EQ(identify(path), QStringLiteral("%1 97 61").arg(QLatin1String(f.magick))) << path.toStdString();
            QImageReader reader(path);
            const QImage back = reader.read();
            ASSERT_FALSE(back.isNull()) << path.toStdString();
            EXPECT_EQ(back.size(), QSize(97, 61));
        }
    }
    // Only the pictures: no temporary file stays behind.
    EXPECT_EQ(filesIn(dir.path()).size(), n);
}

// GIF is a real GIF (not JPEG bytes) and keeps up to 256 colours exactly.
TEST(PictureWriter, GifKeepsFewColoursExactlyAndQuantisesMany)
{
    QTemporaryDir dir;
    const QImage exactOnes[] = {bars(64, 40), greyPicture(64, 40), monoPicture(64, 40)};
    for (const QImage &picture : exactOnes) {
        const QString path = dir.filePath(QStringLiteral("exact.gif"));
        ASSERT_TRUE(picturefile::writePicture(path, picture));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(6), QByteArray("GIF87a"));
        f.close();
        // identify converts to PNG: compare the decoded pixels with another reader too.
        const QString png = dir.filePath(QStringLiteral("exact.png"));
        QProcess::execute(QStringLiteral("convert"), {path, png});
        EXPECT_EQ(maxDifference(QImage(png), picture), 0);
        EXPECT_EQ(maxDifference(QImage(path), picture), 0);
    }
    const QImage many = ramps(160, 120);
    const QString path = dir.filePath(QStringLiteral("many.gif"));
    ASSERT_TRUE(picturefile::writePicture(path, many));
    // Median cut of smooth ramps: small mean error (a 216-colour cube gives about 13).
    EXPECT_LT(meanDifference(QImage(path), many), 10.0);
}

// TGA: uncompressed true colour, top-down; pixels and alpha survive exactly.
TEST(PictureWriter, TgaIsExactWithAndWithoutAlpha)
{
    QTemporaryDir dir;
    const QImage opaque = ramps(33, 21);
    const QString path = dir.filePath(QStringLiteral("o.tga"));
    ASSERT_TRUE(picturefile::writePicture(path, opaque));
    const QByteArray bytes = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_EQ(bytes.size(), 18 + 33 * 21 * 3 + 26);
    EXPECT_EQ(bytes.at(2), char(2));
    EXPECT_EQ(bytes.at(16), char(24));
    EXPECT_EQ(uchar(bytes.at(17)) & 0x20, 0x20);  // origin top-left
    // The first stored row is the top one, as B, G, R: its last pixel.
    const QRgb last = opaque.pixel(32, 0);
    EXPECT_EQ(uchar(bytes.at(18 + 32 * 3)), qBlue(last));
    EXPECT_EQ(uchar(bytes.at(18 + 32 * 3 + 2)), qRed(last));
    EXPECT_TRUE(bytes.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)));
    EXPECT_EQ(maxDifference(QImage(path, "tga"), opaque), 0);
    const QString png = dir.filePath(QStringLiteral("o.png"));
    QProcess::execute(QStringLiteral("convert"), {path, png});
    EXPECT_EQ(maxDifference(QImage(png), opaque), 0);

    QImage translucent(10, 6, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 200, 30, 128));
    const QString apath = dir.filePath(QStringLiteral("a.tga"));
    ASSERT_TRUE(picturefile::writePicture(apath, translucent));
    EXPECT_EQ(identify(apath, QStringLiteral("%m %w %h %[opaque]")).toLower(), QStringLiteral("tga 10 6 false"));
    const QImage back(apath, "tga");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(qAlpha(back.pixel(3, 3)), 128);
}

TEST(PictureWriter, JpegQualityIsApplied)
{
    const QImage picture = ramps(200, 150);
    const QByteArray low = picturefile::encodePicture(picture, Format::Jpeg, 10);
    const QByteArray high = picturefile::encodePicture(picture, Format::Jpeg, 95);
    ASSERT_FALSE(low.isEmpty());
    EXPECT_LT(low.size(), high.size());
    EXPECT_TRUE(low.startsWith("\xff\xd8"));
}

// A failed write says why and leaves the old file; bad input writes nothing.
TEST(PictureWriter, FailuresLeaveTheOldFileAndSayWhy)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("kept.png"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old picture");
    }
    const QImage picture = bars(20, 10);
    QString why;
    EXPECT_FALSE(picturefile::writePicture(old, QImage(), -1, &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(picturefile::writePicture(dir.filePath(QStringLiteral("x.pdf")), picture, -1, &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(picturefile::writePicture(dir.filePath(QStringLiteral("missing/x.png")), picture, -1, &why));
    EXPECT_FALSE(why.isEmpty());

    // A folder that cannot be written to (not testable as root).
    if (geteuid() != 0) {
        for (const char *name : {"kept.png", "kept.gif", "kept.tga"}) {
            const QString target = dir.filePath(QString::fromLatin1(name));
            if (!QFile::exists(target)) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("old picture");
            }
        }
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        for (const char *name : {"kept.png", "kept.gif", "kept.tga"}) {
            why.clear();
            EXPECT_FALSE(picturefile::writePicture(dir.filePath(QString::fromLatin1(name)), picture, -1, &why));
            EXPECT_FALSE(why.isEmpty());
        }
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const char *name : {"kept.png", "kept.gif", "kept.tga"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("old picture")) << name;
        }
    }
    EXPECT_EQ(filesIn(dir.path()).size(), geteuid() != 0 ? 3 : 1);
}

// A write that fails midway (file size limit; binds root too) keeps the old
// file whole and leaves no temporary file.
TEST(PictureWriter, AWriteFailingMidwayKeepsTheOldFile)
{
    QTemporaryDir dir;
    QStringList names;
    for (const char *name : {"k.png", "k.gif", "k.tga", "k.jpg", "k.bmp", "k.tif"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old picture");
        names << QString::fromLatin1(name);
    }
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &limit);
    QStringList failures;
    for (const QString &name : names) {
        QString why;
        if (picturefile::writePicture(dir.filePath(name), ramps(300, 200), 95, &why) || why.isEmpty())
            failures << name;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char(' ')).toStdString();
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old picture")) << name.toStdString();
    }
    names.sort();
    QStringList left = filesIn(dir.path());
    left.sort();
    EXPECT_EQ(left, names);
}

TEST(PictureWriter, ReplacesAnExistingFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.gif"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    ASSERT_TRUE(picturefile::writePicture(path, bars(16, 8)));
    EXPECT_EQ(QFile::permissions(path), ownerOnly);  // the replaced file's permissions stay
    ASSERT_TRUE(picturefile::writePicture(dir.filePath(QStringLiteral("new.png")), bars(16, 8)));
    EXPECT_TRUE(QFile::permissions(dir.filePath(QStringLiteral("new.png"))) & QFile::ReadOther);
    QFile::remove(dir.filePath(QStringLiteral("new.png")));
    EXPECT_EQ(identify(path), QStringLiteral("GIF 16 8"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("a.gif")});

    const QString source = dir.filePath(QStringLiteral("b.tmp"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new");
    }
    ASSERT_TRUE(picturefile::replaceFile(source, path));
    EXPECT_FALSE(QFile::exists(source));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
}

TEST(PictureWriter, OversizedSidesAreRefused)
{
    QString why;
    EXPECT_TRUE(picturefile::encodeGif(QImage(70000, 1, QImage::Format_Mono), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_TRUE(picturefile::encodeTga(QImage(1, 70000, QImage::Format_RGB32), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}
