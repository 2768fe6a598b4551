/*
 * Draws artificial camera pictures of a page on a desk together with the page's true corners, and
 * builds lists of such scenes and a frame sequence of pages laid down one after another. A Still
 * carries the parameters: drawStill paints a desk, warps a flat page into the corners that
 * pageCorners projects, adds shadows, hand, light and blur, then noise and JPEG loss. Random
 * choices come from seeds, so a scene can be drawn again alike. Desks, flat pages and the last
 * scene are cached behind mutexes. The scene lists fill in parameters and draw nothing themselves.
 */
#include "DeskScenes.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

namespace desks {

const char *deskName(Desk desk)
{
    switch (desk) {
    case Desk::Dark: return "dark";
    case Desk::Wood: return "wood";
    case Desk::Grey: return "grey";
    case Desk::White: return "white";
    case Desk::Cloth: return "cloth";
    case Desk::Pattern: return "pattern";
    case Desk::Gingham: return "gingham";
    case Desk::Blotched: return "blotched";
    }
    // Reached only by a value outside the cases above; a new desk needs its own case to get a
    // name.
    return "?";
}

const std::vector<Desk> &pageDesks()
{
    // Five of the eight desks named above: Pattern, Gingham and Blotched are left out, so a loop
    // over this list does not cover them.
    static const std::vector<Desk> all = {Desk::Dark, Desk::Wood, Desk::Grey, Desk::White, Desk::Cloth};
    return all;
}

namespace {

// Words are picked by index into this table, so adding, removing or moving one changes the text
// drawn for existing page numbers.
const char *const kWords[] = {
    "paper", "river", "stone", "market", "winter", "garden", "letter", "number", "window", "orange",
    "silver", "harbour", "pocket", "yellow", "morning", "village", "travel", "planet", "simple", "bridge",
    "candle", "forest", "summer", "kitchen", "little", "mirror", "office", "animal", "button", "dinner",
    "family", "island", "jacket", "ladder", "minute", "needle", "pencil", "rabbit", "school", "ticket"};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

// Small repeatable random numbers.
struct Random {
    // The 64-bit product wraps around, which starts neighbouring seeds such as 1, 2 and 3 far
    // apart in the generator's range.
    explicit Random(uint64_t seed) : rng(seed * 0x9E3779B97F4A7C15ull + 0x5DEECE66Dull) {}
    double uniform(double lo, double hi) { return rng.uniform(lo, hi); }
    // The upper bound is excluded: below(4) gives 0 to 3, fit to index an array of four.
    int below(int n) { return rng.uniform(0, n); }
    cv::RNG rng;
};

cv::Mat drawDesk(Desk desk, const QSize &size, unsigned seed, int deskLevel)
{
    const int w = size.width(), h = size.height();
    cv::Mat img(h, w, CV_8UC3);
    // The desk's number is mixed into the seed, so two desks with the same seed do not share their
    // random numbers. The two phases are drawn before the switch for each desk; a draw added
    // before or between them would change the desks that follow from it. Colours below are in
    // OpenCV's order of blue, green, red.
    Random random(seed + 17u * unsigned(desk));
    const double ph1 = random.uniform(0, 6.28), ph2 = random.uniform(0, 6.28);
    switch (desk) {
    case Desk::Dark:
        img.setTo(cv::Scalar(50, 46, 44));
        for (int i = 0; i < 80; ++i) {
            const int v = 38 + random.below(26);
            cv::rectangle(img, cv::Rect(random.below(w), random.below(h), 30 + random.below(30), 2 + random.below(3)),
                          cv::Scalar(v + 4, v, v), cv::FILLED);
        }
        break;
    case Desk::Wood: {
        // Lengths are given for a picture 480 high. At 960 the scale is 2, a board is 240 rows,
        // its seam int(3.0) = 3 rows and the grain repeats about each 16 rows.
        const double scale = h / 480.0;
        const int board = std::max(8, h / 4);
        // The grain's warp depends on the board and the column only.
        std::vector<double> warped(static_cast<size_t>(w));
        int warpedBoard = -1;
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            const int b = y / board;
            const double shade = 0.9 + 0.1 * std::sin(b * 2.4 + ph1);
            const bool seam = y % board < std::max(1, int(scale * 1.5));
            // Recomputed just when the row enters another board, which at 960 rows is four times
            // instead of 960. Adding the board's number to the phase gives each board its own
            // grain, so the lines break at the seams.
            if (b != warpedBoard) {
                for (int x = 0; x < w; ++x) {
                    const double u = x / scale;
                    const double warp = 7.0 * std::sin(u * 0.011 + ph1 + b) + 2.0 * std::sin(u * 0.043 + ph2);
                    warped[size_t(x)] = warp * scale;
                }
                warpedBoard = b;
            }
            for (int x = 0; x < w; ++x) {
                const double grain = 0.5 + 0.5 * std::sin((y + warped[size_t(x)]) * 2 * CV_PI / (8.0 * scale));
                // The shade lies in 0.8 to 1.0 and the grain factor too, so off the seams f stays
                // between 0.64 and 1.0. Squaring the grain widens its dark stretches and narrows
                // the light ones.
                double f = shade * (0.8 + 0.2 * grain * grain);
                if (seam)
                    f *= 0.6;
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(70 * f), cv::saturate_cast<uchar>(116 * f),
                                   cv::saturate_cast<uchar>(164 * f));
            }
        }
        break;
    }
    case Desk::Grey: {
        // A light grey laminate, only some way darker than paper, with a
        // fine speckle.
        const double base = 150 + 8 * (seed % 6);
        // Kept in floating point because the noise goes below zero as often as above it; an 8-bit
        // picture would cut the negative half off. The blur then spreads each grain over its
        // neighbours.
        cv::Mat speckle(h, w, CV_32FC1);
        random.rng.fill(speckle, cv::RNG::NORMAL, 0, 3.0);
        cv::GaussianBlur(speckle, speckle, cv::Size(3, 3), 0);
        // The slow change of light is a product of one wave across and one down. Computing the
        // wave across once leaves a single multiplication for each pixel, and the sum stays within
        // 6 levels of the base before the speckle.
        std::vector<double> across(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x)
            across[size_t(x)] = 6 * std::sin(x * 0.004 + ph1);
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            const float *sp = speckle.ptr<float>(y);
            const double down = std::cos(y * 0.005 + ph2);
            for (int x = 0; x < w; ++x) {
                const double v = base + across[size_t(x)] * down + sp[x];
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(v - 2), cv::saturate_cast<uchar>(v),
                                   cv::saturate_cast<uchar>(v + 1));
            }
        }
        break;
    }
    case Desk::White: {
        // A white desk only a few grey levels darker than the paper, a little
        // cool or warm.
        const double base = deskLevel > 0 ? deskLevel : 229 + (seed % 9);
        // Gives -1, 0 or 1. With 1 the blue rises and the red falls by two levels, a cool desk;
        // with -1 it is the other way round, a warm one. Seed 5 leaves 2, so its tint is 1.
        const int tint = int(seed % 3) - 1;
        std::vector<double> across(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x)
            across[size_t(x)] = 3 * std::sin(x * 0.003 + ph1);
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            const double down = std::cos(y * 0.004 + ph2);
            for (int x = 0; x < w; ++x) {
                const double v = base + across[size_t(x)] * down;
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(v + 2 * tint), cv::saturate_cast<uchar>(v),
                                   cv::saturate_cast<uchar>(v - 2 * tint));
            }
        }
        break;
    }
    case Desk::Cloth:
        if (seed % 2 == 0) {
            // A light linen: a fine weave with thicker threads here and there.
            std::vector<double> threadX(static_cast<size_t>(w)), threadY(static_cast<size_t>(h));
            // A draw from -1 to 1 falls under -0.9 one time in twenty, so about each twentieth
            // column gets a darker thread along its whole length. The rows below get theirs in the
            // same way, and the two add up where threads cross.
            for (double &t : threadX)
                t = random.uniform(-1, 1) < -0.9 ? -12 : 0;
            for (double &t : threadY)
                t = random.uniform(-1, 1) < -0.9 ? -10 : 0;
            // The seed is even in this branch, so it is halved before the remainder is taken. Seed
            // 16 gives 8 % 3 = 2 and a period of 6 pixels, seed 18 gives 9 % 3 = 0 and a period of
            // 4.
            const double period = 4.0 + (seed / 2) % 3;
            std::vector<double> across(static_cast<size_t>(w));
            for (int x = 0; x < w; ++x)
                across[size_t(x)] = 9 * std::sin(x * 2 * CV_PI / period);
            for (int y = 0; y < h; ++y) {
                auto *row = img.ptr<cv::Vec3b>(y);
                const double down = std::sin(y * 2 * CV_PI / period);
                for (int x = 0; x < w; ++x) {
                    const double weave = across[size_t(x)] * down;
                    const double v = weave + threadX[size_t(x)] + threadY[size_t(y)];
                    row[x] = cv::Vec3b(cv::saturate_cast<uchar>(192 + v), cv::saturate_cast<uchar>(208 + v),
                                       cv::saturate_cast<uchar>(220 + v));
                }
            }
        } else {
            // A printed cotton: small flowers and dots on a light ground, in
            // a fine weave.
            const cv::Vec3b ground(222, 226, 232);
            for (int y = 0; y < h; ++y) {
                auto *row = img.ptr<cv::Vec3b>(y);
                for (int x = 0; x < w; ++x) {
                    // Halving both coordinates makes squares of 2 x 2 pixels, alternately four
                    // levels up and down.
                    const int weave = ((x / 2 + y / 2) % 2) ? 4 : -4;
                    row[x] = cv::Vec3b(cv::saturate_cast<uchar>(ground[0] + weave),
                                       cv::saturate_cast<uchar>(ground[1] + weave),
                                       cv::saturate_cast<uchar>(ground[2] + weave));
                }
            }
            const cv::Scalar inks[] = {cv::Scalar(90, 120, 210), cv::Scalar(160, 120, 70), cv::Scalar(110, 170, 110),
                                       cv::Scalar(170, 150, 200)};
            // At 960 rows a cell is 68 pixels, the petals' radius 9 and the random offset 0 to 16.
            // The lower bound of 12 keeps cell / 4 at 3 or more, so the flowers are still
            // scattered in a small picture.
            const int cell = std::max(12, h / 14);
            // Starts one cell before the picture and runs past its far edges, so flowers cut by
            // the border are drawn too. Odd rows are set off by half a cell; row -1 counts as odd
            // because its remainder is -1, not zero.
            for (int cy = -1; cy * cell < h + cell; ++cy)
                for (int cx = -1; cx * cell < w + cell; ++cx) {
                    const cv::Point c(cx * cell + (cy % 2 ? cell / 2 : 0) + random.below(cell / 4),
                                      cy * cell + random.below(cell / 4));
                    const cv::Scalar ink = inks[random.below(4)];
                    const int r = std::max(2, cell / 7);
                    for (int k = 0; k < 5; ++k) {
                        // Five petals, 72 degrees apart, all flowers turned by the same phase.
                        const double a = k * 2 * CV_PI / 5 + ph1;
                        cv::circle(img, c + cv::Point(int(r * 1.3 * std::cos(a)), int(r * 1.3 * std::sin(a))), r, ink,
                                   cv::FILLED, cv::LINE_AA);
                    }
                    cv::circle(img, c, std::max(1, r / 2), cv::Scalar(60, 170, 220), cv::FILLED, cv::LINE_AA);
                    cv::circle(img, c + cv::Point(cell / 2, cell / 2), std::max(1, r / 3), inks[random.below(4)],
                               cv::FILLED, cv::LINE_AA);
                }
        }
        break;
    case Desk::Gingham: {
        // A checked cotton: white and coloured bands crossing (dark where
        // they cross), in a fine weave, printed with small flowers.
        const int cell = std::max(6, h / 36);
        // The bands start at a random offset within one cell. With a cell of 26 and an offset of
        // 10, rows 0 to 15 are light and rows 16 to 41 form the first band, since (16 + 10) / 26
        // reaches 1.
        const double shiftX = random.uniform(0, cell), shiftY = random.uniform(0, cell);
        const cv::Vec3d white(228, 232, 234), band(150, 170, 205), cross(70, 95, 150);
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            const bool bandY = int((y + shiftY) / cell) % 2 == 1;
            for (int x = 0; x < w; ++x) {
                const bool bandX = int((x + shiftX) / cell) % 2 == 1;
                const cv::Vec3d &c = bandX && bandY ? cross : (bandX || bandY ? band : white);
                const int weave = ((x / 2 + y / 2) % 2) ? 5 : -5;
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(c[0] + weave), cv::saturate_cast<uchar>(c[1] + weave),
                                   cv::saturate_cast<uchar>(c[2] + weave));
            }
        }
        const cv::Scalar inks[] = {cv::Scalar(60, 60, 200), cv::Scalar(240, 240, 245), cv::Scalar(60, 150, 60)};
        // Flowers stand five cells apart, 130 pixels at 960 rows, with every second row set off by
        // half of that. The offset of less than one cell breaks up the regular grid.
        const int spacing = cell * 5;
        for (int cy = 0; cy * spacing < h + spacing; ++cy)
            for (int cx = 0; cx * spacing < w + spacing; ++cx) {
                const cv::Point c(cx * spacing + (cy % 2 ? spacing / 2 : 0) + random.below(cell),
                                  cy * spacing + random.below(cell));
                const int r = std::max(2, cell / 2);
                const cv::Scalar ink = inks[random.below(3)];
                for (int k = 0; k < 5; ++k) {
                    const double a = k * 2 * CV_PI / 5 + ph2;
                    cv::circle(img, c + cv::Point(int(r * 1.2 * std::cos(a)), int(r * 1.2 * std::sin(a))), r, ink,
                               cv::FILLED, cv::LINE_AA);
                }
                cv::circle(img, c, std::max(1, r / 2), cv::Scalar(40, 200, 240), cv::FILLED, cv::LINE_AA);
            }
        break;
    }
    case Desk::Blotched: {
        // A cotton printed with large blotches of red and brown on a light
        // ground as light as paper, in a fine weave.
        cv::Mat field(h, w, CV_32FC1), other(h, w, CV_32FC1);
        random.rng.fill(field, cv::RNG::NORMAL, 0, 1);
        random.rng.fill(other, cv::RNG::NORMAL, 0, 1);
        // GaussianBlur needs an odd kernel, which the last bit ensures: at 960 rows 43 * 6 = 258
        // becomes 259. The kernel's width sets the size of the blotches, because noise blurred
        // this far changes only slowly from pixel to pixel.
        const int k = (std::max(8, h / 22) * 6) | 1;
        cv::GaussianBlur(field, field, cv::Size(k, k), 0);
        cv::GaussianBlur(other, other, cv::Size(k, k), 0);
        cv::Scalar mean, spread;
        cv::meanStdDev(field, mean, spread);
        // The heavy blur shrinks the noise to a small spread that depends on the kernel, so the
        // cut is taken from the spread measured afterwards. At 0.35 of it, roughly a third of the
        // cloth is printed at any picture size. The second field decides by its sign alone whether
        // a blotch is red or brown.
        const float cut = float(0.35 * spread[0]);
        const cv::Vec3d ground(234, 238, 240), red(40, 30, 200), brown(110, 140, 170);
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            const float *f = field.ptr<float>(y), *o = other.ptr<float>(y);
            for (int x = 0; x < w; ++x) {
                const cv::Vec3d &c = f[x] > cut ? (o[x] > 0 ? red : brown) : ground;
                const int weave = ((x / 2 + y / 2) % 2) ? 4 : -4;
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(c[0] + weave), cv::saturate_cast<uchar>(c[1] + weave),
                                   cv::saturate_cast<uchar>(c[2] + weave));
            }
        }
        // Softens the blotches' outlines, which the cut above leaves as hard steps between pixels.
        cv::GaussianBlur(img, img, cv::Size(3, 3), 0);
        break;
    }
    case Desk::Pattern: {
        // A chessboard with squares of 40 pixels at 960 rows. The point (45, 10) has 1 + 0, an odd
        // sum, and is light; (45, 45) has 1 + 1 and is dark.
        const int cell = std::max(8, h / 24);
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            for (int x = 0; x < w; ++x)
                row[x] = ((x / cell + y / cell) % 2) ? cv::Vec3b(232, 234, 234) : cv::Vec3b(150, 70, 40);
        }
        break;
    }
    }
    return img;
}

