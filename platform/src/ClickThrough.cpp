#include "platform/ClickThrough.h"

#include <QWidget>

namespace platform {

bool setClickThrough(QWidget *widget, bool on)
{
    if (!widget)
        return false;
    const bool wasVisible = widget->isVisible();
    widget->setWindowFlag(Qt::WindowTransparentForInput, on);
    if (wasVisible)
        widget->show();
    return true;
}

}  // namespace platform
