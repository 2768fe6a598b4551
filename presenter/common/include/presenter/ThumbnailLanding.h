#pragma once
// A captured picture's thumbnail becomes the only highlighted one and shows:
// at once, and again when the picture's flight to it lands.

#include <functional>

class ImageThumbnail;

namespace presenter {

// Clears every other thumbnail's frame of its list, marks this one current and
// shows it; nothing for null.
void highlightThumbnail(ImageThumbnail *thumbnail);

// The landing of a flight to `thumbnail`: highlights it when it still exists.
std::function<void()> thumbnailLanding(ImageThumbnail *thumbnail);

}  // namespace presenter
