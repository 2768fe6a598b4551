#include "platform/DesktopPanel.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtPlatformHeaders/QXcbWindowFunctions>

namespace platform {

bool markAsDesktopPanel(QWidget *widget)
{
    if (!widget || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    widget->winId();
    QWindow *window = widget->windowHandle();
    if (!window)
        return false;
    // Kept as a property of the window: a re-created native window gets it again.
    QXcbWindowFunctions::setWmWindowType(window, QXcbWindowFunctions::Dock);
    return true;
}

}  // namespace platform
