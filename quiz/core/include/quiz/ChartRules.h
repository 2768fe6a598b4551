#pragma once
// What the results chart draws from the results table's texts.

#include <QString>
#include <QStringList>
#include <QVector>

namespace quiz {

struct ChartSample {
    int errors = 0;
    int right = 0;
};

// errors = the mistakes text trimmed as a base-10 integer (0 when it is
// not one); right = (columns - 4) - errors.
ChartSample chartSample(const QString &mistakes, int columns);

// The bar label at an axis value: student number directly followed by the
// name for 0 <= trunc(value) < rows, else empty. `ids` and `names` are the
// table's columns 0 and 1.
QString chartLabel(const QStringList &ids, const QStringList &names, double value);

}  // namespace quiz
