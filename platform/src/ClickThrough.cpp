#include "platform/ClickThrough.h"

#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Gives a shown window new flags. When only the input transparency changes,
// the native window is kept (a new one would have to be framed by the window
// manager again, and clicks meanwhile land on its frame).
void applyFlags(QWidget *widget, Qt::WindowFlags flags)
{
    const Qt::WindowFlags changed = widget->windowFlags() ^ flags;
    if (changed == Qt::WindowTransparentForInput && widget->windowHandle()) {
        widget->overrideWindowFlags(flags);
        widget->windowHandle()->setFlags(flags);
        return;
    }
    const bool wasVisible = widget->isVisible();
    widget->setWindowFlags(flags);
    if (wasVisible)
        widget->show();
}

}  // namespace

bool setClickThrough(QWidget *widget, bool on)
{
    if (!widget)
        return false;
    Qt::WindowFlags flags = widget->windowFlags();
    flags.setFlag(Qt::WindowTransparentForInput, on);
    applyFlags(widget, flags);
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
    applyFlags(widget, Qt::WindowFlags(style));
    return true;
}

}  // namespace platform
