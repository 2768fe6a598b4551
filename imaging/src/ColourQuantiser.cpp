/*
 * Reduces a picture to a table of at most 256 colours and one index byte per pixel. A coarse
 * histogram is turned into running sums, from which the weight, mean and squared error of a box of
 * colour space follow from eight lookups. Starting from one box around the whole space, the box
 * with the most error is cut in two until the table is full or no error is left. The box means
 * become the colours, pixels are mapped to their nearest colour, and a few passes then alternate
 * between moving colours to their pixels' means and mapping again.
 */
#include "ColourQuantiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace picturefile {

namespace {

constexpr int kLevels = 32;            // histogram levels a channel (5 bits)
constexpr int kSide = kLevels + 1;     // with the zero plane of the running sums
constexpr int kRefinePasses = 3;

// Flat index with blue varying fastest: at(1, 0, 0) is 1089, which is 33 * 33.
inline int at(int r, int g, int b) { return (r * kSide + g) * kSide + b; }

// Running sums of the histogram: weight, channel sums and the sum of squares.
struct Moments {
    std::vector<int64_t> w, r, g, b;
    std::vector<double> sq;
    // The other vectors take their size from w, so w has to stay the first member declared.
    Moments() : w(kSide * kSide * kSide), r(w.size()), g(w.size()), b(w.size()), sq(w.size()) {}
};

struct Box {
    int r0, r1, g0, g1, b0, b1;  // lower bounds exclusive, upper inclusive
};

template <typename T>
T volume(const Box &c, const std::vector<T> &m)
{
    // Inclusion and exclusion over the eight corners. The lower bounds are exclusive, so they
    // index the running sums directly, and a bound of 0 reads the zero plane.
    return m[at(c.r1, c.g1, c.b1)] - m[at(c.r1, c.g1, c.b0)] - m[at(c.r1, c.g0, c.b1)] + m[at(c.r1, c.g0, c.b0)] -
           m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
}

enum Axis { Red, Green, Blue };

// The part of a box's sum that lies below its lower bound on one axis
// (with the sign it takes in a volume).
int64_t bottom(const Box &c, Axis axis, const std::vector<int64_t> &m)
{
    // These are the four terms of volume() that use the axis' lower bound. Added to top() at a
    // position they give the sum of the box's part up to that position, and with top() at the
    // upper bound they give the whole volume.
    switch (axis) {
    case Red:
        return -m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
    case Green:
        return -m[at(c.r1, c.g0, c.b1)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
    default:
        return -m[at(c.r1, c.g1, c.b0)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g1, c.b0)] - m[at(c.r0, c.g0, c.b0)];
    }
}

// The sum of a box cut at `pos` on one axis, above its lower bound.
int64_t top(const Box &c, Axis axis, int pos, const std::vector<int64_t> &m)
{
    switch (axis) {
    case Red:
        return m[at(pos, c.g1, c.b1)] - m[at(pos, c.g1, c.b0)] - m[at(pos, c.g0, c.b1)] + m[at(pos, c.g0, c.b0)];
    case Green:
        return m[at(c.r1, pos, c.b1)] - m[at(c.r1, pos, c.b0)] - m[at(c.r0, pos, c.b1)] + m[at(c.r0, pos, c.b0)];
    default:
        return m[at(c.r1, c.g1, pos)] - m[at(c.r1, c.g0, pos)] - m[at(c.r0, c.g1, pos)] + m[at(c.r0, c.g0, pos)];
    }
}

// The summed squared error of a box around its mean.
double variance(const Box &c, const Moments &m)
{
    const double r = double(volume(c, m.r)), g = double(volume(c, m.g)), b = double(volume(c, m.b));
    const double w = double(volume(c, m.w));
    if (w <= 0)
        return 0;
    // Sum of squares less the squared sum over the weight. For two pixels of 10 and 20 in one
    // channel: 500 - 30 * 30 / 2 = 50, which is 25 for each around the mean 15.
    return volume(c, m.sq) - (r * r + g * g + b * b) / w;
}

struct Split {
    // A real gain is never negative, so the first usable cut beats -1; a pos still at -1 means
    // that no cut was possible.
    double gain = -1;
    int pos = -1;
};

// The cut on one axis that leaves the least error in the two halves.
Split bestCut(const Box &c, Axis axis, int first, int last, const int64_t whole[4], const Moments &m)
{
    // These terms do not depend on the cut position, so they are fetched once, outside the loop.
    const int64_t baseR = bottom(c, axis, m.r), baseG = bottom(c, axis, m.g), baseB = bottom(c, axis, m.b),
                  baseW = bottom(c, axis, m.w);
    Split best;
    // Callers pass the lower bound plus one and the upper bound, so each half keeps at least one
    // level; a box one level wide gets no iteration at all.
    for (int i = first; i < last; ++i) {
        const double hr = double(baseR + top(c, axis, i, m.r)), hg = double(baseG + top(c, axis, i, m.g)),
                     hb = double(baseB + top(c, axis, i, m.b)), hw = double(baseW + top(c, axis, i, m.w));
        // A half without pixels would divide by zero below and would not separate anything.
        if (hw <= 0)
            continue;
        const double rr = double(whole[0]) - hr, rg = double(whole[1]) - hg, rb = double(whole[2]) - hb,
                     rw = double(whole[3]) - hw;
        if (rw <= 0)
            continue;
        // The sum of squares is the same for every cut, so the least error is where this sum is
        // largest. For 10, 10, 20 in one channel, cutting after the tens gives 400 / 2 + 400 / 1 =
        // 600, equal to the sum of squares, so no error remains.
        const double gain = (hr * hr + hg * hg + hb * hb) / hw + (rr * rr + rg * rg + rb * rb) / rw;
        if (gain > best.gain) {
            best.gain = gain;
            best.pos = i;
        }
    }
    return best;
}

// Cuts a in two along the axis with the highest gain; a keeps the lower part and b receives the
// upper one. When all the pixels lie in one histogram cell there is no cut: the result is false
// and both boxes are left as they were.
bool cutBox(Box &a, Box &b, const Moments &m)
{
    const int64_t whole[4] = {volume(a, m.r), volume(a, m.g), volume(a, m.b), volume(a, m.w)};
    const Split red = bestCut(a, Red, a.r0 + 1, a.r1, whole, m);
    const Split green = bestCut(a, Green, a.g0 + 1, a.g1, whole, m);
    const Split blue = bestCut(a, Blue, a.b0 + 1, a.b1, whole, m);
    Axis axis = Red;
    Split chosen = red;
    // The comparisons are strict, so on equal gains red goes before green and green before blue.
    if (green.gain > chosen.gain) {
        axis = Green;
        chosen = green;
    }
    if (blue.gain > chosen.gain) {
        axis = Blue;
        chosen = blue;
    }
    if (chosen.pos < 0)
        return false;
    b = a;
    switch (axis) {
    // The same number serves both halves: inclusive as a's upper bound, exclusive as b's lower
    // one, so no level is lost or counted twice.
    case Red: a.r1 = chosen.pos; b.r0 = chosen.pos; break;
    case Green: a.g1 = chosen.pos; b.g0 = chosen.pos; break;
    case Blue: a.b1 = chosen.pos; b.b0 = chosen.pos; break;
    }
    return true;
}

Moments histogram(const QImage &rgb)
{
    Moments m;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            // The added 1 keeps plane 0 empty for the running sums; a channel value of 255 lands
            // in level 32.
            const int i = at((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
            ++m.w[i];
            // The sums take the full 8-bit values, so a box mean is not tied to the 32 histogram
            // levels.
            m.r[i] += r;
            m.g[i] += g;
            m.b[i] += b;
            m.sq[i] += double(r * r + g * g + b * b);
        }
    }
    // Running sums over the three axes.
    for (int r = 1; r < kSide; ++r)
        for (int g = 1; g < kSide; ++g)
            for (int b = 1; b < kSide; ++b) {
                const int i = at(r, g, b);
                const int sr = at(r - 1, g, b), sg = at(r, g - 1, b), sb = at(r, g, b - 1);
                const int srg = at(r - 1, g - 1, b), srb = at(r - 1, g, b - 1), sgb = at(r, g - 1, b - 1);
                const int srgb = at(r - 1, g - 1, b - 1);
                // Works in place because the ascending loops have already finished the seven
                // neighbours, while v[i] still holds its own cell's value. Regions counted twice
                // by the three single steps are taken off again, and the corner removed once too
                // often is put back.
                auto add = [&](auto &v) { v[i] += v[sr] + v[sg] + v[sb] - v[srg] - v[srb] - v[sgb] + v[srgb]; };
                add(m.w);
                add(m.r);
                add(m.g);
                add(m.b);
                add(m.sq);
            }
    return m;
}

// Exact nearest-colour lookup: for each 8x8x8 cell of colour space, the table
// colours that can be nearest to some colour of the cell.
class NearestColour {
public:
    // Holds a reference to the table, and the cell lists depend on its colours, so a changed table
    // needs a new object. A start of -1 marks a cell whose list is not built yet.
    explicit NearestColour(const std::vector<QRgb> &colours) : m_colours(colours), m_start(kLevels * kLevels * kLevels, -1) {}

