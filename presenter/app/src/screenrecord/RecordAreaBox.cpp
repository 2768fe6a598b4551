#include "pictor/RecordAreaBox.h"

#include "pictor/Startup.h"
#include "pictor/MainWindow.h"
#include "pictor/RecordAreaRules.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWheelEvent>

namespace {
// Which colour the next blink shows; shared by every frame of the process.
bool nextBlue = false;
}  // namespace

RecordAreaBox::RecordAreaBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RecordAreaBox"));
    resize(640, 480);
    setWindowTitle(QCoreApplication::translate("RecordAreaBox", "Dialog"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&timer, &QTimer::timeout, this, &RecordAreaBox::FlickSlots);
}

RecordAreaBox::~RecordAreaBox() = default;

void RecordAreaBox::setBlinking(bool on)
{
    if (on)
        timer.start(500);
    else
        timer.stop();
}

void RecordAreaBox::FlickSlots()
{
    colour = nextBlue ? QColor(Qt::blue) : QColor(Qt::red);
    nextBlue = !nextBlue;
    update();
}

void RecordAreaBox::reject() {}

void RecordAreaBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Along the middle of the band, so every edge shows its whole width.
    const qreal half = kBand / 2.0;
    painter.setPen(QPen(QBrush(colour), kBand, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRectF(half, half, width() - kBand, height() - kBand));
}

void RecordAreaBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A bounding shape (XShape on X11): what it leaves out neither shows nor
    // takes clicks.
    const QRegion band = pictor::recordFrameBand(size(), kBand);
    if (band.isEmpty())
        clearMask();
    else
        setMask(band);
}

void RecordAreaBox::wheelEvent(QWheelEvent *event)
{
    if (MainWindow *window = GetMainWindow())
        QCoreApplication::sendEvent(window, event);
    else
        event->ignore();
}
