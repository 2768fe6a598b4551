/*
 * Keeps one row per student while cards are checked, and writes and reads such rows as an xls
 * workbook. Checked cards go in through addOrUpdate, cellTexts turns the rows into plain text, and
 * the writer puts them below a header row. Four fixed columns (number, name, score, mistakes) come
 * before one column per question, so the header and the cells must be built for the same question
 * count. Loading skips the header row again.
 */
#include "quiz/ResultsTable.h"

#include "quiz/AnswersList.h"
#include "quiz/CardCheck.h"
#include "quiz/ListLoaders.h"

#include "xls/XlsDocument.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quiz {

void ResultsTable::reset(int questions)
{
    questions_ = questions < 0 ? 0 : questions;
    rows_.clear();
}

int ResultsTable::rowOf(const QString &studentId) const
{
    for (int r = rows_.size() - 1; r >= 0; --r)
        if (rows_[r].studentId == studentId)
            return r;
    return -1;
}

// Returns true for a new student. A known student's row is replaced where it stands, so row
// numbers already handed out stay valid.
bool ResultsTable::addOrUpdate(const CheckedCard &card, int *row)
{
    ResultRow fresh;
    fresh.studentId = card.reading.studentId;
    fresh.name = card.score.studentName;
    fresh.score = QString::number(card.score.totalValue);
    // Whatever is not right counts as a mistake, blanks included: 20 questions with 17 right give
    // 3.
    fresh.mistakes = QString::number(card.score.questionCount - card.score.rightCount);
    // The reading holds a fixed number of questions, so the smaller count bounds the index.
    const int count = qMin(card.score.questionCount, int(card.reading.questions.size()));
    for (int i = 0; i < count; ++i)
        fresh.answers.push_back({card.reading.questions[size_t(i)].answer, card.reading.questions[size_t(i)].correct});
    int index = rowOf(fresh.studentId);
    const bool appended = index < 0;
    if (appended) {
        rows_.push_back(fresh);
        index = rows_.size() - 1;
    } else {
        rows_[index] = fresh;
    }
    if (row)
        *row = index;
    return appended;
}

QVector<QStringList> ResultsTable::cellTexts() const
{
    QVector<QStringList> out;
    for (const ResultRow &row : rows_) {
        QStringList cells{row.studentId, row.name, row.score, row.mistakes};
        // Rows with fewer answers are padded with empty cells, which keeps all rows as wide as the
        // table.
        for (int i = 0; i < questions_; ++i)
            cells << (i < row.answers.size() ? row.answers[i].text : QString());
        out << cells;
    }
    return out;
}

QStringList resultsFileHeader(int questions)
{
    QStringList header{QCoreApplication::translate("CaptureAnswerCardDialog", "Student ID"), QCoreApplication::translate("CaptureAnswerCardDialog", "Student name"), QCoreApplication::translate("CaptureAnswerCardDialog", "Score"), QCoreApplication::translate("CaptureAnswerCardDialog", "Mistakes")};
    for (int q = 1; q <= questions; ++q)
        header << QCoreApplication::translate("CaptureAnswerCardDialog", "question ") + QString::number(q);
    return header;
}

// Saving comes last, so a cell that cannot be set leaves an existing file untouched.
bool writeResultsWorkbook(const QString &path, const QStringList &header, const QVector<QStringList> &rows,
                          QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    XlsDocument document;
    if (!document.createBlank(1))
        return fail(QString::fromStdString(document.lastError()));
    XlsSheet *sheet = document.sheetAt(0);
    auto put = [sheet](int row, int column, const QString &text) {
        // Empty text counts as success without creating a cell.
        if (text.isEmpty())
            return true;
        XlsCell *cell = sheet->cellAt(row, column);
        return cell && cell->setWideText(text.toStdU16String());
    };
    for (int c = 0; c < header.size(); ++c)
        if (!put(0, c, header[c]))
            return fail(QStringLiteral("cannot set a header cell"));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!put(r + 1, c, rows[r][c]))
                return fail(QStringLiteral("cannot set a cell"));
    if (!document.saveToFile(QFileInfo(path).absoluteFilePath().toStdU16String()))
        return fail(QString::fromStdString(document.lastError()));
    return true;
}

LoadedResults loadResultsWorkbook(const QString &path)
{
    LoadedResults loaded;
    XlsDocument document;
    if (!QFileInfo(path).isFile()) {
        loaded.error = QStringLiteral("no file");
        return loaded;
    }
    if (!document.loadFile(path.toStdU16String()) || document.sheetCount() < 1) {
        loaded.error = QString::fromStdString(document.lastError());
        return loaded;
    }
    const XlsSheet *sheet = document.sheetAt(0);
    loaded.ok = true;
    loaded.columns = sheet->columnCount();
    for (int r = 1; r < sheet->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < loaded.columns; ++c)
            cells << cellText(sheet, c, r);
        loaded.rows << cells;
    }
    return loaded;
}

bool matchesKey(const QString &cell, const AnswersList &answers, int question)
{
    if (question < 0 || question >= AnswersList::kMaxQuestions)
        return false;
    return cell == answers.answers[size_t(question)];
}

int fittedWidth(int minimum, int needed, int maximum)
{
    // The minimum is applied last and wins if it exceeds the maximum.
    return qMax(minimum, qMin(needed, maximum));
}

}  // namespace quiz
