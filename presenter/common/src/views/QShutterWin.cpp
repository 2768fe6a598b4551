/*
 * Flies a picture from one rectangle to another on a timer, then runs a landing callback.
 * startAnimation stores the flight and disables the capture actions; each tick calls move, which
 * takes one step or, when none are left, parks the window, stops the timer, lands and enables the
 * actions again.
 */
#include "presenter/QShutterWin.h"

#include "presenter/CameraWindows.h"

#include <QPainter>

namespace presenter {

QShutterWin::QShutterWin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setGeometry(parkedGeometry());
    hide();
    connect(&timer_, &QTimer::timeout, this, &QShutterWin::move);
}

QShutterWin::~QShutterWin() = default;

void QShutterWin::setCaptureActions(const QList<QAction *> &actions)
{
    actions_.clear();
    // Held as QPointer, so an action deleted elsewhere turns null and enableActions skips it.
    for (QAction *action : actions)
        actions_.append(action);
}

void QShutterWin::startAnimation(std::function<void()> landing, const QImage &picture, const QRect &start,
                                 const QRect &end, int duration, int interval)
{
    // A flight cut short by a new one still lands: its thumbnail shows.
    if (landing_) {
        const std::function<void()> earlier = std::move(landing_);
        // Cleared before the call, so the callback finds no landing pending and cannot be run a
        // second time from inside itself.
        landing_ = nullptr;
        earlier();
    }
    // Stored only after the earlier landing has run, so nothing that callback does can overwrite
    // the new flight.
    picture_ = picture;
    landing_ = std::move(landing);
    // A zero or negative interval lands on the first tick.
    stepsLeft_ = interval > 0 ? duration / interval : 0;
    start_ = start;
    end_ = end;
    setGeometry(start);
    show();
    timer_.start(interval > 0 ? interval : 0);
    enableActions(false);
}

void QShutterWin::move()
{
    // The check for zero comes first because shutterStep divides by the count. A duration of 300
    // at interval 30 gives ten moving ticks, and the eleventh lands.
    if (stepsLeft_ > 0) {
        setGeometry(camerawindows::shutterStep(start_, end_, stepsLeft_));
        --stepsLeft_;
        return;
    }
    setGeometry(parkedGeometry());
    // The timer repeats, so it has to be stopped before landing; otherwise a callback running its
    // own event loop would get further ticks.
    timer_.stop();
    if (landing_) {
        const std::function<void()> landing = std::move(landing_);
        landing_ = nullptr;
        landing();
    }
    enableActions(true);
}

void QShutterWin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture is scaled to the window's current size, so it changes size along with the
    // geometry during the flight.
    painter.drawImage(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)), picture_);
}

void QShutterWin::enableActions(bool enabled)
{
    for (const QPointer<QAction> &action : actions_)
        if (action)
            action->setEnabled(enabled);
}

}  // namespace presenter
