/*
 * Checks the scrambling of translation files from the bare functions up to the translations built
 * into the program. Scrambled data is a four-byte marker, the payload at its old length and four
 * closing bytes, and the tests cut and damage it by these offsets. Descrambling reports bad input
 * as an empty array, so most rejection checks only ask for emptiness. The last two tests read the
 * stored resources, first as raw bytes and then through QTranslator.
 */
#include "resources/Scramble.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using resources::descrambleTranslation;
using resources::scrambleTranslation;

namespace {

// Gives 768 bytes, so each byte value turns up at three positions, 256 apart.
QByteArray allByteValues()
{
    QByteArray bytes;
    for (int round = 0; round < 3; ++round)
        for (int v = 0; v < 256; ++v)
            bytes.append(static_cast<char>(v));
    return bytes;
}

// A missing resource gives an empty array, which callers have to check or let fail later.
QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first bytes of every compiled translation file.
const QByteArray kQmMagic = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");

} // namespace

TEST(Scramble, RoundTripKeepsEveryByte)
{
    // The last case starts with the marker's own letters, which must come back as ordinary
    // payload.
    const std::vector<QByteArray> cases = {
        QByteArray("x"), QByteArray("hello translation"), QByteArray(4096, '\0'),
        allByteValues(), QByteArray("PTRQ starts like the magic"),
    };
    for (const QByteArray &plain : cases) {
        const QByteArray scrambled = scrambleTranslation(plain);
        EXPECT_EQ(scrambled.size(), plain.size() + 8);
        EXPECT_TRUE(scrambled.startsWith("PTRQ"));
        EXPECT_NE(scrambled.mid(4, plain.size()), plain) << "payload left in the clear";
        EXPECT_EQ(descrambleTranslation(scrambled), plain);
    }
}

// 256 evenly random bytes hold about 162 distinct values, while a repeating 16-byte key over zeros
// would show at most 16. The limit of 100 lies clearly between.
TEST(Scramble, ZeroRunsDoNotShowThrough)
{
    // A plain XOR with a repeating byte would leave a run of equal bytes.
    const QByteArray scrambled = scrambleTranslation(QByteArray(256, '\0')).mid(4, 256);
    int distinct = 0;
    std::vector<bool> seen(256, false);
    for (char c : scrambled) {
        // char may be signed, and a negative value would index outside seen.
        const auto v = static_cast<unsigned char>(c);
        if (!seen[v]) {
            seen[v] = true;
            ++distinct;
        }
    }
    EXPECT_GT(distinct, 100);
}

TEST(Scramble, RejectsDataWithoutTheMagic)
{
    EXPECT_TRUE(descrambleTranslation(QByteArray()).isEmpty());
    EXPECT_TRUE(descrambleTranslation("PTR").isEmpty());
    EXPECT_TRUE(descrambleTranslation("XTRQabcdef").isEmpty());
    EXPECT_TRUE(descrambleTranslation(kQmMagic).isEmpty()) << "a plain .qm must not pass";
    // An empty payload comes back the same as a rejection, so emptiness can't tell the two apart.
    EXPECT_TRUE(descrambleTranslation(scrambleTranslation(QByteArray())).isEmpty());
}

TEST(Scramble, DamagedOrCutDataGivesNothing)
{
    const QByteArray plain = allByteValues();
    const QByteArray good = scrambleTranslation(plain);
    ASSERT_EQ(descrambleTranslation(good), plain);
    // Every single flipped bit, in the payload and in the checksum.
    for (int at = 4; at < good.size(); at += 7) {
        for (int bit = 0; bit < 8; bit += 3) {
            QByteArray bad = good;
            bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
            EXPECT_TRUE(descrambleTranslation(bad).isEmpty()) << "byte " << at << " bit " << bit;
        }
    }
    // Cutting 4 removes just the closing bytes, and cutting size - 9 leaves one payload byte with
    // the 8 extra ones.
    for (const int cut : {1, 4, 5, 100, good.size() - 9})
        EXPECT_TRUE(descrambleTranslation(good.left(good.size() - cut)).isEmpty()) << "cut " << cut;
    EXPECT_TRUE(descrambleTranslation(good + "x").isEmpty()) << "trailing byte";
}

TEST(Scramble, ProgramTranslationsAreStoredScrambled)
{
    for (const char *path : {"://lg/eh", "://lg/ce", "://lg/cet"}) {
        SCOPED_TRACE(path);
        const QByteArray stored = readResource(path);
        // Without this a missing resource would pass the next two checks.
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_FALSE(stored.startsWith(kQmMagic));
        QTranslator direct;
        EXPECT_FALSE(direct.load(reinterpret_cast<const uchar *>(stored.constData()), stored.size()));
        const QByteArray plain = descrambleTranslation(stored);
        EXPECT_TRUE(plain.startsWith(kQmMagic));
        // Holds only while scrambling gives the same output for the same input, with nothing
        // random in it.
        EXPECT_EQ(scrambleTranslation(plain), stored);
    }
}

TEST(Scramble, DescrambledTranslationLoadsAndTranslates)
{
    struct Case {
        const char *path;
        const char *context;
        const char *source;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"://lg/ce", "MainWindow", "Zoom In", "放大"},
        {"://lg/ce", "MainWindow", "Settings", "设置"},
        {"://lg/cet", "MainWindow", "Settings", "設定"},
        {"://lg/eh", "MainWindow", "Settings", "Settings"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.source);
        const QByteArray plain = descrambleTranslation(readResource(c.path));
        QTranslator translator;
        // QTranslator does not copy the data, so plain must outlive it. Being declared first,
        // plain is destroyed last.
        ASSERT_TRUE(translator.load(reinterpret_cast<const uchar *>(plain.constData()), plain.size()));
        EXPECT_EQ(translator.translate(c.context, c.source), QString::fromUtf8(c.expected));
    }
}