// The desk plane seen by a camera tilted by `tilt` degrees toward `direction`,
// about the frame's centre; the camera stands 1.3 frame heights above the desk.
QPointF project(const QPointF &p, const Still &s)
{
    // The frame's centre is the fixed point: there both offsets are zero and stay zero, whatever
    // the tilt. With no tilt every point comes back where it was, up to rounding.
    const double cx = s.frame.width() / 2.0, cy = s.frame.height() / 2.0;
    const double d = s.tiltDirection * M_PI / 180.0, t = s.tilt * M_PI / 180.0;
    const double px = p.x() - cx, py = p.y() - cy;
    // Turn so that the nearer edge is +y.
    const double qx = px * std::cos(-d) - py * std::sin(-d);
    const double qy = px * std::sin(-d) + py * std::cos(-d);
    const double D = 1.3 * s.frame.height();
    // The distance to the camera shrinks for points on the near side, which enlarges them. In a
    // frame 960 high, D is 1248; with a tilt of 6 degrees a point 400 below the centre has z of
    // about 1206, so widths there grow by 1.035 and the point moves to about 412. The formula
    // holds as long as z stays above zero.
    const double z = D - qy * std::sin(t);
    const double rx = D * qx / z, ry = D * qy * std::cos(t) / z;
    // Turns the result back by the direction that was taken out above, so the tilt leans that way
    // while the picture itself is not rotated.
    return {cx + rx * std::cos(d) - ry * std::sin(d), cy + rx * std::sin(d) + ry * std::cos(d)};
}

// Swaps OpenCV's blue, green, red into Qt's packed pixels. Each row is fetched through scanLine
// because the two libraries may lay out their rows with different lengths in memory.
QImage asImage(const cv::Mat &bgr)
{
    QImage out(bgr.cols, bgr.rows, QImage::Format_RGB32);
    for (int y = 0; y < bgr.rows; ++y) {
        const auto *in = bgr.ptr<cv::Vec3b>(y);
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < bgr.cols; ++x)
            row[x] = qRgb(in[x][2], in[x][1], in[x][0]);
    }
    return out;
}

// The way back from asImage. The conversion comes first so that each pixel can be read as one
// QRgb, whatever format came in. The pixels are copied, so the result can be drawn on without
// touching the image.
cv::Mat asMat(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    cv::Mat out(rgb.height(), rgb.width(), CV_8UC3);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        auto *row = out.ptr<cv::Vec3b>(y);
        for (int x = 0; x < rgb.width(); ++x)
            row[x] = cv::Vec3b(uchar(qBlue(in[x])), uchar(qGreen(in[x])), uchar(qRed(in[x])));
    }
    return out;
}

