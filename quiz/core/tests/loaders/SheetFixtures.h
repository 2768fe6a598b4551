#pragma once
// Workbooks for the loader tests, written from one description by our own
// writer and by xlwt.

#include <QString>

#include <optional>
#include <vector>

namespace quiztest {

struct Cell {
    enum Kind { None, Int, Double, Text } kind = None;
    int i = 0;
    double d = 0;
    QString s;
};

inline Cell I(int v) { return {Cell::Int, v, 0, {}}; }
inline Cell D(double v) { return {Cell::Double, 0, v, {}}; }
inline Cell S(const char *utf8) { return {Cell::Text, 0, 0, QString::fromUtf8(utf8)}; }
inline Cell S(const QString &text) { return {Cell::Text, 0, 0, text}; }
inline Cell None() { return {}; }

using Rows = std::vector<std::vector<Cell>>;

enum class Writer { Ours, Xlwt };

struct Workbook {
    QString path;
    Rows rows;
};

// Writes each workbook with the writer; false (with the reason) when one fails.
bool writeWorkbooks(Writer writer, const std::vector<Workbook> &books, QString *why);

}  // namespace quiztest
