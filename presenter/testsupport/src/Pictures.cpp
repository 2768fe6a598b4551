#include "suite_testsupport/Pictures.h"

#include <QColor>
#include <QPainter>
#include <QSet>

namespace suite_test {

QImage quarters(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return image;
}

bool hasDarkPixel(const QImage &image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

double pointShare(const QRect &area, int step, const std::function<bool(int x, int y)> &test, const QRect &skip)
{
    int hits = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += step) {
        for (int x = area.left(); x <= area.right(); x += step) {
            if (skip.contains(x, y))
                continue;
            ++all;
            hits += test(x, y) ? 1 : 0;
        }
    }
    return all ? double(hits) / all : 0.0;
}

double pixelShare(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test, int step)
{
    return pointShare(area, step, [&](int x, int y) { return test(image.pixel(x, y)); });
}

int distinctColours(const QImage &image, const QRect &area, int step, QRgb mask)
{
    QSet<QRgb> colours;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += step)
        for (int x = r.left(); x <= r.right(); x += step)
            colours.insert(image.pixel(x, y) & mask);
    return colours.size();
}

}  // namespace suite_test
