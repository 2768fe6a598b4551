/*
 * Checks the Fourier transforms of RasterImage against sums written out directly from the
 * definition. dft supplies the expected values in one dimension, the 2-D test carries its own
 * double sum, and randomSignal feeds both from fixed seeds so that a failure repeats. The
 * transforms overwrite the arrays they are given, so the tests keep the input apart and compare
 * with that. The last test goes through whole images, from pixels to frequencies and back, and
 * then to the spectrum picture.
 */
#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using Complex = std::complex<double>;

namespace {

// Plain O(n^2) transform.
std::vector<Complex> dft(const std::vector<Complex>& x, bool inverse)
{
    const size_t n = x.size();
    std::vector<Complex> out(n);
    // Only the inverse divides by n, so a forward pass followed by an inverse one gives the input
    // back.
    const double sign = inverse ? 1.0 : -1.0;
    for (size_t k = 0; k < n; ++k) {
        Complex sum = 0;
        // Taking k * j modulo n drops whole turns and keeps the angle small for accuracy: with n =
        // 256 and k = j = 255, 65025 % 256 leaves 1.
        for (size_t j = 0; j < n; ++j)
            sum += x[j] * std::polar(1.0, sign * 2 * M_PI * double(k * j % n) / double(n));
        out[k] = inverse ? sum / double(n) : sum;
    }
    return out;
}

std::vector<Complex> randomSignal(size_t n, uint32_t seed)
{
    std::vector<Complex> x(n);
    uint32_t s = seed;
    auto next = [&]() {
        s = s * 1664525u + 1013904223u;
        // The shift leaves 24 bits, so the quotient lies in [0, 1) and the result in [-100, 100).
        return double(s >> 8) / double(1 << 24) * 200.0 - 100.0;
    };
    for (Complex& c : x)
        c = Complex(next(), next());
    return x;
}

} // namespace

TEST(RasterImageFourier, PowerOfTwoTest)
{
    for (uint32_t n : {1u, 2u, 4u, 1024u, 0x80000000u})
        EXPECT_TRUE(RasterImage::isPowerOfTwo(n)) << n;
    // Zero belongs here because the usual v & (v - 1) test alone would accept it.
    for (uint32_t n : {0u, 3u, 6u, 1023u, 0xFFFFFFFFu})
        EXPECT_FALSE(RasterImage::isPowerOfTwo(n)) << n;
}

TEST(RasterImageFourier, OneDimensionalMatchesPlainDft)
{
    for (uint32_t n : {1u, 2u, 4u, 8u, 16u, 64u, 256u})
        for (bool inverse : {false, true}) {
            const std::vector<Complex> x = randomSignal(n, n * 7 + inverse);
            std::vector<double> re(n), im(n);
            for (uint32_t i = 0; i < n; ++i)
                re[i] = x[i].real(), im[i] = x[i].imag();
            ASSERT_TRUE(RasterImage::fft(re.data(), im.data(), n, inverse));
            const std::vector<Complex> want = dft(x, inverse);
            for (uint32_t k = 0; k < n; ++k) {
                // The bound grows with n because a forward sum adds n terms of size about 100; for
                // n = 256 it is 2.56e-5.
                ASSERT_NEAR(re[k], want[k].real(), 1e-9 * 100 * n) << n << " " << k;
                ASSERT_NEAR(im[k], want[k].imag(), 1e-9 * 100 * n) << n << " " << k;
            }
        }
    std::vector<double> re(6), im(6);
    EXPECT_FALSE(RasterImage::fft(re.data(), im.data(), 6, false));
    EXPECT_FALSE(RasterImage::fft(re.data(), im.data(), 0, false));
    EXPECT_FALSE(RasterImage::fft(nullptr, im.data(), 4, false));
}

