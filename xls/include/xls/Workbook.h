// The workbook-globals substream: the records the library keeps.
#pragma once

#include "xls/CommonRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace xls {

// Holds the records at the head of a BIFF8 workbook stream as typed objects, so they can be edited
// and written back. The nested records unpack their bytes in decode and pack them again in encode;
// those with a name or a list also override dataSize and recordSize, because their length follows
// their content. Sizing comes before writing: write() takes no limit, so dest must have room for
// recordSize() bytes. Fonts, XFs, styles and sheet entries are owned through pointers, so a
// Workbook can be moved but not copied.
class Workbook {
public:
    class Window1 : public Record {
    public:
        // Nine 16-bit fields fill the 18 bytes, so the size methods of Record serve unchanged.
        Window1() : Record(0x003D, 18) {}
        uint16_t horizontalPosition = 120;
        uint16_t verticalPosition = 120;
        uint16_t width = 15135;
        uint16_t height = 9300;
        uint16_t options = 0x0038;
        uint16_t activeSheet = 0;
        uint16_t firstVisibleTab = 0;
        uint16_t selectedSheets = 1;
        uint16_t tabBarWidthRatio = 600;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    class Font : public Record {
    public:
        Font();
        // In twips, 1/20 of a point: 200 is 10 points.
        uint16_t height = 200;
        uint16_t options = 0;
        uint16_t colourIndex = 0x7FFF;
        uint16_t weight = 400;
        uint16_t escapement = 0;
        uint8_t underline = 0;
        uint8_t family = 0;
        uint8_t characterSet = 0;
        uint8_t reserved = 0;
        // Follows 14 bytes of fixed fields. "Arial" kept narrow takes 2 + 5 bytes, which makes 21
        // data bytes in all.
        ShortString name;
        uint32_t dataSize() override;
        uint32_t recordSize() override;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    class XF : public Record {
    public:
        XF() : Record(0x00E0, 20) {}
        // BIFF leaves out font number 4, so numbers from 5 up lie one above the place in the font
        // list: 5 means the fifth font.
        uint16_t fontIndex = 0;
        uint16_t formatIndex = 0;
        uint16_t typeProtection = 0xFFF5;
        uint8_t alignment = 0x20;
        uint8_t rotation = 0;
        uint8_t indent = 0;
        uint8_t usedAttributes = 0;
        uint32_t borderLines = 0;
        uint32_t borderColours = 0;
        uint16_t patternColours = 0x20C0;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    class Style : public Record {
    public:
        Style() : Record(0x0293, 4) {}
        uint16_t xfIndex = 0x8000; // bit 15: built-in
        uint8_t builtinId = 0;
        uint8_t outlineLevel = 0xFF;
        LongString name;
        // Bit 15 shares the field with the XF number, so mask it off before using the number:
        // 0x8010 is a built-in style on XF 16.
        bool isBuiltin() const { return (xfIndex & 0x8000) != 0; }
        uint32_t dataSize() override;
        uint32_t recordSize() override;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    class BoundSheet : public Record {
    public:
        BoundSheet();
        // Stream offset of the sheet's BOF. It has a fixed width, so it can be filled in after all
        // sizes are known without moving anything.
        uint32_t position = 0;
        uint8_t visibility = 0;
        uint8_t sheetType = 0;
        ShortString name;
        uint32_t dataSize() override;
        uint32_t recordSize() override;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    // Shared strings, split over CONTINUE records at string boundaries.
    class SharedStringTable : public Record {
    public:
        SharedStringTable() : Record(0x00FC, 8) {}
        uint32_t totalCount = 0;
        uint32_t uniqueCount = 0;
        std::vector<LongString> strings;
        // Also fills continuationIndices with the piece boundaries.
        uint32_t dataSize() override;
        uint32_t recordSize() override;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;

    private:
        // Being const, it hands the piece boundaries back through bounds and leaves
        // continuationIndices to its caller.
        uint32_t layout(std::vector<uint32_t>& bounds, uint8_t* out) const;
    };

    class ExtSST : public Record {
    public:
        struct Bucket {
            uint32_t streamPosition = 0;
            uint16_t offset = 0;
            uint16_t reserved = 0;
        };
        // The 2 fixed bytes are stringsPerBucket; a bucket adds 4 + 2 + 2, so 10 buckets give 82
        // data bytes.
        ExtSST() : Record(0x00FF, 2) {}
        uint16_t stringsPerBucket = 0;
        std::vector<Bucket> buckets;
        uint32_t dataSize() override;
        uint32_t recordSize() override;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    Workbook();

    // Reads records up to and including EOF; 0 when the substream is damaged.
    size_t read(const uint8_t* src, size_t avail, std::string* error = nullptr);
    uint32_t recordSize();
    size_t write(uint8_t* dest);

    BOF bof;
    Window1 window1;
    // Held by pointer, so a record keeps its address when the list grows.
    std::vector<std::unique_ptr<Font>> fonts;
    std::vector<std::unique_ptr<XF>> xfs;
    std::vector<std::unique_ptr<Style>> styles;
    std::vector<std::unique_ptr<BoundSheet>> boundSheets;
    SharedStringTable sharedStrings;
    ExtSST extSST;
    YEOF eof;
    // From a CODEPAGE record, when the file has one (not written).
    uint16_t codePage = 0;
};

} // namespace xls
