#include "pictor/RecordAreaBox.h"

#include "pictor/Startup.h"
#include "pictor/MainWindow.h"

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
    painter.setPen(QPen(QBrush(colour), 3, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRect(0, 0, width(), height()));
}

void RecordAreaBox::wheelEvent(QWheelEvent *event)
{
    if (MainWindow *window = GetMainWindow())
        QCoreApplication::sendEvent(window, event);
    else
        event->ignore();
}
