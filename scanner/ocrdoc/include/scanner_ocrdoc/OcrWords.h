#pragma once
// How recognised words and lines are put together into text: an ordinary
// space between words of spaced scripts, none between Chinese, Japanese or
// Korean characters and none beside their full-width punctuation.

#include <QString>
#include <QStringList>

namespace scanner {

// A character of a script written without spaces (CJK ideographs, kana,
// hangul) or its full-width punctuation.
bool isUnspacedCharacter(uint codePoint);

// Whether a blank goes between `left` and `right` when one follows the
// other on a line: false when either is empty or the characters that meet
// are both unspaced, or either is full-width punctuation.
bool needsSpaceBetween(const QString &left, const QString &right);

// The words of one line joined by that rule.
QString joinRecognisedWords(const QStringList &words);

}  // namespace scanner
