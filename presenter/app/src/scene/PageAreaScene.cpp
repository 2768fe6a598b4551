/*
 * Gives a scene its page area, the state of a two-sided scan, and the start of a white board or a
 * chosen picture. The area work is passed to shared functions together with the scene, its host
 * and the camera frame size fixed at construction. A two-sided scan is switched on, stores its
 * first page and drops it again at the end. The host may be null, in which case requests that need
 * it are skipped.
 */
#include "pictor/PageAreaScene.h"

#include "pictor/LiveSceneHost.h"
#include "presenter/AppConfig.h"
#include "presenter/ScenePageArea.h"
#include "presenter/WorkModes.h"

#include "platform/Prompter.h"

namespace pictor {

PageAreaScene::PageAreaScene(QMenu *itemMenu, LiveSceneHost *host, QObject *parent, QSize frame)
    : AnnotatingScene(itemMenu, host, parent), camera1_w(frame.width()), camera1_h(frame.height()), m_pageHost(host)
{
}

void PageAreaScene::ReCalVideoArea()
{
    if (!m_pageHost)
        return;
    // The previous area goes in and the result replaces it, so each calculation can build on the
    // last.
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

void PageAreaScene::startTwoSidedScan()
{
    m_twoSided = true;
}

void PageAreaScene::CapturePage1(const QImage &image)
{
    // Copies the left half. The QRect of two points includes both corners, hence the -1: an image
    // of 2000 x 1500 gives corner (999, 1499) and a page of 1000 x 1500.
    m_page1 = image.copy(QRect(QPoint(0, 0), QPoint(image.width() / 2 - 1, image.height() - 1)));
}

void PageAreaScene::endTwoSidedScan()
{
    m_twoSided = false;
    m_page1 = QImage();
}

QWidget *PageAreaScene::window() const
{
    return m_pageHost ? m_pageHost->sceneWindow() : nullptr;
}

void PageAreaScene::startBoardOrPicture(int workMode, QSize boardSize)
{
    if (workMode == presenter::WhiteboardMode) {
        setSceneRect(0, 0, boardSize.width(), boardSize.height());
        m_picture = QPixmap(boardSize);
        m_picture.fill(Qt::white);
        update();
    }
    if (workMode == presenter::PictureMode && m_pageHost) {
        platform::FileRequest request;
        request.kind = platform::FileDialogKind::OpenFile;
        request.parent = window();
        request.filter = tr("jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)");
        const platform::FileAnswer answer = m_pageHost->scenePrompter().askFiles(request);
        // A cancelled dialog returns no path, and the scene stays as it is.
        if (!answer.paths.isEmpty() && !answer.paths.first().isEmpty())
            showPicture(answer.paths.first());
    }
}

void PageAreaScene::OCR_to_filename()
{
    if (m_pageHost)
        m_pageHost->nameByText(false);
}

void PageAreaScene::BCR_to_filename()
{
    if (m_pageHost)
        m_pageHost->nameByText(true);
}

}  // namespace pictor
