// The outline, the still-page trigger and the after-scan steps on the pages
// people scan: light and textured desks, a tilted camera, curled pages, a
// hand, JPEG artefacts and piles laid with pauses.

#include "DeskScenes.h"

#include "scanner_core/AutoProcessing.h"
#include "scanner_core/OutlineSearch.h"
#include "scanner_core/StillPageTrigger.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <map>

using desks::Desk;

namespace {

// Where pictures of failures go, when set.
QString dumpFolder() { return qEnvironmentVariable("DESK_SCENES_DUMP"); }

bool coversFrame(const QPoint c[4], const QSize &frame)
{
    int left = c[0].x(), right = c[0].x(), top = c[0].y(), bottom = c[0].y();
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, c[i].x());
        right = std::max(right, c[i].x());
        top = std::min(top, c[i].y());
        bottom = std::max(bottom, c[i].y());
    }
    return double(right - left) * double(bottom - top) >= 0.9 * frame.width() * frame.height();
}

// The picture with the true sheet (green) and the outline found (red).
void saveWithOutline(const desks::Shot &shot, const QPoint found[4], const QString &name)
{
    QImage picture = shot.image;
    QPainter p(&picture);
    p.setPen(QPen(Qt::green, 1));
    p.drawPolygon(QPolygonF({shot.corners[0], shot.corners[1], shot.corners[2], shot.corners[3]}));
    if (found) {
        p.setPen(QPen(Qt::red, 1));
        p.drawPolygon(QPolygon({found[0], found[1], found[2], found[3]}));
    }
    p.end();
    picture.save(QDir(dumpFolder()).filePath(name));
}

struct DeskFigures {
    int stills = 0;
    int found = 0;
    int within = 0;
    int wholeFrame = 0;
    int outside = 0;
    int outsideOnAPage = 0;  // laid on another page: onto the sheet below
};

// How far the found outline reaches outside the true sheet, as a share of
// the sheet's diagonal (0 when every corner lies on or inside it).
double reachOutside(const QPoint c[4], const std::array<QPointF, 4> &truth)
{
    std::vector<cv::Point2f> sheet;
    for (const QPointF &p : truth)
        sheet.emplace_back(float(p.x()), float(p.y()));
    double most = 0.0;
    for (int i = 0; i < 4; ++i)
        most = std::max(most, -cv::pointPolygonTest(sheet, cv::Point2f(float(c[i].x()), float(c[i].y())), true));
    return most / desks::diagonal(truth);
}

}  // namespace

// Within 1 % of the page's diagonal: at least 60 % of all stills and 40 % on
// every desk; never the whole frame while a page lies in view, and no outline
// of a sheet alone reaching more than 1 % of the diagonal outside it (a light
// desk taken in). A page laid on another may still take in an edge of the
// sheet below: those are counted and shown.
TEST(RealDeskOutline, AccuracyPerDesk)
{
    std::map<Desk, DeskFigures> figures;
    int all = 0, within = 0;
    for (const Desk desk : desks::pageDesks()) {
        DeskFigures &f = figures[desk];
        const std::vector<desks::Still> stills = desks::outlineStills(desk, 36, 7);
        for (size_t i = 0; i < stills.size(); ++i) {
            const desks::Shot shot = desks::drawStill(stills[i]);
            QPoint c[4];
            float angle = 0;
            ++f.stills;
            if (!scanner::findDocumentOutline(shot.image, c, &angle)) {
                if (!dumpFolder().isEmpty()) {
                    std::printf("  %s %zu: no outline\n", desks::deskName(desk), i);
                    saveWithOutline(shot, nullptr,
                                    QStringLiteral("missed-%1-%2.jpg").arg(QLatin1String(desks::deskName(desk))).arg(i));
                }
                continue;
            }
            ++f.found;
            const double error = desks::worstCornerError(c, shot.corners);
            if (error <= 0.01 * desks::diagonal(shot.corners))
                ++f.within;
            else if (!dumpFolder().isEmpty()) {
                std::printf("  %s %zu: corner off by %.1f%% of the diagonal\n", desks::deskName(desk), i,
                            100.0 * error / desks::diagonal(shot.corners));
                saveWithOutline(shot, c, QStringLiteral("outline-%1-%2.jpg").arg(QLatin1String(desks::deskName(desk))).arg(i));
            }
            if (coversFrame(c, shot.image.size()))
                ++f.wholeFrame;
            // A curled page's free edge bows out of its flat corners' shape.
            const double bow = stills[i].curl ? 0.035 * std::hypot(shot.corners[1].x() - shot.corners[0].x(),
                                                                   shot.corners[1].y() - shot.corners[0].y()) /
                                                    desks::diagonal(shot.corners)
                                              : 0.0;
            const double outside = reachOutside(c, shot.corners);
            if (outside > 0.01 + bow) {
                ++(stills[i].pageBeneath ? f.outsideOnAPage : f.outside);
                std::printf("  %s %zu: outline reaches %.1f%% of the diagonal outside the sheet%s\n",
                            desks::deskName(desk), i, 100.0 * outside,
                            stills[i].pageBeneath ? " (and onto the sheet below)" : "");
            }
        }
        all += f.stills;
        within += f.within;
        std::printf("%-6s stills %2d found %2d within 1%% %2d (%.1f%%) outside the sheet %2d (on a page %d) whole "
                    "frame %2d\n",
                    desks::deskName(desk), f.stills, f.found, f.within, 100.0 * f.within / f.stills, f.outside,
                    f.outsideOnAPage, f.wholeFrame);
    }
    std::printf("all: within 1%% %d of %d (%.1f%%)\n", within, all, 100.0 * within / all);
    EXPECT_GE(within, int(std::ceil(0.6 * all)));
    for (const auto &[desk, f] : figures) {
        EXPECT_GE(f.within, int(std::ceil(0.4 * f.stills))) << desks::deskName(desk);
        EXPECT_EQ(f.wholeFrame, 0) << desks::deskName(desk);
        EXPECT_EQ(f.outside, 0) << desks::deskName(desk);
    }
}

