#pragma once
// The results of a test: one row per student checked, written to and read
// from results.xls (one sheet; row 0 the headers; every cell text).

#include <QString>
#include <QStringList>
#include <QVector>

class AnswersList;

namespace quiz {

struct CheckedCard;

struct ResultAnswer {
    QString text;        // the marked letters; empty when none
    bool right = false;  // white when right, red otherwise
};

struct ResultRow {
    QString studentId;
    QString name;
    QString score;     // total value
    QString mistakes;  // questions - right
    QVector<ResultAnswer> answers;
};

class ResultsTable {
public:
    explicit ResultsTable(int questions = 0) : questions_(questions < 0 ? 0 : questions) {}

    // Back to no rows for a test of `questions` questions.
    void reset(int questions);
    int questionCount() const { return questions_; }
    const QVector<ResultRow> &rows() const { return rows_; }

    // The row of the card's student is replaced (searching from the last
    // row), else a row is appended; true when appended. `row` gets its index.
    bool addOrUpdate(const CheckedCard &card, int *row = nullptr);
    int rowOf(const QString &studentId) const;

    // Every cell as text, row by row, without the header.
    QVector<QStringList> cellTexts() const;

private:
    int questions_;
    QVector<ResultRow> rows_;
};

// "Student ID", "Student name", "Score", "Mistakes", "question 1" .. "question N"
// (translated when a translator is installed).
QStringList resultsFileHeader(int questions);

// Writes header and rows as text cells of one sheet ("" leaves the cell
// empty). The workbook is written beside the target, read back, and only
// then replaces it: a failure leaves the old file and says why.
bool writeResultsWorkbook(const QString &path, const QStringList &header, const QVector<QStringList> &rows,
                          QString *error = nullptr);

// results.xls as the main window shows it: the cell texts (as cellText reads
// them) of the rows below the header, and the number of columns.
struct LoadedResults {
    bool ok = false;
    int columns = 0;
    QVector<QStringList> rows;
    QString error;
};
LoadedResults loadResultsWorkbook(const QString &path);

// Whether a loaded question cell shows as right: its text equals the key's
// answer text of that question (index from 0).
bool matchesKey(const QString &cell, const AnswersList &answers, int question);

// The width a column or button gets: at least `minimum`, wide enough for
// `needed`, but not over `maximum` (a maximum below the minimum counts as
// the minimum).
int fittedWidth(int minimum, int needed, int maximum);

}  // namespace quiz
