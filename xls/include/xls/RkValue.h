// The compact number form (RK) of BIFF8 cells.
#pragma once

#include <cstdint>

namespace xls {

// What a stored RK value means as a cell: an integer, or a double.
struct RkCell {
    bool isInteger;
    int32_t intValue;
    double doubleValue;
};

// Integer form: value = RK >> 2; with the divided-by-100 bit the value is an
// integer only when it divides by 100, else the double value / 100.
// Float form: the upper 32 bits of a double; with the bit, divided by 100.
RkCell decodeRk(uint32_t rk);
// The numeric value, whatever the form.
double rkToDouble(uint32_t rk);

// Integer form for -2^29 .. 2^29-1; false outside.
bool encodeRkInteger(int32_t value, uint32_t& rk);
// An RK form that reads back as exactly this double (as a double); false when
// none holds it, and the value must be written as a full Number.
bool encodeRkDouble(double value, uint32_t& rk);

} // namespace xls
