#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

namespace resources::tools {

// Encodes equally sized frames as a looping GIF89a animation with a fixed
// 256-entry palette (index 0 transparent, a 6x6x6 colour cube, greys).
// Pixels below half opacity become transparent. delayCs is the frame time in
// hundredths of a second. Gives an empty array for no frames or mixed sizes.
QByteArray encodeAnimatedGif(const std::vector<QImage> &frames, int delayCs);

} // namespace resources::tools
