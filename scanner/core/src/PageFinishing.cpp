#include "scanner_core/PageFinishing.h"

#include <presenter/CaptureRules.h>

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace scanner {

QImage scanColourPage(const QImage &frame, int mode, int *otsuLevel)
{
    return presenter::colourModePicture(frame, mode, presenter::ColourModeForm::ScannerPage, otsuLevel);
}

QFont dateStampFont(int pictureWidth)
{
    QFont font(QStringLiteral("Times"));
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
    if (picture->format() == QImage::Format_Indexed8 || picture->format() == QImage::Format_Mono ||
        picture->format() == QImage::Format_MonoLSB)
        *picture = picture->convertToFormat(QImage::Format_RGB32);
    QPainter painter(picture);
    const QFont font = dateStampFont(picture->width());
    painter.setFont(font);
    painter.setPen(QColor(Qt::red));
    painter.drawText(QPointF(5, QFontMetricsF(font, picture).height()), dateStampText(when));
    return true;
}

WatermarkGeometry watermarkGeometry(int width, int height)
{
    WatermarkGeometry g;
    const QLineF diagonal(0.0, 0.0, double(width), double(height));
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

bool drawWatermark(QImage *picture, const QString &text)
{
    if (!picture || picture->isNull() || text.isEmpty())
        return false;
    const WatermarkGeometry g = watermarkGeometry(picture->width(), picture->height());
    if (g.pointSize < 1)
        return false;
    if (picture->format() == QImage::Format_Indexed8 || picture->format() == QImage::Format_Mono ||
        picture->format() == QImage::Format_MonoLSB)
        *picture = picture->convertToFormat(QImage::Format_RGB32);
    const QFont font = watermarkFont(g.pointSize);
    QPainter painter(picture);
    const QFontMetricsF metrics(font, picture);
    const QString line =
        repeatedWatermarkText(text, g.diagonal, [&metrics](const QString &s) { return metrics.horizontalAdvance(s); });
    painter.rotate(g.rotation);
    painter.setFont(font);
    painter.setPen(QColor(255, 0, 0, 40));
    painter.drawText(QPointF(80, 80), line);
    return true;
}

}  // namespace scanner
