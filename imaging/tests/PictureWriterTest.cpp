// The picture writer: every format read back by ImageMagick's identify (an
// independent reader) and by Qt's readers; failures leave the old file.
#include "imaging/PictureWriter.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <csignal>
#include <iostream>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

using picturefile::Format;

namespace {

// identify's "%m %w %h" of the file (and more keys when asked).
QString identify(const QString &path, const QString &format = QStringLiteral("%m %w %h"))
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
    // The result is not looked at: if identify cannot start, the output is empty and the caller's
    // comparison fails.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Smooth colour ramps: far more than 256 colours.
QImage ramps(int w, int h)
{
    // Dividing by w - 1 and h - 1 makes the ramps reach 255 at the last pixel. Both sides must be
    // at least 2, since a side of 1 would divide by zero.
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
    // Each row starts one colour further on than the row above, so the bars step sideways and
    // neighbouring rows differ everywhere.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, colours[(x * 8 / w + y) % 8]);
    return img;
}

// A picture with a palette of 256 greys, where setPixel takes a palette index and not a colour. At
// 64x40 the sums x * 7 + y * 3 reach every remainder of 256, so all the greys occur and an exact
// GIF needs its full colour table.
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

// One bit per pixel, index 0 black and 1 white, in blocks 3 wide and 2 high.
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
    // Both pictures are brought to RGB32 first, so a palette picture compares by its colours and
    // alpha plays no part. The loops take their bounds from the first picture and use them for
    // both.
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

// The average difference per channel, on the scale of 0 to 255, over all pixels. It shows the
// general loss where maxDifference would show only the worst pixel.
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

// A camera-like frame: a lit sky gradient, a shaded ball, a wooden desk with
// grain, a sheet of paper with dark lines, and sensor noise.
QImage naturalFrame(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed makes the noise repeatable from run to run, so the quality figures do not vary
    // by chance.
    uint32_t seed = 12345;
    // A linear congruential generator whose 32-bit arithmetic wraps on overflow, which is defined
    // for unsigned types. The top byte is used because the low bits of such a generator repeat
    // after short periods. The remainder of 9 less 4 gives -4 to 4.
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 24) % 9) - 4;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r, g, b;
            const double fx = double(x) / w, fy = double(y) / h;
            // The parts are painted from back to front: sky or desk first, then the ball, then the
            // paper, each replacing r, g and b where it covers the pixel.
            if (fy < 0.55) {  // sky, lighter towards the horizon
                r = 90 + 120 * fy + 20 * fx;
                g = 140 + 90 * fy;
                b = 220 - 30 * fy;
            } else {  // desk with grain
                const double grain = 18 * std::sin(fx * 60 + 8 * std::sin(fy * 25));
                r = 150 + grain - 60 * (fy - 0.55);
                g = 95 + grain * 0.7 - 40 * (fy - 0.55);
                b = 50 + grain * 0.3;
            }
            const double dx = fx - 0.3, dy = fy - 0.4;  // red ball lit from the upper left
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < 0.18) {
                // The light is strongest at (0.24, 0.34), up and left of the ball's centre at
                // (0.3, 0.4), and falls to 0.35 at a distance of 0.2. Red thus runs from 100.5 in
                // the shade to 250 in the highlight.
                const double light = 0.35 + 0.65 * std::max(0.0, 1 - std::hypot(dx + 0.06, dy + 0.06) / 0.2);
                r = 230 * light + 20;
                g = 40 * light + 10;
                b = 50 * light + 10;
            }
            if (fx > 0.55 && fx < 0.9 && fy > 0.5 && fy < 0.92) {  // paper with lines of writing
                r = g = 235 - 25 * (fx - 0.55);
                b = 225 - 25 * (fx - 0.55);
                // Two of every nine rows are dark, inside margins narrower than the sheet, which
                // gives sharp edges beside the smooth areas.
                if (int(fy * h) % 9 < 2 && fx > 0.58 && fx < 0.86)
                    r = g = b = 60;
            }
            // Each channel draws its own noise value, so the noise is coloured, and this
            // multiplies the number of different colours in the frame.
            img.setPixel(x, y, qRgb(std::clamp(int(r) + noise(), 0, 255), std::clamp(int(g) + noise(), 0, 255),
                                    std::clamp(int(b) + noise(), 0, 255)));
        }
    return img;
}

double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            const int dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    const double mse = sum / (3.0 * x.width() * x.height());
    // Identical pictures have no error to divide by, so 99 stands for a perfect match.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Reference 256-colour quantiser, plainly: median cut over every pixel (the
