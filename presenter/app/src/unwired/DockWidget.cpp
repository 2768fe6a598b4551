/*
 * Asks for half window opacity when a dock widget is built.
 */
#include "pictor/DockWidget.h"

DockWidget::DockWidget(QWidget *parent) : QDockWidget(parent)
{
    setWindowOpacity(0.5);
}
