/*
 * Checks the encoder at three levels: exact header bytes, equality with the plain reference
 * encoder, and acceptance by command-line JPEG tools. Pictures pass through bmpInput into a fresh
 * encoder, and the output is copied into a vector that the tests inspect, patch or write to a
 * temporary directory. The byte-level tests need no outside program; those using the fixture fail
 * when a tool is missing. Several checks depend on the fixed header size, so a change in segment
 * order or length affects the offsets throughout.
 */
#include <imaging/ZVJPegEnc.h>

#include "ReferenceJpegEncoder.h"
#include "TestTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

using namespace testtools;

namespace {

// Copies the output while the local encoder still exists, so callers may keep the result. A
// refused picture is reported as a non-fatal failure.
std::vector<uint8_t> encode(const QImage& img)
{
    const std::vector<uint8_t> in = bmpInput(img);
    ZVJPegEnc enc;
    EXPECT_TRUE(enc.encode(img.width(), img.height(), in.data()));
    return std::vector<uint8_t>(enc.outputBuffer(), enc.outputBuffer() + enc.outputLength());
}

QByteArray bytes(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// Offset of the first entropy-coded byte (after SOS).
constexpr size_t kScanStart = 2 + 18 + 134 + 19 + 420 + 14;

} // namespace

// The picture is smaller than a block in height and not a multiple of 8 in width, which shows that
// the frame header carries the true size rather than the padded one.
TEST(ZVJPegEnc, SegmentsAtFixedOffsets)
{
    const std::vector<uint8_t> out = encode(smoothPicture(10, 3));
    ASSERT_GT(out.size(), kScanStart + 2);
    const uint8_t app0[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    EXPECT_EQ(0, std::memcmp(out.data(), app0, sizeof app0));
    // DQT at 20: length 132, table 0 then table 1, zigzag order
    EXPECT_EQ(out[20], 0xFF);
    EXPECT_EQ(out[21], 0xDB);
    EXPECT_EQ(out[22] * 256 + out[23], 132);
    EXPECT_EQ(out[24], 0);
    // Each table takes 65 bytes, one for its id and 64 for its values, so the second id sits at
    // 89.
    EXPECT_EQ(out[24 + 65], 1);
    // natural order row 0: 8 6 5 8 12 20 26 31 -> zigzag positions 0,1,5,6,14,15,27,28
    const int lumRow0[8] = {8, 6, 5, 8, 12, 20, 26, 31};
    const int chrRow0[8] = {9, 9, 12, 24, 50, 50, 50, 50};
    // The file stores the values in zigzag order, so a natural-order row is scattered: its third
    // value, at index 2, is found at position 5.
    const int zzOfRow0[8] = {0, 1, 5, 6, 14, 15, 27, 28};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[25 + size_t(zzOfRow0[i])], lumRow0[i]) << i;
        EXPECT_EQ(out[25 + 65 + size_t(zzOfRow0[i])], chrRow0[i]) << i;
    }
    // SOF0 at 154: 10 x 3, three components 1x1
    const uint8_t sof[] = {0xFF, 0xC0, 0, 17, 8, 0, 3, 0, 10, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1};
    EXPECT_EQ(0, std::memcmp(out.data() + 154, sof, sizeof sof));
    // DHT at 173, length 418, four tables
    EXPECT_EQ(out[173], 0xFF);
    EXPECT_EQ(out[174], 0xC4);
    EXPECT_EQ(out[175] * 256 + out[176], 418);
    EXPECT_EQ(out[177], 0x00);
    // A DC table takes 1 + 16 + 12 = 29 bytes and an AC table 1 + 16 + 162 = 179, which gives the
    // steps between the ids.
    EXPECT_EQ(out[177 + 29], 0x10);
    EXPECT_EQ(out[177 + 29 + 179], 0x01);
    EXPECT_EQ(out[177 + 29 + 179 + 29], 0x11);
    const uint8_t sos[] = {0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0};
    EXPECT_EQ(0, std::memcmp(out.data() + 593, sos, sizeof sos));
    EXPECT_EQ(out[out.size() - 2], 0xFF);
    EXPECT_EQ(out[out.size() - 1], 0xD9);
}

