#include "quiz/ListLoaders.h"

#include "quiz/AnswersList.h"
#include "quiz/StudentsList.h"

#include "platform/Prompter.h"

#include "xls/XlsDocument.h"
#include "xls/XlsSheet.h"

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A class list of 500 students, or a key of 200 questions, takes some tens
// of kilobytes, a few hundred with formatting; a larger file is no list and
// is not read (the reader takes the whole file into memory).
constexpr qint64 kMaxListFileBytes = 16 << 20;

// The first worksheet of the workbook, or null (with the reason) when it
// cannot be read.
XlsSheet *firstSheet(XlsDocument &document, const QString &path, QString *why)
{
    const QFileInfo file(path);
    if (file.isFile() && file.size() > kMaxListFileBytes) {
        *why = QObject::tr("the file holds %1 MB, more than any class list (at most %2 MB)")
                   .arg((file.size() + (1 << 20) - 1) >> 20)
                   .arg(kMaxListFileBytes >> 20);
        return nullptr;
    }
    if (!document.loadFile(path.toStdU16String())) {
        *why = QString::fromStdString(document.lastError());
        return nullptr;
    }
    if (document.sheetCount() < 1) {
        *why = QObject::tr("the workbook has no worksheet");
        return nullptr;
    }
    return document.sheetAt(0);
}

// The message for the teacher, then the reason the library gave.
QString withReason(const QString &text, const QString &why)
{
    return why.isEmpty() ? text : text + QStringLiteral("\n(") + why + QStringLiteral(")");
}

ListLoadMessage answerSheetError(const QString &text)
{
    return {QObject::tr("Answer sheet error"), text};
}

ListLoadMessage studentSheetError(const QString &text)
{
    return {QObject::tr("Student sheet error"), text};
}

bool isThreeDigits(const QString &number)
{
    if (number.size() != 3)
        return false;
    for (QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A key answer as the card reads it: one to four of the letters A to D.
bool isOptionAnswer(const QString &normalized)
{
    if (normalized.isEmpty())
        return false;
    for (QChar c : normalized)
        if (c < QLatin1Char('A') || c > QLatin1Char('D'))
            return false;
    return true;
}

// A text that is a whole number as written: digits with an optional sign,
// and an optional fraction of zeros only ("2.0").
bool wholeNumberText(const QString &text, int32_t *value)
{
    static const QRegularExpression whole(QStringLiteral("^([+-]?[0-9]+)(?:\\.0*)?$"));
    const QRegularExpressionMatch match = whole.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const qlonglong n = match.captured(1).toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return false;
    *value = int32_t(n);
    return true;
}

// The value column of a key row: an empty cell is 0; an integer, a double
// without a fraction, or a text of a whole number is read as it stands.
// False for anything else, with the cell as the teacher wrote it.
bool readWholeValue(const XlsSheet *sheet, int row, int32_t *value, QString *written)
{
    *value = 0;
    const XlsCell *cell =
        row < sheet->rowCount() && 2 < sheet->columnCount() ? sheet->findCell(row, 2) : nullptr;
    if (!cell)
        return true;
    switch (cell->type()) {
    case XlsCell::Empty:
        return true;
    case XlsCell::Integer:
        *value = cell->toInt();
        return true;
    case XlsCell::Double: {
        const double d = cell->toDouble();
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max()) {
            *value = int32_t(d);
            return true;
        }
        // Every digit the cell holds, so 2.0000001 does not read as "2".
        *written = QString::number(d, 'g', 15);
        return false;
    }
    case XlsCell::Error:
        *written = QString::fromStdString(XlsCell::errorText(cell->errorCode()));
        return false;
    default: {
        const QString text = cellText(sheet, 2, row).trimmed();
        if (text.isEmpty() || wholeNumberText(text, value))
            return true;
        *written = text;
        return false;
    }
    }
}

QString notAnAnswerKey()
{
    return QObject::tr("Load failed! This workbook is not an answer key: its rows must hold a question number, the "
                       "right answer (letters A to D) and a value.");
}

QString notAStudentsList()
{
    return QObject::tr("Load failed! This workbook is not a students list: its rows must hold a 3-digit student "
                       "number and a name.");
}

// Any cell filled below the heading row.
bool hasRowsBelowHeading(const XlsSheet *sheet, int rows)
{
    for (int i = 1; i < rows; ++i)
        for (int c = 0; c < 3; ++c)
            if (!cellText(sheet, c, i).trimmed().isEmpty())
                return true;
    return false;
}

// An answer column of names or other words: not one answer of letters.
bool looksLikeNoAnswerKey(const XlsSheet *sheet, int rows)
{
    int letters = 0, others = 0;
    for (int i = 1; i <= rows; ++i) {
        if (cellText(sheet, 0, i).trimmed().isEmpty())
            continue;
        const QString answer = normalizedAnswerKey(cellText(sheet, 1, i).trimmed());
        if (answer.isEmpty())
            continue;
        (isOptionAnswer(answer) ? letters : others)++;
    }
    return others > 0 && letters == 0;
}

// Numbers that are mostly not three digits, or ten and more rows whose second
// column is all answers.
bool looksLikeNoStudentsList(const XlsSheet *sheet, int rows)
{
    int filled = 0, numbers = 0, answers = 0;
    for (int i = 1; i < rows; ++i) {
        const QString number = cellText(sheet, 0, i).trimmed();
        if (number.isEmpty())
            continue;
        ++filled;
        numbers += isThreeDigits(number);
        answers += isOptionAnswer(normalizedAnswerKey(cellText(sheet, 1, i).trimmed()));
    }
    return filled > 0 && (numbers * 2 < filled || (filled >= 10 && answers == filled));
}

}  // namespace

