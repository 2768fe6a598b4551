#pragma once
// Turning recognised or decoded text into a proposed file name, and reading
// the first line of a recognised text file.

#include <QString>

namespace presenter {

// A file-name stem from outside text: path separators, ':*?"<>|' and control
// characters removed, leading '-' and '.' and surrounding white space
// dropped, at most `maxLength` characters; "." and ".." (and what becomes
// empty) give an empty result.
QString cleanFileNameText(const QString &text, int maxLength = 120);

// The first line of a text file, decoded by its byte-order mark (UTF-8,
// UTF-16, UTF-32) or as UTF-8 without one, trimmed. Empty when unreadable.
QString readFirstTextLine(const QString &path);

}  // namespace presenter
