/*
 * Converts text between UTF-8, UTF-16 and the one-byte characters of compressed strings. The
 * functions keep no state and report no errors: a malformed UTF-8 lead byte or a lone surrogate is
 * replaced and the conversion goes on. The two checks let a caller choose the narrow storage form
 * before converting.
 */
#include "TextCodec.h"

namespace xls {

namespace {
// Windows-1252 0x80..0x9F; 0 marks bytes the code page leaves undefined (kept as C1 controls).
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

std::u16string latin1ToUtf16(const std::string& bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    // The unsigned type keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes 0x00E9.
    for (unsigned char c : bytes)
        out.push_back(char16_t(c));
    return out;
}

std::u16string decodeCompressed(const std::string& bytes, uint16_t codePage)
{
    std::u16string out = latin1ToUtf16(bytes);
    // Latin-1 and Windows-1252 differ only in 0x80 to 0x9F, so just that range is looked up. Byte
    // 0x80 becomes 0x20AC, while 0x81 has a 0 entry and stays 0x0081.
    if (codePage == 1252) {
        for (char16_t& c : out)
            if (c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80])
                c = kCp1252High[c - 0x80];
    }
    return out;
}

std::u16string utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The fallback: unless a sequence proves good below, this one byte stands for itself and
        // reading goes on at the next byte.
        uint32_t cp = c;
        size_t len = 1;
        if (c >= 0x80) {
            size_t want = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
            // Bytes 0x80 to 0xC1 have want 0 and cannot start a sequence; one cut off by the end
            // of the text is refused before its bytes are read.
            bool good = want > 0 && i + want <= n;
            uint32_t v = want == 4 ? (c & 0x07) : want == 3 ? (c & 0x0F) : (c & 0x1F);
            for (size_t k = 1; good && k < want; ++k) {
                const unsigned char d = static_cast<unsigned char>(text[i + k]);
                if ((d & 0xC0) != 0x80) good = false;
                v = (v << 6) | (d & 0x3F);
            }
            // Refuses values written with more bytes than they need, encoded surrogates, and
            // values above the Unicode range.
            if (good && ((want == 3 && (v < 0x800 || (v >= 0xD800 && v < 0xE000))) ||
                         (want == 4 && (v < 0x10000 || v > 0x10FFFF))))
                good = false;
            if (good) { cp = v; len = want; }
        }
        if (cp >= 0x10000) {
            // Splits the value into two 10-bit halves: 0x1F600 leaves 0xF600, which gives 0xD83D
            // and 0xDE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low surrogate was used together with the high one, so it must not be visited
            // again.
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            // A surrogate without its partner has no UTF-8 form, so the replacement character is
            // written.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // 0x20AC takes this branch and becomes E2 82 AC.
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool isAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

bool fitsLatin1(const std::u16string& text)
{
    for (char16_t c : text)
        if (c > 0xFF) return false;
    return true;
}

// Keeps the low byte of each unit, so text that fails fitsLatin1() would lose data here.
std::string utf16ToLatin1(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(char(static_cast<unsigned char>(c)));
    return out;
}

} // namespace xls
