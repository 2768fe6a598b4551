#pragma once
// Loading a test's answer key (answers.xls) and students list (students.xls),
// and the text of one spreadsheet cell as both loaders read it.

#include <QString>

class AnswersList;
class StudentsList;
class XlsSheet;

// The text of a cell: "" outside the sheet (or without a sheet), " " for an
// empty cell, decimal digits for an integer, the 'g' form with 6 significant
// digits for a double, the text of a text cell (8-bit texts that are not
// UTF-8 are read as Latin-1). Never grows the sheet.
QString cellText(const XlsSheet *sheet, int column, int row);

// What a load tells the teacher: a warning box's title and text, both empty
// when there is nothing to tell.
struct ListLoadMessage {
    QString title;
    QString text;
    bool isEmpty() const { return text.isEmpty(); }
};

// Load the list from the first worksheet of the workbook at path. The outcome
// is the list's loaded flag and count; a failed check stops the load with the
// message for the teacher (the rows read before it stay in the list). A path
// that is the one already loaded is not read again; a path whose load failed is.
ListLoadMessage loadAnswersList(AnswersList &list, const QString &path);
ListLoadMessage loadStudentsList(StudentsList &list, const QString &path);

// Shows a non-empty message as a warning box through the prompt layer and
// waits for it.
void showListLoadMessage(const ListLoadMessage &message);
