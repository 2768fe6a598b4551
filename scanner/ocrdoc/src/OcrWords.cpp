/*
 * Decides where a blank belongs between pieces of recognised text. needsSpaceBetween looks at the
 * two characters that would meet, and joinRecognisedWords applies it along a list of words. The
 * layout and the writer use the same rule for boxes and continued lines.
 */
#include "scanner_ocrdoc/OcrWords.h"

namespace scanner {

namespace {

// Full-width digits and letters are left out of these ranges, so they are treated like ordinary
// word characters.
bool isFullWidthPunctuation(uint c)
{
    return (c >= 0x3000 && c <= 0x303F)      // CJK symbols and punctuation
           || (c >= 0xFF00 && c <= 0xFF0F)   // full-width ! " # ... /
           || (c >= 0xFF1A && c <= 0xFF20)   // full-width : ; < = > ? @
           || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) || (c >= 0xFE30 && c <= 0xFE4F);
}

// Surrogate pairs are put together, as the ideographs from 0x20000 up would not be recognised by
// their halves. An empty string gives 0.
uint firstCodePoint(const QString &s)
{
    if (s.isEmpty())
        return 0;
    if (s.size() > 1 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(s.at(0), s.at(1));
    return s.at(0).unicode();
}

uint lastCodePoint(const QString &s)
{
    const int n = s.size();
    if (n == 0)
        return 0;
    if (n > 1 && s.at(n - 1).isLowSurrogate() && s.at(n - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(s.at(n - 2), s.at(n - 1));
    return s.at(n - 1).unicode();
}

}  // namespace

bool isUnspacedCharacter(uint c)
{
    return (c >= 0x4E00 && c <= 0x9FFF)       // CJK unified ideographs
           || (c >= 0x3400 && c <= 0x4DBF)    // extension A
           || (c >= 0x20000 && c <= 0x3FFFF)  // extensions B and later
           || (c >= 0xF900 && c <= 0xFAFF)    // compatibility ideographs
           || (c >= 0x3040 && c <= 0x30FF)    // hiragana, katakana
           || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xAC00 && c <= 0xD7AF)  // hangul syllables
           || (c >= 0xFF66 && c <= 0xFF9F)    // half-width katakana
           || isFullWidthPunctuation(c);
}

// Punctuation of full width never takes a blank, and neither do two unspaced characters. One
// ideograph next to a Latin word does get one.
bool needsSpaceBetween(const QString &left, const QString &right)
{
    if (left.isEmpty() || right.isEmpty())
        return false;
    const uint a = lastCodePoint(left);
    const uint b = firstCodePoint(right);
    if (isFullWidthPunctuation(a) || isFullWidthPunctuation(b))
        return false;
    return !(isUnspacedCharacter(a) && isUnspacedCharacter(b));
}

QString joinRecognisedWords(const QStringList &words)
{
    QString line;
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        // line is still empty before the first word, so no blank is put in front. Empty words are
        // skipped above and cannot double a blank.
        if (needsSpaceBetween(line, word))
            line += QLatin1Char(' ');
        line += word;
    }
    return line;
}

}  // namespace scanner