void drawHand(cv::Mat &img, const Hand &hand)
{
    if (!hand.present || hand.size <= 0)
        return;
    const double s = hand.size;
    // Palm, fingers and arm go into one mask before anything is coloured. Their overlaps then
    // count once, and the shadow takes the outline of the whole hand.
    cv::Mat mask(img.size(), CV_8UC1, cv::Scalar(0));
    const cv::Point palm(int(hand.at.x()), int(hand.at.y()));
    cv::ellipse(mask, palm, cv::Size(int(s * 0.5), int(s * 0.36)), 10, 0, 360, cv::Scalar(255), cv::FILLED,
                cv::LINE_AA);
    for (int f = 0; f < 4; ++f) {  // fingers reaching up over the page
        // The four fingers stand evenly about the palm: for a size of 160 their centres lie at
        // -57.6, -19.2, 19.2 and 57.6 from it.
        const double fx = hand.at.x() - s * 0.36 + f * s * 0.24;
        cv::ellipse(mask, cv::Point(int(fx), int(hand.at.y() - s * 0.42)), cv::Size(int(s * 0.09), int(s * 0.26)),
                    0, 0, 360, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    }
    // The forearm ends 20 rows below the picture, so its cut end is not seen. The points run round
    // the shape in order and keep it convex, as fillConvexPoly expects.
    const cv::Point arm[4] = {cv::Point(int(hand.at.x() - s * 0.38), palm.y),
                              cv::Point(int(hand.at.x() + s * 0.38), palm.y),
                              cv::Point(int(hand.at.x() + s * 0.55), img.rows + 20),
                              cv::Point(int(hand.at.x() - s * 0.25), img.rows + 20)};
    cv::fillConvexPoly(mask, arm, 4, cv::Scalar(255), cv::LINE_AA);
    // The shadow goes onto the picture before the skin, so the hand covers the part of it that
    // lies beneath.
    if (hand.shadow) {
        cv::Mat shadow;
        // Moves the mask right and down, 25.6 and 19.2 pixels for a size of 160, as if the light
        // came from the upper left.
        const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, s * 0.16, 0, 1, s * 0.12);
        cv::warpAffine(mask, shadow, shift, mask.size());
        const int k = std::max(3, int(s * 0.25) | 1);
        cv::GaussianBlur(shadow, shadow, cv::Size(k, k), 0);
        for (int y = 0; y < img.rows; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            const uchar *sh = shadow.ptr<uchar>(y);
            for (int x = 0; x < img.cols; ++x)
                if (sh[x]) {
                    // Full shadow leaves 58 % of the brightness, turning 200 into about 116; the
                    // blurred rim darkens in proportion.
                    const double f = 1.0 - 0.42 * sh[x] / 255.0;
                    row[x] = cv::Vec3b(uchar(row[x][0] * f), uchar(row[x][1] * f), uchar(row[x][2] * f));
                }
        }
    }
    for (int y = 0; y < img.rows; ++y) {
        auto *row = img.ptr<cv::Vec3b>(y);
        const uchar *m = mask.ptr<uchar>(y);
        for (int x = 0; x < img.cols; ++x)
            if (m[x]) {
                // The smoothed edge of the mask serves as the blend's weight, so the hand's
                // outline mixes skin and background instead of ending in steps.
                const double a = m[x] / 255.0;
                const double shade = 0.85 + 0.15 * std::sin(x * 0.02 + y * 0.013);
                const cv::Vec3d skin(124 * shade, 152 * shade, 204 * shade);
                for (int c = 0; c < 3; ++c)
                    row[x][c] = cv::saturate_cast<uchar>(row[x][c] * (1 - a) + skin[c] * a);
            }
    }
}

}  // namespace

cv::Mat deskPicture(Desk desk, const QSize &size, unsigned seed, int deskLevel)
{
    // A pile's frames all show the same desk: the last few are kept.
    static std::mutex lock;
    static std::map<std::tuple<int, int, int, unsigned, int>, cv::Mat> cache;
    // The key must hold every argument that drawDesk reads. One left out would hand back a desk
    // drawn for other values.
    const auto key = std::make_tuple(int(desk), size.width(), size.height(), seed, deskLevel);
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = cache.find(key);
        if (it != cache.end())
            return it->second.clone();
    }
    // Drawn with the lock released, so other threads can go on using the cache. Two threads asking
    // for the same new desk may both draw it; the later one stores an equal picture over the
    // first.
    const cv::Mat img = drawDesk(desk, size, seed, deskLevel);
    std::lock_guard<std::mutex> guard(lock);
    // The whole cache is dropped when a ninth desk arrives, which bounds the memory without
    // keeping track of which desk was used last.
    if (cache.size() >= 8)
        cache.clear();
    cache[key] = img;
    return img.clone();
}

QStringList pageLines(int page)
{
    QStringList lines;
    // The text depends on the page number alone, so size, layout and paper do not change a page's
    // words.
    Random random(uint64_t(page) * 7919u + 3u);
    for (int l = 0; l < 12; ++l) {
        QStringList words;
        // Three or four words a line. The headings in flatPage take up to three words of the first
        // line, so fewer here would shorten them.
        const int n = 3 + random.below(2);
        for (int i = 0; i < n; ++i)
            words << QString::fromLatin1(kWords[random.below(kWordCount)]);
        lines << words.join(QLatin1Char(' '));
    }
    return lines;
}

QImage flatPage(int page, const QSize &size, int layout, int paperLevel, bool warm)
{
    static std::mutex lock;
    static std::map<std::tuple<int, int, int, int, int, bool>, QImage> cache;
    // As with the desks, everything that shapes the drawing belongs in the key. Here the image can
    // be returned without a clone: a QImage copies its pixels by itself when one of its holders
    // writes to it.
    const auto key = std::make_tuple(page, size.width(), size.height(), layout, paperLevel, warm);
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = cache.find(key);
        if (it != cache.end())
            return it->second;
    }
    QImage img(size, QImage::Format_RGB32);
    // Zero or less means the usual paper at 246. That gives 246, 246, 241 in red, green and blue,
    // or 246, 239, 218 for warm paper; the bounds at zero keep dark levels valid for QColor.
    const int level = paperLevel > 0 ? paperLevel : 246;
    img.fill(warm ? QColor(level, std::max(0, level - 7), std::max(0, level - 28))
                  : QColor(level, level, std::max(0, level - 5)));
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    const QStringList lines = pageLines(page);
    const double w = size.width(), h = size.height();
    if (layout == 1) {
        // As printed: a running head over a rule, a large heading, two
        // columns of text whose lines run parallel to the page's edges, a
        // dark picture across the top of the right column and a rule below.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 44), std::max(1.0, h / 400)));
        p.drawLine(QPointF(w * 0.07, h * 0.07), QPointF(w * 0.93, h * 0.07));
        font.setPixelSize(std::max(8, int(h / 20)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(20, 20, 60));
        p.drawText(QRectF(w * 0.07, h * 0.075, w * 0.86, h * 0.07), Qt::AlignLeft | Qt::AlignBottom,
                   lines[0].section(QLatin1Char(' '), 0, 1));
        font.setBold(false);
        font.setPixelSize(std::max(6, int(h / 52)));
        p.setFont(font);
        p.setPen(QColor(28, 28, 30));
        // A generator of its own, seeded by the page, so the body text is repeatable and
        // independent of the draws made for the heading line.
        Random random(uint64_t(page) * 131u + 7u);
        const double top = h * 0.17, step = h / 40.0;
        for (int column = 0; column < 2; ++column) {
            const double left = w * (column == 0 ? 0.07 : 0.52);
            double y = top;
            if (column == 1) {
                p.fillRect(QRectF(left, top, w * 0.41, h * 0.28), QColor(52, 60, 70));
                y += h * 0.31;
            }
            while (y < h * 0.9) {
                QStringList words;
                // Words are added until the line has at least 26 characters. It can hold 25, then
                // gain a space and a word of seven, so no line is longer than 33.
                while (words.join(QLatin1Char(' ')).size() < 26)
                    words << QString::fromLatin1(kWords[random.below(kWordCount)]);
                p.drawText(QPointF(left, y), words.join(QLatin1Char(' ')));
                y += step;
            }
        }
        p.setPen(QPen(QColor(40, 40, 44), std::max(1.0, h / 400)));
        p.drawLine(QPointF(w * 0.07, h * 0.93), QPointF(w * 0.93, h * 0.93));
    } else if (layout == 2) {
        // A heading, a paragraph, a coloured picture across the text's
        // whole width (a figure between the paragraphs), more text below.
        font.setPixelSize(std::max(8, int(h / 24)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(20, 90, 40));
        p.drawText(QRectF(w * 0.1, h * 0.08, w * 0.8, h * 0.06), Qt::AlignLeft | Qt::AlignBottom,
                   lines[0].section(QLatin1Char(' '), 0, 2));
        font.setBold(false);
        font.setPixelSize(std::max(6, int(h / 52)));
        p.setFont(font);
        p.setPen(QColor(28, 28, 30));
        Random random(uint64_t(page) * 131u + 11u);
        const double step = h / 40.0;
        // Both calls draw from the same generator, so the text below the picture goes on from the
        // words above it, and swapping the calls would change both paragraphs. The ranges used
        // give 6 lines above the picture and 10 below it.
        const auto text = [&](double from, double to) {
            for (double y = from; y < to; y += step) {
                QStringList words;
                while (words.join(QLatin1Char(' ')).size() < 58)
                    words << QString::fromLatin1(kWords[random.below(kWordCount)]);
                p.drawText(QPointF(w * 0.1, y), words.join(QLatin1Char(' ')));
            }
        };
        text(h * 0.19, h * 0.33);
        QLinearGradient warm(QPointF(0, h * 0.35), QPointF(0, h * 0.62));
        warm.setColorAt(0.0, QColor(250, 200, 60));
        warm.setColorAt(0.5, QColor(235, 110, 30));
        warm.setColorAt(1.0, QColor(200, 40, 30));
        p.fillRect(QRectF(w * 0.1, h * 0.35, w * 0.8, h * 0.27), warm);
        text(h * 0.67, h * 0.9);
    } else {
        font.setPixelSize(std::max(8, size.height() / 34));
        p.setFont(font);
        p.setPen(QColor(28, 28, 30));
        // The lines share 80 % of the height, starting at 12 %. On a page 1200 high with twelve
        // lines the step is 80, the first baseline lies at 184 and the last at 1064.
        const double step = size.height() * 0.8 / lines.size();
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPointF(size.width() * 0.09, size.height() * 0.12 + step * (i + 0.5)), lines[i]);
    }
    // The painter has to let go of the image before it is copied into the cache and returned.
    p.end();
    std::lock_guard<std::mutex> guard(lock);
    if (cache.size() > 64)
        cache.clear();
    cache[key] = img;
    return img;
}

std::array<QPointF, 4> pageCorners(const Still &s)
{
    // The height is a part of the frame's height and the aspect is height over width, so 0.707
    // gives a landscape page. At 0.8 and 1.414 in a frame 960 high, the page is 768 high and about
    // 543 wide.
    const double pageH = s.pageHeight * s.frame.height();
    const double pageW = pageH / s.aspect;
    const QPointF c(s.frame.width() * (0.5 + s.shift.x()), s.frame.height() * (0.5 + s.shift.y()));
    const double a = s.angle * M_PI / 180.0;
    // Top left, top right, bottom right, bottom left, named before the page is turned. The order
    // matters beyond this function: layPage maps the sheet onto it, bookShape takes the last side
    // for the spine, and an edge shadow's number counts the sides from corner i to i + 1.
    const QPointF local[4] = {{-pageW / 2, -pageH / 2}, {pageW / 2, -pageH / 2}, {pageW / 2, pageH / 2},
                              {-pageW / 2, pageH / 2}};
    std::array<QPointF, 4> out;
    for (size_t i = 0; i < 4; ++i) {
        // Turns about the page's own centre, clockwise for a positive angle because y runs
        // downward. The tilt comes last since it acts about the frame's centre, so a page off the
        // middle is distorted according to where it lies.
        const QPointF turned(local[i].x() * std::cos(a) - local[i].y() * std::sin(a),
                             local[i].x() * std::sin(a) + local[i].y() * std::cos(a));
        out[i] = project(c + turned, s);
    }
    return out;
}

