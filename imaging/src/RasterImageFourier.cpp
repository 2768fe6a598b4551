// Fast Fourier transform: iterative radix-2 Cooley-Tukey (bit-reversal permutation,
// then butterflies). Forward X[k] = sum x[n] e^(-2 pi i k n / N); the inverse uses
// e^(+2 pi i k n / N) and divides by N. Images are transformed rows first, then columns.
#include <imaging/RasterImage.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <exception>
#include <vector>

namespace {
// Moves images to frequencies and back. fft transforms one line in place, and fft2 applies it to
// the rows and then to the columns of a row-major array; fourierTransform feeds that with grey
// values and fromFourier runs it backwards into an 8-bit grey image. fourierSpectrum turns the
// forward result into viewable pictures. Each side must be a power of two, and images of other
// sizes are refused rather than padded.
constexpr double kPi = 3.14159265358979323846;
// Largest working buffer accepted.
constexpr size_t kMaxWorkBytes = size_t(1) << 30;
} // namespace

bool RasterImage::isPowerOfTwo(uint32_t n)
{
    // n & (n - 1) clears the lowest set bit, so just one bit may be set: 8 & 7 is 0, but 6 & 5 is
    // 4.
    return n != 0 && (n & (n - 1)) == 0;
}

bool RasterImage::fft(double* real, double* imag, uint32_t n, bool inverse)
{
    if (!real || !imag || !isPowerOfTwo(n))
        return false;
    // j runs through the bit-reversed values of i by adding 1 from the top bit downwards: for n =
    // 8 it goes 0, 4, 2, 6, 1, 5, 3, 7.
    for (uint32_t i = 1, j = 0; i < n; ++i) {
        uint32_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swaps each pair once; without this test the second visit would undo the first.
        if (i < j) {
            std::swap(real[i], real[j]);
            std::swap(imag[i], imag[j]);
        }
    }
    const double sign = inverse ? 1.0 : -1.0;
    for (uint32_t len = 2; len <= n; len <<= 1) {
        const uint32_t half = len / 2;
        // Looping over k outside the blocks lets one sine and cosine serve all blocks of this
        // length.
        for (uint32_t k = 0; k < half; ++k) {
            // twiddle computed directly per k: no accumulated rounding
            const double angle = sign * 2.0 * kPi * double(k) / double(len);
            const double wr = std::cos(angle), wi = std::sin(angle);
            for (uint32_t start = 0; start < n; start += len) {
                const uint32_t a = start + k, b = a + half;
                const double tr = real[b] * wr - imag[b] * wi;
                const double ti = real[b] * wi + imag[b] * wr;
                // The b values must be written first, because they need the a values before those
                // are changed.
                real[b] = real[a] - tr;
                imag[b] = imag[a] - ti;
                real[a] += tr;
                imag[a] += ti;
            }
        }
    }
    // In fft2 this happens once per row and once per column, which gives the full division by
    // width * height.
    if (inverse) {
        for (uint32_t i = 0; i < n; ++i) {
            real[i] /= double(n);
            imag[i] /= double(n);
        }
    }
    return true;
}

bool RasterImage::fft2(double* real, double* imag, uint32_t width, uint32_t height, bool inverse)
{
    if (!real || !imag || !isPowerOfTwo(width) || !isPowerOfTwo(height))
        return false;
    // The sizes and pointers were checked above, covering all that fft itself tests, so its result
    // is not looked at.
    for (uint32_t y = 0; y < height; ++y)
        fft(real + size_t(y) * width, imag + size_t(y) * width, width, inverse);
    // fft needs adjacent values, so each column is gathered here, transformed and scattered back.
    std::vector<double> re(height), im(height);
    for (uint32_t x = 0; x < width; ++x) {
        for (uint32_t y = 0; y < height; ++y) {
            re[y] = real[size_t(y) * width + x];
            im[y] = imag[size_t(y) * width + x];
        }
        fft(re.data(), im.data(), height, inverse);
        for (uint32_t y = 0; y < height; ++y) {
            real[size_t(y) * width + x] = re[y];
            imag[size_t(y) * width + x] = im[y];
        }
    }
    return true;
}

