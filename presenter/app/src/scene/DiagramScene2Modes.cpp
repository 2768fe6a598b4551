// DiagramScene2: work modes, pictures, page area, two-sided scan, naming by
// text and painting.
#include "pictor/DiagramScene2.h"
#include "pictor/ScenePicture.h"
#include "pictor/ScenePlaceholder.h"
#include "presenter/WorkModes.h"

#include "pictor/EditSceneHost.h"
#include "presenter/LiveSceneRules.h"
#include "presenter/TwoSidedGuidance.h"

#include "presenter/AppConfig.h"

#include "platform/Prompter.h"

#include <QFont>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTime>


void DiagramScene2::switchMode(int workMode)
{
    // Picture mode is let through again so that a further picture can be started in the same mode.
    if (workMode == m_sceneMode && workMode != presenter::PictureMode)
        return;
    applySelectMode(false);
    if (m_host)
        m_host->deleteAllItem();
    m_sceneMode = workMode;
    m_picture = QPixmap(1, 1);
    m_picture.fill(Qt::white);
    update();

    if (workMode == presenter::ScanMode || workMode == presenter::ManageMode || workMode == presenter::EditMode)
        closeCamara1();
    if (workMode == presenter::ScanMode || workMode == presenter::ManageMode || workMode == presenter::EditMode
        || workMode == presenter::WhiteboardMode || workMode == presenter::PictureMode
        || workMode == presenter::CameraMode) {
        closeCamara0();
        if (m_host)
            m_host->FitToView();
    }
    if (workMode == presenter::ScanMode || workMode == presenter::CameraMode
        || workMode == presenter::BothCamerasMode || workMode == presenter::MainCameraMode) {
        // The size list is empty unless device sizes were listed.
        const int index = m_sizeIndex;
        if (index >= 0 && index < m_sizeList.size()) {
            camera1_w = m_sizeList[index].width();
            camera1_h = m_sizeList[index].height();
        }
        ReCalVideoArea();
        if (m_host && m_host->workMode() == presenter::ScanMode)
            m_host->FitToView();
        // Scan and camera mode closed the main camera above, so it opens at the size just chosen.
        // In the other two modes an open main camera keeps running, as openCamara0 returns at
        // once.
        openCamara0();
        // Runs for the two-camera mode as well; the second camera is then opened afresh below.
        closeCamara1();
    }
    if (workMode == presenter::SecondCameraMode || workMode == presenter::BothCamerasMode)
        openCamara1();
    QSize desktop(0, 0);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->geometry().size();
    startBoardOrPicture(workMode, desktop);
    if (m_host) {
        m_host->FitToView();
        m_host->setSceneViewRotation(0);
    }
}

QPixmap DiagramScene2::placeholder(const QString &text) const
{
    QSize size(640, 480);
    if (QGraphicsView *view = firstView())
        size = view->size() - QSize(2, 2);
    // The view may be smaller than the two pixels taken off: 1x300 would give -1x298, which
    // expandedTo turns into 1x298. Without a view 640x480 is used.
    return pictor::scenePlaceholder(size.expandedTo(QSize(1, 1)), Qt::white, text);
}

bool DiagramScene2::showPicture(const QString &path)
{
    // Without a host the mode is taken as one that is neither scan, edit nor manage, so a PDF gets
    // an empty text and the scene rectangle is still set.
    const int mode = m_host ? m_host->workMode() : presenter::SecondCameraMode;
    if (path.endsWith(QStringLiteral(".PDF"), Qt::CaseInsensitive)) {
        QString text;
        if (mode == presenter::EditMode)
            text = tr("Can't edit !");
        else if (mode == presenter::ManageMode)
            text = tr("Can't display !");
        m_picture = placeholder(text);
    } else if (!path.isEmpty() && m_host) {
        // A refused or unreadable file (the user is told why) leaves the
        // picture and its edits as they were.
        const QPixmap read = pictor::openScenePicture(path, m_host->scenePrompter(), window());
        if (read.isNull())
            return false;
        m_picture = read;
    } else {
        m_picture = QPixmap();
    }
    // In scan mode the background shows m_frame, so the scene rectangle must keep the live frame's
    // size.
    if (mode != presenter::ScanMode) {
        setSceneRect(0, 0, m_picture.width(), m_picture.height());
        update();
    }
    return true;
}

