// DiagramScene: opening, closing, swapping and resizing the cameras, and the
// camera controls.
#include "pictor/DiagramScene.h"
#include "presenter/PictorLog.h"
#include "pictor/ScenePlaceholder.h"

#include "pictor/LiveSceneHost.h"
#include "pictor/PaneLayout.h"
#include "pictor/QMyView.h"

#include "presenter/AppConfig.h"
#include "presenter/WorkModes.h"

#include "capture/CameraControls.h"
#include "capture/CameraPropertyDialog.h"
#include "capture/Errors.h"

#include "platform/Prompter.h"

#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"
#include "player/VideoCapture.h"
#include "player/WidgetRenderer.h"

#include <QDebug>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QThread>
#include <QTime>

#include <cstdio>

namespace {

// Runs from 0 to 86399999 and starts again at midnight, so two readings can be compared only
// within one day.
int msecsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

// Gives an opening player up to 2 seconds to reach the playing state.
void waitUntilPlaying(liveplay::AVPlayer *player)
{
    // Twenty sleeps of 100 ms make the 2 seconds. They block the calling thread; a player that is
    // already playing costs no wait, and one that does not get there is left as it is after the
    // last sleep.
    for (int i = 0; i < 20 && !player->isPlaying(); ++i)
        QThread::msleep(100);
}

}  // namespace

// Takes the member pointer by reference and clears it before the teardown, so a slot that runs
// meanwhile finds no player. The player's own signals are cut off before stop(), and its renderers
// are detached before it is deleted, as the next player uses them again.
void DiagramScene::releasePlayer(liveplay::AVPlayer *&player)
{
    if (!player)
        return;
    liveplay::AVPlayer *p = player;
    player = nullptr;
    // The address tells which member was passed. Raising its counter makes an error still queued
    // for this player differ from the number it captured: one connected as 5 is dropped once the
    // counter reads 6.
    ++(&player == &m_player ? m_mainGeneration : m_secondGeneration);
    p->disconnect();
    if (p->isPlaying())
        p->stop();
    p->unload();
    p->clearVideoRenderers();
    delete p;
}

void DiagramScene::configurePlayer(liveplay::AVPlayer *player, const QVariantHash &options)
{
    player->setInterruptOnTimeout(false);
    player->setInterruptTimeout(30000);
    player->setBufferMode(liveplay::AVPlayer::BufferPackets);
    player->setBufferValue(1);
    player->setOptionsForFormat(options);
}

// Builds the format options for a size and leaves their text form in *text. The rate comes from
// the raw list in high definition, unless the model takes it from the compressed one, and from the
// compressed list otherwise.
QVariantHash DiagramScene::optionsFor(int width, int height, const presenter::FormatRows &compressed,
                                      const presenter::FormatRows &raw, bool highDefinition,
                                      bool rateFromCompressed, QString *text)
{
    const presenter::FormatRows &rows = (highDefinition && !rateFromCompressed) ? raw : compressed;
    // A rate of 0 is taken as no listed rate. When openCamara0 has replaced the size because of a
    // model limit, the original size may still be listed and lends its rate.
    int rate = presenter::listedRate(rows, width, height);
    if (rate == 0 && m_host)
        rate = presenter::listedRate(rows, m_host->orgCameraWidth(), m_host->orgCameraHeight());
    *text = presenter::cameraOptionsText(width, height, rate);
    QVariantHash hash = presenter::cameraOptionsHash(*text);
    // A size from a compressed list is asked for in its compressed format:
    // the device may otherwise pick a raw one at a fraction of the rate.
    if (&rows == &compressed && presenter::isListed(compressed, width, height))
        hash.insert(QStringLiteral("input_format"), QStringLiteral("mjpeg"));
    return hash;
}

void DiagramScene::showPaneToolBar()
{
    m_paneDock->show();
    setSceneRect(0, 0, m_paneDock->width(), m_paneDock->height());
}

void DiagramScene::setExtraRenderer(liveplay::GraphicsItemRenderer *renderer)
{
    m_extraRenderer = renderer;
    // openCamara0 attaches the renderer only while both pointers are non-null, so the two are set
    // together. closeCamara0 clears them, and a caller has to set the renderer again before the
    // next opening.
    m_extraRendererAlive = renderer;
}

