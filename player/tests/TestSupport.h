#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace liveplay::test {

// One QApplication for the whole test program (offscreen platform).
void ensureApplication();

// Processes events until pred holds or timeoutMs passes (a generous default:
// the suite runs on loaded machines).
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 30000);

// Threads of this process, from /proc/self/task.
int threadCount();

// A PCM WAV file: channels x bits at rate, durationMs long.
QByteArray makeWav(int rate, int channels, int bits, int durationMs);

// Mean colour of a rectangle of an image, as 0xRRGGBB components.
struct Rgb { int r, g, b; };
Rgb meanColour(const QImage& image, const QRect& area);
bool near(const Rgb& a, const Rgb& b, int tolerance);

} // namespace liveplay::test
