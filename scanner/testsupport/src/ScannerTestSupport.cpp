#include "scanner_testsupport/ScannerTestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QWidget>

namespace scanner_test {

bool clickVisible(QWidget *widget, Qt::MouseButton button)
{
    if (!widget)
        return false;
    // On a loaded machine a tool tip from the last click may lie over the
    // widget, or the widget may still be on its way: wait until a press at
    // its centre reaches it.
    QPointer<QWidget> target(widget);
    QPoint centre;
    QWidget *hit = nullptr;
    const bool ready = QTest::qWaitFor(
        [&] {
            if (!target || !target->isVisible() || !target->isEnabled())
                return false;
            QToolTip::hideText();
            centre = target->mapToGlobal(target->rect().center());
            hit = QApplication::widgetAt(centre);
            return hit && (hit == target || target->isAncestorOf(hit));
        },
        30000);
    if (!ready)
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
