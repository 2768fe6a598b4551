// The two-sided scan guidance table.
#include "presenter/TwoSidedGuidance.h"

#include <QCoreApplication>

namespace presenter {

// The first row whose maxHeight reaches the given height wins, so the rows must stay in ascending
// order. A height of 700 lands in the 768 row and gives font 24 - 5 = 19 and pen 18 / 4 = 4, the
// division dropping the remainder.
GuidanceStyle guidanceStyle(int height)
{
    struct Row {
        int maxHeight;
        int font;
        int pen;
    };
    static const Row rows[] = {{480, 18, 14},   {600, 20, 16},   {768, 24, 18},  {1024, 30, 22},
                               {1200, 36, 24}, {1536, 48, 32}, {1944, 64, 48}};
    int font = 18;
    int pen = 14;
    for (const Row &row : rows) {
        if (height <= row.maxHeight) {
            font = row.font;
            pen = row.pen;
            break;
        }
    }
    return GuidanceStyle{font - 5, pen / 4};
}

QRect guidanceLeftHalf(int width, int height)
{
    // Corners are inclusive. With width 101 the left half takes columns 0 to 49 and the right half
    // 50 to 100, so the odd column goes right and none is shared.
    return QRect(QPoint(0, 0), QPoint(width / 2 - 1, height - 1));
}

QRect guidanceRightHalf(int width, int height)
{
    return QRect(QPoint(width / 2, 0), QPoint(width - 1, height - 1));
}

QString guidanceFirstSideText()
{
    return QCoreApplication::translate("DiagramScene2", " <<< Please turn to right side and put to the left area!");
}

QString guidanceSecondSideText()
{
    return QCoreApplication::translate("DiagramScene2", "Please turn to reserve side and put to the right area! >>> ");
}

// Counts from the pages already taken: 2 of 5 asks for page 3 / 5.
QString timedScanPrompt(int taken, int total)
{
    return QCoreApplication::translate("DiagramScene2", "Timer Scanning . . .  Please put the ( ")
           + QString::number(taken + 1) + QStringLiteral(" / ") + QString::number(total)
           + QCoreApplication::translate("DiagramScene2", " ) page!");
}

}  // namespace presenter
