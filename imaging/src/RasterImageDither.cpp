// Dithering to 1 bit by error diffusion or by an ordered (Bayer) threshold map.
//
// Error diffusion runs in picture order (top row first, left to right, no serpentine)
// on the grey values; a pixel is white when its accumulated value is 128 or more, and
// the error (value - 0 or 255) spreads to the neighbours by the published kernels
// below, in double precision (err x weight / divisor): truncated integer shares would
// lose part of every error and shift the grey level.
// Ordered dithering uses the recursive Bayer matrix M of size n: a pixel at picture
// position (x, row) is white when grey / 255 > (M[row % n][x % n] + 0.5) / n^2.
#include <imaging/RasterImage.h>

#include <exception>
#include <vector>

using dib::RGBQUAD;

namespace {

// Largest working buffer accepted.
constexpr size_t kMaxWorkBytes = size_t(1) << 30;

struct Tap {
    int dx;
    int dy;
    int weight;
};

struct Kernel {
    std::vector<Tap> taps;
    int divisor;
};

Kernel kernelOf(RasterImage::DitherMethod method)
{
    using M = RasterImage::DitherMethod;
    switch (method) {
    case M::JarvisJudiceNinke:
        return {{{1, 0, 7}, {2, 0, 5},
                 {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                 {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}},
                48};
    case M::Stucki:
        return {{{1, 0, 8}, {2, 0, 4},
                 {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                 {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}},
                42};
    case M::Burkes:
        return {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}, 32};
    case M::Sierra:
        return {{{1, 0, 5}, {2, 0, 3},
                 {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                 {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}},
                32};
    case M::SierraTwoRow:
        return {{{1, 0, 4}, {2, 0, 3}, {-2, 1, 1}, {-1, 1, 2}, {0, 1, 3}, {1, 1, 2}, {2, 1, 1}}, 16};
    case M::SierraLite:
        return {{{1, 0, 2}, {-1, 1, 1}, {0, 1, 1}}, 4};
    case M::Atkinson:
        return {{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}, 8};
    default:
        return {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16};
    }
}

// Recursive Bayer matrix: M(2n) = [4M, 4M + 2; 4M + 3, 4M + 1].
std::vector<int> bayerMatrix(int n)
{
    std::vector<int> m{0};
    for (int size = 1; size < n; size *= 2) {
        std::vector<int> next(size_t(4 * size * size));
        const int s2 = 2 * size;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                const int v = 4 * m[size_t(r * size + c)];
                next[size_t(r * s2 + c)] = v;
                next[size_t(r * s2 + c + size)] = v + 2;
                next[size_t((r + size) * s2 + c)] = v + 3;
                next[size_t((r + size) * s2 + c + size)] = v + 1;
            }
        m.swap(next);
    }
    return m;
}

} // namespace

bool RasterImage::ditherToTwoLevel()
{
    return ditherToTwoLevel(DitherMethod::FloydSteinberg);
}

bool RasterImage::ditherToTwoLevel(DitherMethod method)
{
    try {
        if (!dib_ || info_.ghostOf)
            return false;
        const int32_t W = width(), H = height();
        // Grey values in picture order: row 0 is the top row.
        if (size_t(W) * size_t(H) > kMaxWorkBytes / sizeof(double)) {
            setLastError("error39");
            return false;
        }
        std::vector<double> grey(size_t(W) * size_t(H));
        for (int32_t row = 0; row < H; ++row)
            for (int32_t x = 0; x < W; ++x)
                grey[size_t(row) * size_t(W) + size_t(x)] = greyAt(x, H - 1 - row);

        RasterImage work(0);
        work.copyInfoFrom(*this);
        if (!work.allocate(uint32_t(W), uint32_t(H), 1, imageType()))
            return false;
        const RGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        work.setPaletteEntries(bw, 2);

        const bool ordered = method == DitherMethod::Bayer2 || method == DitherMethod::Bayer4
            || method == DitherMethod::Bayer8;
        if (ordered) {
            const int n = method == DitherMethod::Bayer2 ? 2 : (method == DitherMethod::Bayer4 ? 4 : 8);
            const std::vector<int> m = bayerMatrix(n);
            for (int32_t row = 0; row < H; ++row)
                for (int32_t x = 0; x < W; ++x) {
                    const int32_t g = int32_t(grey[size_t(row) * size_t(W) + size_t(x)]);
                    const int t = m[size_t((row % n) * n + (x % n))];
                    if (2 * g * n * n > (2 * t + 1) * 255)
                        work.setIndexAt(x, H - 1 - row, 1);
                }
        } else {
            const Kernel k = kernelOf(method);
            for (int32_t row = 0; row < H; ++row)
                for (int32_t x = 0; x < W; ++x) {
                    const double old = grey[size_t(row) * size_t(W) + size_t(x)];
                    const double v = old >= 128.0 ? 255.0 : 0.0;
                    if (v > 0.0)
                        work.setIndexAt(x, H - 1 - row, 1);
                    const double err = old - v;
                    for (const Tap& t : k.taps) {
                        const int32_t nx = x + t.dx, ny = row + t.dy;
                        if (nx >= 0 && nx < W && ny < H)
                            grey[size_t(ny) * size_t(W) + size_t(nx)] += err * t.weight / k.divisor;
                    }
                }
        }
        work.info_.backgroundIndex = -1;
        return takeOverKeepingPlanes(work);
    } catch (const std::exception&) {
        setLastError("error40");
        return false;
    }
}