void DiagramScene::openCamara0(bool)
{
    if (m_mainIndex < 0 && m_host)
        m_host->scenePrompter().warning(window(), tr("Warnning"), tr("Can't find the main camera!"));
    if (m_camera0Open || m_mainIndex < 0 || !m_host)
        return;
    qCDebug(lcPictor) << "openCamara0 g_iWifiMode=" << g_iWifiMode;
    if (g_iWifiMode != 1)
        return;

    AppConfig &config = m_host->sceneConfig();
    // The index decides where the picture goes: the camera whose index equals m_currentIndex plays
    // in the scene, the other in the second window.
    const bool inScene = m_currentIndex == m_mainIndex;
    int w = camera1_w, h = camera1_h;
    bool highDefinition = config.Info34;
    if (m_secondWindow.cameraWindowState() == 0 && !inScene) {
        w = 640;
        h = 480;
        highDefinition = false;
    }
    m_host->showResolutionMode(highDefinition);
    // Cleared before the limits are tested, so that closeCamara0 does not take over an original
    // size left from an earlier opening.
    m_host->setNeedScaled(false);

    const presenter::ModelTable &models = presenter::defaultModelTable();
    // The first row that names the product decides, even when its limit is not exceeded, because
    // of the break. A limit of 0 is not checked. With maxPixels 5000000, 2592x1944 has 5038848
    // pixels and is replaced by the row's captureSize, while the original size goes to the host.
    // The 64-bit product avoids overflow.
    for (const presenter::CaptureLimitRow &row : models.captureLimits) {
        if (!row.productIds.contains(m_mainProductId, Qt::CaseInsensitive))
            continue;
        const bool above = (row.maxWidth > 0 && w > row.maxWidth)
                           || (row.maxPixels > 0 && qint64(w) * h > row.maxPixels);
        if (above) {
            m_host->setOrgCameraSize(w, h);
            m_host->setNeedScaled(true);
            w = row.captureSize.width();
            h = row.captureSize.height();
        }
        break;
    }

    if (inScene)
        ReCalVideoArea();
    const bool rateFromCompressed = models.rateFromCompressed.contains(m_mainProductId, Qt::CaseInsensitive);
    const QVariantHash options = optionsFor(w, h, m_mainFormats.compressed, m_mainFormats.raw, highDefinition,
                                            rateFromCompressed, &m_mainOptionsText);
    qCDebug(lcPictor) << "opts=" << m_mainOptionsText;

    releasePlayer(m_player);
    m_player = new liveplay::AVPlayer();
    if (inScene)
        m_player->setRenderer(m_renderer);
    else
        m_player->setRenderer(m_secondWindow.video());
    m_renderer->setOutAspectRatioMode(liveplay::VideoRenderer::VideoAspectRatio);
    if (m_extraRenderer && m_extraRendererAlive) {
        m_player->addVideoRenderer(m_extraRenderer);
        m_extraRenderer->resizeRenderer(w, h);
    }
    // The lambda copies the host pointer, so the host must stay alive as long as pictures can
    // arrive.
    pictor::LiveSceneHost *host = m_host;
    connect(m_player->videoCapture(), &liveplay::VideoCapture::imageCaptured, this,
            [host](const QImage &image) { host->imageCaptured(image); });
    if (inScene)
        m_renderer->resizeRenderer(w, h);
    configurePlayer(m_player, options);

    qCDebug(lcPictor) << "playname=" << m_mainUrl;
    // Queued, and only for this player: an error may release the player, and
    // one of a player released meanwhile is old news.
    const quint64 generation = ++m_mainGeneration;
    connect(
        m_player, &liveplay::AVPlayer::error, this,
        [this, generation](const liveplay::AVError &e) {
            if (generation == m_mainGeneration && m_player)
                onAVPlayerError(e);
        },
        Qt::QueuedConnection);
    connect(m_player, &liveplay::AVPlayer::paused, this, &DiagramScene::onAVPause);
    m_player->play(m_mainUrl);
    m_mainStartedTime = msecsSinceMidnight();

    if (inScene) {
        // The still and the video take turns in the scene: m_shownItem names the one in use, and
        // switchToOtherCamera reads it to tell live video from a still.
        m_pictureItem->hide();
        m_renderer->show();
        m_shownItem = m_renderer;
    } else {
        m_secondWindow.show();
        m_secondWindow.video()->show();
    }
    m_camera0Open = true;
    m_openedTime = msecsSinceMidnight();
    if (inScene) {
        m_paneDock->hide();
        m_host->FitToView();
    }
    qCDebug(lcPictor) << "openCamera0 over";
    if (models.scanCallbackModels.contains(m_mainProductId, Qt::CaseInsensitive) && !config.Info34)
        m_host->startScanCallbackTimer(2000);
}