namespace {

// Lays a page into its four corners; returns where it lies (0..255).
cv::Mat layPage(cv::Mat &img, const std::array<QPointF, 4> &corners, const Still &s, int page, bool curl)
{
    // The page drawn flat at about 1.3 times its size in the frame, then
    // laid into its corners.
    const double sideW = std::hypot(corners[1].x() - corners[0].x(), corners[1].y() - corners[0].y());
    // A top side of 543 pixels gives a sheet 705 wide and, at an aspect of 1.414, 996 high. The
    // lower bound of 60 keeps a tiny page from shrinking to nothing.
    const int cw = std::max(60, int(sideW * 1.3));
    const int ch = int(cw * s.aspect);
    // asMat hands over a copy of its own, so the shading below does not reach the cached page.
    cv::Mat content = asMat(flatPage(page, QSize(cw, ch), s.layout, s.paperLevel, s.warmPaper));
    const int bow = curl ? int(cw * 0.035) : 0;
    const int level = s.paperLevel > 0 ? s.paperLevel : 246;
    // The canvas has room on the right for the bowed edge and is filled with the paper's colour,
    // so pixels taken from beyond the sheet while warping show paper. The mask, not this canvas,
    // decides where the page ends.
    cv::Mat wide(ch, cw + bow + 2, CV_8UC3,
                 s.warmPaper ? cv::Scalar(std::max(0, level - 28), std::max(0, level - 7), level)
                             : cv::Scalar(std::max(0, level - 5), level, level));
    content.copyTo(wide(cv::Rect(0, 0, cw, ch)));
    cv::Mat mask(ch, cw + bow + 2, CV_8UC1, cv::Scalar(0));
    cv::rectangle(mask, cv::Rect(0, 0, cw, ch), cv::Scalar(255), cv::FILLED);
    if (curl) {
        // The free edge of a book page bows out and falls into shade.
        for (int y = 0; y < ch; ++y) {
            // The bow is zero at the top and bottom corners and greatest halfway down: with a
            // sheet 705 wide it reaches 24 pixels. The corners therefore stay those of the flat
            // page.
            const int edge = cw + int(bow * std::sin(M_PI * y / std::max(1, ch - 1)));
            auto *row = wide.ptr<cv::Vec3b>(y);
            for (int x = 0; x < edge; ++x) {
                // Past the flat sheet the last column is repeated, since nothing is printed there.
                if (x >= cw)
                    row[x] = row[cw - 1];
                // The shade begins at 80 % of the width and falls evenly from 1.0 to 0.7 at the
                // outermost point of the bow.
                const double shade = x > cw * 0.8 ? 1.0 - 0.3 * (x - cw * 0.8) / (cw * 0.2 + bow) : 1.0;
                row[x] = cv::Vec3b(uchar(row[x][0] * shade), uchar(row[x][1] * shade), uchar(row[x][2] * shade));
            }
            mask.ptr<uchar>(y)[std::min(edge, cw + bow + 1)] = 0;
            for (int x = cw; x < edge; ++x)
                mask.ptr<uchar>(y)[x] = 255;
        }
    }
    if (s.lifted) {
        // One corner lifted off the desk: the paper turns from the light
        // toward that corner.
        for (int y = 0; y < ch; ++y) {
            auto *row = wide.ptr<cv::Vec3b>(y);
            for (int x = 0; x < cw; ++x) {
                // The distance to the bottom right corner in parts of the width and height, so the
                // shaded area scales with the sheet. At the corner the paper keeps 78 % of its
                // brightness, at half the reach (0.175) 89 %, and from 0.35 on all of it.
                const double d = std::hypot(double(cw - x) / cw, double(ch - y) / ch);
                if (d < 0.35) {
                    const double shade = 1.0 - 0.22 * (0.35 - d) / 0.35;
                    row[x] = cv::Vec3b(uchar(row[x][0] * shade), uchar(row[x][1] * shade), uchar(row[x][2] * shade));
                }
            }
        }
    }
    // The flat sheet without its bow is matched to the corners. The same transform carries the
    // extra columns on beyond the right side, so a curled page sticks out past its stated corners.
    const cv::Point2f from[4] = {{0, 0}, {float(cw), 0}, {float(cw), float(ch)}, {0, float(ch)}};
    cv::Point2f to[4];
    for (int i = 0; i < 4; ++i)
        to[i] = cv::Point2f(float(corners[size_t(i)].x()), float(corners[size_t(i)].y()));
    const cv::Mat h = cv::getPerspectiveTransform(from, to);
    cv::Mat laid, alpha;
    // The two border modes differ on purpose of the blend: repeated paper keeps a dark fringe out
    // of the smoothed edge, while zero around the mask leaves the desk alone outside the page.
    cv::warpPerspective(wide, laid, h, img.size(), cv::INTER_AREA, cv::BORDER_REPLICATE);
    cv::warpPerspective(mask, alpha, h, img.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    for (int y = 0; y < img.rows; ++y) {
        auto *row = img.ptr<cv::Vec3b>(y);
        const auto *pg = laid.ptr<cv::Vec3b>(y);
        const uchar *a = alpha.ptr<uchar>(y);
        for (int x = 0; x < img.cols; ++x)
            if (a[x]) {
                // The mask's value is the share of paper: at 64 of 255 a pixel takes about a
                // quarter of the page and three quarters of what was there.
                const double f = a[x] / 255.0;
                for (int c = 0; c < 3; ++c)
                    row[x][c] = cv::saturate_cast<uchar>(row[x][c] * (1 - f) + pg[x][c] * f);
            }
    }
    return alpha;
}

// An open book under a right-hand page laid into `c` (top-left, top-right,
// bottom-right, bottom-left; its left side the spine). The page rises out
// of the gutter: its top and bottom edges bow outward near the spine and
// meet it again at the corners. The cover board shows beyond the top, right
// and bottom, the edges of the pages below as a grey band inside it.
struct BookShape {
    std::array<cv::Point2d, 4> c;
    double diagonal = 0.0;
    cv::Point2d outward[4];  // of each side, from corner i to i + 1
};

BookShape bookShape(const std::array<QPointF, 4> &corners)
{
    BookShape b;
    for (size_t i = 0; i < 4; ++i)
        b.c[i] = cv::Point2d(corners[i].x(), corners[i].y());
    b.diagonal = std::max(cv::norm(b.c[2] - b.c[0]), cv::norm(b.c[3] - b.c[1]));
    const cv::Point2d centre = (b.c[0] + b.c[1] + b.c[2] + b.c[3]) * 0.25;
    for (size_t i = 0; i < 4; ++i) {
        // A side's normal can point either way, so it is compared with the line from the centre to
        // the side's middle and turned round when it points inward. This works for corners listed
        // in either direction. The small bound keeps a side of no length from dividing by zero.
        const cv::Point2d d = b.c[(i + 1) % 4] - b.c[i];
        cv::Point2d n(-d.y, d.x);
        n *= 1.0 / std::max(1e-9, cv::norm(n));
        if (n.dot((b.c[i] + b.c[(i + 1) % 4]) * 0.5 - centre) < 0.0)
            n = -n;
        b.outward[i] = n;
    }
    return b;
}

// The page's outline bowed out near the spine and moved out by `beyond`
// (of the diagonal) at the top, right and bottom.
std::vector<cv::Point> bookOutline(const BookShape &b, double beyond)
{
    // Both lengths follow the diagonal: for one of 1000 pixels the bow is 8 high, and the cover's
    // 0.014 moves the outline out by 14. The curve x * (1 - x)^3 is highest at a quarter, where it
    // is 0.25 * 0.421875 = 0.10546875; dividing by that makes the peak exactly 1.
    const double bow = 0.008 * b.diagonal, out = beyond * b.diagonal;
    // Rises from the spine, highest a quarter across, back down at the far side.
    const auto rise = [](double x) { return x * std::pow(1.0 - x, 3) / 0.10546875; };
    std::vector<cv::Point> poly;
    const auto add = [&](const cv::Point2d &p) {
        // Coordinates are stored in sixteenths of a pixel. The fill calls pass a shift of 4 to
        // read them back, so the factor and the shift must change together.
        poly.emplace_back(int(std::lround(p.x * 16)), int(std::lround(p.y * 16)));
    };
    const int steps = 64;
    for (int k = 0; k <= steps; ++k) {
        const double x = double(k) / steps;
        // The step to the right is added at the last point alone, where 64 / 64 is exactly 1. The
        // far corners then move out both ways and the line between them forms the right edge,
        // while nothing is moved outward at the spine's side.
        add(b.c[0] + (b.c[1] - b.c[0]) * x + b.outward[0] * (bow * rise(x) + out) +
            b.outward[1] * (x == 1.0 ? out : 0.0));
    }
    // The bottom is walked from right to left, so the outline goes round the page once instead of
    // crossing itself.
    for (int k = steps; k >= 0; --k) {
        const double x = double(k) / steps;
        add(b.c[3] + (b.c[2] - b.c[3]) * x + b.outward[2] * (bow * rise(x) + out) +
            b.outward[1] * (x == 1.0 ? out : 0.0));
    }
    return poly;
}

// The book under the page: the cover, the pages below, and the page's own
// bare paper where it bows beyond its flat sheet.
void drawBookBeneath(cv::Mat &img, const BookShape &b, int level)
{
    // Painted from the largest to the smallest, each leaving a rim of the one before. With a
    // diagonal of 1000 the cover reaches 14 pixels out and the pages 4, so 10 pixels of cover
    // show. It must be drawn before the page is laid, or it would cover the print.
    const std::vector<std::vector<cv::Point>> cover{bookOutline(b, 0.014)}, pages{bookOutline(b, 0.004)},
        page{bookOutline(b, 0.0)};
    cv::fillPoly(img, cover, cv::Scalar(32, 30, 120), cv::LINE_AA, 4);
    cv::fillPoly(img, pages, cv::Scalar(168, 172, 176), cv::LINE_AA, 4);
    cv::fillPoly(img, page, cv::Scalar(level - 5, level, level), cv::LINE_AA, 4);
}

// The gutter's shade over the paper next to the spine.
void shadeBookPage(cv::Mat &img, const BookShape &b)
{
    const std::vector<std::vector<cv::Point>> page{bookOutline(b, 0.0)};
    cv::Mat bowed(img.size(), CV_8UC1, cv::Scalar(0));
    cv::fillPoly(bowed, page, cv::Scalar(255), cv::LINE_AA, 4);
    // The spine is the side from corner 3 to corner 0. Its normal is turned inward, so the product
    // below gives a pixel's distance from the spine into the page.
    const cv::Point2d spineN = -b.outward[3];
    // The shade reaches over 7 % of the top side, 38 pixels for a side of 543.
    const double shade = 0.07 * cv::norm(b.c[1] - b.c[0]);
    for (int y = 0; y < img.rows; ++y) {
        auto *row = img.ptr<cv::Vec3b>(y);
        const uchar *m = bowed.ptr<uchar>(y);
        for (int x = 0; x < img.cols; ++x) {
            const double from = (cv::Point2d(x, y) - b.c[3]).dot(spineN);
            if (!m[x] || from >= shade)
                continue;
            // Brightness climbs from 0.55 at the spine to 1.0 where the shade ends, quickly at
            // first: halfway it is already about 0.83. Distances below zero are raised to zero
            // because a fractional power of a negative number is not a number.
            const double k = 0.55 + 0.45 * std::pow(std::max(0.0, from) / shade, 0.7);
            const double f = 1.0 - (1.0 - k) * m[x] / 255.0;
            row[x] = cv::Vec3b(uchar(row[x][0] * f), uchar(row[x][1] * f), uchar(row[x][2] * f));
        }
    }
}

// Darkens the picture by `depth` times the shade (0..255) where `keep` (if
// given) is not set.
void darken(cv::Mat &img, const cv::Mat &shade, double depth, const cv::Mat &keep = cv::Mat())
{
    for (int y = 0; y < img.rows; ++y) {
        auto *row = img.ptr<cv::Vec3b>(y);
        const uchar *sh = shade.ptr<uchar>(y);
        const uchar *k = keep.empty() ? nullptr : keep.ptr<uchar>(y);
        for (int x = 0; x < img.cols; ++x)
            if (sh[x]) {
                // The keep mask weighs rather than cuts: at a depth of 0.16 full shade leaves 0.84
                // of the brightness where keep is 0, 1.0 where it is 255 and about 0.92 halfway.
                // The depth must not exceed 1, since the casts below do not clamp a negative
                // product. Both masks need the picture's size.
                const double f = 1.0 - depth * sh[x] / 255.0 * (k ? 1.0 - k[x] / 255.0 : 1.0);
                row[x] = cv::Vec3b(uchar(row[x][0] * f), uchar(row[x][1] * f), uchar(row[x][2] * f));
            }
    }
}

// A blurred copy of a mask moved by (dx, dy).
cv::Mat softShadow(const cv::Mat &mask, double dx, double dy, int kernel)
{
    cv::Mat out;
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, dx, 0, 1, dy);
    cv::warpAffine(mask, out, shift, mask.size());
    // Makes the kernel odd and at least 3, so the scaled sizes passed in work for small frames
    // too, where they may come to 0.
    kernel = std::max(3, kernel | 1);
    cv::GaussianBlur(out, out, cv::Size(kernel, kernel), 0);
    return out;
}

}  // namespace