// The hard cases on their own, over all desks: a soft hand shadow across an
// edge, a lifted corner and a curled page are each found within 1 % on at
// least 40 % of their stills. A page laid on another page is the hardest:
// the sheet below shows an edge of its own beside the top sheet's, and the
// outline may take it in; at least a third of them are found within 1 %.
TEST(RealDeskOutline, ShadowsPilesAndLiftedCorners)
{
    struct Kind {
        const char *name;
        bool (*is)(const desks::Still &);
        double least;
        int stills = 0;
        int within = 0;
    } kinds[] = {{"shadow across an edge", [](const desks::Still &s) { return s.edgeShadow >= 0; }, 0.4},
                 {"page on a page", [](const desks::Still &s) { return s.pageBeneath; }, 1.0 / 3.0},
                 {"lifted corner", [](const desks::Still &s) { return s.lifted; }, 0.4},
                 {"curled page", [](const desks::Still &s) { return s.curl; }, 0.4}};
    for (const Desk desk : desks::pageDesks())
        for (const desks::Still &still : desks::outlineStills(desk, 36, 11))
            for (Kind &k : kinds) {
                if (!k.is(still))
                    continue;
                ++k.stills;
                const desks::Shot shot = desks::drawStill(still);
                QPoint c[4];
                float angle = 0;
                if (scanner::findDocumentOutline(shot.image, c, &angle) &&
                    desks::worstCornerError(c, shot.corners) <= 0.01 * desks::diagonal(shot.corners))
                    ++k.within;
            }
    for (const Kind &k : kinds) {
        std::printf("%-22s within 1%% %2d of %2d\n", k.name, k.within, k.stills);
        EXPECT_GE(k.within, int(std::ceil(k.least * k.stills))) << k.name;
    }
}

// No outline on a bare desk of any kind, lit unevenly, vignetted, blurred,
// with a hand in view or not.
TEST(RealDeskOutline, NothingOnABareDesk)
{
    std::vector<Desk> all = desks::pageDesks();
    all.push_back(Desk::Pattern);
    for (const Desk desk : all) {
        int found = 0;
        const std::vector<desks::Still> stills = desks::outlineStills(desk, 12, 5);
        for (size_t i = 0; i < stills.size(); ++i) {
            const desks::Shot shot = desks::drawStill(stills[i], false);
            QPoint c[4];
            float angle = 0;
            if (scanner::findDocumentOutline(shot.image, c, &angle)) {
                ++found;
                std::printf("  %s %zu: an outline on the bare desk\n", desks::deskName(desk), i);
                if (!dumpFolder().isEmpty())
                    shot.image.save(QDir(dumpFolder()).filePath(
                        QStringLiteral("bare-%1-%2.jpg").arg(QLatin1String(desks::deskName(desk))).arg(i)));
            }
        }
        EXPECT_EQ(found, 0) << desks::deskName(desk);
    }
}

