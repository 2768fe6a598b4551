#pragma once
// Helpers for tests that check results with outside tools.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace testtools {

struct RunResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

RunResult run(const QString& program, const QStringList& args, int timeoutMs = 120000);
bool haveTool(const QString& program);
void writeFile(const QString& path, const QByteArray& data);
QByteArray readFile(const QString& path);
// PSNR in dB as ImageMagick's compare reports it (inf for identical pictures -> 999).
double psnr(const QString& a, const QString& b);
// 54-byte header + bottom-up BGR rows of a top-down picture.
std::vector<uint8_t> bmpInput(const QImage& topDown);
// A smooth colour picture and a noise picture.
QImage smoothPicture(int w, int h);
QImage noisePicture(int w, int h, uint32_t seed);

} // namespace testtools
