/*
 * Empties the answer key in place and brings typed answers into one comparable form.
 */
#include "quiz/AnswersList.h"


void AnswersList::clear()
{
    for (QString &a : answers)
        a.clear();
    values.fill(0);
    count = 0;
    loaded = false;
}

QString normalizedAnswerKey(const QString &text)
{
    static const QString separators = QStringLiteral(",;/|-");
    QString kept;
    bool onlyOptions = true;
    for (QChar c : text.toUpper()) {
        if (c.isSpace() || separators.contains(c))
            continue;
        if (c < QLatin1Char('A') || c > QLatin1Char('D'))
            onlyOptions = false;
        kept.append(c);
    }
    // Text with any character beyond A to D keeps its order, while pure option letters are sorted
    // and deduplicated: "c, a/c" becomes "AC".
    if (!onlyOptions)
        return kept;
    QString options;
    for (char letter : {'A', 'B', 'C', 'D'})
        if (kept.contains(QLatin1Char(letter)))
            options.append(QLatin1Char(letter));
    return options;
}
