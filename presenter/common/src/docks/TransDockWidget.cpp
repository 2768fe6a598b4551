/*
 * Two dock widgets that replace the stock dock painting: the global one draws nothing, and the
 * scanner one derived from it fills its whole rectangle with translucent light grey.
 */
#include "presenter/TransDockWidget.h"

#include <QPainter>

TransDockWidget::TransDockWidget(QWidget *parent) : QDockWidget(parent) {}

TransDockWidget::~TransDockWidget() = default;

void TransDockWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
}

namespace scanner {

const QColor TransDockWidget::kFill(239, 239, 239, 220);

TransDockWidget::TransDockWidget(QWidget *parent) : ::TransDockWidget(parent) {}

void TransDockWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kFill);
}

}  // namespace scanner
