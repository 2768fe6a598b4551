/*
 * Holds one cell value, with type_ telling which of the stored members is current. Getters check
 * type_ first and give a neutral result (0, null or empty text) when it does not fit. Setters
 * switch the type only once the new value is in place, so a text that cannot be allocated leaves
 * the old value intact.
 */
#include "xls/XlsCell.h"

#include "TextCodec.h"

#include <cmath>
#include <new>
#include <limits>

// Fractions are cut toward zero (-2.7 gives -2) and large values are clamped (3e9 gives
// 2147483647). An error cell gives 0, although its code sits in int_.
int32_t XlsCell::toInt() const
{
    if (type_ == Integer) return int_;
    if (type_ != Double || std::isnan(double_)) return 0;
    const double t = std::trunc(double_);
    // The range is tested before the cast, because converting an out-of-range double to int32_t is
    // undefined.
    if (t >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (t <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(t);
}

double XlsCell::toDouble() const
{
    if (type_ == Double) return double_;
    if (type_ == Integer) return double(int_);
    return 0.0;
}

// The pointer refers to the cell's own string and must not be used after the cell changes.
const char* XlsCell::narrowText() const
{
    return type_ == NarrowText ? narrow_.c_str() : nullptr;
}

const char16_t* XlsCell::wideText() const
{
    return type_ == WideText ? wide_.c_str() : nullptr;
}

std::u16string XlsCell::text() const
{
    if (type_ == WideText) return wide_;
    if (type_ == NarrowText) return xls::utf8ToUtf16(narrow_);
    return std::u16string();
}

bool XlsCell::setNarrowText(const char* utf8)
{
    // Building the temporary string can run out of memory before the other overload is entered.
    // Null counts as empty text.
    try {
        return setNarrowText(utf8 ? std::string(utf8) : std::string());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool XlsCell::setNarrowText(const std::string& utf8)
{
    // Empty text makes the cell Empty, not a text cell of length zero.
    if (utf8.empty()) {
        clear();
        return true;
    }
    try {
        // Copying is the step that can fail; the swap cannot, so narrow_ is either fully replaced
        // or untouched.
        std::string copy(utf8);
        narrow_.swap(copy);
    } catch (const std::bad_alloc&) {
        return false;
    }
    wide_.clear();
    type_ = NarrowText;
    return true;
}

bool XlsCell::setWideText(const char16_t* text)
{
    try {
        return setWideText(text ? std::u16string(text) : std::u16string());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool XlsCell::setWideText(const std::u16string& text)
{
    if (text.empty()) {
        clear();
        return true;
    }
    try {
        std::u16string copy(text);
        wide_.swap(copy);
    } catch (const std::bad_alloc&) {
        return false;
    }
    narrow_.clear();
    type_ = WideText;
    return true;
}

void XlsCell::setInt(int32_t value)
{
    narrow_.clear();
    wide_.clear();
    type_ = Integer;
    int_ = value;
    double_ = 0.0;
}

void XlsCell::setDouble(double value)
{
    narrow_.clear();
    wide_.clear();
    type_ = Double;
    double_ = value;
    int_ = 0;
}

void XlsCell::setError(uint8_t code)
{
    narrow_.clear();
    wide_.clear();
    type_ = Error;
    int_ = code;
    double_ = 0.0;
}

std::string XlsCell::errorText(uint8_t code)
{
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    // An unlisted code is shown in decimal: 0x2B gives "#ERR43".
    default: return "#ERR" + std::to_string(code);
    }
}

void XlsCell::clear()
{
    narrow_.clear();
    wide_.clear();
    type_ = Empty;
    int_ = 0;
    double_ = 0.0;
}
