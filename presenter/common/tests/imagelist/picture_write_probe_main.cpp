// A program that writes large pictures into a folder one after another until
// it is killed, for tests that kill a capture mid-write:
// picture_write_probe <folder>. Prints "writing" before the first one.
#include "imaging/PictureWriter.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    // Noise: the JPEG encoder takes a while and writes as it goes; a JPEG cut
    // short still decodes, its missing rows grey.
    QImage picture(4000, 3000, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (seed >> 8);
        }
    }
    std::puts("writing");
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        const QString path = app.arguments()[1] + QStringLiteral("/Image%1.jpg").arg(n, 6, 10, QLatin1Char('0'));
        if (!picturefile::writePicture(path, picture))
            return 3;
    }
}
