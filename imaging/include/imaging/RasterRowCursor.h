#pragma once
// A cursor over the stored rows of a RasterImage (row 0 = bottom row of the picture).
#include <cstdint>

class RasterImage;

class RasterRowCursor {
public:
    explicit RasterRowCursor(RasterImage& image) : image_(image) {}

    // Back to row 0.
    void reset() { row_ = 0; }
    // False, and the cursor unmoved, when the row is outside the image.
    bool setRow(int32_t row);
    int32_t row() const { return row_; }
    // Address of the current row; null when the image is empty.
    uint8_t* address() const;
    // Address of any row; null outside the image.
    uint8_t* address(int32_t row) const;
    bool next() { return setRow(row_ + 1); }
    bool previous() { return setRow(row_ - 1); }

private:
    RasterImage& image_;
    int32_t row_ = 0;
};
