#include "capture/AreaShrink.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace capture {

namespace {

// Above this the exact mean may lie too close to a tie for a float sum to
// round it alike.
constexpr int kMostDenominator = 1023;
constexpr int kMostRatio = 8;
constexpr int kTaps = kMostRatio + 2;
// Columns summed at a time: a whole number of vector lanes.
constexpr int kBlock = 32;

// One output column: its first input column and the overlap of each input
// column with it, in units where an input pixel is `q` long and an output
// pixel `p` long (zero past the last).
struct Taps {
    int first = 0;
    int weight[kTaps] = {};
};

// Adds `weight` times a row of input levels to the sums, a block at a time.
// 16-bit sums where no sum can pass 65535: twice the lanes of 32-bit ones.
template <typename Sum>
void addRow(const uchar *__restrict in, int weight, Sum *__restrict sums, int blocks)
{
    const Sum w = Sum(weight);
    for (int b = 0; b < blocks; ++b, in += kBlock, sums += kBlock)
        for (int k = 0; k < kBlock; ++k)
            sums[k] = Sum(sums[k] + w * Sum(in[k]));
}

// The sums across, each divided by the denominator and rounded. The
// division is a multiplication by its reciprocal in 32-bit fixed point,
// exact while sum times denominator stays below 2^32 (at most 255 times the
// denominator squared here).
template <int Count, typename Sum>
void finishRow(const std::vector<Taps> &across, const Sum *sums, int denominator, uchar *out)
{
    const uint64_t half = uint64_t(denominator / 2), reciprocal = (uint64_t(1) << 32) / uint64_t(denominator) + 1;
    for (size_t j = 0; j < across.size(); ++j) {
        const Taps &t = across[j];
        const Sum *s = sums + t.first;
        int total = 0;
        for (int k = 0; k < Count; ++k)
            total += t.weight[k] * int(s[k]);
        out[j] = uchar(((uint64_t(total) + half) * reciprocal) >> 32);
    }
}

}  // namespace

bool shrinkByArea(const cv::Mat &grey, const cv::Size &size, cv::Mat *out)
{
    if (!out || grey.empty() || grey.dims != 2 || grey.type() != CV_8UC1)
        return false;
    const int w = grey.cols, h = grey.rows;
    if (size.width <= 0 || size.height <= 0 || size.width >= w || size.height >= h)
        return false;
    const int gx = std::gcd(w, size.width), gy = std::gcd(h, size.height);
    const int px = w / gx, qx = size.width / gx, py = h / gy, qy = size.height / gy;
    if ((qx == 1 && qy == 1) || px > kMostRatio * qx || py > kMostRatio * qy)
        return false;
    const int64_t product = int64_t(px) * py;
    if (product > kMostDenominator || product % 2 == 0)
        return false;
    const int denominator = int(product);

    // Each output column's input columns and their overlaps.
    std::vector<Taps> across(static_cast<size_t>(size.width));
    int most = 0;
    for (int j = 0; j < size.width; ++j) {
        const int64_t from = int64_t(j) * px, to = from + px;
        Taps &t = across[size_t(j)];
        t.first = int(from / qx);
        const int last = std::min(w - 1, int((to - 1) / qx));
        for (int i = t.first; i <= last; ++i)
            t.weight[i - t.first] =
                int(std::min<int64_t>(to, int64_t(i + 1) * qx) - std::max<int64_t>(from, int64_t(i) * qx));
        most = std::max(most, last - t.first + 1);
    }
    // Down the rows first: each output row's sum of the input rows it
    // covers, weighted by their overlaps; then across. Stripes of output rows
    // run apart.
    const int blocks = (w + kBlock - 1) / kBlock;
    const size_t columns = static_cast<size_t>(blocks * kBlock + kTaps);
    cv::Mat result(size, CV_8UC1);
    const auto shrink = [&](auto zero) {
        using Sum = decltype(zero);
        cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range &rows) {
            std::vector<uchar> padded(columns, 0);
            std::vector<Sum> sums(columns);
            for (int row = rows.start; row < rows.end; ++row) {
                std::fill(sums.begin(), sums.end(), Sum(0));
                const int64_t from = int64_t(row) * py, to = from + py;
                for (int y = int(from / qy), last = int((to - 1) / qy); y <= last; ++y) {
                    const uchar *in = grey.ptr<uchar>(y);
                    if (w % kBlock != 0) {
                        std::copy(in, in + w, padded.begin());
                        in = padded.data();
                    }
                    const int weight =
                        int(std::min<int64_t>(to, int64_t(y + 1) * qy) - std::max<int64_t>(from, int64_t(y) * qy));
                    addRow(in, weight, sums.data(), blocks);
                }
                uchar *o = result.ptr<uchar>(row);
                if (most <= 2)
                    finishRow<2>(across, sums.data(), denominator, o);
                else if (most <= 3)
                    finishRow<3>(across, sums.data(), denominator, o);
                else
                    finishRow<kTaps>(across, sums.data(), denominator, o);
            }
        }, std::max(1.0, size.height / 32.0));
    };
    // A column's sum down the rows is at most 255 times py.
    if (255 * py <= 65535)
        shrink(uint16_t(0));
    else
        shrink(int(0));
    *out = result;
    return true;
}

}  // namespace capture
