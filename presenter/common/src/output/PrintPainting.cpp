/*
 * Paints a picture centred and as large as fits on a page, with the geometry taken from
 * printPlacement().
 */
#include "presenter/PrintPainting.h"

#include "presenter/OutputRules.h"

#include <QPainter>

namespace presenter {

bool paintCentredOnPage(QPaintDevice *device, const QImage &picture)
{
    if (!device || picture.isNull())
        return false;
    QPainter painter(device);
    if (!painter.isActive())
        return false;
    const PrintPlacement placement = printPlacement(painter.viewport(), picture.size());
    if (placement.isEmpty())
        return false;
    painter.setViewport(placement.viewport);
    // With this window, drawing is in picture pixels, which is also the unit of placement.at.
    painter.setWindow(placement.window);
    painter.drawImage(placement.at, picture);
    return true;
}

}  // namespace presenter