TEST(RasterImageFourier, TwoDimensionalMatchesPlainDft)
{
    // Unequal sides make a mix-up of rows and columns visible.
    const uint32_t W = 8, H = 4;
    const std::vector<Complex> x = randomSignal(W * H, 3);
    std::vector<double> re(W * H), im(W * H);
    for (size_t i = 0; i < x.size(); ++i)
        re[i] = x[i].real(), im[i] = x[i].imag();
    ASSERT_TRUE(RasterImage::fft2(re.data(), im.data(), W, H, false));
    for (uint32_t v = 0; v < H; ++v)
        for (uint32_t u = 0; u < W; ++u) {
            Complex sum = 0;
            for (uint32_t y = 0; y < H; ++y)
                for (uint32_t xx = 0; xx < W; ++xx)
                    sum += x[y * W + xx] * std::polar(1.0, -2 * M_PI * (double(u * xx) / W + double(v * y) / H));
            ASSERT_NEAR(re[v * W + u], sum.real(), 1e-8);
            ASSERT_NEAR(im[v * W + u], sum.imag(), 1e-8);
        }
    // Runs on the frequencies just checked, so it must scale by 1 / (8 * 4) to restore the input.
    ASSERT_TRUE(RasterImage::fft2(re.data(), im.data(), W, H, true));
    for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_NEAR(re[i], x[i].real(), 1e-9);
        ASSERT_NEAR(im[i], x[i].imag(), 1e-9);
    }
    EXPECT_FALSE(RasterImage::fft2(re.data(), im.data(), 8, 3, false));
}

TEST(RasterImageFourier, ImageRoundTripAndSpectrum)
{
    RasterImage img{16, 8, 24};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            img.setColourAt(x, y, dib::RGBQUAD{uint8_t(x * 13), uint8_t(y * 29 + x), uint8_t(x * y), 0});
    std::vector<double> re(16 * 8), im(16 * 8);
    ASSERT_TRUE(img.fourierTransform(re.data(), im.data()));
    double sum = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            sum += img.greyAt(x, y);
    EXPECT_NEAR(re[0], sum, 1e-9);  // zero frequency: the sum
    RasterImage back;
    ASSERT_TRUE(back.fromFourier(re.data(), im.data(), 16, 8));
    ASSERT_EQ(back.bitsPerPixel(), 8);
    // Equality is exact, so fromFourier has to round: a value that comes back as 41.9999999 must
    // give 42.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(back.indexAt(x, y), img.greyAt(x, y));

    // a cosine of period 4 along x: peaks 16 / 4 = 4 columns either side of the centre
    RasterImage wave{16, 8, 8};
    wave.setGreyPalette();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            wave.setIndexAt(x, y, uint8_t(std::lround(100 + 80 * std::cos(2 * M_PI * x / 4))));
    RasterImage magnitude, phase;
    ASSERT_TRUE(wave.fourierSpectrum(magnitude, &phase));
    EXPECT_EQ(magnitude.indexAt(8, 4), 255);  // zero frequency is the largest
    // The constant part sums to 100 * 128 = 12800 and each cosine peak to 40 * 128 = 5120. A
    // linear scale would show the peak as 102, so this limit asks for a compressed one.
    EXPECT_GT(magnitude.indexAt(4, 4), 200);
    EXPECT_GT(magnitude.indexAt(12, 4), 200);
    EXPECT_EQ(magnitude.indexAt(6, 4), 0);
    EXPECT_EQ(magnitude.indexAt(8, 5), 0);
    EXPECT_NEAR(phase.indexAt(8, 4), 128, 1);  // real positive: angle 0

    RasterImage odd{6, 8, 24};
    EXPECT_FALSE(odd.fourierTransform(re.data(), im.data()));
    EXPECT_FALSE(odd.fourierSpectrum(magnitude));
    EXPECT_FALSE(back.fromFourier(re.data(), im.data(), 6, 8));
    EXPECT_EQ(back.width(), 16);  // left alone
    EXPECT_FALSE(wave.fourierSpectrum(wave));
    RasterImage none;
    EXPECT_FALSE(none.fourierTransform(re.data(), im.data()));
    // A new image is black, so the largest magnitude is 0 and gives a scale nothing to divide by.
    RasterImage one{1, 1, 24};
    ASSERT_TRUE(one.fourierSpectrum(magnitude, nullptr));
    EXPECT_EQ(magnitude.indexAt(0, 0), 0);  // black: no energy at all
}
