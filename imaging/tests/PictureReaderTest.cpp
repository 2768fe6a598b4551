// Opening pictures: the header decides, pictures over the limit are refused
// undecoded, larger ones than asked are decoded scaled down.
#include "imaging/PictureReader.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using picturefile::decodedSize;
using picturefile::readPicture;

namespace {

// Draws a red diagonal on white. The column is y % width, so it wraps around and stays inside when
// the picture is taller than wide.
QString write(const QTemporaryDir &dir, const QString &name, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < size.height(); ++y)
        image.setPixel(y % size.width(), y, qRgb(200, 0, 0));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

}  // namespace

TEST(PictureReader, DecodedSizeKeepsTheShapeWithinTheBound)
{
    // The bound counts pixels. 400x300 is 120,000, so a bound of 30,000 leaves a quarter of the
    // pixels and half of each side. For 100000x10 and 1,000 pixels plain scaling would give about
    // 3162x0.3; the height is held at 1, and the width then has to shrink to 1,000.
    const struct {
        QSize size;
        qint64 max;
        QSize want;
    } cases[] = {
        {{400, 300}, 0, {400, 300}},           // no bound
        {{400, 300}, 120000, {400, 300}},      // exactly at the bound
        {{400, 300}, 30000, {200, 150}},       // a quarter
        {{20000, 20000}, 16LL * 1024 * 1024, {4096, 4096}},
        {{100000, 10}, 1000, {1000, 1}},       // never below one pixel
    };
    for (const auto &c : cases) {
        const QSize got = decodedSize(c.size, c.max);
        EXPECT_EQ(got, c.want) << c.size.width() << "x" << c.size.height() << " max " << c.max;
    }
    // Any shape: within the bound, and the aspect ratio within a pixel.
    for (int w : {3, 999, 4097, 12345})
        for (int h : {7, 1000, 3001}) {
            const QSize got = decodedSize({w, h}, 1000000);
            EXPECT_LE(qint64(got.width()) * got.height(), 1000000);
            // Rounding a side by up to one pixel changes the ratio by about one part in that
            // side's length, so the tolerance adds 1/height and 1/width. The small extra term
            // covers floating-point error.
            EXPECT_NEAR(double(got.width()) / got.height(), double(w) / h,
                        double(w) / h * (1.0 / got.height() + 1.0 / got.width()) + 1e-9)
                << w << "x" << h;
        }
}

TEST(PictureReader, OverTheLimitRefusedScaledWhenLargerThanAsked)
{
    QTemporaryDir dir;
    const QString png = write(dir, "a.png", {400, 300}, "PNG");
    const QString jpg = write(dir, "b.jpg", {800, 600}, "JPG");

    auto whole = readPicture(png);
    EXPECT_EQ(whole.image.size(), QSize(400, 300));
    EXPECT_FALSE(whole.scaled);
    EXPECT_TRUE(whole.error.isEmpty());

    // 120,000 pixels against a limit of 100,000. The full size is still reported, since it comes
    // from the header.
    auto refused = readPicture(png, 0, false, 100000);
    EXPECT_TRUE(refused.image.isNull());
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_EQ(refused.fullSize, QSize(400, 300));
    EXPECT_TRUE(refused.error.contains("400 x 300")) << qPrintable(refused.error);
    EXPECT_TRUE(refused.error.contains("too large")) << qPrintable(refused.error);

    for (const QString &path : {png, jpg}) {
        // Both shapes are 4:3 and come down to 200x150, exactly 30,000 pixels: the PNG from
        // 120,000, a quarter, and the JPEG from 480,000, a sixteenth.
        auto small = readPicture(path, 30000);
        EXPECT_TRUE(small.scaled) << qPrintable(path);
        EXPECT_LE(qint64(small.image.width()) * small.image.height(), 30000) << qPrintable(path);
        EXPECT_EQ(small.image.width() * 3, small.image.height() * 4) << qPrintable(path);
    }

    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    for (const QString &path : {broken.fileName(), dir.filePath("missing.png")}) {
        // Unreadable content and a missing file both give an error text without tooLarge, so a
        // caller can tell them from a picture refused for its size.
        auto none = readPicture(path);
        EXPECT_TRUE(none.image.isNull());
        EXPECT_FALSE(none.tooLarge);
        EXPECT_FALSE(none.error.isEmpty()) << qPrintable(path);
    }
}