// Unlike openCamara0, a call while the camera is open closes it and opens it afresh. In the scene
// it uses the camera1 size, in the window the camera2 size, or 640x480 in window state 0.
void DiagramScene::openCamara1()
{
    if (m_camera1Open)
        closeCamara1();
    if (m_secondIndex < 0) {
        if (m_host) {
            m_host->scenePrompter().warning(window(), tr("Warnning"), tr("Can't find the second camera!"));
            m_host->uncheckSecondCamera();
        }
        return;
    }
    if (!m_host)
        return;
    qCDebug(lcPictor) << "openCamara1";

    const AppConfig &config = m_host->sceneConfig();
    const bool inScene = m_currentIndex == m_secondIndex;
    int w = inScene ? camera1_w : camera2_w;
    int h = inScene ? camera1_h : camera2_h;
    bool highDefinition = config.Info34;
    if (m_secondWindow.cameraWindowState() == 0 && !inScene) {
        w = 640;
        h = 480;
        highDefinition = false;
    }
    m_secondWindow.setImage(
        pictor::scenePlaceholder(QSize(400, 300), Qt::green, tr("Initializing video,  please wait ...")).toImage());

    const QVariantHash options = optionsFor(w, h, m_secondFormats.compressed, m_secondFormats.raw, highDefinition,
                                            false, &m_secondOptionsText);
    qCDebug(lcPictor) << m_secondOptionsText;
    if (inScene)
        ReCalVideoArea();

    // A player still present is used again. Its connections to this scene are cut first, because
    // they are made anew below and each error or picture would otherwise arrive twice.
    if (m_player2) {
        m_player2->disconnect(this);
        m_player2->videoCapture()->disconnect(this);
        if (m_player2->isPlaying())
            m_player2->stop();
        m_player2->clearVideoRenderers();
    } else {
        m_player2 = new liveplay::AVPlayer();
    }
    if (inScene) {
        m_renderer->resizeRenderer(camera1_w, camera1_h);
        m_player2->setRenderer(m_renderer);
    } else {
        m_player2->setRenderer(m_secondWindow.video());
    }
    pictor::LiveSceneHost *host = m_host;
    connect(m_player2->videoCapture(), &liveplay::VideoCapture::imageCaptured, this,
            [host](const QImage &image) { host->imageCaptured(image); });
    configurePlayer(m_player2, options);
    const quint64 generation = ++m_secondGeneration;
    connect(
        m_player2, &liveplay::AVPlayer::error, this,
        [this, generation](const liveplay::AVError &e) {
            if (generation == m_secondGeneration && m_player2)
                onSecondPlayerError(e);
        },
        Qt::QueuedConnection);
    m_player2->play(m_secondUrl);
    qCDebug(lcPictor) << m_secondUrl;
    m_secondStartedTime = msecsSinceMidnight();

    if (!inScene) {
        m_secondWindow.show();
        m_secondWindow.video()->show();
        m_secondWindow.showButtons(true);
    } else {
        m_pictureItem->hide();
        m_renderer->show();
        m_shownItem = m_renderer;
        m_paneDock->hide();
        m_host->FitToView();
    }
    qCDebug(lcPictor) << "openCamara1 end";
    delete m_secondFrame;
    m_secondFrame = new QImage(w, h, QImage::Format_RGB888);
    m_camera1Open = true;
    if (QWidget *win = window())
        win->activateWindow();
}

void DiagramScene::closeCamara0()
{
    if (!m_camera0Open)
        return;
    m_camera0Open = false;
    qCDebug(lcPictor) << "closeCamara0";
    if (m_player) {
        // A player that is still opening gets time to start before it is stopped and released.
        waitUntilPlaying(m_player);
        releasePlayer(m_player);
    }
    if (m_host && m_host->needScaled()) {
        camera1_w = m_host->orgCameraWidth();
        camera1_h = m_host->orgCameraHeight();
        m_host->setNeedScaled(false);
    }
    setExtraRenderer(nullptr);
    if (m_currentIndex == m_mainIndex) {
        m_renderer->hide();
        m_shownItem = m_pictureItem;
        showPaneToolBar();
    } else {
        m_secondWindow.hide();
    }
}

