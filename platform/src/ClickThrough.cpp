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

int inputStyle(const QWidget *widget)
{
    return widget ? int(widget->windowFlags()) : 0;
}

int clickThroughStyle(int style)
{
    return int(Qt::WindowFlags(style) | Qt::WindowTransparentForInput);
}

bool setInputStyle(QWidget *widget, int style)
{
    if (!widget)
        return false;
    const bool wasVisible = widget->isVisible();
    widget->setWindowFlags(Qt::WindowFlags(style));
    if (wasVisible)
        widget->show();
    return true;
}

}  // namespace platform
