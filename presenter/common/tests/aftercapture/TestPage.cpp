/*
 * Makes test pictures of a text page lying on a dark desk. renderPage draws the lines from
 * pageLines on white, and photograph turns such a page and lays it in the middle of a desk
 * picture. No random numbers are used, so the same arguments give the same picture on the same
 * system.
 */
#include "TestPage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

namespace testpage {

QStringList pageLines()
{
    return {
        "The morning train left the station at seven and",
        "carried the teachers across the river valley to",
        "the old market town where the school stood near",
        "a quiet square with a fountain and tall trees.",
        "Every pupil brought a notebook, a pencil and a",
        "small lunch wrapped in paper, and the classroom",
        "smelled of chalk, polish and fresh bread from",
        "the bakery on the corner of the narrow street.",
        "In the first lesson they measured the shadows of",
        "the window frames and wrote the numbers in neat",
        "columns, comparing the length at noon with the",
        "length in the late afternoon when the sun was low.",
        "Later the children read a story about a sailor",
        "who mapped the islands of a distant northern sea",
        "and kept careful records of the wind and weather",
        "for every single day of his long voyage home.",
        "Before the bell they cleaned the board, stacked",
        "the chairs and promised to return next Monday.",
    };
}

QImage renderPage(const QSize &size, int pixelSize)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int margin = size.width() / 10;
    // Lines stand one and a half line spacings apart, measured from the font actually used, so a
    // substitute font still gets matching gaps.
    const int step = QFontMetrics(font).lineSpacing() * 3 / 2;
    int y = margin + step;
    for (const QString &line : pageLines()) {
        // y is a baseline. Lines that would fall into the bottom margin are left out, so a small
        // page or large font shows only the first ones.
        if (y > size.height() - margin)
            break;
        painter.drawText(margin, y, line);
        y += step;
    }
    return page;
}

QImage photograph(const QImage &page, double degrees, const QSize &deskSize)
{
    QImage desk(deskSize, QImage::Format_RGB32);
    // A dark desk, a little lighter towards the middle.
    const double cx = deskSize.width() / 2.0, cy = deskSize.height() / 2.0;
    for (int y = 0; y < desk.height(); ++y) {
        // RGB32 stores each pixel as one 32 bit value, which is what makes writing the row as QRgb
        // valid.
        auto *line = reinterpret_cast<QRgb *>(desk.scanLine(y));
        for (int x = 0; x < desk.width(); ++x) {
            // The squared distance from the middle, scaled to 0 at the centre and 1 in the
            // corners. The base level therefore falls from 48 to 32, and the term from x and y
            // adds a repeating grain of 0 to 4.
            const double d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (cx * cx + cy * cy);
            const int v = 48 - static_cast<int>(16 * d) + ((x * 7 + y * 13) % 5);
            line[x] = qRgb(v + 6, v, v - 6);
        }
    }
    QPainter painter(&desk);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // These act on the page in reverse order: its own middle is moved to the origin, it is turned
    // there, and then it is moved to the middle of the desk. In another order it would swing off
    // centre.
    painter.translate(cx, cy);
    painter.rotate(degrees);
    painter.translate(-page.width() / 2.0, -page.height() / 2.0);
    painter.drawImage(0, 0, page);
    // The painter has to finish before the picture is returned, as it must not still be painting
    // on an image that is handed on.
    painter.end();
    return desk;
}

}  // namespace testpage
