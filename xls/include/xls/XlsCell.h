// One typed cell of a spreadsheet.
#pragma once

#include <cstdint>
#include <string>

// A cell holds nothing, an integer, a double, a text or an error value
// (such as #DIV/0!, kept by its BIFF error code). Narrow texts are
// UTF-8 (pure ASCII when loaded from a file); wide texts are UTF-16.
// Text pointers stay valid until the cell is changed or its document is destroyed.
class XlsCell {
public:
    enum Type : int32_t { Empty = 0, Integer = 1, Double = 2, NarrowText = 3, WideText = 4, Error = 5 };

    XlsCell() = default;

    int32_t type() const { return type_; }
    bool isEmpty() const { return type_ == Empty; }
    // Integer value; a double truncated toward zero (clamped to 32 bits); else 0.
    int32_t toInt() const;
    // Double value; an integer as a double; else 0.
    double toDouble() const;
    // The stored text for type 3 / 4, else null.
    const char* narrowText() const;
    const char16_t* wideText() const;
    // The whole stored text (a text may hold NUL characters), empty for other types.
    const std::string& narrowString() const { return narrow_; }
    const std::u16string& wideString() const { return wide_; }
    // The text of a text cell as UTF-16, empty for other types.
    std::u16string text() const;
    // The error code of an error cell (0x07 is #DIV/0!), else 0.
    uint8_t errorCode() const { return type_ == Error ? uint8_t(int_) : 0; }
    // "#DIV/0!" and the like for an error code.
    static std::string errorText(uint8_t code);

    // An empty text (or null) makes the cell empty. False, with the cell
    // unchanged, when memory for the text runs out.
    // The string forms keep the whole text, NUL characters included.
    bool setNarrowText(const char* utf8);
    bool setNarrowText(const std::string& utf8);
    bool setWideText(const char16_t* text);
    bool setWideText(const std::u16string& text);
    void setInt(int32_t value);
    void setDouble(double value);
    void setError(uint8_t code);
    void clear();

private:
    int32_t type_ = Empty;
    int32_t int_ = 0;
    double double_ = 0.0;
    std::string narrow_;
    std::u16string wide_;
};
