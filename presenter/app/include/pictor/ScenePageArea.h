#pragma once
// The page-area steps both camera scenes share: the area and scene rectangle
// for the host's mode and settings, storing a redefined area, ending the
// redefinition.

#include <QRect>

class DiagramItem;
class QGraphicsScene;

namespace pictor {

class LiveSceneHost;

// The page area of a frameWidth x frameHeight frame (previous kept for page
// index 5); the scene rectangle follows it when valid.
QRect recalcVideoArea(QGraphicsScene &scene, LiveSceneHost &host, int frameWidth, int frameHeight,
                      const QRect &previous);

// Stores the area rectangle's part of the frame (the whole frame without one)
// as the current page size's rectangle (page indexes 1 to 4 only).
void storePageArea(LiveSceneHost &host, const DiagramItem *areaRect, int frameWidth, int frameHeight);

// Ends a page-area redefinition and hides the area rectangle.
void endPageAreaRedefinition(LiveSceneHost &host, DiagramItem *areaRect);

}  // namespace pictor