std::array<QPointF, 4> beneathCorners(const Still &s)
{
    // The lower page keeps the upper one's size, tilt and direction. Its shift and turn are added
    // to those of the upper page, so it goes along when the upper one is moved.
    Still under = s;
    under.shift += s.beneathShift;
    under.angle += s.beneathTurn;
    under.lifted = false;
    return pageCorners(under);
}

namespace {

// Everything of a still but its frame's number (the sensor noise).
bool sameScene(const Still &a, const Still &b)
{
    // Decides whether drawStill may use its last scene again. A field that affects drawScene has
    // to be compared here; without it, a still that differs in that field alone would get the
    // earlier picture. Numbers are compared exactly, as frames of one run carry copies of the same
    // values.
    return a.desk == b.desk && a.frame == b.frame && a.pageHeight == b.pageHeight && a.aspect == b.aspect &&
           a.shift == b.shift && a.angle == b.angle && a.tilt == b.tilt && a.tiltDirection == b.tiltDirection &&
           a.curl == b.curl && a.book == b.book && a.hand.present == b.hand.present && a.hand.at == b.hand.at &&
           a.hand.size == b.hand.size && a.hand.shadow == b.hand.shadow && a.light == b.light &&
           a.jpegQuality == b.jpegQuality && a.noise == b.noise && a.blur == b.blur && a.vignette == b.vignette &&
           a.edgeShadow == b.edgeShadow && a.edgeShadowAt == b.edgeShadowAt &&
           a.edgeShadowDepth == b.edgeShadowDepth && a.pageBeneath == b.pageBeneath &&
           a.beneathShift == b.beneathShift && a.beneathTurn == b.beneathTurn && a.lifted == b.lifted &&
           a.page == b.page && a.layout == b.layout && a.paperLevel == b.paperLevel && a.warmPaper == b.warmPaper &&
           a.deskLevel == b.deskLevel &&
           a.seed == b.seed;
}

// The scene before the sensor noise: desk, pages, shadows, hand, light and
// lens.
Shot drawScene(const Still &s, bool withPage, cv::Mat &img)
{
    Shot shot;
    // The picture is built from the bottom up, each step painting over the last: desk, lower page,
    // shadows, book, page, hand, then the light and the lens over everything. Moving a step
    // changes what covers what.
    img = deskPicture(s.desk, s.frame, s.seed, s.deskLevel);
    // Pixel lengths below are meant for a frame 960 high; at 480 rows a shadow set off by 4 moves
    // by 2.
    const double scale = s.frame.height() / 960.0;
    if (withPage) {
        shot.corners = pageCorners(s);
        shot.pagePresent = true;
        if (s.pageBeneath) {
            Still under = s;
            // Lifting belongs to the top sheet; left on, layPage would shade the lower sheet's
            // corner as well.
            under.lifted = false;
            // A sheet of another paper, a few grey levels darker.
            const cv::Mat lower = layPage(img, beneathCorners(s), under, s.page + 1, false);
            darken(img, lower, 0.03);
        }
        std::array<QPointF, 4> drawn = shot.corners;
        if (s.lifted) {
            // The lifted corner (bottom right) comes nearer the camera.
            const QPointF centre = (drawn[0] + drawn[1] + drawn[2] + drawn[3]) / 4.0;
            // Moves the corner 1.2 % away from the middle, so one 400 pixels off lands at 404.8.
            // The moved corner is also stored in the shot, which keeps the stated corners equal to
            // those the page is drawn into.
            drawn[2] = centre + (drawn[2] - centre) * 1.012;
            shot.corners = drawn;
        }
        // The top sheet's area is marked before the sheet is laid. The shadows below need it
        // twice: as the shape that casts them and as the area they must leave alone.
        cv::Mat topMask(img.size(), CV_8UC1, cv::Scalar(0));
        {
            std::vector<cv::Point> poly;
            for (const QPointF &p : drawn)
                poly.emplace_back(int(std::lround(p.x())), int(std::lround(p.y())));
            cv::fillConvexPoly(topMask, poly, cv::Scalar(255), cv::LINE_AA);
        }
        if (s.pageBeneath) {
            // The top page's own shadow on the page below it.
            darken(img, softShadow(topMask, 3 * scale, 4 * scale, int(9 * scale)), 0.16, topMask);
        }
        if (s.lifted) {
            // The lifted corner's shadow on the desk.
            cv::Mat corner(img.size(), CV_8UC1, cv::Scalar(0));
            // A disc about the lifted corner with a radius of 18 % of the diagonal, cut down to
            // the sheet. Moved and blurred, it shows just where it slips out from under the sheet.
            cv::circle(corner, cv::Point(int(drawn[2].x()), int(drawn[2].y())),
                       int(0.18 * std::hypot(drawn[2].x() - drawn[0].x(), drawn[2].y() - drawn[0].y())),
                       cv::Scalar(255), cv::FILLED);
            cv::bitwise_and(corner, topMask, corner);
            darken(img, softShadow(corner, 6 * scale, 8 * scale, int(21 * scale)), 0.28, topMask);
        }
        const BookShape book = bookShape(drawn);
        // The book goes under the page and the gutter's shade over it, so the shade darkens the
        // print near the spine along with the paper.
        if (s.book)
            drawBookBeneath(img, book, s.paperLevel > 0 ? s.paperLevel : 246);
        layPage(img, drawn, s, s.page, s.curl);
        if (s.book)
            shadeBookPage(img, book);
        if (s.pageBeneath) {
            // The top sheet's edge shows as a faint line on the sheet below.
            cv::Mat edge(img.size(), CV_8UC1, cv::Scalar(0));
            std::vector<cv::Point> poly;
            for (const QPointF &p : drawn)
                poly.emplace_back(int(std::lround(p.x() * 16)), int(std::lround(p.y() * 16)));
            // The points are in sixteenths of a pixel, matching the shift of 4, so the line
            // follows the true edge more closely than whole pixels would allow.
            cv::polylines(edge, poly, true, cv::Scalar(255), std::max(1, int(scale)), cv::LINE_AA, 4);
            darken(img, edge, 0.1);
        }
    }
    drawHand(img, s.hand);
    // The number names the side: 0 the top, 1 the right, 2 the bottom, 3 the left; below zero
    // there is no shadow. Without a page there is no edge to lay it across.
    if (s.edgeShadow >= 0 && withPage) {
        // The soft shadow of a hand or an arm held above, across one edge.
        const auto c = pageCorners(s);
        const QPointF a = c[size_t(s.edgeShadow)], b = c[size_t((s.edgeShadow + 1) % 4)];
        const QPointF middle = a + (b - a) * s.edgeShadowAt;
        const QPointF centre = (c[0] + c[1] + c[2] + c[3]) / 4.0;
        QPointF out = middle - centre;
        // Makes the outward direction one long. The lower bound of 1 avoids a division by zero
        // when the page has shrunk to a point.
        out /= std::max(1.0, std::hypot(out.x(), out.y()));
        // In a frame 960 high the shadow reaches 211 pixels along its long axis. Its centre lies
        // 95 outside the edge, so before blurring it extends about 116 pixels onto the page.
        const double reach = 0.22 * s.frame.height();
        const QPointF at = middle + out * (0.45 * reach);
        cv::Mat shade(img.size(), CV_8UC1, cv::Scalar(0));
        cv::ellipse(shade, cv::Point(int(at.x()), int(at.y())), cv::Size(int(reach), int(0.3 * reach)),
                    std::atan2(out.y(), out.x()) * 180.0 / M_PI, 0, 360, cv::Scalar(255), cv::FILLED);
        const int k = int(0.16 * s.frame.height()) | 1;
        cv::GaussianBlur(shade, shade, cv::Size(k, k), 0);
        darken(img, shade, s.edgeShadowDepth);
    }
    if (s.light > 0) {
        const double lx = 0.25 * img.cols, ly = 0.2 * img.rows;
        // The light stands a quarter across and a fifth down, so the bottom right corner is
        // farthest and loses the full amount: with 0.18 it keeps 82 %. Brightness falls with the
        // square of the distance.
        const double far2 = std::pow(img.cols - lx, 2) + std::pow(img.rows - ly, 2);
        for (int y = 0; y < img.rows; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            for (int x = 0; x < img.cols; ++x) {
                const double g = 1.0 - s.light * ((x - lx) * (x - lx) + (y - ly) * (y - ly)) / far2;
                row[x] = cv::Vec3b(uchar(row[x][0] * g), uchar(row[x][1] * g), uchar(row[x][2] * g));
            }
        }
    }
    if (s.vignette > 0) {
        const double cx = img.cols / 2.0, cy = img.rows / 2.0, r2 = cx * cx + cy * cy;
        for (int y = 0; y < img.rows; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            for (int x = 0; x < img.cols; ++x) {
                // Already the squared distance, 1 in the corners; squaring it again keeps the
                // middle nearly even. With a vignette of 0.3 a point halfway to the corner keeps
                // 98 % and the corner 70 %.
                const double d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r2;
                const double g = 1.0 - s.vignette * d * d;
                row[x] = cv::Vec3b(uchar(row[x][0] * g), uchar(row[x][1] * g), uchar(row[x][2] * g));
            }
        }
    }
    // Comes after the light and before drawStill's noise, so the noise stays sharp as a sensor's
    // would. The empty size lets OpenCV choose the kernel from the sigma.
    if (s.blur > 0)
        cv::GaussianBlur(img, img, cv::Size(0, 0), s.blur * scale);
    return shot;
}

}  // namespace

