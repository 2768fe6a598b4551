// Auto Cut after a capture in every colour mode: the page taken on a dark
// desk is saved in its colour mode, then its job cuts it and writes it again;
// the file read back is the page alone, with no desk along any edge.

#include "DeskScenes.h"

#include "scanner_core/AutoProcessing.h"
#include "scanner_core/PageCapture.h"
#include "scanner_core/PageFinishing.h"
#include "scanner_core/PageWriter.h"

#include <QColor>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using desks::Desk;

namespace {

QString cutDumpFolder() { return qEnvironmentVariable("DESK_SCENES_DUMP"); }

// The share of desk-dark pixels in one border row or column of the page as
// read back (a negative page is read inverted back).
double deskShareOfLine(const QImage &page, bool negative, bool row, int index)
{
    const int n = row ? page.width() : page.height();
    int dark = 0;
    for (int i = 0; i < n; ++i) {
        const QRgb p = row ? page.pixel(i, index) : page.pixel(index, i);
        int v = qGray(p);
        if (negative)
            v = 255 - v;
        if (v < 110)
            ++dark;
    }
    return double(dark) / n;
}

}  // namespace

TEST(AutoCutColourModes, PageOnADarkDeskIsCutInEveryMode)
{
    struct Mode {
        int mode;
        const char *name;
    };
    const Mode modes[] = {{scanner::ColourScanMode, "colour"},
                          {scanner::GreyScanMode, "grey"},
                          {scanner::BlackWhiteScanMode, "black and white"},
                          {scanner::NegativeScanMode, "negative"}};
    struct Scene {
        double angle;
        double tilt;
        QPointF shift;
        unsigned seed;
        QSize frame;
        double pageHeight;
    };
    const Scene scenes[] = {{0.0, 0.0, QPointF(0, 0), 1, QSize(1280, 960), 0.8},
                            {-5.0, 0.0, QPointF(0.05, 0.0), 2, QSize(1280, 960), 0.8},
                            {3.0, 3.0, QPointF(-0.04, 0.02), 3, QSize(1280, 960), 0.8},
                            {8.0, 2.0, QPointF(0.1, 0.0), 4, QSize(2592, 1944), 0.85},
                            {-1.5, 5.0, QPointF(0.0, 0.02), 5, QSize(1600, 1200), 0.8},
                            {0.5, 0.0, QPointF(0.0, 0.0), 6, QSize(1920, 1080), 0.9}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int counter = 0;
    for (const Scene &sc : scenes) {
        desks::Still still;
        still.desk = Desk::Dark;
        still.frame = sc.frame;
        still.pageHeight = sc.pageHeight;
        still.angle = sc.angle;
        still.tilt = sc.tilt;
        still.shift = sc.shift;
        still.jpegQuality = 90;
        still.seed = sc.seed;
        const desks::Shot shot = desks::drawStill(still);
        const auto &c = shot.corners;
        const double pageWidth = (std::hypot(c[1].x() - c[0].x(), c[1].y() - c[0].y()) +
                                  std::hypot(c[2].x() - c[3].x(), c[2].y() - c[3].y())) / 2;
        const double pageHeight = (std::hypot(c[3].x() - c[0].x(), c[3].y() - c[0].y()) +
                                   std::hypot(c[2].x() - c[1].x(), c[2].y() - c[1].y())) / 2;
        for (const Mode &m : modes) {
            const std::string what = std::string(m.name) + ", turned " + std::to_string(sc.angle) + ", tilted " +
                                     std::to_string(sc.tilt);
            scanner::PageCaptureJob job;
            job.frame = shot.image;
            job.colourMode = m.mode;
            job.folder = dir.path();
            job.prefix = QStringLiteral("cut");
            job.format = 0;  // jpg, the default
            job.namingRule = 1;
            job.counter = counter++;
            job.now = QTime(10, 0, 0);
            const scanner::PageCaptureResult captured = scanner::capturePage(job, nullptr);
            ASSERT_EQ(captured.outcome, scanner::PageCaptureResult::Saved) << what;

            // The page is saved in its colour mode at once...
            const QImage saved(captured.writtenPath);
            ASSERT_FALSE(saved.isNull()) << what;
            EXPECT_EQ(saved.size(), shot.image.size()) << what;
            if (m.mode == scanner::GreyScanMode || m.mode == scanner::BlackWhiteScanMode) {
                EXPECT_TRUE(saved.allGray()) << what;
            }
            // ...and its job cuts the page as captured, then applies the mode.
            scanner::PageJobSwitches switches;
            switches.cut = true;
            switches.colourMode = m.mode;
            const QImage page = scanner::processScannedPage(captured.captured, switches, false,
                                                            scanner::TwoSidedPairing::Stacked);
            ASSERT_FALSE(page.isNull()) << what;
            ASSERT_TRUE(scanner::savePagePicture(captured.writtenPath, page, job.quality, nullptr)) << what;
            const QImage rewritten(captured.writtenPath);
            ASSERT_FALSE(rewritten.isNull()) << what;
            if (m.mode == scanner::GreyScanMode || m.mode == scanner::BlackWhiteScanMode) {
                EXPECT_TRUE(rewritten.allGray()) << what;
            }
            if (!cutDumpFolder().isEmpty())
                rewritten.save(QDir(cutDumpFolder()).filePath(QStringLiteral("cut-%1-%2.png").arg(m.mode).arg(sc.seed)));

            // Cut to the page: its size within 3 % of the page's.
            EXPECT_NEAR(rewritten.width(), pageWidth, pageWidth * 0.03) << what;
            EXPECT_NEAR(rewritten.height(), pageHeight, pageHeight * 0.03) << what;
            const bool negative = m.mode == scanner::NegativeScanMode;
            // No desk along any edge: the two outermost rows and columns are paper.
            for (int k = 0; k < 2; ++k) {
                EXPECT_LT(deskShareOfLine(rewritten, negative, true, k), 0.05) << what << ": top row " << k;
                EXPECT_LT(deskShareOfLine(rewritten, negative, true, rewritten.height() - 1 - k), 0.05) << what << ": bottom row " << k;
                EXPECT_LT(deskShareOfLine(rewritten, negative, false, k), 0.05) << what << ": left column " << k;
                EXPECT_LT(deskShareOfLine(rewritten, negative, false, rewritten.width() - 1 - k), 0.05)
                    << what << ": right column " << k;
            }
        }
    }
}
