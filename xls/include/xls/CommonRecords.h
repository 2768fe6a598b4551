// Records shared by the workbook globals and the worksheets.
#pragma once

#include "xls/Record.h"

namespace xls {

// Beginning of a substream.
class BOF : public Record {
public:
    enum : uint16_t { WorkbookGlobals = 0x0005, WorksheetType = 0x0010 };
    explicit BOF(uint16_t type = WorkbookGlobals);

    uint16_t version = 0x0600;
    uint16_t type;
    uint16_t build = 0x19A0;
    uint16_t year = 0x07CD;
    uint32_t historyFlags = 0xC0C9;
    uint32_t lowestVersion = 0x0306;

protected:
    void decode(const uint8_t* p, size_t n) override;
    void encode(uint8_t* out) override;
};

// End of a substream.
class YEOF : public Record {
public:
    YEOF() : Record(0x000A, 0) {}
};

} // namespace xls