Shot drawStill(const Still &s, bool withPage)
{
    // A still scene is drawn once for its run of frames (only the noise
    // differs from frame to frame).
    static std::mutex lock;
    // Holds a single scene, which suits a run of equal frames. Callers that alternate between two
    // scenes draw anew each time.
    static struct {
        bool valid = false;
        Still still;
        bool withPage = false;
        Shot shot;
        cv::Mat img;
    } last;
    Shot shot;
    cv::Mat img;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (last.valid && last.withPage == withPage && sameScene(last.still, s)) {
            shot = last.shot;
            // The noise is added into img in place; without a copy it would pile up in the stored
            // scene from frame to frame.
            img = last.img.clone();
        }
    }
    // An empty picture means the stored scene did not match. It is drawn without holding the lock,
    // and the shot is stored before its image is set, so the cache keeps the corners and the clean
    // scene apart.
    if (img.empty()) {
        shot = drawScene(s, withPage, img);
        std::lock_guard<std::mutex> guard(lock);
        last.valid = true;
        last.still = s;
        last.withPage = withPage;
        last.shot = shot;
        last.img = img.clone();
    }
    if (s.noise > 0) {
        // The frame's number changes the seed, so frames of one scene differ in their noise, while
        // the same frame drawn again gets the same noise.
        cv::RNG rng(uint64_t(s.seed) * 1000003u + uint64_t(s.frameNumber) * 7u + 11u);
        // Signed values hold noise in both directions; the add then clamps the sum to 0..255,
        // where plain 8-bit arithmetic could wrap a bright pixel to black.
        cv::Mat n(img.size(), CV_16SC3);
        rng.fill(n, cv::RNG::NORMAL, 0, s.noise);
        cv::add(img, n, img, cv::noArray(), CV_8U);
    }
    shot.image = asImage(img);
    if (s.jpegQuality > 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Written to memory and read back, so the picture carries real compression loss, noise
        // included. The decoder may return another pixel format, hence the conversion afterwards.
        shot.image.save(&buffer, "JPG", s.jpegQuality);
        QImage back;
        back.loadFromData(bytes, "JPG");
        shot.image = back.convertToFormat(QImage::Format_RGB32);
    }
    return shot;
}

double worstCornerError(const QPoint found[4], const std::array<QPointF, 4> &truth)
{
    // Compares corners by nearness, so their order does not matter. Suppose a square of side 100
    // is found with (0, 0) twice and (100, 0) missing: the first pass gives 0, as each found
    // corner sits on a true one, and the second gives 100 for the corner nobody found.
    double worst = 0.0;
    for (int i = 0; i < 4; ++i) {
        double best = std::numeric_limits<double>::max();
        for (const QPointF &t : truth)
            best = std::min(best, std::hypot(found[i].x() - t.x(), found[i].y() - t.y()));
        worst = std::max(worst, best);
    }
    // Every true corner must be matched too (a found corner counted twice
    // leaves one unmatched).
    for (const QPointF &t : truth) {
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < 4; ++i)
            best = std::min(best, std::hypot(found[i].x() - t.x(), found[i].y() - t.y()));
        worst = std::max(worst, best);
    }
    return worst;
}

double diagonal(const std::array<QPointF, 4> &t)
{
    // The longer of the two diagonals, which relies on corners 0 and 2, and 1 and 3, lying
    // opposite each other.
    return std::max(std::hypot(t[2].x() - t[0].x(), t[2].y() - t[0].y()),
                    std::hypot(t[3].x() - t[1].x(), t[3].y() - t[1].y()));
}

std::vector<Still> outlineStills(Desk desk, int count, unsigned seed)
{
    std::vector<Still> out;
    // The draws do not depend on the count, so a longer list begins with the same stills as a
    // shorter one. A draw added inside the loop changes the stills after it.
    Random random(seed * 31u + unsigned(desk));
    for (int i = 0; i < count; ++i) {
        Still s;
        s.desk = desk;
        s.seed = seed * 101u + unsigned(i);
        // Features are spread by remainders of i with different divisors, so they meet in varying
        // combinations. Still 14 is a letter page (14 % 3 = 2) with a hand (14 % 5 = 4) on another
        // page (14 % 6 = 2); still 5 is a letter page with a lifted corner.
        switch (i % 3) {
        case 0: s.pageHeight = 0.8; s.aspect = 1.414; break;   // A4
        case 1: s.pageHeight = 0.56; s.aspect = 1.414; break;  // A5
        default: s.pageHeight = 0.76; s.aspect = 1.294; break; // letter
        }
        s.tilt = random.uniform(0.0, 6.0);
        // Leans toward one of the four sides, give or take 20 degrees.
        s.tiltDirection = 90.0 * random.below(4) + random.uniform(-20, 20);
        s.angle = random.uniform(-8.0, 8.0);
        s.shift = QPointF(random.uniform(-0.06, 0.06), random.uniform(-0.03, 0.03));
        s.curl = i % 4 == 3;
        s.light = random.uniform(0.0, 0.18);
        s.vignette = random.uniform(0.05, 0.3);
        s.blur = random.uniform(0.3, 1.4);
        s.noise = random.uniform(1.2, 3.0);
        s.jpegQuality = 60 + random.below(33);
        s.page = i % 7;
        if (i % 5 == 4) {  // a hand resting beside the page, its shadow near the edge
            s.hand.present = true;
            s.hand.size = s.frame.height() * 0.16;
            s.hand.at = QPointF(s.frame.width() * (random.below(2) ? 0.1 : 0.9), s.frame.height() * 0.82);
        }
        if (i % 6 == 1) {  // the soft shadow of a hand held above, across one edge
            s.edgeShadow = random.below(4);
            s.edgeShadowAt = random.uniform(0.3, 0.7);
            s.edgeShadowDepth = random.uniform(0.25, 0.45);
        }
        if (i % 6 == 2) {  // laid on another page that shows beside it
            // i % 6 == 2 occurs only with i % 3 == 2, so these are letter pages and their height
            // drops from 0.76 to 0.7.
            s.pageHeight = std::min(s.pageHeight, 0.7);
            s.pageBeneath = true;
            s.beneathShift = QPointF(random.uniform(0.04, 0.08) * (random.below(2) ? 1 : -1),
                                     random.uniform(0.02, 0.05) * (random.below(2) ? 1 : -1));
            s.beneathTurn = random.uniform(3.0, 8.0) * (random.below(2) ? 1 : -1);
        }
        // These numbers are odd and leave 1 when divided by 4, so a lifted corner never meets a
        // page beneath (even numbers) or a curled edge (remainder 3).
        if (i % 8 == 5)
            s.lifted = true;
        out.push_back(s);
    }
    return out;
}

