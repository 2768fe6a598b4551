#include "platform/SoundPlayer.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A short mono 8-bit PCM WAV file.
void writeWav(const QString &path)
{
    const int samples = 800;
    QByteArray data;
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](quint16 v) { data.append(char(v & 0xFF)); data.append(char(v >> 8)); };
    data += "RIFF";
    u32(36 + samples);
    data += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    data += "data";
    u32(samples);
    for (int i = 0; i < samples; ++i)
        data.append(char(128 + ((i / 8) % 2 ? 40 : -40)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

}  // namespace

TEST(SoundPlayer, CountingPlayerCountsPlays)
{
    CountingSoundPlayer shutter;
    SoundPlayer &sound = shutter;
    EXPECT_EQ(shutter.plays(), 0);
    EXPECT_TRUE(sound.play());
    EXPECT_TRUE(sound.play());
    EXPECT_EQ(shutter.plays(), 2);
}

TEST(SoundPlayer, MissingSoundIsSkippedQuietly)
{
    EffectSoundPlayer missing(QStringLiteral("/nonexistent/shutter.wav"));
    EXPECT_TRUE(missing.hasFailed());
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(missing.play());
    EffectSoundPlayer empty{QString()};
    EXPECT_FALSE(empty.play());
}

TEST(SoundPlayer, WavFileLoadsOrFailsWithoutBlocking)
{
    TestEnvironment env;
    writeWav(env.path("shutter.wav"));
    EffectSoundPlayer shutter(env.path("shutter.wav"));
    QElapsedTimer timer;
    timer.start();
    while (!shutter.isLoaded() && !shutter.hasFailed() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Without an audio device the effect may fail to load; play() then reports it.
    EXPECT_EQ(shutter.play(), shutter.isLoaded());
}
