/*
 * Holds the ordered list of pictures for a multi-page PDF, with helpers for names and progress.
 * Rows start checked, and their order can be changed by moving or sorting.
 */
#include "scanner_core/MultiPdfList.h"

#include <algorithm>

namespace scanner {

namespace {
bool &sortDescendingFlag()
{
    // One flag for the whole process, so all lists share the sort direction.
    static bool descending = false;
    return descending;
}
}  // namespace

QString pictureFileName(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the whole string is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString withPdfSuffix(const QString &path)
{
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".pdf");
}

int conversionPercent(int row, int rowCount)
{
    if (rowCount <= 0)
        return 0;
    // Row 1 of 3 gives 33; the 64-bit product avoids overflow.
    return int((100LL * row) / rowCount);
}

bool multiPdfSortDescending()
{
    return sortDescendingFlag();
}

void MultiPdfList::addFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        rows_.append(MultiPdfRow{path, true});
}

void MultiPdfList::setChecked(int row, bool checked)
{
    if (row >= 0 && row < rows_.size())
        rows_[row].checked = checked;
}

int MultiPdfList::moveUp(int row)
{
    // The result is the row's new index, or -1 if it cannot move.
    if (row - 1 < 0 || row >= rows_.size())
        return -1;
    std::swap(rows_[row - 1], rows_[row]);
    return row - 1;
}

int MultiPdfList::moveDown(int row)
{
    // The last row has no successor: row 2 of 3 gives 4 > 3.
    if (row < 0 || row + 2 > rows_.size())
        return -1;
    std::swap(rows_[row], rows_[row + 1]);
    return row + 1;
}

void MultiPdfList::removeRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the back, so that a removal does not shift the rows still to go: {3, 1, 3} removes 3,
    // then 1.
    for (int i = rows.size() - 1; i >= 0; --i)
        if (rows[i] >= 0 && rows[i] < rows_.size())
            rows_.remove(rows[i]);
}

bool MultiPdfList::sortByColumn(int column)
{
    if (column != 0)
        return false;
    const bool descending = sortDescendingFlag();
    std::stable_sort(rows_.begin(), rows_.end(), [descending](const MultiPdfRow &a, const MultiPdfRow &b) {
        // As the user's language orders names.
        const int order = pictureFileName(a.path).localeAwareCompare(pictureFileName(b.path));
        return descending ? order > 0 : order < 0;
    });
    // Flipped after sorting, so the next call sorts the other way.
    sortDescendingFlag() = !descending;
    return true;
}

}  // namespace scanner