void DiagramScene::closeCamara1()
{
    if (!m_camera1Open)
        return;
    qCDebug(lcPictor) << "closeCamara1";
    const bool inWindow = m_currentIndex == m_mainIndex;
    if (inWindow) {
        m_secondWindow.hide();
    } else {
        m_renderer->hide();
        m_shownItem = m_pictureItem;
    }
    if (m_player2) {
        waitUntilPlaying(m_player2);
        releasePlayer(m_player2);
    }
    if (m_currentIndex == m_secondIndex)
        showPaneToolBar();
    m_camera1Open = false;
    if (m_host)
        m_host->uncheckPanelCameraButtons();
}

// Closes the camera in the second window, which is the one m_currentIndex does not name. With main
// 0, second 1 and m_currentIndex 1 after a switch, closeCamara0 runs and m_savedIndex brings the
// index back to 0.
void DiagramScene::closeCurrentCamera()
{
    if (m_host)
        m_host->uncheckPanelCameraButtons();
    if (m_currentIndex == m_mainIndex)
        closeCamara1();
    else
        closeCamara0();
    // The index goes back only after the closing, because the close methods use it to tell the
    // window from the scene.
    const int state = m_secondWindow.cameraWindowState();
    if (state == 1 || state == 2)
        m_currentIndex = m_savedIndex;
    // A compare pane whose live camera went into the window gets it back.
    const bool giveBack = m_liveBeforeWindow && state == 1 && m_host && m_host->workMode() == presenter::CompareMode
                          && m_currentIndex == m_mainIndex && !m_camera0Open;
    m_liveBeforeWindow = false;
    if (giveBack) {
        openCamara0(false);
        // The live picture keeps the fit it had before the still took its place.
        for (QGraphicsView *view : views())
            view->resetTransform();
        m_host->FitToView();
    }
}

void DiagramScene::showCapture(const QImage &image)
{
    if (image.isNull())
        return;
    // A picture put here stays: the live camera does not take its place again.
    m_liveBeforeWindow = false;
    showStill(QPixmap::fromImage(image));
}

void DiagramScene::showStill(const QPixmap &still)
{
    m_picture = still;
    m_pictureItem->setPixmap(still);
    m_pictureItem->setPos(0, 0);
    m_pictureItem->setScale(1.0);
    m_pictureItem->setRotation(0);
    setSceneRect(0, 0, still.width(), still.height());
    m_renderer->hide();
    m_pictureItem->show();
    m_shownItem = m_pictureItem;
    m_paneDock->hide();
    // The pane need not be the focused one: its own views fit the picture as
    // Fit View does, by the item's scale over an unscaled view (a scaled view
    // would take the next fit twice).
    const QPointF middle(still.width() / 2.0, still.height() / 2.0);
    // Scaling about the middle keeps that point in place, so centerOn(middle) below holds whatever
    // the factor is.
    m_pictureItem->setTransformOriginPoint(middle);
    for (QGraphicsView *view : views()) {
        view->resetTransform();
        const std::optional<double> factor =
            pictor::panes::fitFactor(still.width(), still.height(), 0, view->width(), view->height());
        if (factor) {
            m_pictureItem->setScale(*factor);
            if (auto *paneView = qobject_cast<pictor::QMyView *>(view))
                paneView->setZoomFactor(*factor);
        }
        view->centerOn(middle);
    }
}

