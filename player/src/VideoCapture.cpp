/*
 * Defines the QObject constructor, which only passes the parent on.
 */
#include "player/VideoCapture.h"

namespace liveplay {

VideoCapture::VideoCapture(QObject* parent) : QObject(parent) {}

} // namespace liveplay
