#pragma once
// Reduces a true-colour picture to at most 256 colours for GIF: variance-based
// box splitting over a 32-level histogram (colours are the exact means of their
// pixels), a few refinement passes that move each colour to the mean of the
// pixels nearest to it, and an exact nearest-colour mapping. No dithering.

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace picturefile {

struct QuantisedPicture {
    std::vector<QRgb> colours;     // at most maxColours entries
    std::vector<uint8_t> indexes;  // one a pixel, rows top-down
};

// `rgb` is converted to RGB32 when needed; maxColours is clamped to 2..256.
// An empty result for a null picture.
QuantisedPicture quantiseColours(const QImage &rgb, int maxColours = 256);

}  // namespace picturefile
