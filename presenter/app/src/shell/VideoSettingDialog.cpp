/*
 * Hides a dialog when its window loses activation, and works out a panel position whose bottom
 * edge rests on the status bar's top.
 */
#include "pictor/VideoSettingDialog.h"

#include <QEvent>

namespace pictor {

VideoSettingDialog::VideoSettingDialog(QWidget *parent) : QDialog(parent) {}

bool VideoSettingDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return QDialog::event(event);
}

QPoint videoPanelPosition(int buttonX, int statusBarTop, int panelHeight)
{
    return QPoint(buttonX, statusBarTop - panelHeight);
}

}  // namespace pictor
