// The page tool of the OCR run: reads a page, turns it black and white,
// straightens it and writes <folder>/<base name>.tif at 300 dpi.
//
//   scrivo-pagetool [--option=value ...] IMAGE FOLDER
//
// Options: --color-mode=black_and_white|grey, --deskew=auto|off,
// --rotate=DEGREES, --output-dpi=N; others are accepted and ignored.
// Exit codes: 0 written, 2 bad arguments, 3 unreadable image, 4 not written.
#include "imageproc/Binarize.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/SkewFinder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <exception>

namespace {
// Turns the page about its centre and returns it in 8-bit grey. The result grows to hold the
// turned corners, so its size can differ from the input's.
QImage straightened(const QImage &grey, double degrees)
{
    // Smaller angles are not worth the blur of resampling: 0.05 degrees moves the far edge of a
    // 2480-pixel line by about 2 pixels.
    if (std::abs(degrees) < 0.05) return grey;
    QImage rotated = grey.convertToFormat(QImage::Format_RGB32)
                         .transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    // The corners the rotation uncovers become white paper.
    QImage out(rotated.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    // Only fully opaque pixels are copied, so the half-transparent ones along the turned edge stay
    // white as well. The QRgb casts rely on both images having 32-bit pixels.
    for (int y = 0; y < rotated.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(rotated.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < rotated.width(); ++x)
            if (qAlpha(src[x]) == 255) dst[x] = src[x];
    }
    return out.convertToFormat(QImage::Format_Grayscale8);
}
}  // namespace

int main(int argc, char **argv)
{
    // Must exist before the image is read: it supplies arguments() and the library paths where Qt
    // looks for image format plugins.
    QCoreApplication app(argc, argv);
    QStringList positional;
    QString colourMode = QStringLiteral("black_and_white"), deskew = QStringLiteral("auto");
    double rotate = 0;
    int dpi = 300;
    for (const QString &a : app.arguments().mid(1)) {
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        // The value is all that follows the first '=', later ones included. Without any '=' it is
        // empty, so a bare --output-dpi becomes 0 and is raised to 50.
        const QString key = a.section(QLatin1Char('='), 0, 0), value = a.section(QLatin1Char('='), 1);
        if (key == QLatin1String("--color-mode")) colourMode = value;
        else if (key == QLatin1String("--deskew")) deskew = value;
        else if (key == QLatin1String("--rotate")) rotate = value.toDouble();
        else if (key == QLatin1String("--output-dpi")) dpi = qBound(50, value.toInt(), 1200);
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: scrivo-pagetool [--option=value ...] IMAGE FOLDER\n");
        return 2;
    }
    QImage page(positional[0]);
    if (page.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(positional[0]));
        return 3;
    }
    QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    try {
        if (deskew == QLatin1String("auto")) {
            // This black and white copy serves only to measure the skew. The output is made from
            // the grey page after turning, so that smoothing has grey levels to work with.
            imageproc::BinaryImage bw = imageproc::binarizeSauvola(grey, QSize(41, 41));
            const imageproc::SkewResult skew = imageproc::SkewFinder().measure(bw);
            // The measured skew is taken off the requested turn: --rotate=90 with a skew of 1.5
            // gives 88.5. Below a confidence of 2.0 the request stands alone.
            if (skew.confidence >= 2.0) rotate -= skew.angle;
        }
        grey = straightened(grey, rotate);
        QImage out = grey;
        if (colourMode == QLatin1String("black_and_white"))
            out = imageproc::binarizeSauvola(grey, QSize(41, 41)).asQImage();
        // Image resolution is stored in dots per metre: 300 / 0.0254 rounds to 11811.
        const int dpm = int(std::lround(dpi / 0.0254));
        out.setDotsPerMeterX(dpm);
        out.setDotsPerMeterY(dpm);
        const QString target = positional[1] + QLatin1Char('/') + QFileInfo(positional[0]).baseName() + ".tif";
        QSaveFile file(target);
        // QSaveFile replaces the target only on commit(), so a failed save leaves an earlier file
        // of that name as it was.
        if (!file.open(QIODevice::WriteOnly) || !out.save(&file, "TIFF") || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 4;
        }
    } catch (const std::exception &e) {
        // Exceptions from measuring, turning or binarizing share exit code 3 with an unreadable
        // image.
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}
