#pragma once
// What Pictor's live and edit scenes share of the page area: the document
// camera's frame size, the part of the frame the page takes, and the slots
// of a page size chosen again and of a redefinition ("Save Area", "Cancel").

#include "presenter/AnnotatingScene.h"

#include <QRect>
#include <QSize>

class QMenu;

namespace pictor {

class LiveSceneHost;

class PageAreaScene : public AnnotatingScene {
    Q_OBJECT

public:
    QRect videoArea() const { return m_videoArea; }

public slots:
    // A page size chosen again: the area follows; in scan mode the view fits it.
    void ChangeVideoArea();
    // The page area for the frame size, the host's mode and settings; the
    // scene rectangle follows it.
    void ReCalVideoArea();
    // "Save Area": the redefined area becomes the page size's rectangle.
    void SavePagesize() override;
    // Ends a redefinition and hides the area rectangle.
    void FSExit() override;

protected:
    // `frame`: the document camera's frame size until the camera gives one.
    PageAreaScene(QMenu *itemMenu, LiveSceneHost *host, QObject *parent, QSize frame);

    int camera1_w, camera1_h;
    QRect m_videoArea = QRect(QPoint(0, 0), QPoint(-1, -1));

private:
    LiveSceneHost *m_pageHost;
};

}  // namespace pictor
