#include "scanner_testsupport/ScannerTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QWidget>

namespace scanner_test {

bool clickVisible(QWidget *widget, Qt::MouseButton button)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    QWidget *hit = QApplication::widgetAt(centre);
    if (!hit || (hit != widget && !widget->isAncestorOf(hit)))
        return false;
    QTest::mouseClick(hit, button, Qt::NoModifier, hit->mapFromGlobal(centre));
    return true;
}

bool clickAction(QToolBar *bar, QAction *action)
{
    if (!bar || !action || !bar->actions().contains(action))
        return false;
    return clickVisible(bar->widgetForAction(action));
}

}  // namespace scanner_test
