// Whole after-capture runs with the real library on generated pages.
#include "TestPage.h"
#include "presenter/AfterCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <set>
#include <vector>

namespace {

// Independent skew check: the angle (degrees, step 0.05 within +-limit) at
// which the rows of dark pixels line up best, by the sum of squared row counts.
double projectionProfileAngle(const QImage &picture, double limit)
{
    // The middle of the picture: text only, no desk or page edges.
    const QRect middle(picture.width() / 4, picture.height() / 4, picture.width() / 2, picture.height() / 2);
    // One byte a pixel after the conversion, so the loop below can compare each byte of a scan
    // line with 128 directly.
    const QImage grey = picture.copy(middle).convertToFormat(QImage::Format_Grayscale8);
    std::vector<QPointF> dark;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < 128)
                dark.emplace_back(x, y);
    }
    double best = 0.0, bestScore = -1.0;
    // The small slack keeps +limit itself in the scan although adding 0.05 repeatedly gathers
    // rounding error.
    for (double a = -limit; a <= limit + 1e-9; a += 0.05) {
        // A text row tilted by a follows y = y0 + x * tan(a), so subtracting x * t brings its
        // pixels back to one row. With y growing downwards, a positive angle is a clockwise tilt.
        const double t = std::tan(a * M_PI / 180.0);
        // The offset keeps indices positive when x * t exceeds y. For the 1700 x 1900 photograph
        // the middle is 850 x 950, so rows is 1802; at 4 degrees x * t reaches about 59, and the
        // indices run from about 1743 to 2810 of 3604.
        const int rows = grey.height() + grey.width() + 2;
        std::vector<double> count(rows * 2, 0.0);
        for (const QPointF &p : dark) {
            const int r = static_cast<int>(std::lround(p.y() - p.x() * t)) + rows;
            if (r >= 0 && r < static_cast<int>(count.size()))
                count[r] += 1.0;
        }
        double score = 0.0;
        // Squaring rewards pixels gathered in few rows: ten pixels in one row score 100, but split
        // evenly over two rows only 50.
        for (double c : count)
            score += c * c;
        // The first of equal scores wins. Without dark pixels each score is 0, so the result is
        // -limit, not 0, and an empty picture cannot pass as straight.
        if (score > bestScore) {
            bestScore = score;
            best = a;
        }
    }
    return best;
}

// The mean grey level of a band inside the picture's border.
double borderBrightness(const QImage &picture, int band)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0.0;
    int n = 0;
    // Corner pixels meet several of the conditions but count once. A picture no wider or higher
    // than twice the band is averaged as a whole.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (x < band || y < band || x >= grey.width() - band || y >= grey.height() - band) {
                sum += grey.constScanLine(y)[x];
                ++n;
            }
    return n ? sum / n : 0.0;
}

// Returns the words in reading order, repeats included, as lower-case letters only. The list is
// empty if the picture cannot be saved or tesseract prints nothing.
QStringList ocrWords(const QString &tesseract, const QImage &picture, const QString &folder)
{
    // The name is fixed, so a second call with the same folder overwrites the first picture; calls
    // sharing a folder must not overlap.
    const QString path = folder + "/page.png";
    if (!picture.save(path))
        return {};
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Holds tesseract's OpenMP code to one thread. The variable goes into a copy of the
    // environment, so the test process keeps its own.
    env.insert("OMP_THREAD_LIMIT", "1");
    process.setProcessEnvironment(env);
    process.start(tesseract, {path, "stdout", "-l", "eng"});
    // Waits up to two minutes. A program that failed to start leaves no output, which gives an
    // empty list.
    process.waitForFinished(120000);
    QStringList words;
    for (QString w : QString::fromUtf8(process.readAllStandardOutput()).split(QRegExp("\\s+"), Qt::SkipEmptyParts)) {
        // "Don't," becomes "dont", while a token such as "12." becomes empty and is dropped, so
        // digits and punctuation do not affect the comparison.
        w.remove(QRegExp("[^A-Za-z]"));
        if (!w.isEmpty())
            words << w.toLower();
    }
    return words;
}

struct Photo {
    QImage clean;
    QImage photo;
};

const Photo &tiltedPage()
{
    // Built on the first call and then shared by the tests, which therefore must work on copies of
    // the photograph.
    static const Photo photo = [] {
        Photo p;
        p.clean = testpage::renderPage(QSize(1200, 1560), 30);
        // The 2.5 degrees here are what the first test expects the projection profile to find;
        // change both together.
        p.photo = testpage::photograph(p.clean, 2.5, QSize(1700, 1900));
        return p;
    }();
    return photo;
}

}  // namespace

