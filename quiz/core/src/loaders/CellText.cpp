/*
 * Turns a worksheet cell into text; the list loaders read question numbers, student numbers, names
 * and answers through it and trim the result.
 */
#include "quiz/ListLoaders.h"

#include "xls/XlsSheet.h"

#include <QTextCodec>

namespace {

QString decodeNarrow(const std::string &bytes)
{
    const QByteArray raw(bytes.data(), int(bytes.size()));
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(raw.constData(), raw.size(), &state);
    // One invalid or cut-off sequence rejects UTF-8 for the whole string; Latin-1, in which no
    // byte value is invalid, is the fallback.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QString::fromLatin1(raw);
}

}  // namespace

QString cellText(const XlsSheet *sheet, int column, int row)
{
    if (!sheet || column < 0 || row < 0 || column >= sheet->columnCount() || row >= sheet->rowCount())
        return QString();
    const XlsCell *cell = sheet->findCell(row, column);
    if (!cell)
        return QStringLiteral(" ");
    switch (cell->type()) {
    case XlsCell::Integer:
        return QString::number(cell->toInt());
    case XlsCell::Double:
        // Six significant digits: 2.0000001 becomes "2", so readWholeValue formats fractional
        // doubles itself.
        return QString::number(cell->toDouble(), 'g', 6);
    case XlsCell::NarrowText:
        return decodeNarrow(cell->narrowString());
    case XlsCell::WideText:
        return QString::fromStdU16String(cell->wideString());
    case XlsCell::Empty:
        return QStringLiteral(" ");
    default:
        return QString();
    }
}
