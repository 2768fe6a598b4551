/*
 * Checks the planning behind a scan capture without a camera or a saved file. A job carrying a
 * picture, modes, folder, prefix and time goes into planScanCapture together with a predicate that
 * says which paths exist, and the returned plan is compared field by field with a table of cases.
 * The plan tells whether to write or to keep a first side, which picture is written, which is
 * shown, and under which path. The timed step is a separate decision made from three flags alone.
 */
#include "pictor/ScanCapture.h"

#include "presenter/AppConfig.h"
#include "presenter/CaptureRules.h"

#include <QColor>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using pictor::ScanCaptureJob;
using pictor::ScanCapturePlan;
using pictor::TimedScanStep;

namespace {

// The three channels differ in both colours, so a grey or inverted result cannot equal its source,
// and one pixel tells whether it came from the page or the front.
const QRgb kPage = qRgb(200, 120, 40);
const QRgb kFront = qRgb(10, 200, 90);

// A QImage built from a size and format has uninitialised pixels, so the fill is needed before any
// comparison.
QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The front is smaller than the page, so a combined picture must show both. Without withFront,
// job.front keeps its default.
ScanCaptureJob jobOf(int colourMode, bool twoSided, bool withFront, int format, bool autoProcess)
{
    ScanCaptureJob job;
    job.picture = filled(QSize(40, 30), kPage);
    job.colourMode = colourMode;
    job.twoSided = twoSided;
    if (withFront)
        job.front = filled(QSize(20, 10), kFront);
    job.folder = QStringLiteral("/pages/today");
    job.prefix = QStringLiteral("Image");
    // A fixed time makes the names predictable: 14:07:09 becomes 140709, where the single digits 7
    // and 9 also prove the zero padding. The date does not appear in the expected names.
    job.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    job.format = format;
    job.autoProcess = autoProcess;
    return job;
}

// Acts as an empty folder, so the first candidate name is accepted.
bool nothingExists(const QString &)
{
    return false;
}

}  // namespace

TEST(ScanCaptureTimedStep, FirstPressStartsTheSeriesLaterOnesCountTwoSidedIgnoresIt)
{
    struct Case {
        bool timed, twoSided, running;
        TimedScanStep step;
    } cases[] = {
        {false, false, false, TimedScanStep::Capture},
        {false, false, true, TimedScanStep::Capture},
        {true, false, false, TimedScanStep::StartSeries},
        {true, false, true, TimedScanStep::CountAndCapture},
        {true, true, false, TimedScanStep::Capture},
        {true, true, true, TimedScanStep::Capture},
    };
    // A failure prints the flags as digits: 101 means timed, not two-sided, running.
    for (const Case &c : cases)
        EXPECT_EQ(pictor::timedScanStep(c.timed, c.twoSided, c.running), c.step)
            << c.timed << c.twoSided << c.running;
}

