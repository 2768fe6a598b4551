#pragma once
// The page-area steps the camera scenes share: the area and scene rectangle
// for the host's mode and settings, storing a redefined area, ending the
// redefinition. Templates over the scene's host, which gives sceneConfig()
// (a settings record with Info15 and ps), workMode(), areaSelecting(),
// sceneViewRotation(), setAreaSelection() and endAreaRedefinition().

#include "presenter/DiagramItem.h"
#include "presenter/LiveSceneRules.h"
#include "presenter/WorkModes.h"

#include <QGraphicsScene>
#include <QRect>

namespace presenter {

// The page area of a frameWidth x frameHeight frame (previous kept for page
// index 5); the scene rectangle follows it when valid.
template <class Host>
QRect recalcVideoArea(QGraphicsScene &scene, Host &host, int frameWidth, int frameHeight, const QRect &previous)
{
    const auto &config = host.sceneConfig();
    const int mode = host.workMode();
    const QRect area =
        pageArea(frameWidth, frameHeight, config.Info15, host.areaSelecting(), mode, config.ps, previous);
    const QSize size = pageSceneSize(area, mode, host.sceneViewRotation());
    if (size.isValid())
        scene.setSceneRect(0, 0, size.width(), size.height());
    return area;
}

// The frame pixels under the area rectangle (the whole frame without one).
QRect areaRectPixels(const DiagramItem *areaRect, int frameWidth, int frameHeight);

// Stores the area rectangle's part of the frame (the whole frame without one)
// as the current page size's rectangle (page indexes 1 to 4 only).
template <class Host>
void storePageArea(Host &host, const DiagramItem *areaRect, int frameWidth, int frameHeight)
{
    const QRect area = areaRectPixels(areaRect, frameWidth, frameHeight);
    auto &config = host.sceneConfig();
    if (config.Info15 >= 1 && config.Info15 <= 4)
        config.ps[config.Info15 - 1] = pageRectFromArea(area, frameWidth, frameHeight);
}

// Ends a page-area redefinition and hides the area rectangle.
template <class Host>
void endPageAreaRedefinition(Host &host, DiagramItem *areaRect)
{
    // Ends the redefinition only: the main window stays open.
    host.setAreaSelection(false);
    if (areaRect)
        areaRect->hide();
    host.endAreaRedefinition();
}

// A page size chosen again: the scene recomputes its page area (Scene gives
// ReCalVideoArea()) and, in scan mode, the view fits it.
template <class Scene, class Host>
void changePageArea(Scene &scene, Host *host)
{
    scene.ReCalVideoArea();
    if (host && host->workMode() == ScanMode)
        host->FitToView();
}

// "Save Area": the redefined area is stored, the scene recomputes its page
// area, the view fits it and the redefinition ends (Scene gives
// ReCalVideoArea() and FSExit()).
template <class Scene, class Host>
void savePageArea(Scene &scene, Host *host, const DiagramItem *areaRect, int frameWidth, int frameHeight)
{
    if (!host)
        return;
    storePageArea(*host, areaRect, frameWidth, frameHeight);
    scene.ReCalVideoArea();
    host->FitToView();
    scene.FSExit();
}

}  // namespace presenter