// Drawn items are merged into a copy; m_picture itself stays unchanged and can be merged again
// later. With nothing drawn the stored picture is returned as it is.
QPixmap DiagramScene2::pictureAsShown()
{
    if (m_picture.isNull() || !hasDrawnItems())
        return m_picture;
    return QPixmap::fromImage(pictureWithItems(m_picture.toImage()));
}

void DiagramScene2::fitSceneToPicture()
{
    setSceneRect(0, 0, m_picture.width(), m_picture.height());
    update();
}

void DiagramScene2::ChangeVideoSize(int index)
{
    if (index < 0 || index >= m_sizeList.size() || !m_host)
        return;
    // The size must be set before openCamara0, which asks the device for it and then stores the
    // size granted. In modes not listed below only the size and m_sizeIndex are kept, and
    // switchMode reads that index at a later change of mode.
    camera1_w = m_sizeList[index].width();
    camera1_h = m_sizeList[index].height();
    m_sizeIndex = index;
    ReCalVideoArea();
    closeCamara0();
    const int mode = m_host->workMode();
    if (mode == presenter::ScanMode || mode == presenter::SecondCameraMode || mode == presenter::CameraMode
        || mode == presenter::BothCamerasMode) {
        openCamara0();
        m_host->FitToView();
    }
}

void DiagramScene2::drawBackground(QPainter *painter, const QRectF &)
{
    if (paintingItemsOnly())
        return;
    if (m_sceneMode == presenter::ScanMode || m_sceneMode == presenter::CameraMode
        || m_sceneMode == presenter::BothCamerasMode) {
        painter->drawImage(QPointF(0, 0), m_frame);
        if (m_twoSided)
            paintGuidance(painter);
        if (m_host && m_host->timedScanRunning())
            m_host->showTimedScanPrompt(
                presenter::timedScanPrompt(m_host->timedScanTaken(), m_host->sceneConfig().Info14));
        // Passes true on even seconds and false on odd ones: second 42 gives true, 43 false. The
        // change comes with the next repaint, which readFarme asks for with each fresh main frame.
        if (m_host && m_host->currentSceneRecording())
            m_host->showRecordMark(currentSecond() % 2 == 0);
        return;
    }
    painter->drawPixmap(QPointF(0, 0), m_picture);
}

int DiagramScene2::currentSecond() const
{
    return m_secondsClock ? m_secondsClock() : QTime::currentTime().second();
}

// A null m_page1 means the first side is still to be scanned: the text stands in the right half
// and the outline marks the left. Afterwards the halves change over. The outline is drawn on odd
// seconds, so it blinks once every two seconds.
void DiagramScene2::paintGuidance(QPainter *painter)
{
    const int width = int(sceneRect().width());
    const int height = int(sceneRect().height());
    const presenter::GuidanceStyle style = presenter::guidanceStyle(height);
    painter->save();
    painter->setPen(QPen(QColor(0, 0, 200), style.penWidth));
    QFont font(QStringLiteral("Arial"), style.fontPointSize, 50);
    painter->setFont(font);
    const QRect left = presenter::guidanceLeftHalf(width, height);
    const QRect right = presenter::guidanceRightHalf(width, height);
    const bool outline = currentSecond() % 2 == 1;
    if (m_page1.isNull()) {
        painter->fillRect(right, Qt::white);
        painter->drawText(right, Qt::AlignCenter | Qt::TextWordWrap, presenter::guidanceFirstSideText());
        if (outline)
            painter->drawRect(left);
    } else {
        // The first page is painted before the text, which lies on top of it in the left half.
        painter->drawImage(QPointF(0, 0), m_page1);
        painter->drawText(left, Qt::AlignCenter | Qt::TextWordWrap, presenter::guidanceSecondSideText());
        if (outline)
            painter->drawRect(right);
    }
    painter->restore();
}