void DiagramScene::switchToOtherCamera()
{
    if (DiagramScene *first = m_host ? m_host->firstPaneScene() : nullptr) {
        // A compare pane that shows the live camera keeps its last picture
        // while the camera plays in the window, and is live again after it.
        const bool live = m_host->workMode() == presenter::CompareMode && first->m_camera0Open
                          && first->m_currentIndex == first->m_mainIndex && first->m_shownItem == first->m_renderer;
        // The frame is taken before the camera closes, as closing releases the player that feeds
        // the renderer.
        const QPixmap still = live ? first->m_renderer->GetCurrentFrame() : QPixmap();
        if (first->m_currentIndex == first->m_mainIndex)
            first->closeCamara0();
        else
            first->closeCamara1();
        if (live) {
            first->m_liveBeforeWindow = true;
            // showStill is called directly, since showCapture would clear the mark just set.
            if (!still.isNull())
                first->showStill(still);
        }
    }
    // The camera in the window is closed before the indexes change over; afterwards the close
    // methods would take it for the one in the scene.
    if (m_camera1Open && m_currentIndex == m_mainIndex)
        closeCamara1();
    if (m_camera0Open && m_currentIndex == m_secondIndex)
        closeCamara0();

    m_savedIndex = m_currentIndex;
    // From here the roles are exchanged. With main 0 and second 1, an index of 0 is saved and
    // becomes 1, so openCamara0 below plays the main camera in the window.
    m_currentIndex = m_currentIndex == m_mainIndex ? m_secondIndex : m_mainIndex;

    m_secondWindow.setImage(
        pictor::scenePlaceholder(QSize(400, 300), Qt::green, tr("Initializing video,  please wait ...")).toImage());
    m_secondWindow.show();
    m_secondWindow.video()->hide();

    if (m_currentIndex == m_mainIndex)
        openCamara1();
    else
        openCamara0(false);
    m_secondWindow.show();
    m_secondWindow.video()->show();
    m_secondWindow.showButtons(true);

    delete m_secondFrame;
    m_secondFrame = new QImage(camera2_w, camera2_h, QImage::Format_RGB888);
    if (QWidget *win = window())
        win->activateWindow();
}

// The camera is closed first because closeCamara0 may write the host's original size into
// camera1_w and camera1_h, which would undo the new choice. An index outside the list returns
// after that, with the camera closed and no new size stored.
void DiagramScene::ChangeVideoSize(int index)
{
    const bool secondInScene = m_currentIndex == m_secondIndex && m_secondIndex >= 0;
    if (secondInScene)
        closeCamara1();
    else
        closeCamara0();
    if (!m_host)
        return;
    AppConfig &config = m_host->sceneConfig();
    const presenter::FormatLists &lists = secondInScene ? m_secondFormats : m_mainFormats;
    // Info34 chooses the list, so the same index can mean two different sizes.
    const presenter::FormatRows &rows = config.Info34 ? lists.raw : lists.compressed;
    if (index < 0 || index >= rows.size())
        return;
    camera1_w = rows[index].width;
    camera1_h = rows[index].height;
    config.Info23 = index;
    qCDebug(lcPictor) << "changeVideoSize " << index << " camera1_w=" << camera1_w;
    qCDebug(lcPictor) << "ChangeVideoSize step1";
    ReCalVideoArea();
    // In the modes listed the camera opens again at the new size; in others the size is kept for a
    // later opening.
    switch (m_host->workMode()) {
    case 0:
    case 3:
    case 6:
    case 7:
    case 9:
        if (secondInScene)
            openCamara1();
        else
            openCamara0(false);
        m_host->FitToView();
        break;
    default:
        break;
    }
}

void DiagramScene::onAVPlayerError(const liveplay::AVError &error)
{
    qCDebug(lcPictor) << "onAVPlayerError" << error.string();
    // Releasing first leaves m_player null, which spares closeCamara0 its wait of up to 2 seconds;
    // the rest of the closing still runs if m_camera0Open is set.
    releasePlayer(m_player);  // it has ended: nothing to wait for
    closeCamara0();
    if (m_host)
        m_host->scenePrompter().warning(nullptr, tr("Error"), tr("Camera error!"));
}

void DiagramScene::onSecondPlayerError(const liveplay::AVError &error)
{
    qCDebug(lcPictor) << "second camera error" << error.string();
    releasePlayer(m_player2);
    closeCamara1();
}

void DiagramScene::onAVPause(bool paused)
{
    qCDebug(lcPictor) << "onAVPause" << paused;
}

// Returns Ok whatever the prompt answered, and also without a host, when no message is shown.
int DiagramScene::warnNoCamera()
{
    if (m_host)
        m_host->scenePrompter().warning(nullptr, tr("Warnning"), tr("Can't find the camera! Or camera invalid!"));
    return QMessageBox::Ok;
}

