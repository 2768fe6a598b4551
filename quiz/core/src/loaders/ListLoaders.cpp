#include "quiz/ListLoaders.h"

#include "quiz/AnswersList.h"
#include "quiz/StudentsList.h"

#include "platform/Prompter.h"

#include "xls/XlsDocument.h"

#include <QObject>

#include <algorithm>
#include <array>

namespace {

// The first worksheet of the workbook, or null (with the reason) when it
// cannot be read.
XlsSheet *firstSheet(XlsDocument &document, const QString &path, QString *why)
{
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
    // An empty sheet has too few questions, not too many.
    if (rows == 0)
        return answerSheetError(QObject::tr("Load failed! Question number can't be less than 10!"));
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
        list.answers[n - 1] = normalizedAnswerKey(cellText(sheet, 1, i).trimmed());
        bool isValue = false;
        const int value = cellText(sheet, 2, i).trimmed().toInt(&isValue, 10);
        list.values[n - 1] = isValue ? value : 0;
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