namespace {

struct PileRow {
    const char *name;
    Desk desk;
    int pages;
    double tilt;
    int pause;
    bool moveAgain;
    int quality;
};

const PileRow kPiles[] = {
    {"white desk, pause 0.4 s", Desk::White, 3, 2.0, 4, false, 85},
    {"white desk, pause 0.7 s", Desk::White, 3, 5.5, 7, false, 75},
    {"white desk, page moved again", Desk::White, 3, 3.0, 5, true, 90},
    {"grey desk, pause 0.5 s", Desk::Grey, 3, 4.0, 5, false, 80},
    {"grey desk, square-on", Desk::Grey, 3, 0.0, 6, false, 95},
    {"cloth, pause 0.6 s", Desk::Cloth, 3, 3.5, 6, false, 70},
    {"wood, pause 0.5 s", Desk::Wood, 3, 6.0, 5, false, 85},
    {"wood, page moved again", Desk::Wood, 3, 2.5, 7, true, 80},
    {"dark desk, pause 0.4 s", Desk::Dark, 3, 1.0, 4, false, 90},
    {"dark desk, tilted 6, moved again", Desk::Dark, 3, 6.0, 6, true, 70},
    // A slow camera: the hand holds the page longer than the settling wait.
    {"white desk, held 1.4 s", Desk::White, 3, 3.0, 14, false, 85},
    {"grey desk, held 1.2 s", Desk::Grey, 3, 2.0, 12, false, 80},
};

}  // namespace

// Every settled page captured once; nothing captured while a hand is in view
// or the page moves; a page moved again and settled is captured again.
TEST(RealDeskTrigger, PileSequences)
{
    int right = 0, settled = 0, captured = 0, wrong = 0;
    for (size_t row = 0; row < sizeof(kPiles) / sizeof(kPiles[0]); ++row) {
        const PileRow &p = kPiles[row];
        desks::PileOptions o;
        o.desk = p.desk;
        o.pages = p.pages;
        o.tilt = p.tilt;
        o.pauseFrames = p.pause;
        o.moveAgain = p.moveAgain;
        o.jpegQuality = p.quality;
        o.frame = QSize(800, 600);
        o.seed = unsigned(row + 1);
        const std::vector<desks::PileFrame> frames = desks::pileSequence(o);
        const int settles = desks::settleCount(frames);
        std::vector<int> perSettle(size_t(settles), 0);
        int bad = 0;
        scanner::AutoScanWatch watch;
        for (size_t i = 0; i < frames.size(); ++i) {
            const desks::Shot shot = desks::drawStill(frames[i].still, frames[i].withPage);
            const scanner::OutlinePass result = watch.pass(shot.image, true);
            if (qEnvironmentVariableIsSet("DESK_TRACE") && row == size_t(qEnvironmentVariableIntValue("DESK_TRACE")))
                std::printf("  %zu phase %d found %d still %d snap %d\n", i, int(frames[i].phase), int(result.found),
                            watch.stillPasses(), int(result.snap));
            if (!result.snap)
                continue;
            if (frames[i].phase == desks::Phase::Settled) {
                ++perSettle[size_t(frames[i].settle)];
            } else {
                ++bad;
                if (!dumpFolder().isEmpty())
                    shot.image.save(QDir(dumpFolder()).filePath(QStringLiteral("snap-%1-%2.jpg").arg(row).arg(i)));
            }
        }
        int once = 0;
        for (int n : perSettle)
            once += n == 1 ? 1 : 0;
        int taken = 0;
        for (int n : perSettle)
            taken += n > 0 ? 1 : 0;
        settled += settles;
        captured += taken;
        wrong += bad;
        const bool ok = once == settles && bad == 0;
        right += ok ? 1 : 0;
        std::printf("%-34s settled %d captured once %d captured %d wrong captures %d\n", p.name, settles, once, taken,
                    bad);
        EXPECT_TRUE(ok) << p.name;
    }
    std::printf("sequences right %d of %zu; settled pages captured %d of %d; wrong captures %d\n", right,
                sizeof(kPiles) / sizeof(kPiles[0]), captured, settled, wrong);
}

