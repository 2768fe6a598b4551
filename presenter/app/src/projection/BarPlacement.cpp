/*
 * Works out where the floating bars, the drawing layer and the image list go, purely from the work
 * mode, rectangles and heights passed in; nothing is stored here. overDesktop decides the frame of
 * reference: the screen less its task bar, or the window less its status bar. Folding relies on
 * one shared line, because a dock counts as folded by its top edge alone.
 */
#include "pictor/BarPlacement.h"
#include "presenter/WorkModes.h"

#include <algorithm>

namespace pictor {
namespace bars {

bool overDesktop(int workMode)
{
    return workMode == presenter::DesktopMode || workMode == presenter::PresentationMode;
}

bool barsComeUpOnceSettled(int workMode)
{
    return workMode == presenter::WhiteboardMode || workMode == presenter::PictureMode
           || workMode == presenter::CameraMode || workMode == presenter::CompareMode;
}

int taskBarHeight(const QRect &screen, const QRect &available)
{
    return screen.height() - available.height();
}

int barTop(int workMode, const QRect &screen, const QRect &available, int windowHeight, int dockHeight,
           int statusBar)
{
    if (overDesktop(workMode))
        return screen.height() - dockHeight - taskBarHeight(screen, available);
    // With a window of 900, a dock of 600 and a status bar of 40, the top is 260.
    return windowHeight - dockHeight - statusBar;
}

QRect layerGeometry(int workMode, const QRect &screen, const QRect &available, const QRect &window,
                    int statusBarHeight)
{
    if (overDesktop(workMode))
        return QRect(0, 0, screen.width(), screen.height() - taskBarHeight(screen, available));
    return QRect(window.topLeft(), QSize(window.width(), window.height() - statusBarHeight));
}

int foldLine(const QRect &available)
{
    // QRect::bottom() is top plus height minus one, so an area 1040 high gives 1039.
    return available.bottom() - available.top();
}

bool isFolded(const QRect &dock, const QRect &available)
{
    return dock.top() == foldLine(available) - (kFoldedHeight - 1);
}

QRect foldedRect(const QRect &dock, const QRect &available)
{
    const int line = foldLine(available);
    return QRect(QPoint(dock.left(), line - (kFoldedHeight - 1)), QPoint(dock.right(), line));
}

int barHeight(int room)
{
    // A room of zero or less counts as unknown and gives the full height.
    return room > 0 ? std::min(kBarHeight, room) : kBarHeight;
}

int fittedIconSide(int side, int needed, int room)
{
    constexpr int kSmallestSide = 16;
    if (needed <= room || room <= 0 || needed <= 0)
        return side;
    // Icons make most of a bar's height: shrink them in proportion, one
    // pixel more for the padding that does not shrink.
    const int smaller = int(qint64(side) * room / needed) - 1;
    // Side 64, needed 800 and room 600 give 48 - 1 = 47. At 16 the side stops changing, which ends
    // the caller's loop even if the entries still do not fit.
    return std::max(kSmallestSide, std::min(side, smaller));
}

QPoint imageListPos(int pointerBarWidth, int windowHeight, int listHeight, int statusBar)
{
    return QPoint(pointerBarWidth, windowHeight - listHeight - statusBar);
}

}  // namespace bars
}  // namespace pictor