// box with the largest squared error is cut at the median of its widest
// channel), colours at the box means, each pixel to its nearest colour by
// trying all of them.
QImage referenceQuantised(const QImage &picture)
{
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<std::array<int, 3>> pixels;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = src.pixel(x, y);
            pixels.push_back({qRed(p), qGreen(p), qBlue(p)});
        }
    // A box is the range [begin, end) in pixels. The boxes always cover the whole vector without
    // overlapping, and sorting one moves pixels only inside its own range, so the others stay
    // valid.
    struct Part {
        size_t begin, end;
    };
    // The squared distance of all the box's pixels from their mean, found in one pass as the sum
    // of squares less the squared sum over n. For 10 and 20 in one channel: 500 - 900 / 2 = 50,
    // the same as 25 + 25.
    auto error = [&pixels](const Part &part) {
        double sum[3] = {0, 0, 0}, sq = 0;
        for (size_t i = part.begin; i < part.end; ++i)
            for (int c = 0; c < 3; ++c) {
                sum[c] += pixels[i][c];
                sq += double(pixels[i][c]) * pixels[i][c];
            }
        const double n = double(part.end - part.begin);
        return sq - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / n;
    };
    std::vector<Part> parts{{0, pixels.size()}};
    while (parts.size() < 256) {
        size_t worst = 0;
        double worstError = -1;
        for (size_t i = 0; i < parts.size(); ++i) {
            // A box of one pixel counts as having no error and is never chosen. A box that is cut
            // thus has at least two pixels, and neither half is empty.
            const double e = parts[i].end - parts[i].begin > 1 ? error(parts[i]) : 0;
            if (e > worstError) {
                worstError = e;
                worst = i;
            }
        }
        // No box has any error left, so the picture has fewer than 256 colours to separate and the
        // palette stays smaller.
        if (worstError <= 0)
            break;
        // A copy, because parts[worst] is overwritten below and push_back may move the vector's
        // storage.
        const Part part = parts[worst];
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (size_t i = part.begin; i < part.end; ++i)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], pixels[i][c]);
                hi[c] = std::max(hi[c], pixels[i][c]);
            }
        // max_element hands the comparison references into hi itself, so &a - hi is the channel
        // number and finds the matching entry of lo. With lo {100, 80, 200} and hi {200, 90, 250}
        // the widths are 100, 10 and 50, and red is chosen although blue has the highest value.
        const int channel = int(std::max_element(hi, hi + 3, [&](const int &a, const int &b) {
                                    return a - lo[&a - hi] < b - lo[&b - hi];
                                }) - hi);
        std::sort(pixels.begin() + long(part.begin), pixels.begin() + long(part.end),
                  [channel](const auto &a, const auto &b) { return a[channel] < b[channel]; });
        // The cut is by number of pixels, not by value: five pixels become two and three. Equal
        // values may end up on both sides of it.
        const size_t middle = part.begin + (part.end - part.begin) / 2;
        parts[worst] = {part.begin, middle};
        parts.push_back({middle, part.end});
    }
    std::vector<std::array<int, 3>> colours;
    // No box is empty, so n is at least 1. The means are rounded to whole channel values before
    // pixels are matched to them, as a real palette would need.
    for (const Part &part : parts) {
        double sum[3] = {0, 0, 0};
        for (size_t i = part.begin; i < part.end; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += pixels[i][c];
        const double n = double(part.end - part.begin);
        colours.push_back({int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)), int(std::lround(sum[2] / n))});
    }
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = src.pixel(x, y);
            // Each pixel is tried against every colour, about 19.7 million distances for a 320x240
            // frame. This is slow but leaves no shortcut that could spoil the reference. On a tie
            // the earlier colour stays.
            int best = 0, bestDistance = INT_MAX;
            for (size_t i = 0; i < colours.size(); ++i) {
                const int dr = qRed(p) - colours[i][0], dg = qGreen(p) - colours[i][1], db = qBlue(p) - colours[i][2];
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = int(i);
                }
            }
            out.setPixel(x, y, qRgb(colours[size_t(best)][0], colours[size_t(best)][1], colours[size_t(best)][2]));
        }
    return out;
}

// Hidden files are listed too, so a leftover temporary file whose name starts with a dot is
// counted.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

