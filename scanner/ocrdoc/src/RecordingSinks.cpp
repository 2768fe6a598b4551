/*
 * Stands in for the Word and spreadsheet outputs: instead of producing a document, each method
 * appends one line to `calls`, with the method's name and arguments in the order given. Comparing
 * that list with an expected one therefore checks both the calls and their sequence. The results
 * of both open methods and of the word sink's saveAs come from openResult and saveResult, so a
 * caller's failure paths can be driven; the remaining bool methods report success.
 */
#include "scanner_ocrdoc/RecordingSinks.h"

namespace scanner {

namespace {
// Flags are written as single digits so that several can stand side by side in one record.
QString recordFlag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

bool RecordingWordSink::open(bool visible)
{
    calls << QStringLiteral("open %1").arg(recordFlag(visible));
    return openResult;
}
void RecordingWordSink::typeText(const QString &text) { calls << QStringLiteral("typeText \"%1\"").arg(text); }
void RecordingWordSink::typeParagraph(int n) { calls << QStringLiteral("typeParagraph %1").arg(n); }
void RecordingWordSink::setParagraphAlignment(int alignment)
{
    calls << QStringLiteral("setParagraphAlignment %1").arg(alignment);
}
void RecordingWordSink::setFont(float size, bool bold, bool italic, bool underline)
{
    // The size fills %1 first, then the three flags fill the rest in one pass: 12 points, bold and
    // underlined, gives "setFont 12 101".
    calls << QStringLiteral("setFont %1 %2%3%4")
                 .arg(double(size))
                 .arg(recordFlag(bold), recordFlag(italic), recordFlag(underline));
}
void RecordingWordSink::insertTable(int rows, int cols, int autoFit)
{
    calls << QStringLiteral("insertTable %1 %2 %3").arg(rows).arg(cols).arg(autoFit);
}
void RecordingWordSink::setCellsVerticalAlignment(int table, int alignment)
{
    calls << QStringLiteral("setCellsVerticalAlignment %1 %2").arg(table).arg(alignment);
}
void RecordingWordSink::selectCell(int table, int row, int column, const QString &text)
{
    // The text goes in last, so a percent sign followed by a digit inside it is not taken for a
    // placeholder.
    calls << QStringLiteral("selectCell %1 %2 %3 \"%4\"").arg(table).arg(row).arg(column).arg(text);
}
void RecordingWordSink::mergeCells(int table, int row1, int column1, int row2, int column2)
{
    calls << QStringLiteral("mergeCells %1 %2 %3 %4 %5").arg(table).arg(row1).arg(column1).arg(row2).arg(column2);
}
void RecordingWordSink::moveToCell(int table) { calls << QStringLiteral("moveToCell %1").arg(table); }
void RecordingWordSink::insertPicture(const QString &file) { calls << QStringLiteral("insertPicture %1").arg(file); }
bool RecordingWordSink::saveAs(const QString &path)
{
    calls << QStringLiteral("saveAs %1").arg(path);
    return saveResult;
}
void RecordingWordSink::close() { calls << QStringLiteral("close"); }

bool RecordingSheetSink::open(bool visible, bool displayAlerts)
{
    calls << QStringLiteral("open %1 %2").arg(recordFlag(visible), recordFlag(displayAlerts));
    return openResult;
}
bool RecordingSheetSink::insertValue(int row, int column, const QString &value, bool borders)
{
    // Value and flag are filled by one two-argument call. Chained calls would let a value such as
    // "%1" swallow the flag.
    calls << QStringLiteral("insertValue %1 %2 \"%3\" %4").arg(row).arg(column).arg(value, recordFlag(borders));
    return true;
}
bool RecordingSheetSink::mergeRange(int column1, int row1, int column2, int row2, bool borders)
{
    // Columns come before rows here, the reverse of insertValue, and the record holds the range as
    // sheetRangeText writes it.
    calls << QStringLiteral("mergeRange %1 %2").arg(sheetRangeText(column1, row1, column2, row2), recordFlag(borders));
    return true;
}
bool RecordingSheetSink::autoFit()
{
    calls << QStringLiteral("autoFit");
    return true;
}
bool RecordingSheetSink::setRowHeight(int row, int column, int height)
{
    calls << QStringLiteral("setRowHeight %1 %2 %3").arg(row).arg(column).arg(height);
    return true;
}
bool RecordingSheetSink::save()
{
    calls << QStringLiteral("save");
    return true;
}
bool RecordingSheetSink::saveAs(const QString &path)
{
    calls << QStringLiteral("saveAs %1").arg(path);
    return true;
}
void RecordingSheetSink::close() { calls << QStringLiteral("close"); }

}  // namespace scanner