TEST(AutoProcessPage, TiltedPageOnDeskIsStraightenedCutAndCleaned)
{
    const Photo &p = tiltedPage();
    // The photograph itself is measurably tilted (a working finder and check).
    EXPECT_NEAR(std::abs(projectionProfileAngle(p.photo, 4.0)), 2.5, 0.2);

    // autoProcess replaces the picture it is given; this copy leaves the shared photograph as it
    // was for the comparisons below.
    QImage result = p.photo;
    const aftercapture::Result r = aftercapture::autoProcess(aftercapture::AutoProcessAll, result);
    ASSERT_EQ(r.outcome, aftercapture::Outcome::Done) << r.error.toStdString();

    // Grey output, cut close to the page (rotated page rectangle, a little slack).
    EXPECT_EQ(result.depth(), 8);
    EXPECT_TRUE(result.isGrayscale());
    // A 1200 x 1560 rectangle turned by 2.5 degrees has a bounding box of about 1267 x 1611,
    // inside the upper limits of 1296 and 1684.8.
    EXPECT_NEAR(result.width(), p.clean.width(), 0.08 * p.clean.width());
    EXPECT_NEAR(result.height(), p.clean.height(), 0.08 * p.clean.height());

    // Straight within 0.2 degree by the library and by the projection profile.
    const imageproc::SkewResult again = aftercapture::LibrarySkewMeter().measure(result);
    EXPECT_LE(std::abs(again.angle), 0.2) << "confidence " << again.confidence;
    EXPECT_LE(std::abs(projectionProfileAngle(result, 4.0)), 0.2);

    // The dark desk is gone: the border is as light as paper.
    EXPECT_LT(borderBrightness(p.photo, 40), 80.0);
    // The check of the photograph before this one shows that its border started dark, so a light
    // border here comes from the processing.
    EXPECT_GT(borderBrightness(result, 40), 200.0);
}

TEST(AutoProcessPage, TextReadsAsWellAsFromTheCleanPage)
{
    const QString tesseract = QStandardPaths::findExecutable("tesseract");
    if (tesseract.isEmpty())
        GTEST_SKIP() << "tesseract is not installed: the reading check is skipped";
    const Photo &p = tiltedPage();
    QImage result = p.photo;
    ASSERT_EQ(aftercapture::autoProcess(aftercapture::AutoProcessAll, result).outcome, aftercapture::Outcome::Done);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty reference would make the final comparison 0 >= 0, so it skips the test instead of
    // passing it.
    const QStringList reference = ocrWords(tesseract, p.clean, dir.path());
    if (reference.isEmpty())
        GTEST_SKIP() << "tesseract read nothing from the clean page (no English data?): the check is skipped";
    const QStringList read = ocrWords(tesseract, result, dir.path());
    // A multiset keeps repeats, and each match is erased: two "the" in the reference need two in
    // the result. Word order and surplus words in the result do not count.
    std::multiset<QString> pool(read.begin(), read.end());
    int found = 0;
    for (const QString &w : reference) {
        const auto it = pool.find(w);
        if (it != pool.end()) {
            ++found;
            pool.erase(it);
        }
    }
    // Rounded up: of 120 reference words, 117.6 becomes 118 that must be found.
    EXPECT_GE(found, std::ceil(0.98 * reference.size())) << found << " of " << reference.size() << " words";
}

TEST(AutoProcessPage, OutputFormatFollowsTheMode)
{
    const QImage page = testpage::renderPage(QSize(600, 780), 16);
    QImage bw = page, grey = page, colour = page;
    ASSERT_EQ(aftercapture::autoProcess(aftercapture::RemoveBackgroundBlackWhite, bw).outcome,
              aftercapture::Outcome::Done);
    ASSERT_EQ(aftercapture::autoProcess(aftercapture::RemoveBackgroundGrey, grey).outcome,
              aftercapture::Outcome::Done);
    ASSERT_EQ(aftercapture::autoProcess(aftercapture::RemoveBackgroundColour, colour).outcome,
              aftercapture::Outcome::Done);
    EXPECT_EQ(bw.depth(), 1);
    EXPECT_EQ(grey.depth(), 8);
    EXPECT_TRUE(grey.isGrayscale());
    EXPECT_TRUE(colour.allGray());  // an all-grey page stays grey
    for (const QImage &out : {bw, grey, colour})
        EXPECT_EQ(out.size(), page.size());
    // The text stays: a few per cent of the one-bit page is black.
    int black = 0;
    for (int y = 0; y < bw.height(); ++y)
        for (int x = 0; x < bw.width(); ++x)
            black += qGray(bw.pixel(x, y)) < 128;
    // Of 600 x 780 = 468000 pixels, between 2340 and 93600 must be black. An all-white page fails
    // the lower limit, an inverted one the upper.
    const double share = double(black) / (bw.width() * bw.height());
    EXPECT_GT(share, 0.005);
    EXPECT_LT(share, 0.2);
}

TEST(AutoProcessPage, BlankAndTinyPicturesComeBackUnchanged)
{
    QImage blank(800, 600, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage tiny(1, 1, QImage::Format_RGB32);
    // The three channels differ, so even a bare conversion to grey would show up in the comparison
    // below.
    tiny.fill(qRgb(40, 80, 120));
    for (const QImage &original : {blank, tiny}) {
        QImage picture = original;
        const aftercapture::Result r = aftercapture::autoProcess(aftercapture::AutoProcessAll, picture);
        EXPECT_NE(r.outcome, aftercapture::Outcome::Done) << r.error.toStdString();
        EXPECT_EQ(picture, original) << original.width() << "x" << original.height();
    }
}