ListLoadMessage loadAnswersList(AnswersList &list, const QString &path)
{
    if (list.loaded && path == list.path)
        return {};
    list.path = path;
    list.clear();

    XlsDocument document;
    QString why;
    const XlsSheet *sheet = firstSheet(document, path, &why);
    if (!sheet)
        return answerSheetError(
            withReason(QObject::tr("Load failed! Please confirm format of the answers sheet !"), why));
    const int rows = sheet->rowCount();
    // The kind of workbook first: a sheet without rows below its heading is
    // no key, and a students list is none however long it is.
    if (!hasRowsBelowHeading(sheet, rows))
        return answerSheetError(withReason(QObject::tr("Load failed! Please confirm format of the answers sheet !"),
                                           QObject::tr("the first worksheet has no rows below its heading")));
    if (looksLikeNoAnswerKey(sheet, rows))
        return answerSheetError(notAnAnswerKey());
    if (rows > AnswersList::kMaxQuestions + 1)
        return {QObject::tr("Warning"), QObject::tr("Questions count must be less than ") + QStringLiteral("200!")};

    std::array<bool, AnswersList::kMaxQuestions> seen{};
    int highest = 0;
    for (int i = 1; i <= rows; ++i) {
        const QString id = cellText(sheet, 0, i).trimmed();
        if (id.isEmpty())
            continue;
        bool isNumber = false;
        int n = id.toInt(&isNumber, 10);
        if (!isNumber)
            n = 0;
        if (n < 1 || n > AnswersList::kMaxQuestions)
            return answerSheetError(QObject::tr("Question ID must be greater than 0 and less than ") +
                                    QStringLiteral("200 !"));
        if (seen[n - 1])
            return answerSheetError(QObject::tr("There is a duplicate question ID(") + id + QStringLiteral(") !"));
        seen[n - 1] = true;
        highest = std::max(highest, n);
        const QString answer = normalizedAnswerKey(cellText(sheet, 1, i).trimmed());
        // An answer no card can give would mark every card wrong there.
        if (!answer.isEmpty() && !isOptionAnswer(answer))
            return answerSheetError(QObject::tr("Load failed! The answer of question ID(") + id +
                                    QObject::tr(") must be letters A to D: ") + cellText(sheet, 1, i).trimmed());
        list.answers[n - 1] = answer;
        // Scores are whole numbers: a value read any other way (2.5 as 2 or
        // as 0) would give every card a wrong total.
        QString written;
        if (!readWholeValue(sheet, i, &list.values[n - 1], &written))
            return answerSheetError(QObject::tr("Load failed! The value of question ID(") + id +
                                    QObject::tr(") must be a whole number: ") + written);
        ++list.count;
    }

    // Cards are scored by question number from 1 on: a number left out would
    // leave the questions above it unscored.
    for (int n = 1; n <= highest; ++n)
        if (!seen[n - 1])
            return answerSheetError(QObject::tr("There is a missing question ID(") + QString::number(n) +
                                    QStringLiteral(") !"));
    if (list.count < 10)
        return answerSheetError(QObject::tr("Load failed! Question number can't be less than 10!"));
    // A key without any answer (no answer column) would score every card 0.
    if (std::all_of(list.answers.begin(), list.answers.begin() + highest, [](const QString &a) { return a.isEmpty(); }))
        return answerSheetError(withReason(QObject::tr("Load failed! Please confirm format of the answers sheet !"),
                                           QObject::tr("no question has an answer")));
    list.loaded = true;
    return {};
}

ListLoadMessage loadStudentsList(StudentsList &list, const QString &path)
{
    if (list.loaded && path == list.path)
        return {};
    list.path = path;
    list.clear();

    XlsDocument document;
    QString why;
    const XlsSheet *sheet = firstSheet(document, path, &why);
    if (!sheet)
        return {QObject::tr("Students sheet error"),
                withReason(QObject::tr("Load failed! Please confirm format of the students sheet!"), why)};
    const int rows = sheet->rowCount();
    if (rows == 0)
        return studentSheetError(QObject::tr("Load failed! Students count must be greater than 0!"));
    // The kind of workbook first: an answer key is no students list however long it is.
    if (looksLikeNoStudentsList(sheet, rows))
        return studentSheetError(notAStudentsList());
    if (rows > StudentsList::kMaxStudents + 1)
        return {QObject::tr("Warning"), QObject::tr("Students count must be less than ") + QStringLiteral("500!")};

    for (int i = 1; i < rows; ++i) {
        const QString number = cellText(sheet, 0, i).trimmed();
        if (!isThreeDigits(number))
            return studentSheetError(QObject::tr("Load failed! Student ID must be 3 digits!"));
        if (list.contains(number))
            return studentSheetError(QObject::tr("There is a duplicate student ID(") + number + QStringLiteral(") !"));
        list.numbers[i - 1] = number;
        list.names[i - 1] = cellText(sheet, 1, i).trimmed();
        ++list.count;
    }
    if (list.count < 1)
        return studentSheetError(QObject::tr("Load failed! Students count must be greater than 0!"));
    list.loaded = true;
    return {};
}

void showListLoadMessage(const ListLoadMessage &message)
{
    if (message.isEmpty())
        return;
    platform::prompter().warning(nullptr, message.title, message.text);
}