namespace {

// The share of the page's words tesseract reads back from the picture.
double wordsRead(const QImage &picture, int page)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.png"));
    if (picture.isNull() || !picture.save(path))
        return 0.0;
    QProcess ocr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    ocr.setProcessEnvironment(env);
    ocr.start(QStringLiteral("tesseract"), {path, QStringLiteral("stdout"), QStringLiteral("--psm"), QStringLiteral("6")});
    if (!ocr.waitForFinished(600000)) {
        ADD_FAILURE() << "tesseract did not finish";
        return 0.0;
    }
    const QString text = QString::fromUtf8(ocr.readAllStandardOutput()).toLower();
    QStringList read = text.split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts);
    int total = 0, found = 0;
    for (const QString &line : desks::pageLines(page))
        for (const QString &word : line.split(QLatin1Char(' '))) {
            ++total;
            const int at = read.indexOf(word);
            if (at >= 0) {
                ++found;
                read.removeAt(at);
            }
        }
    return total ? double(found) / total : 0.0;
}

}  // namespace

// With Deskew, Auto Cut and Color Boost after scanning, a page reads no worse
// than with Auto Process alone, on dark and light desks.
TEST(RealDeskAfterScan, OcrOfTheProcessedPage)
{
    struct Row {
        const char *name;
        Desk desk;
        double angle;
        double tilt;
    } rows[] = {
        {"dark desk, turned -6.8", Desk::Dark, -6.8, 0.0},
        {"dark desk, tilted 4", Desk::Dark, 3.0, 4.0},
        {"wood, turned 5", Desk::Wood, 5.0, 2.0},
        {"grey desk, turned -4", Desk::Grey, -4.0, 3.0},
        {"white desk, turned 3", Desk::White, 3.0, 5.0},
    };
    scanner::PageJobSwitches switches;
    switches.deskew = true;
    switches.cut = true;
    switches.background = true;
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        desks::Still s;
        s.desk = rows[i].desk;
        s.frame = QSize(1600, 1200);
        s.angle = rows[i].angle;
        s.tilt = rows[i].tilt;
        s.jpegQuality = 90;
        s.page = int(i);
        s.seed = unsigned(i + 3);
        const desks::Shot shot = desks::drawStill(s);
        QImage alone = shot.image;
        ASSERT_EQ(scanner::autoProcessPicture(scanner::ProcessAll, alone), scanner::StageOutcome::Done);
        const QImage job = scanner::processScannedPage(shot.image, switches, false, scanner::TwoSidedPairing::Stacked);
        ASSERT_FALSE(job.isNull()) << rows[i].name;
        const double flat = wordsRead(desks::flatPage(s.page, QSize(900, 1273)), s.page);
        const double a = wordsRead(alone, s.page);
        const double b = wordsRead(job, s.page);
        std::printf("%-24s flat page %.2f auto process %.2f deskew+cut+colour boost %.2f (%dx%d)\n", rows[i].name,
                    flat, a, b, job.width(), job.height());
        if (!dumpFolder().isEmpty()) {
            alone.save(QDir(dumpFolder()).filePath(QStringLiteral("after-alone-%1.png").arg(i)));
            job.save(QDir(dumpFolder()).filePath(QStringLiteral("after-job-%1.png").arg(i)));
        }
        EXPECT_GE(b, a - 0.05) << rows[i].name;
        // Cut to the page, not the whole frame.
        EXPECT_LT(job.width(), s.frame.width() * 0.6) << rows[i].name;
        EXPECT_LT(job.height(), s.frame.height() * 0.9) << rows[i].name;
        EXPECT_GE(b, 0.8) << rows[i].name;
    }
}