std::vector<HardScene> hardScenes()
{
    std::vector<HardScene> out;
    // The last parameter is a plain function pointer, so the lambdas passed to it cannot capture
    // anything. It runs after the common values are set, so a scene can override any of them, the
    // white desk's levels included.
    const auto add = [&out](const char *name, Desk desk, double pageHeight, double aspect, double angle, double tilt,
                            unsigned seed, bool found, void (*more)(Still &) = nullptr) {
        Still s;
        s.desk = desk;
        s.frame = QSize(1280, 960);
        s.pageHeight = pageHeight;
        s.aspect = aspect;
        s.angle = angle;
        s.tilt = tilt;
        s.layout = 1;
        s.seed = seed;
        s.page = int(seed % 7);
        s.noise = 2.0;
        s.blur = 0.6;
        s.vignette = 0.12;
        s.light = 0.08;
        s.jpegQuality = 85;
        if (desk == Desk::White) {
            // Paper at 236 on a desk at 214: plainly a page, little of a step.
            s.deskLevel = 214;
            s.paperLevel = 236;
        }
        if (more)
            more(s);
        out.push_back({QString::fromLatin1(name), s, found});
    };
    // Square to the camera, its print parallel to its edges.
    add("white desk, small page square to the camera", Desk::White, 0.5, 1.414, 0.0, 0.0, 3, false);
    add("white desk, page square to the camera", Desk::White, 0.8, 1.414, 0.0, 0.0, 4, true);
    add("white desk, small landscape page square to the camera", Desk::White, 0.42, 0.707, 0.0, 0.0, 5, true);
    add("white desk, landscape page square to the camera", Desk::White, 0.62, 0.707, 0.0, 0.0, 6, true);
    add("white desk, landscape page turned 2.5", Desk::White, 0.6, 0.707, 2.5, 1.0, 7, true);
    add("white desk, page turned -6, tilted", Desk::White, 0.75, 1.294, -6.0, 4.0, 8, true);
    // A cream paper on a cool white desk: plainly lighter in grey, no lighter
    // in blue.
    const auto warm = [](Still &s) { s.warmPaper = true; };
    add("white desk, cream page square to the camera", Desk::White, 0.7, 1.414, 0.0, 0.0, 24, true, warm);
    add("white desk, small cream page square to the camera", Desk::White, 0.5, 1.294, 0.0, 0.0, 25, false, warm);
    add("white desk, cream landscape page square to the camera", Desk::White, 0.55, 0.707, 0.0, 0.0, 26, true, warm);
    add("white desk, cream page turned 4, tilted", Desk::White, 0.72, 1.414, 4.0, 3.0, 27, true, warm);
    add("white desk, cream page, a hand's shadow across the side", Desk::White, 0.7, 1.414, -2.0, 1.0, 28, false,
        [](Still &s) {
            s.warmPaper = true;
            s.edgeShadow = 3;
        });
    add("white desk, a hand's shadow across the top", Desk::White, 0.7, 1.414, 3.0, 2.0, 9, false, [](Still &s) {
        s.edgeShadow = 0;
        s.edgeShadowDepth = 0.35;
    });
    add("white desk, a hand's shadow across the side", Desk::White, 0.7, 1.414, 0.0, 0.0, 10, false, [](Still &s) {
        s.edgeShadow = 1;
        s.edgeShadowDepth = 0.4;
    });
    // Cloth: a checked cotton printed with flowers, a printed cotton (odd
    // seeds) and a woven linen (even seeds).
    add("gingham, page turned 4", Desk::Gingham, 0.75, 1.414, 4.0, 2.0, 11, false);
    add("gingham, page square to the camera", Desk::Gingham, 0.7, 1.414, 0.0, 0.0, 12, false);
    add("gingham, small page turned -7", Desk::Gingham, 0.5, 1.414, -7.0, 3.0, 13, false);
    add("gingham, a hand's shadow across the bottom", Desk::Gingham, 0.72, 1.294, 2.0, 1.0, 14, false,
        [](Still &s) { s.edgeShadow = 2; });
    add("printed cotton, page square to the camera", Desk::Cloth, 0.7, 1.414, 0.0, 0.0, 15, false);
    add("printed cotton, landscape page turned -3", Desk::Cloth, 0.6, 0.707, -3.0, 2.0, 17, false);
    add("woven linen, page turned 5", Desk::Cloth, 0.72, 1.414, 5.0, 3.0, 16, false);
    add("woven linen, page square to the camera", Desk::Cloth, 0.66, 1.294, 0.0, 0.0, 18, false);
    // A cotton printed with large blotches on a ground as light as the paper:
    // along a stretch of a side the ground shows no edge against the sheet,
    // and a line of print or a dark picture's edge across the page, with
    // paper and print beyond it, may close a shape with the sheet's edges.
    add("blotched cotton, letter page square to the camera", Desk::Blotched, 0.6, 1.294, 0.0, 0.0, 21, false,
        [](Still &s) { s.shift = QPointF(-0.03, -0.02); });
    add("blotched cotton, small page square-on, tilted", Desk::Blotched, 0.55, 1.414, 0.0, 1.0, 4, false,
        [](Still &s) { s.shift = QPointF(0.06, 0.0); });
    add("blotched cotton, small page turned -2.5, tilted", Desk::Blotched, 0.55, 1.414, -2.5, 1.0, 4, false,
        [](Still &s) { s.shift = QPointF(0.06, 0.0); });
    add("gingham, page turned 1.5, tilted", Desk::Gingham, 0.7, 1.414, 1.5, 2.0, 23, false,
        [](Still &s) { s.shift = QPointF(0.03, 0.02); });
    // A corner touching the frame's border, all four edges in view: a
    // portrait page turned 2 degrees whose top and bottom corners lie within
    // a pixel of the frame's edges.
    const auto touching = [](double aspect, double angle) {
        // A page of height H turned by a spans H * (cos a + sin a / aspect) from its highest to
        // its lowest corner. Solving that for 959 of 960 rows gives 0.975 for an aspect of 1.414
        // and 2 degrees. It holds for a page without tilt or shift, as in the scenes that use it.
        const double a = std::fabs(angle) * M_PI / 180.0;
        return (959.0 / 960.0) / (std::cos(a) + std::sin(a) / aspect);
    };
    add("white desk, corners at the frame's border", Desk::White, touching(1.414, 2.0), 1.414, 2.0, 0.0, 19, true);
    add("dark desk, corners at the frame's border", Desk::Dark, touching(1.414, -2.0), 1.414, -2.0, 0.0, 20, true);
    add("grey desk, corners at the frame's border", Desk::Grey, touching(1.294, 1.5), 1.294, 1.5, 0.0, 21, true);
    add("printed cotton, corners at the frame's border", Desk::Cloth, touching(1.414, 2.0), 1.414, 2.0, 0.0, 23,
        false);
    // A white desk only ten levels darker than the paper, the sheet's corner
    // lifted (its paper shaded toward it, the edges fading there), or a
    // coloured picture across the sheet's width parting its print in two.
    add("white desk, lifted corner, page turned -22", Desk::White, 0.6, 1.414, -22.0, 2.0, 2, true, [](Still &s) {
        s.deskLevel = 224;
        s.paperLevel = 234;
        s.lifted = true;
    });
    add("white desk, lifted corner, a picture across the page", Desk::White, 0.62, 1.414, 0.0, 2.0, 1, true,
        [](Still &s) {
            s.deskLevel = 224;
            s.paperLevel = 234;
            s.lifted = true;
            s.layout = 2;
        });
    add("white desk, lifted corner, a picture across the page turned 12", Desk::White, 0.62, 1.414, 12.0, 2.0, 3, true,
        [](Still &s) {
            s.deskLevel = 224;
            s.paperLevel = 234;
            s.lifted = true;
            s.layout = 2;
        });
    add("white desk, a picture across the page, a hand's shadow across the bottom", Desk::White, 0.62, 1.414, 0.0, 2.0,
        2, true, [](Still &s) {
            s.deskLevel = 228;
            s.paperLevel = 233;
            s.vignette = 0.2;
            s.layout = 2;
            s.edgeShadow = 2;
            s.edgeShadowDepth = 0.4;
        });
    // A cream sheet on a white desk brighter than it where the light falls,
    // darker where it fades: the paper parts from the desk by its tint
    // alone there.
    add("white desk, cream page with a lifted corner, bright light", Desk::White, 0.62, 1.414, -9.0, 2.0, 1, true,
        [](Still &s) {
            s.deskLevel = 236;
            s.paperLevel = 232;
            s.warmPaper = true;
            s.light = 0.25;
            s.vignette = 0.3;
            s.lifted = true;
            s.layout = 2;
        });
    add("white desk, cream page with a lifted corner and a picture, brighter desk", Desk::White, 0.62, 1.414, 0.0, 2.0,
        2, true, [](Still &s) {
            s.deskLevel = 242;
            s.paperLevel = 232;
            s.warmPaper = true;
            s.light = 0.25;
            s.vignette = 0.3;
            s.lifted = true;
            s.layout = 2;
        });
    // The picture's top edge and the sheet's sides above it close a shape
    // with the desk beyond three sides: beyond the fourth lies the picture.
    add("print across: white desk, a picture across the page, a hand's shadow", Desk::White, 0.62, 1.414, -4.0, 2.0, 3,
        false, [](Still &s) {
            s.deskLevel = 228;
            s.paperLevel = 233;
            s.vignette = 0.2;
            s.layout = 2;
            s.edgeShadow = 3;
            s.edgeShadowDepth = 0.4;
        });
    // Pages as printed whose heading rule, picture edge or a line of print
    // runs straight across the sheet parallel to its edge, some under a
    // hand's shadow: an outline taking that line for the page's edge keeps
    // only a part of the page.
    struct Across {
        const char *name;
        Desk desk;
        // Zero stands for no level of its own: the paper then takes flatPage's 246, and the desks
        // listed with zero do not read their level.
        int deskLevel, paperLevel;
        double pageHeight, aspect, angle, tilt, shiftX, shiftY, vignette, light;
        // -1 for none; the depth beside it is then left unused.
        int edgeShadow;
        double edgeShadowDepth;
        unsigned seed;
        bool found = false;  // the outline must be found within 1 %
    };
    const Across across[] = {
        {"print across: white desk, small page turned -1.2", Desk::White, 207, 220, 0.609, 1.414, -1.2, 0.0, 0.017,
         -0.018, 0.076, 0.084, -1, 0.0, 105},
        {"print across: white desk, small page square to the camera, shadow", Desk::White, 207, 235, 0.488, 1.414, 0.0,
         0.0, -0.046, -0.041, 0.147, 0.148, 3, 0.29, 115},
        {"print across: white desk, small page turned 3.8, shadow", Desk::White, 213, 238, 0.545, 1.414, 3.77, 0.0,
         -0.003, -0.076, 0.025, 0.109, 1, 0.42, 123},
        {"print across: white desk, small letter page square-on, shadow", Desk::White, 220, 239, 0.511, 1.294, 0.0,
         0.23, 0.018, 0.073, 0.123, 0.014, 1, 0.27, 130},
        {"print across: gingham, small landscape page square-on", Desk::Gingham, 0, 0, 0.368, 0.707, 0.0, 0.0, 0.052,
         0.036, 0.122, 0.104, -1, 0.0, 126},
        {"print across: gingham, page square to the camera", Desk::Gingham, 0, 0, 0.744, 1.414, -0.07, 0.0, -0.032,
         -0.010, 0.174, 0.071, -1, 0.0, 142},
        {"print across: gingham, large page, shadow", Desk::Gingham, 0, 0, 0.785, 1.414, 0.66, 0.44, -0.076, -0.026,
         0.061, 0.102, 3, 0.28, 154},
        {"print across: gingham, small landscape page turned -5.8, shadow", Desk::Gingham, 0, 0, 0.471, 0.707, -5.79,
         1.67, 0.019, -0.005, 0.080, 0.066, 1, 0.38, 209, true},
        {"print across: gingham, page turned -4.2", Desk::Gingham, 0, 0, 0.734, 1.414, -4.23, 1.39, 0.037, -0.019,
         0.078, 0.140, -1, 0.0, 236, true},
        {"print across: gingham, large page turned -2", Desk::Gingham, 0, 0, 0.844, 1.414, -2.05, 0.0, 0.056, 0.007,
         0.093, 0.132, -1, 0.0, 256},
        {"print across: gingham, landscape page square-on, shadow", Desk::Gingham, 0, 0, 0.556, 0.707, 0.0, 0.0,
         -0.067, 0.009, 0.109, 0.129, 1, 0.26, 269},
        {"print across: gingham, landscape page square-on, tilted", Desk::Gingham, 0, 0, 0.713, 0.707, 0.0, 0.70, 0.013,
         -0.053, 0.140, 0.007, -1, 0.0, 193},
        {"print across: gingham, letter page turned -5.7, shadow", Desk::Gingham, 0, 0, 0.729, 1.294, -5.71, 0.0, 0.047,
         0.065, 0.094, 0.066, 3, 0.29, 274},
        {"print across: printed cotton, page square to the camera", Desk::Cloth, 0, 0, 0.673, 1.414, 0.0, 0.0, 0.0,
         -0.006, 0.159, 0.096, -1, 0.0, 111},
        {"print across: printed cotton, landscape page tilted 4, shadow", Desk::Cloth, 0, 0, 0.794, 0.707, 0.0, 3.97,
         -0.017, -0.069, 0.185, 0.015, 3, 0.43, 121},
        {"print across: printed cotton, landscape page square-on", Desk::Cloth, 0, 0, 0.778, 0.707, 0.0, 0.0, -0.076,
         -0.007, 0.142, 0.132, -1, 0.0, 153},
        {"print across: printed cotton, page tilted 3, shadow", Desk::Cloth, 0, 0, 0.723, 1.414, -1.64, 2.95, 0.045,
         0.025, 0.174, 0.022, 3, 0.28, 159},
        {"print across: woven linen, small letter page square-on", Desk::Cloth, 0, 0, 0.397, 1.294, 0.0, 0.0, 0.087,
         0.029, 0.017, 0.035, -1, 0.0, 126},
        {"print across: woven linen, small page turned -4.2", Desk::Cloth, 0, 0, 0.390, 1.414, -4.16, 0.0, 0.034,
         -0.055, 0.184, 0.125, -1, 0.0, 158},
    };
    for (const Across &a : across) {
        Still s;
        s.desk = a.desk;
        s.frame = QSize(1280, 960);
        s.layout = 1;
        s.seed = a.seed;
        // Seeds here must be 100 or more, because the subtraction is unsigned and would wrap. Seed
        // 105 gives page 5 and seed 115 gives 15 % 7 = 1.
        s.page = int((a.seed - 100) % 7);
        s.noise = 2.0;
        s.blur = 0.6;
        s.jpegQuality = 85;
        s.deskLevel = a.deskLevel;
        s.paperLevel = a.paperLevel;
        s.pageHeight = a.pageHeight;
        s.aspect = a.aspect;
        s.angle = a.angle;
        s.tilt = a.tilt;
        s.shift = QPointF(a.shiftX, a.shiftY);
        s.vignette = a.vignette;
        s.light = a.light;
        s.edgeShadow = a.edgeShadow;
        // Without a shadow the row's 0.0 is not copied, and the still keeps its own default depth.
        if (a.edgeShadow >= 0)
            s.edgeShadowDepth = a.edgeShadowDepth;
        out.push_back({QString::fromLatin1(a.name), s, a.found});
    }
    return out;
}

