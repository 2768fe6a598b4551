#pragma once

#include <QImage>
#include <QObject>

namespace liveplay {

// Relay for captured pictures: the owner of a player connects to
// imageCaptured, and other windows may emit it to hand in a picture.
class VideoCapture : public QObject
{
    Q_OBJECT
public:
    explicit VideoCapture(QObject* parent = nullptr);

signals:
    void imageCaptured(const QImage& image);
};

} // namespace liveplay
