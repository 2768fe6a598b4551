#pragma once
// Painting a picture onto a printed page (or any paint device): as large as
// the page's painter viewport allows, keeping its aspect ratio, centred. The
// print previews of every program paint through this.

#include <QImage>

class QPaintDevice;

namespace presenter {

// Opens a painter on `device` and draws `picture` placed by printPlacement.
// False when the painter cannot start or the picture or the page is empty.
bool paintCentredOnPage(QPaintDevice *device, const QImage &picture);

}  // namespace presenter
