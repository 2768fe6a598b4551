/*
 * Turns result cells into chart numbers and labels.
 */
#include "quiz/ChartRules.h"

#include <cmath>

namespace quiz {

ChartSample chartSample(const QString &mistakes, int columns)
{
    ChartSample sample;
    bool ok = false;
    const int errors = mistakes.trimmed().toInt(&ok, 10);
    sample.errors = ok ? errors : 0;
    // Four columns precede the questions: 14 columns and 3 mistakes give 7 right.
    sample.right = (columns - 4) - sample.errors;
    return sample;
}

QString chartLabel(const QStringList &ids, const QStringList &names, double value)
{
    // Tested before the cast, which is undefined for NaN or huge values.
    if (!std::isfinite(value) || value < 0 || value >= double(ids.size()))
        return QString();
    const int i = int(value);
    return ids.value(i) + names.value(i);
}

}  // namespace quiz
