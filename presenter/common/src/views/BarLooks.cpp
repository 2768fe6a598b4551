/*
 * Lists the looks a toolbar can take, breaks button texts in two, and picks the first look in list
 * order that fits the width at hand.
 */
#include "presenter/BarLooks.h"

#include <QRegularExpression>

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
    // Drops mnemonic marks but keeps a doubled one as a single sign: "A && B" becomes "A & B".
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    plain = plain.trimmed();
    int best = -1;
    // Finds the space nearest the middle; on a tie the earlier one stays. "Fit window" breaks at
    // position 3.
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
    // The last look is the fallback and is returned without being measured.
    return count - 1;
}

}  // namespace presenter
