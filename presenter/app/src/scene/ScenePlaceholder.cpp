/*
 * Fills a pixmap of the given size with one colour and centres the text on it, if there is any.
 */
#include "pictor/ScenePlaceholder.h"

#include <QFont>
#include <QPainter>
#include <QRect>

namespace pictor {

QPixmap scenePlaceholder(const QSize &size, const QColor &fill, const QString &text)
{
    QPixmap pixmap(size);
    pixmap.fill(fill);
    if (!text.isEmpty()) {
        // The painter ends with this block, before the pixmap is returned.
        QPainter painter(&pixmap);
        QFont font = painter.font();
        font.setPointSize(16);
        font.setWeight(75);
        painter.setFont(font);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    }
    return pixmap;
}

}  // namespace pictor