TEST(PictureWriterFormat, SuffixTable)
{
    // Case does not matter, and the whole suffix has to match: "jpgx" is not taken for "jpg".
    const struct {
        const char *suffix;
        Format format;
    } cases[] = {{"jpg", Format::Jpeg}, {"JPEG", Format::Jpeg}, {"bmp", Format::Bmp}, {"Png", Format::Png},
                 {"tif", Format::Tiff}, {"TIFF", Format::Tiff}, {"gif", Format::Gif}, {"TGA", Format::Tga},
                 {"pdf", Format::Unknown}, {"", Format::Unknown}, {"jpgx", Format::Unknown}};
    for (const auto &c : cases)
        EXPECT_EQ(picturefile::formatForSuffix(QString::fromLatin1(c.suffix)), c.format) << c.suffix;
    // Only the text after the last dot of the file name counts. Dots in folder names do not, so
    // /a.gif/noext has no format.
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
    // True colour, 256 greys and two levels. The odd width of 97 makes rows end unevenly: 291
    // bytes of colour need padding to 292 in a BMP, and 97 single bits leave 7 unused in the last
    // byte.
    const QImage pictures[] = {ramps(97, 61), greyPicture(97, 61), monoPicture(97, 61)};
    int n = 0;
    for (const auto &f : formats) {
        for (const QImage &picture : pictures) {
            // The counter keeps the names apart, so nothing is overwritten, and ends at 18, the
            // number of files expected in the folder.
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
    // 8, 256 and 2 colours: few, exactly the most that a GIF colour table can hold, and the fewest
    // useful.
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
    // Each of the 19,200 pixels has a colour of its own, since both ramps rise by more than one
    // level per pixel, so most colours have to be merged.
    const QImage many = ramps(160, 120);
    const QString path = dir.filePath(QStringLiteral("many.gif"));
    ASSERT_TRUE(picturefile::writePicture(path, many));
    // Median cut of smooth ramps: small mean error (a 216-colour cube gives about 13).
    EXPECT_LT(meanDifference(QImage(path), many), 10.0);
}

// A natural frame of many colours keeps its look: within 1 dB of a plain
// median-cut quantiser and of ImageMagick's, read back by ImageMagick and Qt.
TEST(PictureWriter, GifOfANaturalFrameIsCloseToAStandardQuantiser)
{
    QTemporaryDir dir;
    const QImage frame = naturalFrame(320, 240);
    const QString path = dir.filePath(QStringLiteral("frame.gif"));
    QString why;
    ASSERT_TRUE(picturefile::writePicture(path, frame, -1, &why)) << why.toStdString();
    const QString png = dir.filePath(QStringLiteral("frame.png"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {path, png}), 0);
    const QImage viaMagick(png);
    const QImage viaQt(path);
    // The sizes must agree first, because the comparisons below read both pictures at the same
    // coordinates.
    ASSERT_EQ(viaMagick.size(), frame.size());
    // Once both readers are shown to decode the same pixels, one PSNR value stands for both.
    EXPECT_EQ(maxDifference(viaMagick, viaQt), 0);
    // %k is ImageMagick's count of different colours.
    EXPECT_LE(identify(path, QStringLiteral("%k")).toInt(), 256);

    const double ours = psnr(viaMagick, frame);
    // The reference is measured against the same frame, so the limit follows the content and is
    // not a fixed number. One dB allows a mean squared error about 1.26 times as large.
    const double reference = psnr(referenceQuantised(frame), frame);
    EXPECT_GE(ours, reference - 1.0) << "ours " << ours << " dB, reference " << reference << " dB";

    const QString magickGif = dir.filePath(QStringLiteral("magick.gif"));
    const QString magickPng = dir.filePath(QStringLiteral("magick.png"));
    const QString source = dir.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(frame.save(source));
    // +dither turns dithering off. Dithering spreads the error as noise, which lowers PSNR and
    // would make this mark easier to reach.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {source, QStringLiteral("+dither"), QStringLiteral("-colors"), QStringLiteral("256"), magickGif}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {magickGif, magickPng}), 0);
    const double magick = psnr(QImage(magickPng), frame);
    EXPECT_GE(ours, magick - 1.0) << "ours " << ours << " dB, ImageMagick " << magick << " dB";
    std::cout << "GIF PSNR: ours " << ours << " dB, reference " << reference << " dB, ImageMagick " << magick
              << " dB\n";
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
    // An 18-byte header, 33 * 21 * 3 = 2,079 bytes of pixels and a 26-byte footer, 2,123 in all.
    // As an ASSERT it also guards the fixed offsets read below.
    ASSERT_EQ(bytes.size(), 18 + 33 * 21 * 3 + 26);
    // Type 2 is uncompressed true colour; byte 16 holds the bits per pixel, and bit 5 of byte 17
    // marks rows stored from the top.
    EXPECT_EQ(bytes.at(2), char(2));
    EXPECT_EQ(bytes.at(16), char(24));
    EXPECT_EQ(uchar(bytes.at(17)) & 0x20, 0x20);  // origin top-left
    // The first stored row is the top one, as B, G, R: its last pixel.
    const QRgb last = opaque.pixel(32, 0);
    EXPECT_EQ(uchar(bytes.at(18 + 32 * 3)), qBlue(last));
    EXPECT_EQ(uchar(bytes.at(18 + 32 * 3 + 2)), qRed(last));
    // The signature ends with a zero byte that belongs to it, so the length of 18 is given
    // explicitly.
    EXPECT_TRUE(bytes.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)));
    // The format is named because a TGA file has no signature at its start to be recognised by.
    EXPECT_EQ(maxDifference(QImage(path, "tga"), opaque), 0);
    const QString png = dir.filePath(QStringLiteral("o.png"));
    QProcess::execute(QStringLiteral("convert"), {path, png});
    EXPECT_EQ(maxDifference(QImage(png), opaque), 0);

    QImage translucent(10, 6, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 200, 30, 128));
    const QString apath = dir.filePath(QStringLiteral("a.tga"));
    ASSERT_TRUE(picturefile::writePicture(apath, translucent));
    // Lower-cased so that capitals in identify's answer make no difference. The "false" shows that
    // an independent reader sees the alpha channel.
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
    // The same picture at two qualities: if the setting were ignored, both sizes would be equal
    // and this would fail.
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
    // A null picture is refused even though the target's name is good. The target exists, and its
    // content is checked further down.
    EXPECT_FALSE(picturefile::writePicture(old, QImage(), -1, &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(picturefile::writePicture(dir.filePath(QStringLiteral("x.pdf")), picture, -1, &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    // The parent folder does not exist; the writer is expected to report that and not to create
    // it.
    EXPECT_FALSE(picturefile::writePicture(dir.filePath(QStringLiteral("missing/x.png")), picture, -1, &why));
    EXPECT_FALSE(why.isEmpty());

    // A folder that cannot be written to (not testable as root).
    if (geteuid() != 0) {
        // kept.png is there already, so only the other two are made. They must exist before the
        // folder is closed to new entries.
        for (const char *name : {"kept.png", "kept.gif", "kept.tga"}) {
            const QString target = dir.filePath(QString::fromLatin1(name));
            if (!QFile::exists(target)) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("old picture");
            }
        }
        // The files themselves stay writable, only the folder is not. A writer that opened the old
        // file directly would succeed here, so the expected failure depends on new files being
        // made beside it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        for (const char *name : {"kept.png", "kept.gif", "kept.tga"}) {
            why.clear();
            EXPECT_FALSE(picturefile::writePicture(dir.filePath(QString::fromLatin1(name)), picture, -1, &why));
            EXPECT_FALSE(why.isEmpty());
        }
        // Restored so that the temporary folder can be removed with its content at the end.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const char *name : {"kept.png", "kept.gif", "kept.tga"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("old picture")) << name;
        }
    }
    // As root the block above is skipped and only kept.png exists; otherwise there are three
    // files. In both cases x.pdf and temporary files would raise the count.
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
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error instead, and the writer can handle it.
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit is lowered, so it can be raised to the saved value again without
    // privileges. The old files were written before this and are far below 512 bytes anyway.
    limit.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Failures are collected and reported after the limit is lifted, because the limit holds for
    // the whole process, including test output sent to a file.
    QStringList failures;
    for (const QString &name : names) {
        QString why;
        if (picturefile::writePicture(dir.filePath(name), ramps(300, 200), 95, &why) || why.isEmpty())
            failures << name;
    }
    // The limit goes back before the signal handler does, so no write in between can meet the
    // limit with the default action in force.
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
    // The names must be exactly the six original ones, which also rules out a temporary file left
    // by a failed write.
    EXPECT_EQ(left, names);
}

