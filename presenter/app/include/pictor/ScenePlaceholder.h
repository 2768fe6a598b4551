#pragma once
// The picture a camera scene shows in place of a video or a file it cannot
// show: a plain fill with a bold centred text.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace pictor {

QPixmap scenePlaceholder(const QSize &size, const QColor &fill, const QString &text);

}  // namespace pictor