// Both arrays belong to the caller and must hold width * height doubles; their old contents are
// overwritten.
bool RasterImage::fourierTransform(double* real, double* imag) const
{
    if (!dib_ || !real || !imag || !isPowerOfTwo(uint32_t(width())) || !isPowerOfTwo(uint32_t(height())))
        return false;
    const int32_t W = width(), H = height();
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            real[size_t(y) * size_t(W) + size_t(x)] = greyAt(x, y);
            imag[size_t(y) * size_t(W) + size_t(x)] = 0.0;
        }
    return fft2(real, imag, uint32_t(W), uint32_t(H), false);
}

bool RasterImage::fromFourier(const double* real, const double* imag, uint32_t width, uint32_t height)
{
    try {
        if (!real || !imag || !isPowerOfTwo(width) || !isPowerOfTwo(height))
            return false;
        const size_t n = size_t(width) * height;
        // Two doubles per point make 16 bytes, so 8192 x 8192 just fits.
        if (n > kMaxWorkBytes / (2 * sizeof(double))) {
            setLastError("error39");
            return false;
        }
        // Works on copies because the inverse transform runs in place and the caller's arrays are
        // const.
        std::vector<double> re(real, real + n), im(imag, imag + n);
        if (!fft2(re.data(), im.data(), width, height, true))
            return false;
        RasterImage work(0);
        work.copyInfoFrom(*this);
        if (!work.allocate(width, height, 8, imageType()))
            return false;
        work.setGreyPalette();
        // An index into the former palette would point at an unrelated grey here, so none is set.
        work.info_.backgroundIndex = -1;
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* d = work.pixelBits(y);
            // Only the real part becomes pixels, rounded and clamped; the imaginary part is
            // dropped.
            for (uint32_t x = 0; x < width; ++x)
                d[x] = uint8_t(std::clamp(std::floor(re[size_t(y) * width + x] + 0.5), 0.0, 255.0));
        }
        // The present picture is replaced only at this point, after all steps that can fail in
        // between have passed.
        return takeOver(work);
    } catch (const std::exception&) {
        setLastError("error40");
        return false;
    }
}

bool RasterImage::fourierSpectrum(RasterImage& magnitude, RasterImage* phase) const
{
    try {
        // The outputs must differ from this image and from each other, since allocating one would
        // otherwise destroy data still needed.
        if (!dib_ || &magnitude == this || phase == this || phase == &magnitude)
            return false;
        const uint32_t W = uint32_t(width()), H = uint32_t(height());
        if (!isPowerOfTwo(W) || !isPowerOfTwo(H))
            return false;
        const size_t n = size_t(W) * H;
        if (n > kMaxWorkBytes / (2 * sizeof(double)))
            return false;
        std::vector<double> re(n), im(n);
        if (!fourierTransform(re.data(), im.data()))
            return false;
        double peak = 0.0;
        for (size_t i = 0; i < n; ++i)
            peak = std::max(peak, std::hypot(re[i], im[i]));
        if (!magnitude.allocate(W, H, 8, 0) || (phase && !phase->allocate(W, H, 8, 0)))
            return false;
        magnitude.setGreyPalette();
        if (phase)
            phase->setGreyPalette();
        // The logarithm keeps weak frequencies visible beside a strong peak, and the peak itself
        // maps to 255. An all-black image has peak 0, where the test avoids dividing by zero.
        const double scale = peak > 0.0 ? 255.0 / std::log1p(peak) : 0.0;
        // Each position reads the frequency half a side away, wrapping round: with W = 8, column 4
        // shows frequency 0 and column 0 shows frequency 4.
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x) {
                // zero frequency at the centre
                const size_t k = size_t((y + H / 2) % H) * W + (x + W / 2) % W;
                const double m = std::hypot(re[k], im[k]);
                magnitude.pixelBits(y)[x] = uint8_t(std::clamp(std::floor(std::log1p(m) * scale + 0.5), 0.0, 255.0));
                if (phase) {
                    // atan2 returns -pi to pi; shifted and scaled, -pi becomes 0 and pi becomes
                    // 255.
                    const double a = std::atan2(im[k], re[k]);
                    phase->pixelBits(y)[x] = uint8_t(std::clamp(std::floor((a + kPi) * 255.0 / (2.0 * kPi) + 0.5), 0.0, 255.0));
                }
            }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
