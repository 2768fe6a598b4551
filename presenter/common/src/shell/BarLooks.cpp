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

namespace {

// Properties a look keeps on its bar and on the bar's actions.
const char kTwoLines[] = "barLookTwoLines";  // on a bar: its look breaks texts
const char kOwnText[] = "barLookOwnText";    // the icon text its owner set; empty: it follows the text
const char kShown[] = "barLookShown";        // the icon text the look put on it
const char kWatched[] = "barLookWatched";

// The icon text an action shows when nobody set one: its text as QAction
// strips it (mnemonics and a trailing ellipsis gone).
QString followingIconText(const QString &text)
{
    QAction probe;
    probe.setText(text);
    return probe.iconText();
}

bool onTwoLineBar(const QAction *a)
{
    for (const QWidget *w : a->associatedWidgets())
        if (qobject_cast<const QToolBar *>(w) && w->property(kTwoLines).toBool())
            return true;
    return false;
}

// Puts the button text the look of the action's bar asks for on `a`, taken
// from the text (or own icon text) the action has now: an owner that changes
// the text while a two-line look is on sees it on the button, in two lines.
void fitLookText(QAction *a)
{
    const QString current = a->iconText();
    const QVariant shown = a->property(kShown);
    QString own;
    if (shown.isValid() && current == shown.toString())
        own = a->property(kOwnText).toString();
    else if (current != followingIconText(a->text()))
        own = current;
    a->setProperty(kOwnText, own);
    if (onTwoLineBar(a)) {
        const QString two = twoLineText(own.isEmpty() ? followingIconText(a->text()) : own);
        a->setProperty(kShown, two);
        if (current != two)
            a->setIconText(two);
    } else if (shown.isValid()) {
        a->setProperty(kShown, QVariant());
        // An empty icon text follows the action's text again.
        if (current == shown.toString())
            a->setIconText(own);
    }
}

}  // namespace

void applyBarLook(QToolBar *bar, const BarLook &look, const QFont &base)
{
    if (!bar)
        return;
    bar->setToolButtonStyle(look.textUnderIcon ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(look.iconSize, look.iconSize));
    bar->setProperty(kTwoLines, look.twoLines);
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || qobject_cast<QWidgetAction *>(a))
            continue;
        fitLookText(a);
        if (!a->property(kWatched).toBool()) {
            a->setProperty(kWatched, true);
            QObject::connect(a, &QAction::changed, a, [a] { fitLookText(a); });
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
