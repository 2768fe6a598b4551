#include "pictor/PageAreaScene.h"

#include "pictor/LiveSceneHost.h"
#include "presenter/AppConfig.h"
#include "presenter/ScenePageArea.h"

namespace pictor {

PageAreaScene::PageAreaScene(QMenu *itemMenu, LiveSceneHost *host, QObject *parent, QSize frame)
    : AnnotatingScene(itemMenu, host, parent), camera1_w(frame.width()), camera1_h(frame.height()), m_pageHost(host)
{
}

void PageAreaScene::ReCalVideoArea()
{
    if (!m_pageHost)
        return;
    m_videoArea = presenter::recalcVideoArea(*this, *m_pageHost, camera1_w, camera1_h, m_videoArea);
}

void PageAreaScene::ChangeVideoArea()
{
    presenter::changePageArea(*this, m_pageHost);
}

void PageAreaScene::SavePagesize()
{
    presenter::savePageArea(*this, m_pageHost, areaRect(), camera1_w, camera1_h);
}

void PageAreaScene::FSExit()
{
    if (m_pageHost)
        presenter::endPageAreaRedefinition(*m_pageHost, areaRect());
}

}  // namespace pictor
