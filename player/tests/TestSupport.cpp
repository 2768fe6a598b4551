/*
 * Helpers shared by the player's tests: a single application object, waiting with a running event
 * loop, a thread count, generated WAV data and colour measurement. waitUntil() is the one that
 * lets queued signals and calls reach their receivers while a test waits.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QtEndian>
#include <QThread>

#include <cstdlib>

namespace liveplay::test {

void ensureApplication()
{
    if (QApplication::instance())
        return;
    // QApplication keeps references to argc and argv, so they must live as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "player_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QByteArray makeWav(int rate, int channels, int bits, int durationMs)
{
    const quint32 blockAlign = quint32(channels * bits / 8);
    // 64-bit because rate * durationMs can overflow an int: 48000 * 60000 is 2880000000. At 8000
    // Hz, 500 ms gives 4000 frames.
    const quint32 frames = quint32(qint64(rate) * durationMs / 1000);
    const quint32 dataSize = frames * blockAlign;
    QByteArray out;
    auto u32 = [&out](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&out](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    out.append("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36.
    u32(36 + dataSize);
    out.append("WAVEfmt ", 8);
    u32(16);
    u16(1);   // PCM
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate) * blockAlign);
    u16(quint16(blockAlign));
    u16(quint16(bits));
    out.append("data", 4);
    u32(dataSize);
    // A quiet saw tooth, so the data is not all silence.
    QByteArray data(int(dataSize), '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 7) & 0x3f);
    out.append(data);
    return out;
}

Rgb meanColour(const QImage& image, const QRect& area)
{
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p); g += qGreen(p); b += qBlue(p); ++n;
        }
    }
    // An empty area adds no pixels; this avoids dividing by zero.
    if (n == 0)
        return {0, 0, 0};
    return {int(r / n), int(g / n), int(b / n)};
}

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance
        && std::abs(a.b - b.b) <= tolerance;
}

} // namespace liveplay::test