    int find(QRgb c)
    {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        const int cell = ((r >> 3) * kLevels + (g >> 3)) * kLevels + (b >> 3);
        // Lists are built on first use, so cells that no pixel falls into cost no search.
        if (m_start[cell] < 0)
            fillCell(cell, r >> 3, g >> 3, b >> 3);
        const int begin = m_start[cell], end = m_end[size_t(cell)];
        // A table with at least one colour gives a list with at least one entry, because the
        // colour that sets bestFar always passes its own test.
        int best = m_candidates[size_t(begin)];
        int bestDistance = std::numeric_limits<int>::max();
        for (int k = begin; k < end; ++k) {
            const int i = m_candidates[size_t(k)];
            const QRgb p = m_colours[size_t(i)];
            const int dr = qRed(p) - r, dg = qGreen(p) - g, db = qBlue(p) - b;
            const int d = dr * dr + dg * dg + db * db;
            // Candidates are stored in ascending order and the test is strict, so of equally near
            // colours the lowest index wins.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }

private:
    // Distance from a value to the nearest and to the farthest point of a cell's side: for 20
    // against 8..15 they are 5 and 12.
    static int nearSide(int v, int lo, int hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; }
    static int farSide(int v, int lo, int hi) { return std::max(std::abs(v - lo), std::abs(v - hi)); }

    void fillCell(int cell, int cr, int cg, int cb)
    {
        if (m_end.empty())
            m_end.assign(m_start.size(), 0);
        const int rl = cr * 8, gl = cg * 8, bl = cb * 8;
        int bestFar = std::numeric_limits<int>::max();
        std::vector<int> nearDistance(m_colours.size());
        for (size_t i = 0; i < m_colours.size(); ++i) {
            const QRgb p = m_colours[i];
            const int nr = nearSide(qRed(p), rl, rl + 7), ng = nearSide(qGreen(p), gl, gl + 7),
                      nb = nearSide(qBlue(p), bl, bl + 7);
            const int fr = farSide(qRed(p), rl, rl + 7), fg = farSide(qGreen(p), gl, gl + 7),
                      fb = farSide(qBlue(p), bl, bl + 7);
            nearDistance[i] = nr * nr + ng * ng + nb * nb;
            // Some colour is within bestFar of every point of the cell, so a colour whose nearest
            // distance is larger cannot win there.
            bestFar = std::min(bestFar, fr * fr + fg * fg + fb * fb);
        }
        // The lists of all cells share one vector, each as a range from m_start up to but not
        // including m_end.
        m_start[size_t(cell)] = int(m_candidates.size());
        for (size_t i = 0; i < m_colours.size(); ++i)
            if (nearDistance[i] <= bestFar)
                m_candidates.push_back(int(i));
        m_end[size_t(cell)] = int(m_candidates.size());
    }

    const std::vector<QRgb> &m_colours;
    std::vector<int> m_start, m_end, m_candidates;
};

void mapPixels(const QImage &rgb, const std::vector<QRgb> &colours, std::vector<uint8_t> &indexes)
{
    NearestColour nearest(colours);
    const int w = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // The indexes are packed without row padding, unlike the scan lines, so the row offset
        // uses the width alone.
        uint8_t *out = indexes.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = uint8_t(nearest.find(row[x]));
    }
}

// Each colour moves to the mean of the pixels mapped to it; false when none moved.
bool moveToMeans(const QImage &rgb, const std::vector<uint8_t> &indexes, std::vector<QRgb> &colours)
{
    std::vector<std::array<int64_t, 4>> sums(colours.size(), {0, 0, 0, 0});
    const int w = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const uint8_t *in = indexes.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            auto &s = sums[in[x]];
            s[0] += qRed(row[x]);
            s[1] += qGreen(row[x]);
            s[2] += qBlue(row[x]);
            ++s[3];
        }
    }
    bool moved = false;
    for (size_t i = 0; i < colours.size(); ++i) {
        const auto &s = sums[i];
        // A colour without pixels has no mean and keeps its place in the table, so the indexes of
        // the others stay valid.
        if (s[3] == 0)
            continue;
        // Adding half the count rounds to the nearest value: a sum of 7 over 2 pixels gives (7 +
        // 1) / 2 = 4.
        const QRgb mean = qRgb(int((s[0] + s[3] / 2) / s[3]), int((s[1] + s[3] / 2) / s[3]),
                               int((s[2] + s[3] / 2) / s[3]));
        if (mean != colours[i]) {
            colours[i] = mean;
            moved = true;
        }
    }
    return moved;
}

}  // namespace

