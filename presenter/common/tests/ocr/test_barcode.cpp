/*
 * Checks GetQR and BarcodeImage with codes that come from elsewhere: QR pictures made by the
 * qrencode program and EAN-13 bars drawn here from digit tables. A text goes through qrencode into
 * a temporary PNG, is loaded as an image and must come back from GetQR unchanged. For the bars and
 * for pictures with two codes, the zbarimg program reads the same picture first and serves as the
 * reference. Both programs must be installed where the tests run.
 */
#include "presenter/BarcodeImage.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <zbar.h>

#include <gtest/gtest.h>

using namespace presenter;

namespace {

// A QR code made by qrencode (8-bit mode, UTF-8 data).
QImage makeQr(const QTemporaryDir &dir, const QString &text, const QString &name)
{
    const QString path = dir.filePath(name + ".png");
    QProcess p;
    // The arguments go to the program without a shell, so spaces and tabs in the text arrive
    // intact. Each module is 6 pixels wide, with a margin of 4 modules.
    p.start("qrencode", {"-8", "-s", "6", "-m", "4", "-o", path, text});
    // A program that is missing, fails or takes over 30 seconds gives a null image, which callers
    // must check for.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QImage();
    return QImage(path);
}

// Data of every symbol zbarimg reads, in its order.
QStringList zbarimg(const QString &path)
{
    QProcess p;
    p.start("zbarimg", {"-q", "--raw", path});
    p.waitForFinished(30000);
    // The raw output has one line for each symbol, and the empty part after the last line break is
    // dropped. Data that itself holds a line break would be split into several entries.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// EAN-13 from the standard tables: the first digit picks the L/G parity of
// the left half, the right half uses R; guards 101, 01010, 101.
QString ean13Bits(const QString &digits)
{
    // The tables can be checked against each other: each R code is the L code with its bits
    // flipped, and each G code is the R code read backwards.
    static const char *L[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                              "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char *G[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                              "0111001", "0000101", "0010001", "0001001", "0010111"};
    static const char *R[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                              "1001110", "1010000", "1000100", "1001000", "1110100"};
    static const char *parity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                   "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    // Needs 13 decimal digits. The first is never drawn, only implied by the parity: a leading 4
    // picks LGLLGG, so in 4006381333931 the second digit, 0, uses L (0001101) and the third, also
    // 0, uses G (0100111). The result has 3 + 42 + 5 + 42 + 3 = 95 bits.
    const int first = digits[0].digitValue();
    QString bits = "101";
    for (int i = 1; i <= 6; ++i) {
        const int d = digits[i].digitValue();
        bits += parity[first][i - 1] == 'L' ? L[d] : G[d];
    }
    bits += "01010";
    for (int i = 7; i <= 12; ++i)
        bits += R[digits[i].digitValue()];
    return bits + "101";
}

QString withCheckDigit(const QString &twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve[i].digitValue() * (i % 2 ? 3 : 1);
    // For 400638133393 the weighted sum is 89, so the digit is 10 - 9 = 1. The outer remainder
    // turns 10 into 0 when the sum is already a multiple of ten.
    return twelve + QString::number((10 - sum % 10) % 10);
}

QImage drawBars(const QString &bits, int module = 4)
{
    // Readers need blank space beside the bars to find where they begin and end. With 95 bits and
    // 4-pixel modules the picture is 380 + 2 * 48 = 476 wide.
    const int quiet = 12 * module;
    QImage img(bits.size() * module + 2 * quiet, 60 * module, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int i = 0; i < bits.size(); ++i) {
        if (bits[i] == '1')
            p.fillRect(quiet + i * module, 4 * module, module, 52 * module, Qt::black);
    }
    return img;
}

}  // namespace

// The texts cover characters outside ASCII, punctuation, and blanks at both ends, which would be
// lost if the result were trimmed.
TEST(Barcode, QrTextComesBackExactly)
{
    QTemporaryDir dir;
    for (const QString &text : {QString::fromUtf8("Zhāng 张三"), QString("Invoice 2024-07/15"),
                                QString::fromUtf8(" spaced\ttext ")}) {
        const QImage qr = makeQr(dir, text, "qr");
        ASSERT_FALSE(qr.isNull()) << "qrencode is missing";
        EXPECT_EQ(GetQR(qr), text);
    }
}

TEST(Barcode, Ean13FromTheTablesIsRead)
{
    QTemporaryDir dir;
    for (const QString &twelve : {QString("400638133393"), QString("590123412345"), QString("978014300723")}) {
        const QString code = withCheckDigit(twelve);
        const QImage bars = drawBars(ean13Bits(code));
        const QString path = dir.filePath(code + ".png");
        ASSERT_TRUE(bars.save(path));
        // Tells a mistake in the drawing apart from one in GetQR, which is asked only afterwards.
        EXPECT_EQ(zbarimg(path), QStringList{code}) << "the drawn bars are not an EAN-13";
        EXPECT_EQ(GetQR(bars), code);
    }
    EXPECT_EQ(withCheckDigit("400638133393"), "4006381333931");
}

// GetQR returns one text even when several codes are found. The expected one is taken from
// zbarimg's order, not from the layout, because the place in the picture need not decide which is
// listed last.
TEST(Barcode, TwoCodesGiveTheLastOneListed)
{
    QTemporaryDir dir;
    const QImage a = makeQr(dir, "first code", "a");
    const QImage b = makeQr(dir, "second code", "b");
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    QImage both(a.width() + b.width() + 40, qMax(a.height(), b.height()) + 200, QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter p(&both);
    p.drawImage(0, 0, a);
    p.drawImage(a.width() + 40, 200, b);
    p.end();
    const QString path = dir.filePath("both.png");
    ASSERT_TRUE(both.save(path));
    const QStringList listed = zbarimg(path);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(GetQR(both), listed.last());
    // If both entries were equal, the check above could not tell first from last.
    EXPECT_NE(listed.first(), listed.last());
}

// GetQR has to accept these formats although BarcodeImage, tested below, refuses several of them.
TEST(Barcode, OtherFormatsAreConvertedFirst)
{
    QTemporaryDir dir;
    const QImage qr = makeQr(dir, QString::fromUtf8("Zhāng 张三"), "qr");
    ASSERT_FALSE(qr.isNull());
    for (QImage::Format f : {QImage::Format_Grayscale8, QImage::Format_RGB888, QImage::Format_ARGB32,
                             QImage::Format_ARGB32_Premultiplied, QImage::Format_Mono, QImage::Format_Indexed8}) {
        const QImage converted = qr.convertToFormat(f);
        ASSERT_EQ(converted.format(), f);
        EXPECT_EQ(GetQR(converted), QString::fromUtf8("Zhāng 张三")) << f;
    }
}

TEST(Barcode, BarcodeImageTakesOnly32BitPictures)
{
    QImage indexed(16, 16, QImage::Format_Indexed8);
    indexed.setColorCount(2);
    EXPECT_THROW(BarcodeImage{indexed}, zbar::FormatError);
    EXPECT_THROW(BarcodeImage{QImage(16, 16, QImage::Format_RGB888)}, zbar::FormatError);
    EXPECT_NO_THROW(BarcodeImage{QImage(16, 16, QImage::Format_RGB32)});
    try {
        BarcodeImage image(QImage(8, 8, QImage::Format_Grayscale8));
        FAIL();
    } catch (const zbar::FormatError &e) {
        // The cast calls what() through the standard base class. The call is virtual, so it still
        // returns the text of FormatError.
        EXPECT_STREQ(static_cast<const std::exception &>(e).what(), "unsupported format");
    }
}

TEST(Barcode, PictureWithoutCodeGivesEmptyText)
{
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QPainter p(&blank);
    p.drawText(20, 150, "no code here");
    p.end();
    EXPECT_EQ(GetQR(blank), QString());
    // A null image gives an empty text too, not an exception. QString compares null and empty as
    // equal, so callers should not rely on telling them apart.
    EXPECT_EQ(GetQR(QImage()), QString());
}