TEST(ZVJPegEnc, SameBytesAsPlainReference)
{
    struct Case {
        int w, h;
        bool noise;
    };
    // Mixes whole blocks with sizes that leave partial blocks on the right, at the bottom or both,
    // down to a single pixel.
    const Case cases[] = {{8, 8, false}, {10, 3, false}, {1, 1, true}, {17, 9, true}, {64, 48, false},
                          {123, 77, true}, {333, 201, false}};
    for (const Case& c : cases) {
        // The seed comes from the size, so a failing case gives the same noise on the next run.
        const QImage img = c.noise ? noisePicture(c.w, c.h, uint32_t(c.w * 31 + c.h)) : smoothPicture(c.w, c.h);
        const std::vector<uint8_t> in = bmpInput(img);
        ZVJPegEnc enc;
        ASSERT_TRUE(enc.encode(c.w, c.h, in.data()));
        const std::vector<uint8_t> ours(enc.outputBuffer(), enc.outputBuffer() + enc.outputLength());
        EXPECT_EQ(ours, referenceJpegEncode(c.w, c.h, in.data())) << c.w << "x" << c.h;
    }
}

TEST(ZVJPegEnc, RefusesBadSizesWithoutOutput)
{
    std::vector<uint8_t> in(54 + 3 * 16, 0x80);
    ZVJPegEnc enc;
    // A successful encode comes first so that the checks below prove a refusal clears earlier
    // output, not merely that none was made.
    ASSERT_TRUE(enc.encode(4, 4, in.data()));
    EXPECT_GT(enc.outputLength(), 0);
    // The frame header has 16 bits for each side, so 65535 is the largest size. The buffer holds
    // only 4x4 pixels, so a refusal must come before any pixels are read.
    const int bad[][2] = {{0, 4}, {4, 0}, {-1, 4}, {65536, 1}, {1, 65536}};
    for (const auto& b : bad) {
        EXPECT_FALSE(enc.encode(b[0], b[1], in.data())) << b[0] << "x" << b[1];
        EXPECT_EQ(enc.outputLength(), 0);
        EXPECT_EQ(enc.outputBuffer(), nullptr);
    }
    EXPECT_FALSE(enc.encode(4, 4, nullptr));
}

TEST(ZVJPegEnc, UniformGreyIsDcOnlyAndStuffingHolds)
{
    QImage grey(32, 16, QImage::Format_RGB888);
    grey.fill(QColor(90, 90, 90));
    const std::vector<uint8_t> out = encode(grey);
    // 8 blocks x 3 components: DC code + EOB. The first Y block carries the DC; then
    // every further block is DC diff 0 (luminance "00", chrominance "00") + EOB
    // (luminance "1010", chrominance "00"): a short, highly regular scan.
    const size_t scan = out.size() - kScanStart - 2;
    // A flat block costs 6 bits for Y and 4 for each chroma, so eight take 112 bits. Grey 90 gives
    // a first DC of -38, whose 4-bit code and 6 value bits replace the 2-bit zero code: 120 bits,
    // or 15 bytes.
    EXPECT_LE(scan, 16u);

    // Noise: every 0xFF in the scan is followed by 0x00.
    const std::vector<uint8_t> noisy = encode(noisePicture(200, 120, 7));
    int ffCount = 0;
    // The bound leaves out the end marker, whose 0xFF is rightly not followed by zero.
    for (size_t i = kScanStart; i + 2 < noisy.size(); ++i) {
        if (noisy[i] == 0xFF) {
            ++ffCount;
            EXPECT_EQ(noisy[i + 1], 0x00) << "at " << i;
            // Steps over the stuffed zero, which has just been checked.
            ++i;
        }
    }
    // Without at least one 0xFF in the scan the loop would have proved nothing.
    EXPECT_GT(ffCount, 0);
}

TEST(ZVJPegEnc, EdgeBlocksAreDeterministic)
{
    // Sizes that are not multiples of 8 read the zero-filled padding.
    const QImage img = noisePicture(13, 11, 3);
    const std::vector<uint8_t> a = encode(img);
    const std::vector<uint8_t> b = encode(img);
    EXPECT_EQ(a, b);
}

// The blocks past the picture, as the encoder fills them: the picture read as
// one run of pixels (top row first), black after its last pixel.
static QImage paddedAsEncoded(const QImage& img)
{
    const int w8 = (img.width() + 7) / 8 * 8, h8 = (img.height() + 7) / 8 * 8;
    QImage out(w8, h8, QImage::Format_RGB32);
    for (int y = 0; y < h8; ++y)
        for (int x = 0; x < w8; ++x) {
            // Numbers the pixels with the true width as stride, so x may run past the row: at
            // width 13, column 13 of row 0 is pixel 13, the first of row 1.
            const int64_t i = int64_t(y) * img.width() + x;
            out.setPixel(x, y, i < int64_t(img.width()) * img.height() ? img.pixel(int(i % img.width()), int(i / img.width()))
                                                                        : qRgb(0, 0, 0));
        }
    return out;
}

