// Row cursor over a RasterImage.
#include <imaging/RasterRowCursor.h>

#include <imaging/RasterImage.h>

bool RasterRowCursor::setRow(int32_t row)
{
    // A rejected row leaves row_ unchanged.
    if (!image_.hasPixels() || row < 0 || row >= image_.height())
        return false;
    row_ = row;
    return true;
}

uint8_t* RasterRowCursor::address() const
{
    return address(row_);
}

uint8_t* RasterRowCursor::address(int32_t row) const
{
    // A negative row must be caught before the cast, which would turn -1 into 4294967295.
    if (row < 0)
        return nullptr;
    return image_.pixelBits(uint32_t(row));
}