namespace {

// Taken from the projected corners, so the hand stays at the page's lower edge however the page is
// turned or tilted.
QPointF bottomMiddle(const Still &s)
{
    const auto c = pageCorners(s);
    return (c[2] + c[3]) / 2.0;
}

}  // namespace

std::vector<PileFrame> pileSequence(const PileOptions &o)
{
    // Each page gives 15 frames plus the pause and the settled ones, after 3 bare frames at the
    // start: 3 pages with a pause of 2 and 5 settled frames make 3 + 3 * 22 = 69. The further push
    // adds 7 and another settled run. Random numbers are drawn just for the tilt's direction and
    // each page's place, so changing the pauses or the push leaves the places as they were.
    std::vector<PileFrame> frames;
    Random random(o.seed * 977u + 5u);
    int settle = 0;
    int number = 0;
    const double handSize = o.frame.height() * 0.17;
    // Takes the still by value, so the frame number and the hand set here do not carry over to
    // later frames. A null hand means none in view, and frames outside a settled run keep the id
    // -1.
    auto push = [&](Still s, bool withPage, Phase phase, const QPointF *hand, int settleId = -1) {
        s.frameNumber = number++;
        if (hand) {
            s.hand.present = true;
            s.hand.size = handSize;
            s.hand.at = *hand;
        }
        frames.push_back({s, withPage, phase, settleId});
    };
    Still base;
    base.desk = o.desk;
    base.frame = o.frame;
    base.tilt = o.tilt;
    base.tiltDirection = random.uniform(-15, 15);
    base.jpegQuality = o.jpegQuality;
    base.seed = o.seed;
    base.pageHeight = 0.74;
    for (int i = 0; i < 3; ++i)
        push(base, false, Phase::Bare, nullptr);
    for (int page = 0; page < o.pages; ++page) {
        Still place = base;
        place.page = page;
        place.angle = random.uniform(-6, 6);
        place.shift = QPointF(random.uniform(-0.05, 0.05), random.uniform(-0.03, 0.03));
        // The held page lies 0.08 of the frame lower and 5 degrees further round than its final
        // place, so a detector that takes the pause for the end sees a page that moves again.
        Still held = place;
        held.shift += QPointF(0.0, 0.08);
        held.angle += 5.0;
        // In from below with the hand at the bottom edge.
        for (int k = 1; k <= 4; ++k) {
            Still s = held;
            // The offsets are 0.525, 0.35, 0.175 and 0 of the frame's height, so the last moving
            // frame already lies where the pause begins.
            s.shift.ry() += 0.7 * (4 - k) / 4.0;
            const QPointF h = bottomMiddle(s);
            push(s, true, Phase::Moving, &h);
        }
        // The hand pauses before the page is in place.
        for (int k = 0; k < o.pauseFrames; ++k) {
            const QPointF h = bottomMiddle(held);
            push(held, true, Phase::Held, &h);
        }
        for (int k = 1; k <= 2; ++k) {
            Still s = held;
            // Halfway, then all the way: the second frame shows the page in its final place with
            // the hand still on it.
            const double f = k / 2.0;
            s.shift = held.shift + (place.shift - held.shift) * f;
            s.angle = held.angle + (place.angle - held.angle) * f;
            const QPointF h = bottomMiddle(s);
            push(s, true, Phase::Moving, &h);
        }
        for (int k = 1; k <= 3; ++k) {
            // The page is at rest while the hand moves down by 0.11 of the height a frame: 105.6,
            // 211.2 and 316.8 pixels at 960 rows.
            const QPointF h = bottomMiddle(place) + QPointF(0, o.frame.height() * 0.11 * k);
            push(place, true, Phase::Leaving, &h);
        }
        for (int k = 0; k < o.settledFrames; ++k)
            push(place, true, Phase::Settled, nullptr, settle);
        // Raised after the run, so all frames of one rest share an id and the next rest gets a new
        // one.
        ++settle;
        // Concerns the second page alone, so a pile of one page is not pushed.
        if (o.moveAgain && page == 1) {
            // Pushed once more, a little, and left again.
            Still moved = place;
            moved.shift += QPointF(0.03, -0.02);
            moved.angle += 2.0;
            for (int k = 1; k <= 2; ++k) {
                // The distances run from two steps to one, so the hand comes back up. The frames
                // carry the Leaving phase because the page is at rest with the hand in view.
                const QPointF h = bottomMiddle(place) + QPointF(0, o.frame.height() * 0.11 * (3 - k));
                push(place, true, Phase::Leaving, &h);
            }
            for (int k = 1; k <= 2; ++k) {
                Still s = place;
                s.shift = place.shift + (moved.shift - place.shift) * (k / 2.0);
                s.angle = place.angle + (moved.angle - place.angle) * (k / 2.0);
                const QPointF h = bottomMiddle(s);
                push(s, true, Phase::Moving, &h);
            }
            for (int k = 1; k <= 3; ++k) {
                const QPointF h = bottomMiddle(moved) + QPointF(0, o.frame.height() * 0.11 * k);
                push(moved, true, Phase::Leaving, &h);
            }
            for (int k = 0; k < o.settledFrames; ++k)
                push(moved, true, Phase::Settled, nullptr, settle);
            ++settle;
            // The removal below starts from the pushed position; otherwise the page would jump
            // back first.
            place = moved;
        }
        // Taken away downward.
        for (int k = 1; k <= 3; ++k) {
            Still s = place;
            // Goes down by 0.3, 0.6 and 0.9 of the height. For an upright page in the middle the
            // top edge ends at 0.5 + 0.9 - 0.37 = 1.03, just below the frame.
            s.shift.ry() += 0.3 * k;
            const QPointF h = bottomMiddle(s);
            push(s, true, Phase::Moving, &h);
        }
        // Bare desk after each page, the last one included, so two pages never follow each other
        // directly.
        for (int k = 0; k < 3; ++k)
            push(base, false, Phase::Bare, nullptr);
    }
    return frames;
}

int settleCount(const std::vector<PileFrame> &frames)
{
    // Ids count up from 0 and other frames hold -1, so the highest id plus one is the number of
    // rests. A list that is empty or has no settled frame gives 0.
    int most = -1;
    for (const PileFrame &f : frames)
        most = std::max(most, f.settle);
    return most + 1;
}

}  // namespace desks
