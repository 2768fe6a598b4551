// MainWindow: the painted icons of the drawing controls.
#include "pictor/MainWindow.h"

#include "pictor/IconPainters.h"

QIcon MainWindow::paintColourSwatch(const QColor &colour)
{
    return QIcon(pictor::colourSwatchPixmap(colour));
}

QIcon MainWindow::paintColourButtonIcon(const QString &file, const QColor &colour)
{
    return QIcon(pictor::colourButtonPixmap(file, colour));
}

QIcon MainWindow::paintTransparencyIcon(int alpha)
{
    return QIcon(pictor::transparencyPixmap(alpha));
}

QIcon MainWindow::paintLineSizeIcon(int width)
{
    return QIcon(pictor::lineSizePixmap(width));
}

QIcon MainWindow::paintEraserSizeIcon(int size)
{
    return QIcon(pictor::eraserSizePixmap(size));
}
