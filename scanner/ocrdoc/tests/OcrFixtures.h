/*
 * Builds page layouts as JSON objects for tests, from single boxes and cells up to a complete
 * page, and lets GoogleTest print Qt strings readably when a comparison fails.
 */
#pragma once
// Small layout documents for the OCR document tests.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>

// GoogleTest finds PrintTo by the namespace of the argument's type, so the overloads must sit
// where Qt declares its strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << "\n  " << l.join("\n  ").toStdString(); }
QT_END_NAMESPACE

namespace scanner::testing {

inline QJsonObject ocrBox(double x, double y, double w, double h, const QString &text)
{
    return QJsonObject{{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"text", text}};
}

// Position and size are the same for all cells; tests vary only the text, pre and the first two
// merge values.
inline QJsonObject ocrCell(const QString &text, int pre = 0, int merge0 = 0, int merge1 = 0)
{
    return QJsonObject{{"x", 0},     {"y", 0},         {"w", 10},        {"h", 10},      {"pre", pre},
                       {"text", text}, {"merge0", merge0}, {"merge1", merge1}, {"merge2", 0}, {"merge3", 0}};
}

// A heading, a paragraph over two lines, a 2 x 3 table whose first column
// is one merged cell, a row of two segments and a picture.
inline QJsonObject ocrFixturePage()
{
    // The last two boxes share y = 400 and so form one row. The texts include a stray space and a
    // line break on purpose of covering both.
    QJsonArray boxes{ocrBox(300, 50, 400, 45, "Ti tle"), ocrBox(100, 150, 800, 30, "aaaaa aaaaa"),
                     ocrBox(100, 200, 500, 30, "bbbbb"), ocrBox(100, 400, 200, 30, "cc"),
                     ocrBox(400, 400, 100, 30, "d\nd")};
    // Cells run down each column in turn: with two rows, index 3 is the second column's lower
    // cell, v2. The first two entries are the merged column, h1 with merge1 = 1 and the blank cell
    // it covers with pre = 1.
    QJsonArray cells{ocrCell("h1", 0, 0, 1), ocrCell("", 1), ocrCell("h2"),
                     ocrCell("v2"),          ocrCell("h3"),   ocrCell("v3")};
    QJsonObject table{{"id", 2}, {"x", 100}, {"y", 250}, {"w", 800}, {"h", 100},
                      {"rows", 2}, {"cols", 3}, {"units", cells}};
    QJsonObject picture{{"id", 4}, {"x", 100}, {"y", 500}, {"w", 400}, {"h", 300}};
    return QJsonObject{{"textstart", boxes},          {"table", QJsonArray{table}},
                       {"picture", QJsonArray{picture}}, {"width", 1000},
                       {"height", 1400}};
}

inline QByteArray ocrJson(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace scanner::testing
