// DiagramScene2: construction, teardown and the edit pane's drawing-tool
// policy (area rectangles follow the view's drag mode; nothing blocks input
// and no floating window is raised after a release).
#include "pictor/DiagramScene2.h"

#include "pictor/EditSceneHost.h"
#include "pictor/QMyView.h"
#include "presenter/WorkModes.h"

#include <QDateTime>
#include <QGraphicsView>
#include <QPalette>
#include <QTimer>

namespace pictor {
EditSceneHost::~EditSceneHost() = default;
}

// The host may be null, which leaves the second window without a parent. The timer is created
// idle; opening a camera starts it.
DiagramScene2::DiagramScene2(QMenu *itemMenu, QObject *parent, pictor::EditSceneHost *host)
    : PageAreaScene(itemMenu, host, parent, QSize(1280, 960)),
      m_host(host),
      m_secondWindow(host ? host->sceneWindow() : nullptr)
{
    m_capture.setPreferMjpg(true);
    m_secondWindow.resize(camera1_w / 4, camera1_h / 4);
    m_secondWindow.move(0, 0);
    m_secondWindow.setModal(false);
    m_secondWindow.hide();

    m_frameTimer = new QTimer(this);
    connect(m_frameTimer, &QTimer::timeout, this, &DiagramScene2::readFarme);
    connect(this, &DiagramScene2::Record_Finish, this, &DiagramScene2::FinishRecording);
    connect(this, &DiagramScene2::CaptureTik2, this, &DiagramScene2::RecordWriteToBuff);

    QPalette pal = palette();
    // White is set for the three colour groups, so the background does not change when the window
    // loses focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Window, Qt::white);
    setPalette(pal);

    // The timer must run before now() reads it, as an unstarted QElapsedTimer has no defined
    // reading.
    m_elapsed.start();
    m_lastCheck = now();
    m_rateStart = m_lastCheck;
}

DiagramScene2::~DiagramScene2()
{
    stopRecord();
    if (m_pumpActive)
        closeCamara0();
    closeCamara1();
    closeCamara0();
    m_frameTimer->stop();
    m_secondWindow.hide();
    m_secondWindow.close();
    removeAreaRect();
}

// Replaces the time source; an empty function goes back to m_elapsed. Both time marks are taken
// again because two clocks need not share an origin, and a mixed difference would upset the
// watchdog in readFarme.
void DiagramScene2::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
    m_lastCheck = now();
    m_rateStart = m_lastCheck;
}

qint64 DiagramScene2::now() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

bool DiagramScene2::startRecord()
{
    // The edit pane never records.
    return true;
}

void DiagramScene2::RecordWriteToBuff()
{
    // Inert: the edit pane's recorder never starts.
}

void DiagramScene2::stopRecord() {}

void DiagramScene2::FinishRecording() {}

// --- drawing-tool policy -------------------------------------------------

bool DiagramScene2::onAreaPath() const
{
    const int mode = host()->workMode();
    return mode == presenter::ScanMode || (mode == presenter::EditMode && host()->selectAreaChecked());
}

bool DiagramScene2::viewDrawsArea() const
{
    // The view's drag mode is the switch for area drawing: applySelectMode sets it and
    // finishAreaDrag sets it back. Without a view the answer is false.
    QGraphicsView *view = firstView();
    return view && view->dragMode() == QGraphicsView::NoDrag;
}

bool DiagramScene2::startsAreaRect() const
{
    return viewDrawsArea();
}

bool DiagramScene2::areaRectFollowsPointer() const
{
    return viewDrawsArea();
}

// Adds a pen part that shrinks as the view is magnified: with baseWidth 2, zoom 0.5 gives 2 + 2 =
// 4 and zoom 4 gives 0.25 + 2 = 2.25. A view of another type counts as zoom 1.
double DiagramScene2::areaRectDrawnWidth(double baseWidth) const
{
    double zoom = 1.0;
    if (auto *view = qobject_cast<pictor::QMyView *>(firstView()))
        zoom = view->zoomFactor();
    // Written as a negated test so that NaN is replaced as well as zero and negative zoom.
    if (!(zoom > 0))
        zoom = 1.0;
    return 1.0 / zoom + baseWidth;
}

// One drag draws one rectangle: hand scrolling makes startsAreaRect false until the view is set to
// NoDrag again, as applySelectMode(true) does.
void DiagramScene2::finishAreaDrag()
{
    if (QGraphicsView *view = firstView())
        view->setDragMode(QGraphicsView::ScrollHandDrag);
}

void DiagramScene2::afterRelease()
{
    // The floating bars stay where they are.
}

bool DiagramScene2::acceptsAllDrops() const
{
    return false;
}

void DiagramScene2::applySelectMode(bool on)
{
    if (QGraphicsView *view = firstView())
        view->setDragMode(on ? QGraphicsView::NoDrag : QGraphicsView::ScrollHandDrag);
    if (!on && areaRect())
        areaRect()->hide();
}