// The frame header made to claim the whole blocks, so a decoder shows the padding.
static std::vector<uint8_t> claimWholeBlocks(std::vector<uint8_t> jpeg, int width, int height)
{
    const size_t sof = 2 + 18 + 134;
    EXPECT_EQ(jpeg[sof + 1], 0xC0);
    const int w8 = (width + 7) / 8 * 8, h8 = (height + 7) / 8 * 8;
    // Height comes before width in the frame header, high byte first.
    jpeg[sof + 5] = uint8_t(h8 >> 8);
    jpeg[sof + 6] = uint8_t(h8);
    jpeg[sof + 7] = uint8_t(w8 >> 8);
    jpeg[sof + 8] = uint8_t(w8);
    return jpeg;
}

TEST(ZVJPegEnc, EdgeBlocksHoldTheFollowingPixelsThenZeros)
{
    struct Size {
        int w, h;
    };
    // The sizes cover padding below only, at the right only, and on both sides, including pictures
    // smaller than one block.
    for (const Size s : {Size{16, 13}, Size{13, 16}, Size{13, 13}, Size{5, 3}, Size{1, 1}, Size{9, 17}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        const QImage img = noisePicture(s.w, s.h, uint32_t(s.w * 7 + s.h));
        const QImage padded = paddedAsEncoded(img);
        // The padded picture has whole blocks and needs no filling, so equal bytes mean the
        // encoder filled the edges with these same pixels.
        EXPECT_EQ(claimWholeBlocks(encode(img), s.w, s.h), encode(padded));
        // A picture whose padding is not black must not encode the same way.
        QImage grey = padded;
        // The bottom-right corner lies past the last real pixel in all of these sizes, so this
        // changes padding only.
        grey.setPixel(padded.width() - 1, padded.height() - 1, qRgb(128, 128, 128));
        EXPECT_NE(claimWholeBlocks(encode(img), s.w, s.h), encode(grey));
    }
}

TEST(ZVJPegEnc, CommentAndByteAppend)
{
    std::vector<uint8_t> in(54 + 3 * 64, 0x40);
    ZVJPegEnc enc;
    ASSERT_TRUE(enc.encode(8, 8, in.data()));
    const int before = enc.outputLength();
    ASSERT_TRUE(enc.writeComment("hi"));
    ASSERT_TRUE(enc.appendByte(0x7A));
    // The seven bytes are a two-byte marker, a two-byte length, two characters and the appended
    // byte. The stored length is 4 because it counts itself and the text but not the marker.
    ASSERT_EQ(enc.outputLength(), before + 7);
    const uint8_t tail[] = {0xFF, 0xFE, 0, 4, 'h', 'i', 0x7A};
    EXPECT_EQ(0, std::memcmp(enc.outputBuffer() + before, tail, sizeof tail));
}

class ZVJPegEncTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so a missing tool gives one
        // clear message instead of many failed commands.
        for (const char* t : {"identify", "compare", "djpeg", "cjpeg", "jpegtran", "convert"})
            ASSERT_TRUE(haveTool(t)) << t << " missing (see imaging/deps.txt)";
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ZVJPegEncTools, IdentifyAndDjpegDecodeCleanly)
{
    const std::vector<uint8_t> out = encode(smoothPicture(10, 3));
    writeFile(path("o.jpg"), bytes(out));
    // With this option identify turns warnings into a failing exit code, so minor format errors
    // count as well.
    RunResult r = run("identify", {"-regard-warnings", path("o.jpg")});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    r = run("identify", {"-verbose", path("o.jpg")});
    ASSERT_EQ(r.exitCode, 0);
    const QString v = QString::fromUtf8(r.out);
    EXPECT_TRUE(v.contains("Geometry: 10x3+0+0")) << v.toStdString();
    // The file stores no quality number; ImageMagick estimates it from the quantisation tables.
    EXPECT_TRUE(v.contains("Quality: 75"));
    EXPECT_TRUE(v.contains("jpeg:sampling-factor: 1x1,1x1,1x1"));
    EXPECT_TRUE(v.contains("Interlace: None"));
    EXPECT_TRUE(v.contains("Colorspace: sRGB"));

    for (const QImage& img : {noisePicture(200, 120, 9), smoothPicture(97, 61)}) {
        writeFile(path("n.jpg"), bytes(encode(img)));
        r = run("djpeg", {"-outfile", "/dev/null", path("n.jpg")});
        EXPECT_EQ(r.exitCode, 0);
        // The decoder reports damaged data as text on stderr, so the output must be empty as well
        // as the exit code zero.
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
        r = run("jpegtran", {"-copy", "none", "-outfile", "/dev/null", path("n.jpg")});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }
}