namespace {

// The page's width and height in the frame (the mean of opposite sides).
// How far the found outline's sides reach into the true sheet, as a share of
// the sheet's diagonal: the largest distance from a point of the sheet's
// edge to the outline when the outline cuts it off.
double reachInside(const QPoint c[4], const std::array<QPointF, 4> &truth)
{
    std::vector<cv::Point2f> outline;
    for (int i = 0; i < 4; ++i)
        outline.emplace_back(float(c[i].x()), float(c[i].y()));
    double most = 0.0;
    for (size_t i = 0; i < 4; ++i)
        for (int k = 0; k <= 20; ++k) {
            const QPointF p = truth[i] + (truth[(i + 1) % 4] - truth[i]) * (k / 20.0);
            most = std::max(most, -cv::pointPolygonTest(outline, cv::Point2f(float(p.x()), float(p.y())), true));
        }
    return most / desks::diagonal(truth);
}

QSizeF pageSizeInFrame(const std::array<QPointF, 4> &c)
{
    const auto length = [](const QPointF &a, const QPointF &b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    return {(length(c[0], c[1]) + length(c[3], c[2])) / 2.0, (length(c[1], c[2]) + length(c[0], c[3])) / 2.0};
}

}  // namespace

// The scenes where an outline goes wrong most easily: print lines parallel to
// the page's edges, a page square to the camera on a white desk only a little
// darker than the paper, landscape pages, checked and printed cloth, hand
// shadows, corners touching the frame's border. No outline reaches into the
// sheet (an outline more than 5 % off is counted and shown); the plain pages
// on desks they stand out from are found within 1 %. And the after-scan job
// (Deskew and Auto Cut) never saves a part of the page: what it saves holds
// the whole sheet (cut to the page, or left uncut where no outline is found).
TEST(RealDeskOutline, HardScenesNeverCutAPage)
{
    scanner::PageJobSwitches switches;
    switches.deskew = true;
    switches.cut = true;
    int found = 0, within = 0, wrong = 0, partial = 0;
    const std::vector<desks::HardScene> scenes = desks::hardScenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
        const desks::HardScene &scene = scenes[i];
        const desks::Shot shot = desks::drawStill(scene.still);
        QPoint c[4];
        float angle = 0;
        const bool any = scanner::findDocumentOutline(shot.image, c, &angle);
        const double error = any ? desks::worstCornerError(c, shot.corners) / desks::diagonal(shot.corners) : -1.0;
        found += any ? 1 : 0;
        within += any && error <= 0.01 ? 1 : 0;
        // An outline taking in some desk is counted; one inside the paper (a
        // side along print, a picture's or a shadow's edge) is never given.
        if (any && error > 0.05)
            ++wrong;
        if (any) {
            EXPECT_LE(reachInside(c, shot.corners), 0.01) << qPrintable(scene.name);
        }
        if (scene.found) {
            EXPECT_TRUE(any && error <= 0.01) << qPrintable(scene.name) << ": " << (any ? 100.0 * error : -1.0) << "%";
        }
        const QImage job = scanner::processScannedPage(shot.image, switches, false, scanner::TwoSidedPairing::Stacked);
        ASSERT_FALSE(job.isNull()) << qPrintable(scene.name);
        // The page may be saved turned a quarter: compare the sides sorted.
        const QSizeF page = pageSizeInFrame(shot.corners);
        const double shortSide = std::min(job.width(), job.height()), longSide = std::max(job.width(), job.height());
        const bool whole = shortSide >= 0.97 * std::min(page.width(), page.height()) &&
                           longSide >= 0.97 * std::max(page.width(), page.height());
        if (!whole) {
            ++partial;
            ADD_FAILURE() << qPrintable(scene.name) << ": saved " << job.width() << "x" << job.height()
                          << ", a part of the " << int(page.width()) << "x" << int(page.height()) << " page";
        }
        std::printf("%-56s outline %s%s saved %dx%d\n", qPrintable(scene.name),
                    any ? qPrintable(QString::number(100.0 * error, 'f', 1)) : "none", any ? "%" : "", job.width(),
                    job.height());
        if (!dumpFolder().isEmpty())
            saveWithOutline(shot, any ? c : nullptr, QStringLiteral("hard-%1.jpg").arg(i));
    }
    std::printf("hard scenes %zu: outline found %d, within 1%% %d, more than 5%% off %d, saved a part of the page %d\n",
                scenes.size(), found, within, wrong, partial);
}

// The outline is searched on a small copy of the frame; its corners come back
// at the frame's own precision: a flat page's worst corner within 0.35 % of
// its diagonal (three pixels of a 1080-line frame), on every desk and frame
// size, turned or square to the camera.
TEST(RealDeskOutline, CornersAtTheFramesOwnPrecision)
{
    struct Row {
        Desk desk;
        QSize frame;
        double angle;
    } rows[] = {
        {Desk::White, QSize(1920, 1080), 6.0},  {Desk::White, QSize(2592, 1944), -13.0},
        {Desk::Grey, QSize(1920, 1080), -4.0},  {Desk::Grey, QSize(3264, 2448), 21.0},
        {Desk::Wood, QSize(1920, 1080), 11.0},  {Desk::Wood, QSize(2592, 1944), -2.0},
        {Desk::Cloth, QSize(1920, 1080), 8.0},  {Desk::Cloth, QSize(2592, 1944), 0.0},
        {Desk::Dark, QSize(1920, 1080), -9.0},  {Desk::Dark, QSize(3264, 2448), 3.0},
    };
    int found = 0;
    for (const Row &r : rows) {
        desks::Still s;
        s.desk = r.desk;
        s.frame = r.frame;
        s.angle = r.angle;
        s.pageHeight = 0.72;
        s.tilt = 2.0;
        s.jpegQuality = 90;
        s.seed = 3;
        const desks::Shot shot = desks::drawStill(s);
        QPoint c[4];
        float angle = 0;
        if (!scanner::findDocumentOutline(shot.image, c, &angle))
            continue;
        ++found;
        const double error = desks::worstCornerError(c, shot.corners) / desks::diagonal(shot.corners);
        std::printf("%-6s %4dx%-4d %+5.1f deg: worst corner %.2f%% of the diagonal\n", desks::deskName(r.desk),
                    r.frame.width(), r.frame.height(), r.angle, 100.0 * error);
        EXPECT_LE(error, 0.0035) << desks::deskName(r.desk) << " " << r.frame.width() << "x" << r.frame.height();
    }
    EXPECT_GE(found, 8);
}

