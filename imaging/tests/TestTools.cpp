/*
 * Runs outside programs, moves bytes to and from files, and makes repeatable test pictures in the
 * layout the encoders read. psnr relies on run's convention that a negative exit code means the
 * program gave no usable result.
 */
#include "TestTools.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace testtools {

RunResult run(const QString& program, const QStringList& args, int timeoutMs)
{
    RunResult r;
    QProcess p;
    p.start(program, args);
    // Returning here or after a timeout leaves exitCode at -1 with both outputs empty.
    if (!p.waitForStarted(10000))
        return r;
    // Gives the program end of file on its input, so one that reads stdin does not wait until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

bool haveTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double psnr(const QString& a, const QString& b)
{
    // A result of -1 fails any minimum a test sets, so a tool failure cannot pass as a good match.
    const RunResult r = run("compare", {"-metric", "PSNR", a, b, "null:"});
    // compare prints the metric on stderr; exit 0 same, 1 different, 2 error
    if (r.exitCode == 2 || r.exitCode < 0)
        return -1.0;
    const QString text = QString::fromLatin1(r.err).trimmed();
    if (text.startsWith("inf"))
        return 999.0;
    bool ok = false;
    const double v = text.section(' ', 0, 0).toDouble(&ok);
    return ok ? v : -1.0;
}

std::vector<uint8_t> bmpInput(const QImage& topDown)
{
    const QImage img = topDown.convertToFormat(QImage::Format_RGB888);
    const int w = img.width(), h = img.height();
    std::vector<uint8_t> buf(54 + size_t(w) * size_t(h) * 3, 0);
    for (int k = 0; k < h; ++k) {
        // Rows are fetched one by one because QImage pads its scan lines to four bytes, while the
        // output rows are packed.
        const uint8_t* s = img.constScanLine(h - 1 - k);
        uint8_t* d = buf.data() + 54 + size_t(k) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            d[3 * x] = s[3 * x + 2];
            d[3 * x + 1] = s[3 * x + 1];
            d[3 * x + 2] = s[3 * x];
        }
    }
    return buf;
}

QImage smoothPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uint8_t* d = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            // The three formulas stay between 38 and 218, so the casts do not wrap.
            d[3 * x] = uint8_t(40 + 170 * fx);
            d[3 * x + 1] = uint8_t(128 + 90 * std::sin(6.0 * fy + 2.0 * fx));
            d[3 * x + 2] = uint8_t(60 + 150 * fy * (1.0 - fx * 0.5));
        }
    }
    return img;
}

QImage noisePicture(int w, int h, uint32_t seed)
{
    QImage img(w, h, QImage::Format_RGB888);
    // A zero state would stay zero through every xor and shift, so seed 0 is replaced by 1.
    uint32_t s = seed ? seed : 1;
    for (int y = 0; y < h; ++y) {
        uint8_t* d = img.scanLine(y);
        for (int x = 0; x < 3 * w; ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            d[x] = uint8_t(s >> 24);
        }
    }
    return img;
}

} // namespace testtools
