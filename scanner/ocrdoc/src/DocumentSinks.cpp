/*
 * Turns column and row numbers into spreadsheet cell references.
 */
#include "scanner_ocrdoc/DocumentSinks.h"

namespace scanner {

QString sheetColumnName(int column)
{
    QString letters;
    // Letters have no zero, hence the minus one: 28 gives B (27 % 26 = 1), then 27 / 26 = 1 gives
    // A, so "AB".
    for (int c = column; c > 0; c = (c - 1) / 26) letters.prepend(QChar(char16_t('A' + (c - 1) % 26)));
    return letters;
}

QString sheetRangeText(int column1, int row1, int column2, int row2)
{
    if (column1 < 1 || column2 < 1) return QString();
    return sheetColumnName(column1) + QString::number(row1) + QLatin1Char(':') + sheetColumnName(column2) +
           QString::number(row2);
}

}  // namespace scanner