// libjpeg shows the padding once the frame header claims whole blocks: the
// rows below a bright picture decode black, not a copy of its last row.
TEST_F(ZVJPegEncTools, DjpegShowsTheZeroFilledRowsBlack)
{
    // Thirteen rows leave three rows of padding in the second row of blocks, while the width needs
    // none.
    QImage img(16, 13, QImage::Format_RGB32);
    img.fill(qRgb(210, 200, 190));
    const std::vector<uint8_t> jpeg = claimWholeBlocks(encode(img), 16, 13);
    writeFile(path("pad.jpg"), bytes(jpeg));
    const RunResult r = run("djpeg", {"-outfile", path("pad.ppm"), path("pad.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QImage shown(path("pad.ppm"));
    ASSERT_EQ(shown.size(), QSize(16, 16));
    auto rowMean = [&](int y) {
        int sum = 0;
        for (int x = 0; x < 16; ++x)
            sum += qGray(shown.pixel(x, y));
        return sum / 16;
    };
    // The fill has a grey value of 201. Row 12 is left out because it touches the jump to black,
    // where quantisation blurs the edge; the wide limits allow for ripples in the other rows.
    for (int y = 0; y < 12; ++y)
        EXPECT_GT(rowMean(y), 170) << "row " << y;
    for (int y = 13; y < 16; ++y)
        EXPECT_LT(rowMean(y), 45) << "row " << y;
}

TEST_F(ZVJPegEncTools, TablesEqualCjpegQuality75)
{
    const QImage img = smoothPicture(64, 40);
    ASSERT_TRUE(img.save(path("in.ppm")));
    // Sampling 1x1 and the float DCT match our encoder's method, so the decoded pictures can be
    // compared closely below.
    RunResult r = run("cjpeg", {"-quality", "75", "-sample", "1x1", "-dct", "float", "-baseline", "-outfile",
                                path("ref.jpg"), path("in.ppm")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QByteArray ref = readFile(path("ref.jpg"));
    // cjpeg writes one DQT per table: FF DB 00 43 <id> <64 values>
    QByteArray refTables;
    for (int i = ref.indexOf("\xFF\xDB"); i >= 0; i = ref.indexOf("\xFF\xDB", i + 2)) {
        // The length counts its own two bytes: 67 leaves 65 for the id and values. Two such tables
        // make the 130 bytes taken from our file at offset 24.
        const int len = (uint8_t(ref[i + 2]) << 8) | uint8_t(ref[i + 3]);
        refTables += ref.mid(i + 4, len - 2);
    }
    const std::vector<uint8_t> ours = encode(img);
    const QByteArray ourTables = bytes(ours).mid(24, 130);
    EXPECT_EQ(ourTables.toHex(), refTables.toHex());

    // Decoded pictures of both agree within the rounding of the colour conversion.
    writeFile(path("ours.jpg"), bytes(ours));
    ASSERT_EQ(run("djpeg", {"-outfile", path("ours.ppm"), path("ours.jpg")}).exitCode, 0);
    ASSERT_EQ(run("djpeg", {"-outfile", path("ref.ppm"), path("ref.jpg")}).exitCode, 0);
    const QImage a(path("ours.ppm")), b(path("ref.ppm"));
    ASSERT_EQ(a.size(), b.size());
    int worst = 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                // The largest single error and the average are both kept: one catches a bad spot,
                // the other a slight shift over the whole picture.
                worst = std::max(worst, std::abs(d));
                sum += std::abs(d);
            }
        }
    // The colour conversion truncates where libjpeg rounds (a bias below one level), and a
    // coefficient next to a quantisation boundary may then round the other way.
    EXPECT_LE(sum / (3.0 * a.width() * a.height()), 2.0);
    EXPECT_LE(worst, 12);
}

TEST_F(ZVJPegEncTools, FidelityOnSmoothPictureAndGrey)
{
    const QImage img = smoothPicture(320, 240);
    // PNG is lossless, so the comparison measures only the loss from our encoding.
    ASSERT_TRUE(img.save(path("src.png")));
    writeFile(path("out.jpg"), bytes(encode(img)));
    EXPECT_GE(psnr(path("src.png"), path("out.jpg")), 35.0);

    // Both sides are multiples of 8, so no black padding enters a block. Grey 150 gives 22 after
    // the level shift and a DC of 176, which the step of 8 divides exactly, so only decoder
    // rounding is left to tolerate.
    QImage grey(40, 24, QImage::Format_RGB888);
    grey.fill(QColor(150, 150, 150));
    writeFile(path("g.jpg"), bytes(encode(grey)));
    QImage back(path("g.jpg"));
    ASSERT_FALSE(back.isNull());
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const QRgb p = back.pixel(x, y);
            EXPECT_NEAR(qRed(p), 150, 1);
            EXPECT_NEAR(qGreen(p), 150, 1);
            EXPECT_NEAR(qBlue(p), 150, 1);
        }
}