// A grey or recycled sheet on a bright white laminate is darker than the
// desk around it: it is found by its edges all the same, within 1 %, turned
// or square to the camera; an outline never reaches into it.
TEST(RealDeskOutline, ASheetDarkerThanAWhiteDesk)
{
    const double angles[] = {0.0, 7.0, -16.0, 24.0};
    int within = 0;
    for (const double a : angles) {
        desks::Still s;
        s.desk = Desk::White;
        s.frame = QSize(1920, 1080);
        s.angle = a;
        s.pageHeight = 0.7;
        s.deskLevel = 236;
        s.paperLevel = 214;
        s.jpegQuality = 90;
        s.seed = 5;
        const desks::Shot shot = desks::drawStill(s);
        QPoint c[4];
        float angle = 0;
        const bool any = scanner::findDocumentOutline(shot.image, c, &angle);
        const double error = any ? desks::worstCornerError(c, shot.corners) / desks::diagonal(shot.corners) : -1.0;
        std::printf("grey sheet on white, %+5.1f deg: %s\n", a,
                    any ? qPrintable(QString::number(100.0 * error, 'f', 2) + QLatin1Char('%')) : "no outline");
        if (any) {
            EXPECT_LE(reachInside(c, shot.corners), 0.01) << a;
        }
        within += any && error <= 0.01 ? 1 : 0;
    }
    EXPECT_EQ(within, int(std::size(angles)));
}

// A page laid on another page, on every desk: the sheet below shows beside
// the top sheet, its paper as bright, the top sheet's edge a faint step and
// shadow across one bright area. The outline is the top sheet's own: three
// in four are found within 1 % of the diagonal, none is more than 5 % off,
// and the after-scan job (Deskew and Auto Cut) saves the top sheet whole
// with no strip of the sheet below.
TEST(RealDeskOutline, PageOnAPageKeepsNoStripOfTheSheetBelow)
{
    scanner::PageJobSwitches switches;
    switches.deskew = true;
    switches.cut = true;
    int stills = 0, found = 0, within = 0, strips = 0;
    for (const Desk desk : desks::pageDesks())
        for (const unsigned seed : {13u, 17u})
            for (const desks::Still &still : desks::outlineStills(desk, 36, seed)) {
                if (!still.pageBeneath)
                    continue;
                ++stills;
                const desks::Shot shot = desks::drawStill(still);
                QPoint c[4];
                float angle = 0;
                const QString name = QStringLiteral("%1, seed %2, page %3")
                                         .arg(QLatin1String(desks::deskName(desk)))
                                         .arg(seed)
                                         .arg(stills);
                if (!scanner::findDocumentOutline(shot.image, c, &angle)) {
                    std::printf("%-26s no outline\n", qPrintable(name));
                    continue;
                }
                ++found;
                const double error = desks::worstCornerError(c, shot.corners) / desks::diagonal(shot.corners);
                within += error <= 0.01 ? 1 : 0;
                const double bow = still.curl ? 0.035 * std::hypot(shot.corners[1].x() - shot.corners[0].x(),
                                                                    shot.corners[1].y() - shot.corners[0].y()) /
                                                    desks::diagonal(shot.corners)
                                              : 0.0;
                const double outside = reachOutside(c, shot.corners);
                const double inside = reachInside(c, shot.corners);
                const QImage job =
                    scanner::processScannedPage(shot.image, switches, false, scanner::TwoSidedPairing::Stacked);
                ASSERT_FALSE(job.isNull()) << qPrintable(name);
                const QSizeF page = pageSizeInFrame(shot.corners);
                const double shortSide = std::min(job.width(), job.height());
                const double longSide = std::max(job.width(), job.height());
                const double pageShort = std::min(page.width(), page.height());
                const double pageLong = std::max(page.width(), page.height());
                const bool strip = shortSide > 1.03 * pageShort + 2 || longSide > 1.03 * pageLong + 2;
                strips += strip ? 1 : 0;
                std::printf("%-26s outline %.1f%% outside %.1f%% inside %.1f%% saved %dx%d of %dx%d\n",
                            qPrintable(name), 100.0 * error, 100.0 * outside, 100.0 * inside, job.width(),
                            job.height(), int(page.width()), int(page.height()));
                // Never a wrong outline; a corner a little off stays inside
                // the page's own margin.
                EXPECT_LE(outside, 0.05 + bow) << qPrintable(name);
                EXPECT_LE(inside, 0.03) << qPrintable(name);
                EXPECT_FALSE(strip) << qPrintable(name) << ": saved " << job.width() << "x" << job.height()
                                    << " for a " << int(page.width()) << "x" << int(page.height()) << " page";
                EXPECT_TRUE(shortSide >= 0.97 * pageShort && longSide >= 0.97 * pageLong)
                    << qPrintable(name) << ": saved a part of the page";
                if (!dumpFolder().isEmpty())
                    saveWithOutline(shot, c, QStringLiteral("on-a-page-%1.jpg").arg(stills));
            }
    std::printf("page on a page: %d stills, outline found %d, within 1%% %d, saved with a strip of the sheet below "
                "%d\n",
                stills, found, within, strips);
    EXPECT_GE(within, int(std::ceil(0.75 * stills)));
}

