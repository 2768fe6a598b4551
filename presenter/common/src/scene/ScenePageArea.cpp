/*
 * Converts an area item's scene position and size to whole pixels by dropping fractions, or gives
 * the whole frame when there is no item.
 */
#include "presenter/ScenePageArea.h"

#include <cmath>

namespace presenter {

QRect areaRectPixels(const DiagramItem *areaRect, int frameWidth, int frameHeight)
{
    QRect area(0, 0, frameWidth, frameHeight);
    if (areaRect) {
        const QPointF pos = areaRect->scenePos();
        const int x = int(std::trunc(pos.x()));
        const int y = int(std::trunc(pos.y()));
        // This QRect form includes both corners, hence the -1: x 10.7 and width 100.9 give columns
        // 10 to 109.
        area = QRect(QPoint(x, y), QPoint(x + int(std::trunc(areaRect->itemWidth)) - 1,
                                          y + int(std::trunc(areaRect->itemHeight)) - 1));
    }
    return area;
}

}  // namespace presenter
