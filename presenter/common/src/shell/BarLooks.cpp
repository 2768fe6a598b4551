#include "presenter/BarLooks.h"

#include <QAction>
#include <QFont>
#include <QLayout>
#include <QMainWindow>
#include <QRegularExpression>
#include <QToolBar>
#include <QVariant>
#include <QWidgetAction>

#include <algorithm>
#include <cstdlib>

namespace presenter {

std::vector<BarLook> mainBarLooks()
{
    return {{true, 24, false},          {true, 16, false},          {true, 16, false, true},
            {true, 16, false, true, 0}, {true, 24, true},           {true, 16, true},
            {true, 16, true, true},     {true, 16, true, true, 0},  {true, 16, true, true, -1},
            {false, 24, false},         {false, 16, false}};
}

QString twoLineText(const QString &text)
{
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    plain = plain.trimmed();
    int best = -1;
    for (int i = 0; i < plain.size(); ++i)
        if (plain[i] == QLatin1Char(' ') && (best < 0 || std::abs(i - plain.size() / 2) < std::abs(best - plain.size() / 2)))
            best = i;
    if (best < 0)
        return plain;
    return plain.left(best).trimmed() + QLatin1Char('\n') + plain.mid(best + 1).trimmed();
}

int firstFittingLook(int count, const std::function<int(int look)> &neededWidth, int available)
{
    if (count <= 0)
        return -1;
    for (int look = 0; look < count - 1; ++look)
        if (neededWidth(look) <= available)
            return look;
    return count - 1;
}

void applyBarLook(QToolBar *bar, const BarLook &look, const QFont &base)
{
    if (!bar)
        return;
    bar->setToolButtonStyle(look.textUnderIcon ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(look.iconSize, look.iconSize));
    // A button text put on two lines keeps the one it had, given back
    // when a look has a single line.
    static const char *const kOwnText = "barLookOwnText";
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || qobject_cast<QWidgetAction *>(a))
            continue;
        const QVariant own = a->property(kOwnText);
        if (look.twoLines) {
            if (!own.isValid())
                a->setProperty(kOwnText, a->iconText());
            a->setIconText(twoLineText(a->property(kOwnText).toString()));
        } else if (own.isValid()) {
            a->setIconText(own.toString());
            a->setProperty(kOwnText, QVariant());
        }
    }
    QFont font = base;
    font.setPointSize(std::max(1, font.pointSize() + look.fontDelta));
    bar->setFont(font);
    // Buttons hidden behind the overflow arrow do not report their new size.
    bar->layout()->invalidate();
}

void placeBarRow(QMainWindow &window, QToolBar *bar, bool ownRow)
{
    if (!bar || window.toolBarBreak(bar) == ownRow)
        return;
    if (ownRow)
        window.insertToolBarBreak(bar);
    else
        window.removeToolBarBreak(bar);
}

}  // namespace presenter