// An open book's page on every desk: the page rises out of the gutter, so
// its top and bottom edges bow outward near the spine, the paper next to the
// spine lies in the gutter's shade (darker than a white desk), and the cover
// board shows beyond the other sides with the edges of the pages below as a
// grey band. The outline is the sheet's own corners, within 1 % of the
// diagonal: not a line fitted along the bow, not the gutter's shade, not
// the cover's or the band's edge.
TEST(RealDeskOutline, ABooksPageToItsOwnCorners)
{
    struct Row {
        Desk desk;
        QSize frame;
        double angle;
    } rows[] = {
        {Desk::White, QSize(2592, 1944), 26.0},  {Desk::White, QSize(3264, 2448), -8.0},
        {Desk::White, QSize(2592, 1944), 12.0},  {Desk::Cloth, QSize(1920, 1080), -21.0},
        {Desk::Cloth, QSize(2592, 1944), 14.0},  {Desk::Grey, QSize(3264, 2448), 3.0},
        {Desk::Dark, QSize(3264, 2448), 24.0},   {Desk::Dark, QSize(2592, 1944), 7.0},
        {Desk::Wood, QSize(3264, 2448), -17.0},  {Desk::Wood, QSize(1920, 1080), 5.0},
    };
    int within = 0, unseen = 0;
    for (const Row &r : rows) {
        desks::Still s;
        s.desk = r.desk;
        s.frame = r.frame;
        s.angle = r.angle;
        s.book = true;
        s.layout = 1;
        s.pageHeight = 0.66;
        s.tilt = 2.0;
        s.jpegQuality = 90;
        s.seed = 7;
        const desks::Shot shot = desks::drawStill(s);
        QPoint c[4];
        float angle = 0;
        const bool any = scanner::findDocumentOutline(shot.image, c, &angle);
        const double error = any ? desks::worstCornerError(c, shot.corners) / desks::diagonal(shot.corners) : -1.0;
        std::printf("book page %-6s %4dx%-4d %+5.1f deg: %s\n", desks::deskName(r.desk), r.frame.width(),
                    r.frame.height(), r.angle,
                    any ? qPrintable(QString::number(100.0 * error, 'f', 2) + QLatin1Char('%')) : "no outline");
        if (!dumpFolder().isEmpty())
            saveWithOutline(shot, any ? c : nullptr,
                            QStringLiteral("book-%1-%2.png").arg(desks::deskName(r.desk)).arg(r.angle));
        if (!any) {
            ++unseen;
            continue;
        }
        EXPECT_LE(error, 0.05) << desks::deskName(r.desk) << " " << r.angle;
        within += error <= 0.01 ? 1 : 0;
    }
    EXPECT_LE(unseen, 1);
    EXPECT_GE(within, int(std::size(rows)) - 1);
}

