/*
 * Turns workbook descriptions into .xls files by one of two routes, so that a loader can be tried
 * on the same rows from two writers. Our own route fills and saves one XlsDocument per book inside
 * this process. The xlwt route puts all books into one JSON file and runs a Python script on it
 * once. Both report failure by returning false with the reason in why, which stays untouched on
 * success.
 */
#include "SheetFixtures.h"

#include "xls/XlsDocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

namespace quiztest {

namespace {

bool writeOurs(const Workbook &book, QString *why)
{
    XlsDocument doc;
    if (!doc.createBlank(1)) {
        *why = QString::fromStdString(doc.lastError());
        return false;
    }
    XlsSheet *sheet = doc.sheetAt(0);
    for (size_t r = 0; r < book.rows.size(); ++r) {
        for (size_t c = 0; c < book.rows[r].size(); ++c) {
            const Cell &cell = book.rows[r][c];
            // Asking the sheet for a cell can grow it, so an empty cell is left out and not
            // created blank.
            if (cell.kind == Cell::None)
                continue;
            XlsCell *target = sheet->cellAt(int(r), int(c));
            if (cell.kind == Cell::Int)
                target->setInt(cell.i);
            else if (cell.kind == Cell::Double)
                target->setDouble(cell.d);
            else
                target->setWideText(cell.s.toStdU16String());
        }
    }
    if (!doc.saveToFile(book.path.toStdU16String())) {
        *why = QString::fromStdString(doc.lastError());
        return false;
    }
    return true;
}

// The key carries the cell type, which a JSON number alone would lose: 3 from I(3) goes under "i",
// 3.0 from D(3.0) under "d". None becomes null and holds its place, so later cells keep their
// columns.
QJsonValue jsonCell(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Int:
        return QJsonObject{{QStringLiteral("i"), cell.i}};
    case Cell::Double:
        return QJsonObject{{QStringLiteral("d"), cell.d}};
    case Cell::Text:
        return QJsonObject{{QStringLiteral("s"), cell.s}};
    default:
        return QJsonValue();
    }
}

bool writeXlwt(const std::vector<Workbook> &books, QString *why)
{
    QJsonArray list;
    for (const Workbook &book : books) {
        QJsonArray rows;
        for (const auto &row : book.rows) {
            QJsonArray cells;
            for (const Cell &cell : row)
                cells.append(jsonCell(cell));
            rows.append(cells);
        }
        list.append(QJsonObject{{QStringLiteral("path"), book.path}, {QStringLiteral("rows"), rows}});
    }
    QTemporaryFile description;
    if (!description.open()) {
        *why = QStringLiteral("no temporary file");
        return false;
    }
    description.write(QJsonDocument(list).toJson());
    // The script reads the file by name from another process, so buffered bytes must be out before
    // it starts.
    description.flush();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(QUIZ_TEST_XLWT_SCRIPT), description.fileName()});
    // waitForFinished also gives false when python could not start or ran longer than 120 seconds.
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *why = QStringLiteral("xlwt script failed (install python3-xlwt): ") +
               QString::fromLocal8Bit(python.readAllStandardError());
        return false;
    }
    return true;
}

}  // namespace

bool writeWorkbooks(Writer writer, const std::vector<Workbook> &books, QString *why)
{
    if (writer == Writer::Xlwt)
        return writeXlwt(books, why);
    for (const Workbook &book : books)
        if (!writeOurs(book, why))
            return false;
    return true;
}

}  // namespace quiztest
