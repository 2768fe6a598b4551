// MainWindow: the painted icons of the drawing controls.
#include "pictor/MainWindow.h"

#include "presenter/IconPainters.h"

// Wraps the pixmaps that the presenter painters draw into QIcon, for colours, transparency and
// sizes; nothing is stored here, so after a value changes the caller has to ask for a new icon and
// set it.
QIcon MainWindow::paintColourSwatch(const QColor &colour)
{
    return QIcon(presenter::colourSwatchPixmap(colour));
}

QIcon MainWindow::paintColourButtonIcon(const QString &file, const QColor &colour)
{
    return QIcon(presenter::colourButtonPixmap(file, colour));
}

QIcon MainWindow::paintTransparencyIcon(int alpha)
{
    return QIcon(presenter::transparencyPixmap(alpha));
}

QIcon MainWindow::paintLineSizeIcon(int width)
{
    return QIcon(presenter::lineSizePixmap(width));
}

QIcon MainWindow::paintEraserSizeIcon(int size)
{
    return QIcon(presenter::eraserSizePixmap(size));
}