// A page printed with a large dark picture (a book's page or a flat sheet,
// filling most of the frame's height): the picture's rectangle is a dark
// block with paper all round it, its four edges the straightest in view.
// The outline is the page's own (within 1 % where the page stands out from
// the desk) or none, never the picture's; and the after-scan job (Deskew
// and Auto Cut) saves the whole page, not the picture.
TEST(RealDeskOutline, ADarkPictureOnThePageIsNeverTheOutline)
{
    struct Row {
        Desk desk;
        QSize frame;
        double height;
        double angle;
        bool book;
        bool found;
    } rows[] = {
        {Desk::Grey, QSize(3264, 2448), 0.80, 3.0, true, true},
        {Desk::Grey, QSize(3264, 2448), 0.80, 12.0, true, true},
        {Desk::Grey, QSize(3264, 2448), 0.88, -6.0, true, true},
        {Desk::Grey, QSize(3264, 2448), 0.88, 0.0, true, true},
        {Desk::White, QSize(3264, 2448), 0.88, 3.0, true, false},
        {Desk::White, QSize(3264, 2448), 0.88, 12.0, true, false},
        {Desk::Cloth, QSize(3264, 2448), 0.88, -6.0, true, false},
        {Desk::Dark, QSize(3264, 2448), 0.80, 3.0, true, true},
        {Desk::Wood, QSize(3264, 2448), 0.88, 0.0, true, true},
        {Desk::Grey, QSize(3264, 2448), 0.80, 3.0, false, true},
        {Desk::White, QSize(3264, 2448), 0.88, -6.0, false, true},
        {Desk::Grey, QSize(1920, 1080), 0.88, 3.0, true, true},
        // The picture's lower edge and a line of print under it close a
        // shape with the sheet's lower part, its sides all holding.
        {Desk::White, QSize(1920, 1080), 0.80, 3.0, false, true},
        {Desk::Cloth, QSize(1920, 1080), 0.80, 0.0, false, true},
    };
    scanner::PageJobSwitches switches;
    switches.deskew = true;
    switches.cut = true;
    for (const Row &r : rows) {
        desks::Still s;
        s.desk = r.desk;
        s.frame = r.frame;
        s.angle = r.angle;
        s.book = r.book;
        s.layout = 1;
        s.pageHeight = r.height;
        s.tilt = 2.0;
        s.jpegQuality = 90;
        s.seed = 7;
        const desks::Shot shot = desks::drawStill(s);
        const QString name = QStringLiteral("%1 %2 %3x%4 at %5 of the height, %6 deg")
                                 .arg(QLatin1String(r.book ? "book page" : "sheet"))
                                 .arg(QLatin1String(desks::deskName(r.desk)))
                                 .arg(r.frame.width())
                                 .arg(r.frame.height())
                                 .arg(r.height)
                                 .arg(r.angle);
        QPoint c[4];
        float angle = 0;
        const bool any = scanner::findDocumentOutline(shot.image, c, &angle);
        const double error = any ? desks::worstCornerError(c, shot.corners) / desks::diagonal(shot.corners) : -1.0;
        const QImage job = scanner::processScannedPage(shot.image, switches, false, scanner::TwoSidedPairing::Stacked);
        ASSERT_FALSE(job.isNull()) << qPrintable(name);
        std::printf("%-56s outline %s%s saved %dx%d\n", qPrintable(name),
                    any ? qPrintable(QString::number(100.0 * error, 'f', 2)) : "none", any ? "%" : "", job.width(),
                    job.height());
        if (!dumpFolder().isEmpty())
            saveWithOutline(shot, any ? c : nullptr, QStringLiteral("dark-picture-%1-%2-%3-%4.png")
                                                         .arg(QLatin1String(desks::deskName(r.desk)))
                                                         .arg(r.frame.width())
                                                         .arg(r.height)
                                                         .arg(r.angle));
        if (any) {
            EXPECT_LE(error, 0.05) << qPrintable(name);
            EXPECT_LE(reachInside(c, shot.corners), 0.01) << qPrintable(name);
        }
        if (r.found) {
            EXPECT_TRUE(any && error <= 0.01) << qPrintable(name) << ": " << (any ? 100.0 * error : -1.0) << "%";
        }
        const QSizeF page = pageSizeInFrame(shot.corners);
        const double shortSide = std::min(job.width(), job.height()), longSide = std::max(job.width(), job.height());
        EXPECT_TRUE(shortSide >= 0.97 * std::min(page.width(), page.height()) &&
                    longSide >= 0.97 * std::max(page.width(), page.height()))
            << qPrintable(name) << ": saved " << job.width() << "x" << job.height() << ", a part of the "
            << int(page.width()) << "x" << int(page.height()) << " page";
    }
}
