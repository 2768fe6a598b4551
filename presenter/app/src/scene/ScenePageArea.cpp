/*
 * Carries the page area between the camera frame, the scene and the settings. recalcVideoArea
 * works out the area with the help of the stored page rectangles and sizes the scene to it,
 * storePageArea writes the chosen rectangle back into them, and endPageAreaRedefinition leaves
 * selection mode. The host's config is the shared state between storing and recalculating.
 */
#include "pictor/ScenePageArea.h"

#include "pictor/LiveSceneHost.h"
#include "pictor/LiveSceneRules.h"
#include "presenter/AppConfig.h"
#include "presenter/DiagramItem.h"

#include <QGraphicsScene>

#include <cmath>

namespace pictor {

QRect recalcVideoArea(QGraphicsScene &scene, LiveSceneHost &host, int frameWidth, int frameHeight,
                      const QRect &previous)
{
    const AppConfig &config = host.sceneConfig();
    const int mode = host.workMode();
    const QRect area =
        pageArea(frameWidth, frameHeight, config.Info15, host.areaSelecting(), mode, config.ps, previous);
    const QSize size = pageSceneSize(area, mode, host.sceneViewRotation());
    if (size.isValid())
        scene.setSceneRect(0, 0, size.width(), size.height());
    return area;
}

void storePageArea(LiveSceneHost &host, const DiagramItem *areaRect, int frameWidth, int frameHeight)
{
    QRect area(0, 0, frameWidth, frameHeight);
    if (areaRect) {
        const QPointF pos = areaRect->scenePos();
        const int x = int(std::trunc(pos.x()));
        const int y = int(std::trunc(pos.y()));
        // QRect corners are inclusive, hence the - 1: x 10 and itemWidth 100.9 give columns 10 to
        // 109.
        area = QRect(QPoint(x, y), QPoint(x + int(std::trunc(areaRect->itemWidth)) - 1,
                                          y + int(std::trunc(areaRect->itemHeight)) - 1));
    }
    AppConfig &config = host.sceneConfig();
    // Info15 counts from 1; outside 1 to 4 nothing is stored.
    if (config.Info15 >= 1 && config.Info15 <= 4)
        config.ps[config.Info15 - 1] = pageRectFromArea(area, frameWidth, frameHeight);
}

void endPageAreaRedefinition(LiveSceneHost &host, DiagramItem *areaRect)
{
    // Ends the redefinition only: the main window stays open.
    host.setAreaSelection(false);
    if (areaRect)
        areaRect->hide();
    host.endAreaRedefinition();
}

}  // namespace pictor