// A null image returns before any work. Any other has at least one pixel, so at least one box has
// weight and the colour table is never empty when the pixels are mapped.
QuantisedPicture quantiseColours(const QImage &image, int maxColours)
{
    QuantisedPicture out;
    if (image.isNull())
        return out;
    // The later steps read scan lines as QRgb, so other formats are converted first. Alpha plays
    // no part in the result.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    // The upper limit keeps each index within one byte.
    maxColours = std::clamp(maxColours, 2, 256);

    const Moments m = histogram(rgb);
    std::vector<Box> boxes(static_cast<size_t>(maxColours));
    std::vector<double> error(static_cast<size_t>(maxColours), 0.0);
    boxes[0] = Box{0, kLevels, 0, kLevels, 0, kLevels};
    int count = 1;
    int next = 0;
    while (count < maxColours) {
        // The vector has its full size from the start, so both references stay valid through the
        // cut.
        Box &a = boxes[size_t(next)];
        Box &b = boxes[size_t(count)];
        if (cutBox(a, b, m)) {
            error[size_t(next)] = variance(a, m);
            error[size_t(count)] = variance(b, m);
            ++count;
        } else {
            // Without this the same uncuttable box would be picked again and the loop would not
            // end.
            error[size_t(next)] = 0;
        }
        // Split next the box with the most error.
        next = int(std::max_element(error.begin(), error.begin() + count) - error.begin());
        // No box has error left to remove, so a picture with few distinct colours ends with a
        // shorter table than requested.
        if (error[size_t(next)] <= 0)
            break;
    }

    for (int i = 0; i < count; ++i) {
        const Box &c = boxes[size_t(i)];
        const int64_t w = volume(c, m.w);
        if (w <= 0)
            continue;
        out.colours.push_back(qRgb(int((volume(c, m.r) + w / 2) / w), int((volume(c, m.g) + w / 2) / w),
                                   int((volume(c, m.b) + w / 2) / w)));
    }
    out.indexes.assign(size_t(rgb.width()) * size_t(rgb.height()), 0);
    mapPixels(rgb, out.colours, out.indexes);
    // Each move is followed by a new mapping, so the indexes always belong to the final colours.
    // When nothing moved, the last mapping still holds and the loop ends early.
    for (int pass = 0; pass < kRefinePasses && moveToMeans(rgb, out.indexes, out.colours); ++pass)
        mapPixels(rgb, out.colours, out.indexes);
    return out;
}

}  // namespace picturefile
