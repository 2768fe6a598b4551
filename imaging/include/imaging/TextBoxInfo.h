#pragma once
// Description of a block of text drawn in a box by RasterImage::drawTextBox;
// RasterImage::initTextBoxInfo fills it with the defaults noted here.
#include <imaging/DibTypes.h>

#include <QString>

#include <cstdint>

struct TextBoxInfo {
    enum class Align { Left, Centre, Right };

    QString text;                       // lines separated by '\n'; empty
    QString face;                       // "Arial"
    int32_t height = 0;                 // character height in pixels; 16
    int32_t weight = 0;                 // 0..1000 (400 normal, 700 bold); 400
    bool italic = false;                // false
    bool underline = false;             // false
    dib::RGBQUAD textColour{};          // black
    Align align = Align::Left;          // Left
    bool smooth = false;                // anti-aliased edges blended into the pixels; false
    bool opaque = false;                // fill the box; true
    dib::RGBQUAD boxColour{};           // white
    int32_t boxOpacity = 0;             // percent 0..100 of the box fill; 100
    int32_t margin = 0;                 // pixels between the box's edge and the text; 4
    int32_t outlineWidth = 0;           // border drawn inside the box's edge; 0 (none)
    dib::RGBQUAD outlineColour{};       // black
};