TEST(ScanCapturePlan, ColourModesAndTwoSidedPagesDecideWhatIsWrittenAndShown)
{
    // How the written and the shown picture relate to the captured one.
    enum Picture { Same, FrontOverPage, Grey, BlackWhite, Inverted };
    // Written and shown are separate because grey and black-and-white scans are written converted
    // but shown as captured, while an inverted scan is inverted in both. Two-sided takes effect
    // only in colour mode.
    struct Case {
        const char *what;
        int colourMode;
        bool twoSided, front;
        ScanCapturePlan::Step step;
        Picture written, shown;
        bool twoSidedDone;
    } cases[] = {
        {"colour", presenter::ColourScan, false, false, ScanCapturePlan::Write, Same, Same, false},
        {"colour, a kept front without two-sided", presenter::ColourScan, false, true, ScanCapturePlan::Write, Same,
         Same, false},
        {"two-sided, first side", presenter::ColourScan, true, false, ScanCapturePlan::KeepFront, Same, Same, false},
        {"two-sided, second side", presenter::ColourScan, true, true, ScanCapturePlan::Write, FrontOverPage,
         FrontOverPage, true},
        {"grey", presenter::GreyScan, false, false, ScanCapturePlan::Write, Grey, Same, false},
        {"grey with two-sided on", presenter::GreyScan, true, false, ScanCapturePlan::Write, Grey, Same, false},
        {"black and white", presenter::BlackWhiteScan, false, false, ScanCapturePlan::Write, BlackWhite, Same, false},
        {"negative", presenter::InvertedScan, false, false, ScanCapturePlan::Write, Inverted, Inverted, false},
        {"negative with two-sided on", presenter::InvertedScan, true, true, ScanCapturePlan::Write, Inverted, Inverted,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ScanCaptureJob job = jobOf(c.colourMode, c.twoSided, c.front, AppConfig::JpgFormat, false);
        const ScanCapturePlan plan = pictor::planScanCapture(job, nothingExists);
        ASSERT_EQ(plan.step, c.step);
        EXPECT_EQ(plan.twoSidedDone, c.twoSidedDone);
        // A kept front is not compared further, so the written and shown values in that row are
        // never read.
        if (c.step == ScanCapturePlan::KeepFront)
            continue;
        // ASSERT_EQ returns from the lambda only: a wrong size skips the pixel reads of that
        // picture, and the loop goes on.
        const auto check = [&](const QImage &image, Picture expected) {
            ASSERT_EQ(image.size(), job.picture.size());
            switch (expected) {
            case Same:
                EXPECT_EQ(image, job.picture);
                break;
            case FrontOverPage:
                // The 20x10 front lies at the top left, so (19, 9) is its last pixel and (20, 9)
                // the first page pixel beside it.
                EXPECT_EQ(image.pixel(0, 0), kFront);
                EXPECT_EQ(image.pixel(19, 9), kFront);
                EXPECT_EQ(image.pixel(20, 9), kPage);
                EXPECT_EQ(image.pixel(39, 29), kPage);
                break;
            case Grey:
                EXPECT_TRUE(image.isGrayscale());
                EXPECT_EQ(image, presenter::colourModePicture(job.picture, presenter::GreyScan));
                break;
            case BlackWhite:
                EXPECT_EQ(image.depth(), 1);
                break;
            case Inverted:
                // The mask drops alpha, which ~ would turn from 255 to 0. The page (200, 120, 40)
                // becomes (55, 135, 215).
                EXPECT_EQ(image.pixel(5, 5) & 0xffffff, ~kPage & 0xffffff);
                break;
            }
        };
        check(plan.toWrite, c.written);
        check(plan.shown, c.shown);
    }
}

TEST(ScanCapturePlan, NamesTheFileByPrefixTimeAndFormatAndWritesAPdfPageAsItsJpegWhenItsJobFinishesIt)
{
    // The name and the written path differ only for a PDF with autoProcess on; the unlisted format
    // 9 falls back to jpg.
    struct Case {
        int format;
        bool autoProcess;
        const char *name, *written;
        bool pdfPending;
    } cases[] = {
        {AppConfig::JpgFormat, false, "/pages/today/Image140709.jpg", "/pages/today/Image140709.jpg", false},
        {AppConfig::BmpFormat, true, "/pages/today/Image140709.bmp", "/pages/today/Image140709.bmp", false},
        {AppConfig::PngFormat, false, "/pages/today/Image140709.png", "/pages/today/Image140709.png", false},
        {AppConfig::TifFormat, false, "/pages/today/Image140709.tif", "/pages/today/Image140709.tif", false},
        {AppConfig::GifFormat, false, "/pages/today/Image140709.gif", "/pages/today/Image140709.gif", false},
        {AppConfig::TgaFormat, false, "/pages/today/Image140709.tga", "/pages/today/Image140709.tga", false},
        {AppConfig::PdfFormat, false, "/pages/today/Image140709.pdf", "/pages/today/Image140709.pdf", false},
        {AppConfig::PdfFormat, true, "/pages/today/Image140709.pdf", "/pages/today/Image140709.jpg", true},
        {9, false, "/pages/today/Image140709.jpg", "/pages/today/Image140709.jpg", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const ScanCapturePlan plan =
            pictor::planScanCapture(jobOf(presenter::ColourScan, false, false, c.format, c.autoProcess), nothingExists);
        EXPECT_EQ(plan.name, QString::fromLatin1(c.name));
        EXPECT_EQ(plan.writePath, QString::fromLatin1(c.written));
        EXPECT_EQ(plan.pdfPending, c.pdfPending);
    }
}

TEST(ScanCapturePlan, NeverNamesAnExistingFileAndCleansThePrefix)
{
    // Both the plain name and _1 are taken, so the search must go on to _2.
    const QSet<QString> taken = {QStringLiteral("/pages/today/Scan140709.png"),
                                 QStringLiteral("/pages/today/Scan140709_1.png")};
    ScanCaptureJob job = jobOf(presenter::ColourScan, false, false, AppConfig::PngFormat, false);
    // The dots and slashes are dropped, leaving "Scan", so the prefix cannot lead out of the job's
    // folder.
    job.prefix = QStringLiteral("../Sc/an");
    const ScanCapturePlan plan =
        pictor::planScanCapture(job, [&taken](const QString &path) { return taken.contains(path); });
    EXPECT_EQ(plan.name, QStringLiteral("/pages/today/Scan140709_2.png"));
    EXPECT_EQ(plan.writePath, plan.name);
}