void DiagramScene::showCameraPropertyPage()
{
    if (m_mainIndex < 0 || m_mainNode.isEmpty())
        return;
    // The controls are opened from the device node and not from the player, so the page does not
    // need an open camera. The dialog takes over their ownership.
    std::unique_ptr<capture::CameraControls> controls = capture::openCameraControls(m_mainNode.toStdString());
    if (controls)
        capture::showCameraPropertyDialog(std::move(controls), m_mainName.toStdString());
}

// Gives the controls of the main camera's player, or null when the camera is closed or not loaded
// within kLoadWaitMs. It looks every 30 ms and blocks the calling thread meanwhile. The pointer
// comes from m_player, so callers here fetch it anew for each call.
capture::CameraControls *DiagramScene::loadedControls()
{
    if (!m_player || !m_camera0Open)
        return nullptr;
    QElapsedTimer waited;
    waited.start();
    while (!m_player->isLoaded()) {
        if (waited.elapsed() >= kLoadWaitMs)
            return nullptr;
        QThread::msleep(30);
    }
    return m_player->cameraControls();
}

namespace {

// A null c gives false before anything is read. The range comes first; both calls get the same
// flags pointer, and get() runs last. On false the outputs may be partly filled and should not be
// used.
bool readControl(capture::CameraControls *c, capture::CameraControls::Family family, long property, long *min,
                 long *max, long *step, long *value, long *flags, long *defaultValue)
{
    return c && c->getRange(family, property, min, max, step, defaultValue, flags)
           && c->get(family, property, value, flags);
}

// The range is read first for two reasons: it shows that the device has the property, else
// kErrPropertyNotFound is returned, and it yields the default that is sent with FlagAuto. In
// automatic mode the caller's value and flags are ignored.
int writeControl(capture::CameraControls *c, capture::CameraControls::Family family, long property, long value,
                 long flags, bool automatic)
{
    long min = 0, max = 0, step = 0, def = 0, caps = 0, current = 0, currentFlags = 0;
    if (!c->getRange(family, property, &min, &max, &step, &def, &caps)
        || !c->get(family, property, &current, &currentFlags))
        return capture::kErrPropertyNotFound;
    return automatic ? c->set(family, property, def, capture::CameraControls::FlagAuto)
                     : c->set(family, property, value, flags);
}

}  // namespace

bool DiagramScene::getCameraControl(long property, long *min, long *max, long *step, long *value, long *flags,
                                    long *defaultValue)
{
    return readControl(loadedControls(), capture::CameraControls::CameraControl, property, min, max, step, value,
                       flags, defaultValue);
}

bool DiagramScene::getVideoProcAmp(long property, long *min, long *max, long *step, long *value, long *flags,
                                   long *defaultValue)
{
    return readControl(loadedControls(), capture::CameraControls::VideoProcAmp, property, min, max, step, value,
                       flags, defaultValue);
}

// A camera that is closed or not loaded gives kErrNotFound; a property it lacks gives
// kErrPropertyNotFound from writeControl.
int DiagramScene::setCameraControl(long property, long value, long flags, bool automatic)
{
    capture::CameraControls *c = loadedControls();
    if (!c)
        return capture::kErrNotFound;
    return writeControl(c, capture::CameraControls::CameraControl, property, value, flags, automatic);
}

int DiagramScene::setVideoSetting(long property, long value, long flags, bool automatic)
{
    capture::CameraControls *c = loadedControls();
    if (!c) {
        std::printf("setVideoSetting - QueryInterface Error\n");
        return capture::kErrNotFound;
    }
    return writeControl(c, capture::CameraControls::VideoProcAmp, property, value, flags, automatic);
}

bool DiagramScene::readCameraRegister1005(uchar *out)
{
    capture::CameraControls *c = loadedControls();
    // The null tests come before the read, so a missing camera or a null out gives false without a
    // register access.
    return c && out && c->readRegister(0x1005, out);
}

bool DiagramScene::readCameraRegister1700(uchar *out)
{
    capture::CameraControls *c = loadedControls();
    return c && out && c->readRegister(0x1700, out);
}

bool DiagramScene::initCameraKeys()
{
    capture::CameraControls *c = loadedControls();
    if (!c)
        return false;
    // The result reports the first write alone; the second is made whether or not the first
    // succeeded, and its outcome is not returned.
    const bool first = c->writeRegister(0x1700, 2);
    c->writeRegister(0x1007, 0xF0);
    return first;
}
