/*
 * Finishes page pictures: applies the colour mode, stamps the date and lays a repeated watermark
 * along the diagonal. Font sizes follow the picture's size, and both drawing functions change the
 * caller's picture in place, possibly its pixel format too. They return false when there is
 * nothing to draw on or the picture is too small for a one-point font. drawWatermark takes angle
 * and size from watermarkGeometry, then fills the line with repeatedWatermarkText.
 */
#include "scanner_core/PageFinishing.h"

#include <presenter/CaptureRules.h>

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scanner {

QImage scanColourPage(const QImage &frame, int mode, int *otsuLevel)
{
    return presenter::colourModePicture(frame, mode, presenter::ColourModeForm::ScannerPage, otsuLevel);
}

QFont dateStampFont(int pictureWidth)
{
    QFont font(QStringLiteral("Times"));
    // One point for each 25 pixels of width, so 2500 pixels give 100 points. The floor of 1 is
    // there because Qt rejects a point size of zero.
    font.setPointSize(pictureWidth / 25 > 0 ? pictureWidth / 25 : 1);
    font.setWeight(50);
    font.setItalic(false);
    return font;
}

QString dateStampText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd  ")) + when.toString(QStringLiteral("hh:mm:ss"));
}

bool drawDateStamp(QImage *picture, const QDateTime &when)
{
    if (!picture || picture->isNull() || picture->width() / 25 < 1)
        return false;
    // QPainter cannot paint on an indexed picture, and a one-bit picture has room for just two
    // colours.
    if (picture->format() == QImage::Format_Indexed8 || picture->format() == QImage::Format_Mono ||
        picture->format() == QImage::Format_MonoLSB)
        *picture = picture->convertToFormat(QImage::Format_RGB32);
    QPainter painter(picture);
    const QFont font = dateStampFont(picture->width());
    painter.setFont(font);
    painter.setPen(QColor(Qt::red));
    // drawText takes the baseline, so y is one font height down to keep the text inside the top
    // edge.
    painter.drawText(QPointF(5, QFontMetricsF(font, picture).height()), dateStampText(when));
    return true;
}

WatermarkGeometry watermarkGeometry(int width, int height)
{
    WatermarkGeometry g;
    const QLineF diagonal(0.0, 0.0, double(width), double(height));
    // QLineF measures angles counter-clockwise, QPainter::rotate clockwise, hence 360 minus the
    // angle. A 300 by 400 picture gives about 53.13 degrees, a diagonal of 500 and 20 points.
    g.rotation = width > 0 || height > 0 ? 360.0 - diagonal.angle() : 0.0;
    if (g.rotation >= 360.0)
        g.rotation -= 360.0;
    g.diagonal = std::sqrt(double(width) * width + double(height) * height);
    g.pointSize = int(std::floor(g.diagonal / 25.0));
    return g;
}

QFont watermarkFont(int pointSize)
{
    QFont font(QStringLiteral("Times"));
    font.setPointSize(pointSize > 0 ? pointSize : 1);
    font.setWeight(75);
    font.setItalic(false);
    return font;
}

// Appends copies until the line is at least as long as the diagonal. If one copy measures 100 and
// each further one adds 110, a diagonal of 250 takes three copies (320).
QString repeatedWatermarkText(const QString &text, double diagonal,
                              const std::function<double(const QString &)> &textWidth)
{
    if (text.isEmpty() || !textWidth)
        return QString();
    QString out = text;
    double last = -1.0;
    for (double w = textWidth(out); diagonal > w; w = textWidth(out)) {
        if (w <= last)  // a font that measures nothing would never end
            break;
        last = w;
        out += QStringLiteral("  ") + text;
    }
    return out;
}

// Judges by format and colour table, not by pixels: an RGB32 picture counts as coloured even if
// every pixel is grey.
bool isGreyPage(const QImage &picture)
{
    switch (picture.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return true;
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        // The colour table only (QImage::isGrayscale says no to every one-bit page).
        const QVector<QRgb> table = picture.colorTable();
        return std::all_of(table.cbegin(), table.cend(),
                           [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); });
    }
    default:
        return false;
    }
}

bool drawWatermark(QImage *picture, const QString &text)
{
    if (!picture || picture->isNull() || text.isEmpty())
        return false;
    const WatermarkGeometry g = watermarkGeometry(picture->width(), picture->height());
    if (g.pointSize < 1)
        return false;
    // A grey or black-and-white page stays grey: the mark in the grey of its red.
    const bool grey = isGreyPage(*picture);
    // The grey test has to come before this conversion, which loses the format and colour table it
    // reads.
    if (picture->format() != QImage::Format_RGB32 && picture->format() != QImage::Format_ARGB32 &&
        picture->format() != QImage::Format_ARGB32_Premultiplied) {
        const QImage painted = picture->convertToFormat(QImage::Format_RGB32);
        if (painted.isNull())
            return false;
        *picture = painted;
    }
    const QFont font = watermarkFont(g.pointSize);
    QPainter painter(picture);
    const QFontMetricsF metrics(font, picture);
    const QString line =
        repeatedWatermarkText(text, g.diagonal, [&metrics](const QString &s) { return metrics.horizontalAdvance(s); });
    painter.rotate(g.rotation);
    painter.setFont(font);
    // qGray weighs red as 11/32, so pure red becomes 87. Alpha 40 of 255 lets the page show
    // through.
    const int markGrey = qGray(255, 0, 0);
    painter.setPen(grey ? QColor(markGrey, markGrey, markGrey, 40) : QColor(255, 0, 0, 40));
    painter.drawText(QPointF(80, 80), line);
    // The painter must let go of the picture before it is replaced below.
    painter.end();
    // One-bit pages also come back as 8-bit grey, since two levels could not hold the faint mark.
    if (grey) {
        const QImage back = picture->convertToFormat(QImage::Format_Grayscale8);
        if (back.isNull())
            return false;
        *picture = back;
    }
    return true;
}

}  // namespace scanner
