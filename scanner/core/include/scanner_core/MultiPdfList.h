#pragma once
// The picture list of the multi-page PDF dialog without its widgets: rows of
// picture files with their check marks, moved, removed and sorted as the
// dialog's buttons and header ask.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace scanner {

struct MultiPdfRow {
    QString path;
    bool checked = true;
};

// The text after the last "/" of a path (the whole path without one).
QString pictureFileName(const QString &path);
// The chosen output name, with ".pdf" appended unless it ends so in any case.
QString withPdfSuffix(const QString &path);
// The progress percentage before row `row` of `rowCount` rows: (100 x row) / rowCount.
int conversionPercent(int row, int rowCount);

// The sort direction of the name column, shared by every dialog of the
// process: false (ascending) at start, flipped by each sort.
bool multiPdfSortDescending();

class MultiPdfList {
public:
    const QVector<MultiPdfRow> &rows() const { return rows_; }
    int count() const { return rows_.size(); }

    // Appends checked rows in the list's order.
    void addFiles(const QStringList &paths);
    void setChecked(int row, bool checked);
    // Moves a row one place; returns the row it now stands in, or -1 when it
    // cannot move (first/last row, no such row).
    int moveUp(int row);
    int moveDown(int row);
    // Removes the given rows (any order, duplicates allowed).
    void removeRows(QList<int> rows);
    // A click on a header: column 0 sorts by file name in the shared direction
    // and flips it; any other column does nothing. True when sorted.
    bool sortByColumn(int column);

private:
    QVector<MultiPdfRow> rows_;
};

}  // namespace scanner
