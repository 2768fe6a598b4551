// Conversions between the library's text forms: UTF-8 (8-bit API texts),
// UTF-16 (wide texts) and the 8-bit characters of compressed BIFF strings.
#pragma once

#include <cstdint>
#include <string>

namespace xls {

// Compressed BIFF8 characters: Latin-1, or Windows-1252 when the file's code page is 1252.
std::u16string decodeCompressed(const std::string& bytes, uint16_t codePage);
std::u16string latin1ToUtf16(const std::string& bytes);

// UTF-8 to UTF-16; a byte that does not start a valid sequence is taken as Latin-1.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

bool isAscii(const std::string& text);
// True when every unit is below 0x100, so the text can be stored compressed.
bool fitsLatin1(const std::u16string& text);
std::string utf16ToLatin1(const std::u16string& text); // caller checks fitsLatin1

} // namespace xls