TEST(PictureWriter, ReplacesAnExistingFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.gif"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old file is much longer than the new GIF, so writing over it without truncating
        // would leave a tail of x.
        f.write(QByteArray(100000, 'x'));
    }
    // On Unix permissions() also reports what the running user may do, so the User flags are
    // included with the Owner ones; without them the comparison below would fail.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    ASSERT_TRUE(picturefile::writePicture(path, bars(16, 8)));
    EXPECT_EQ(QFile::permissions(path), ownerOnly);  // the replaced file's permissions stay
    ASSERT_TRUE(picturefile::writePicture(dir.filePath(QStringLiteral("new.png")), bars(16, 8)));
    // A new file must be readable by others, not keep the owner-only mode that temporary files are
    // commonly created with.
    EXPECT_TRUE(QFile::permissions(dir.filePath(QStringLiteral("new.png"))) & QFile::ReadOther);
    // Removed so that the listing below can expect a.gif alone.
    QFile::remove(dir.filePath(QStringLiteral("new.png")));
    EXPECT_EQ(identify(path), QStringLiteral("GIF 16 8"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("a.gif")});

    const QString source = dir.filePath(QStringLiteral("b.tmp"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new");
    }
    // The source is moved, not copied: its name is gone afterwards and its bytes are found under
    // the target's name.
    ASSERT_TRUE(picturefile::replaceFile(source, path));
    EXPECT_FALSE(QFile::exists(source));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
}

