/*
 * Shows the latest picture given to setPicture, stretched to the widget. The picture and its
 * frozen copy are guarded by one mutex, and a signal brings the repaint to the widget's own
 * thread. While frozen, new pictures are still stored but the copy is drawn.
 */
#include "pictor/SDLRenderer2.h"
#include "presenter/PictorLog.h"

#include <QDebug>
#include <QMutexLocker>
#include <QPainter>

SDLRenderer2::SDLRenderer2(int id, QWidget *parent) : QWidget(parent), m_id(id)
{
    // Queued when the picture comes from another thread.
    connect(this, &SDLRenderer2::repaintMe, this, &SDLRenderer2::repaint_wnd);
}

SDLRenderer2::~SDLRenderer2() = default;

void SDLRenderer2::repaint_wnd()
{
    update();
}

void SDLRenderer2::setFrozen(bool frozen)
{
    QMutexLocker lock(&mutex);
    m_frozen = frozen;
    // Calling this again with true while already frozen replaces the copy with the newest picture.
    if (frozen)
        frozenImage = currentImage.copy();
}

void SDLRenderer2::setPicture(const QImage &image)
{
    {
        QMutexLocker lock(&mutex);
        currentImage = image;
        pictureSet = true;
    }
    emit repaintMe();
}

void SDLRenderer2::paintGL()
{
    qCDebug(lcPictor) << "SDLRenderer2::paintGL";
}

void SDLRenderer2::initializeGL() {}

void SDLRenderer2::paintEvent(QPaintEvent *)
{
    QMutexLocker lock(&mutex);
    if (!pictureSet)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The copy is drawn at its own size from the top left corner.
    if (m_frozen)
        painter.drawImage(QPoint(0, 0), frozenImage);
    else
        painter.drawImage(rect(), currentImage);
}

void SDLRenderer2::mouseDoubleClickEvent(QMouseEvent *)
{
    emit sigMouseDoubleClick(m_id);
}
