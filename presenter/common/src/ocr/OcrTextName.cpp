/*
 * Turns recognised text into a name fit for a file: readFirstTextLine() decodes the first line of
 * a text file and cleanFileNameText() strips what a file name cannot carry. Both give an empty
 * string when nothing usable is left.
 */
#include "presenter/OcrTextName.h"

#include <QFile>
#include <QTextCodec>

namespace presenter {

QString cleanFileNameText(const QString &text, int maxLength)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Comes before the control test because tabs and line breaks are control characters too:
        // "a\tb" becomes "a b", not "ab".
        if (c.isSpace()) {
            out.append(QLatin1Char(' '));
            continue;
        }
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        out.append(c);
    }
    out = out.simplified();
    while (!out.isEmpty() && (out.front() == QLatin1Char('-') || out.front() == QLatin1Char('.')))
        out.remove(0, 1);
    out = out.trimmed();
    if (maxLength > 0 && out.size() > maxLength) {
        // With maxLength 5 and a pair at positions 4 and 5, the cut moves to 4.
        int cut = maxLength;
        // Do not split a surrogate pair.
        if (out.at(cut - 1).isHighSurrogate())
            --cut;
        out = out.left(cut).trimmed();
    }
    if (out == QLatin1String(".") || out == QLatin1String(".."))
        return QString();
    return out;
}

QString readFirstTextLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray data = f.readAll();
    // A byte order mark picks the codec; without one the data is read as UTF-8.
    QTextCodec *codec = QTextCodec::codecForUtfText(data, QTextCodec::codecForName("UTF-8"));
    const QString text = codec->toUnicode(data);
    const int end = text.indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? text : text.left(end);
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    return line.trimmed();
}

}  // namespace presenter