// A file the user made read-only is kept by every road that replaces a file
// (its folder writable: the rename alone would replace it); a writable one is
// replaced (by writePicture keeping its mode).
TEST(PictureWriter, AFileMadeReadOnlyIsKept)
{
    // writePicture in three formats; replaceFile with a complete file made
    // beside the target, as its callers make it.
    const auto write = [](const QString &path, bool viaReplaceFile, QString *why) {
        if (!viaReplaceFile)
            return picturefile::writePicture(path, bars(16, 8), -1, why);
        // The source is in the target's folder because a rename works only within one file system.
        // Its leading dot makes it hidden, but filesIn lists it all the same.
        const QString source = QFileInfo(path).absolutePath() + QStringLiteral("/.source");
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly) || f.write("new bytes") != 9)
            return false;
        // Closed before the replacement, so the buffered bytes have reached the file by the time
        // it takes the target's name.
        f.close();
        return picturefile::replaceFile(source, path, why);
    };
    const struct {
        const char *suffix;
        bool viaReplaceFile;
    } roads[] = {{"png", false}, {"gif", false}, {"tga", false}, {"jpg", true}};
    // The owner's write bit decides: 0464 is kept although the group may write, and 0600 is
    // replaced. There is no exception for root, who could open a 0444 file for writing, so the
    // refusal has to come from the mode itself.
    const struct {
        mode_t mode;
        bool replaced;
    } cases[] = {{0444, false}, {0400, false}, {0440, false}, {0464, false}, {0644, true}, {0600, true}};
    for (const auto &road : roads)
        for (const auto &c : cases) {
            // Prints the mode as three octal digits by shifting: 0464 gives 4, 6 and 4.
            SCOPED_TRACE(std::string(road.suffix) + (road.viaReplaceFile ? " replaceFile" : "") + " mode 0"
                         + std::to_string(c.mode >> 6) + std::to_string((c.mode >> 3) & 7) + std::to_string(c.mode & 7));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("kept.") + QLatin1String(road.suffix));
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("old picture");
            }
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
            QString why;
            EXPECT_EQ(write(path, road.viaReplaceFile, &why), c.replaced) << why.toStdString();
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            // After a refusal the mode must be unchanged on either road. After a replacement only
            // writePicture carries the old mode over.
            if (!c.replaced || !road.viaReplaceFile) {  // replaceFile gives the source's mode
                EXPECT_EQ(st.st_mode & 07777, c.mode);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            if (c.replaced) {
                EXPECT_NE(f.readAll(), QByteArray("old picture"));
            } else {
                EXPECT_EQ(f.readAll(), QByteArray("old picture"));
                // The text must give both the reason and the full path, not just be present.
                EXPECT_TRUE(why.contains(QStringLiteral("the file is read-only"))) << why.toStdString();
                EXPECT_TRUE(why.contains(path)) << why.toStdString();
            }
            // Nothing left beside it.
            EXPECT_EQ(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
        }
}

TEST(PictureWriter, OversizedSidesAreRefused)
{
    QString why;
    // GIF and TGA store each side in 16 bits, at most 65,535; 70,000 would wrap to 4,464 and
    // describe a different picture. One case is too wide and the other too high, and the other
    // side of one pixel keeps both pictures small in memory.
    EXPECT_TRUE(picturefile::encodeGif(QImage(70000, 1, QImage::Format_Mono), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_TRUE(picturefile::encodeTga(QImage(1, 70000, QImage::Format_RGB32), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}
