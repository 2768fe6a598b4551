// A worksheet substream: the records the library keeps, grouped in row blocks.
#pragma once

#include "xls/CommonRecords.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace xls {

// Models one sheet of a BIFF8 stream as typed records that can be read, changed, measured and
// written. Reading passes from the sheet to CellTable, on to its RowBlocks, and from there to a
// CellBlock, which picks the record class by code. Sizes run the other way: a cell's size feeds
// its block's, and that feeds the sheet's. Index and DBCell hold positions of other records, so
// they can be filled in only once the sizes before them are settled, and any later change of a
// cell's size makes them stale.
class Worksheet {
public:
    class Index : public Record {
    public:
        // Four 32-bit fields plus one position give the 20 fixed bytes, which is why the list
        // starts with one zero entry. With three row blocks the data is 16 + 3 * 4 = 28 bytes.
        Index() : Record(0x020B, 20), positions(1, 0) {}
        uint32_t reserved = 0;
        uint32_t firstRow = 0;
        uint32_t lastRowPlus1 = 0;
        uint32_t reserved2 = 0;
        std::vector<uint32_t> positions; // stream position of each DBCell
        uint32_t dataSize() override;
        uint32_t recordSize() override;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    class Dimensions : public Record {
    public:
        Dimensions() : Record(0x0200, 14) {}
        uint32_t firstRow = 0;
        // One past the last used row, so the row count is lastRowPlus1 - firstRow: rows 0 to 9 are
        // stored as 0 and 10, and an empty sheet as 0 and 0.
        uint32_t lastRowPlus1 = 0;
        uint16_t firstColumn = 0;
        uint16_t lastColumnPlus1 = 0;
        uint16_t reserved = 0;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    class Window2 : public Record {
    public:
        Window2() : Record(0x023E, 18) {}
        // Mask for options. The default 0x06B6 has this bit set, so a new sheet counts as selected
        // until the bit is cleared.
        enum : uint16_t { Selected = 0x0200 };
        uint16_t options = 0x06B6;
        uint16_t firstVisibleRow = 0;
        uint16_t firstVisibleColumn = 0;
        uint16_t gridColour = 0x0040;
        uint16_t unused = 0;
        uint16_t pageBreakZoom = 0;
        uint16_t normalZoom = 0;
        uint32_t reserved = 0;

    protected:
        void decode(const uint8_t* p, size_t n) override;
        void encode(uint8_t* out) override;
    };

    // Has no size or write method of its own: measuring and writing go through the blocks one by
    // one.
    class CellTable {
    public:
        class RowBlock {
        public:
            class Row : public Record {
            public:
                Row() : Record(0x0208, 16) {}
                uint16_t row = 0;
                uint16_t firstColumn = 0;
                uint16_t lastColumnPlus1 = 0;
                // In twips: 0x00FF is 255, or 12.75 points.
                uint16_t height = 0x00FF;
                uint16_t unused = 0;
                uint16_t reserved = 0;
                uint32_t flags = 0;

            protected:
                void decode(const uint8_t* p, size_t n) override;
                void encode(uint8_t* out) override;
            };

            class DBCell : public Record {
            public:
                DBCell() : Record(0x00D7, 4) {}
                // Distance in bytes from this record back to the first Row of the block, so it
                // changes with the size of any row or cell record between them.
                uint32_t firstRowOffset = 0;
                // Two bytes for each entry after the 4 fixed ones, so 32 rows take 68 data bytes.
                // An entry is 16 bits wide and can't express a distance above 65535.
                std::vector<uint16_t> offsets;
                uint32_t dataSize() override;
                uint32_t recordSize() override;

            protected:
                void decode(const uint8_t* p, size_t n) override;
                void encode(uint8_t* out) override;
            };

            class CellBlock {
            public:
                // Row, column and XF index: the first six bytes of every cell record.
                class CellRecord : public Record {
                public:
                    // The size passed in counts these six shared bytes too: Number gives 14 for 6
                    // + 8. Decoding is left to the derived classes, which must handle the shared
                    // fields themselves.
                    CellRecord(uint16_t code, uint32_t size) : Record(code, size) {}
                    uint16_t row = 0;
                    uint16_t column = 0;
                    uint16_t xfIndex = 0;
                };

                class Blank : public CellRecord {
                public:
                    Blank() : CellRecord(0x0201, 6) {}

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                };

                class BoolErr : public CellRecord {
                public:
                    BoolErr() : CellRecord(0x0205, 8) {}
                    uint8_t value = 0;
                    uint8_t isError = 0;

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                };

                class LabelSST : public CellRecord {
                public:
                    LabelSST() : CellRecord(0x00FD, 10) {}
                    // Zero-based place in the workbook's shared strings, so reordering or removing
                    // strings there changes what this cell shows.
                    uint32_t stringIndex = 0;

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                };

                // A text cell that carries its own string (other writers use it).
                class Label : public CellRecord {
                public:
                    // The 9 bytes are the six shared ones plus the string's 16-bit count and its
                    // flags byte, the least a Label with empty text needs.
                    Label() : CellRecord(0x0204, 9) {}
                    LongString text;
                    uint32_t dataSize() override;
                    uint32_t recordSize() override;

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                };

                class MulBlank : public CellRecord {
                public:
                    // Here the six fixed bytes are row, first column and last column; the
                    // inherited xfIndex has no place in them, as the XF numbers stand in the list.
                    MulBlank() : CellRecord(0x00BE, 6) {}
                    // One entry for each column from column to lastColumn, so the three must be
                    // changed together. Columns 2 to 5 need 4 entries and 6 + 4 * 2 = 14 data
                    // bytes.
                    std::vector<uint16_t> xfIndexes;
                    uint16_t lastColumn = 0;
                    uint32_t dataSize() override;
                    uint32_t recordSize() override;

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                };

                class MulRK : public CellRecord {
                public:
                    // Takes 6 bytes in the file, but usually 8 in memory because of alignment, so
                    // items have to be packed field by field and not copied as a block. Columns 2
                    // to 5 give 6 + 4 * 6 = 30 data bytes.
                    struct Item {
                        uint16_t xfIndex = 0;
                        uint32_t rk = 0;
                    };
                    MulRK() : CellRecord(0x00BD, 6) {}
                    std::vector<Item> items;
                    uint16_t lastColumn = 0;
                    uint32_t dataSize() override;
                    uint32_t recordSize() override;

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                };

                class Number : public CellRecord {
                public:
                    Number() : CellRecord(0x0203, 14) {}
                    double value = 0.0;

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                };

                class RK : public CellRecord {
                public:
                    RK() : CellRecord(0x027E, 10) {}
                    // Packed form, to be read through decodeRk or rkToDouble: the integer 25 is
                    // stored as 25 * 4 + 2 = 102, and 102 >> 2 gives 25 again.
                    uint32_t rk = 0;

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                };

                // A formula with the records that belong to it; carried through, never evaluated.
                class Formula : public CellRecord {
                public:
                    class Array : public Record {
                    public:
                        Array() : Record(0x0221, 12) {}
                        uint16_t firstRow = 0, lastRow = 0;
                        uint8_t firstColumn = 0, lastColumn = 0;
                        uint16_t options = 0;
                        uint32_t unused = 0;
                        std::vector<uint8_t> formula;
                        uint32_t dataSize() override;
                        uint32_t recordSize() override;

                    protected:
                        void decode(const uint8_t* p, size_t n) override;
                        void encode(uint8_t* out) override;
                    };

                    class ShrFmla : public Record {
                    public:
                        // The code is a parameter so that ShrFmla1 can share the layout, decoding
                        // and encoding under a different record code.
                        explicit ShrFmla(uint16_t code = 0x00BC) : Record(code, 8) {}
                        uint16_t firstRow = 0, lastRow = 0;
                        uint8_t firstColumn = 0, lastColumn = 0;
                        uint16_t unused = 0;
                        std::vector<uint8_t> formula;
                        uint32_t dataSize() override;
                        uint32_t recordSize() override;

                    protected:
                        void decode(const uint8_t* p, size_t n) override;
                        void encode(uint8_t* out) override;
                    };

                    class ShrFmla1 : public ShrFmla {
                    public:
                        ShrFmla1() : ShrFmla(0x04BC) {}
                    };

                    class Table : public Record {
                    public:
                        Table() : Record(0x0036, 16) {}
                        uint16_t firstRow = 0, lastRow = 0;
                        uint8_t firstColumn = 0, lastColumn = 0;
                        uint16_t options = 0;
                        uint16_t inputRow = 0, inputColumn = 0;
                        uint16_t secondInputRow = 0, secondInputColumn = 0;

                    protected:
                        void decode(const uint8_t* p, size_t n) override;
                        void encode(uint8_t* out) override;
                    };

                    // Cached text result; data kept as read.
                    class String : public Record {
                    public:
                        // No fixed fields and no decode of its own, so the base class keeps the
                        // bytes in data. The size methods count what data holds now: 9000 bytes
                        // need two pieces with a 4-byte header each, 9008 in all.
                        String() : Record(0x0207, 0) {}
                        uint32_t dataSize() override { return dataSizeValue = uint32_t(data.size()); }
                        uint32_t recordSize() override { return recordSizeValue = continuedSize(dataSize()); }
                    };

                    Formula() : CellRecord(0x0006, 18) {}
                    // Kept as raw bytes because a formula's cached result is not always a number:
                    // text, booleans and errors use the same eight bytes with a marker.
                    std::array<uint8_t, 8> result{};
                    uint16_t options = 0;
                    uint16_t chainHalf = 0;
                    // Everything from data byte 18 on, after 6 shared bytes, 8 of result, 2 of
                    // options and 2 of chainHalf. It goes back unparsed, so its bytes must stay in
                    // their order.
                    std::vector<uint8_t> rest;
                    // Wider than a record code so that -1 can mean none without clashing with any
                    // 16-bit code.
                    int32_t attachedCode = -1;
                    Array array;
                    ShrFmla shrFmla;
                    ShrFmla1 shrFmla1;
                    Table table;
                    String string;

                    // Overridden, unlike in the other cell records, because one formula can span
                    // several records in the stream. The returned count has to cover them all, or
                    // the caller would take an attached record for the next cell.
                    size_t read(const uint8_t* src, size_t avail) override;
                    size_t write(uint8_t* dest) override;
                    uint32_t dataSize() override;
                    uint32_t recordSize() override;

                protected:
                    void decode(const uint8_t* p, size_t n) override;
                    void encode(uint8_t* out) override;
                    Record* attached();
                };

                enum : uint16_t { Empty = 0xFFFF };

                CellBlock() = default;
                // Moving hands over the record but only copies type, so a moved-from block still
                // shows its old type with a null record. Test record, not type, in that case.
                CellBlock(CellBlock&&) = default;
                CellBlock& operator=(CellBlock&&) = default;

                static bool isCellCode(uint16_t code);
                // Reads the cell record at src by its code; 0 when it does not fit.
                size_t read(const uint8_t* src, size_t avail);
                size_t write(uint8_t* dest);
                uint32_t recordSize();
                // Makes an empty block hold a new record of this kind.
                template <class T> T* make()
                {
                    auto r = std::make_unique<T>();
                    // Taken before the move, which leaves r null. The block owns the record, so
                    // the pointer lasts only until record is replaced or the block is destroyed.
                    T* raw = r.get();
                    // Set from the record's own code so the two always agree: make<RK>() gives
                    // 0x027E. It comes after the allocation, so a failed one leaves the block as
                    // it was.
                    type = r->code;
                    record = std::move(r);
                    return raw;
                }
                // Null for an empty block as well as for a record of another kind, so the result
                // serves as the type test: after make<RK>(), as<Number>() is null.
                template <class T> T* as() const { return dynamic_cast<T*>(record.get()); }
                uint16_t row() const;
                uint16_t column() const; // first column for MulBlank and MulRK

                uint16_t type = Empty;
                std::unique_ptr<CellRecord> record;
            };

            // Reads until a DBCell (consumed) or a record that belongs to the sheet.
            size_t read(const uint8_t* src, size_t avail);
            uint32_t recordSize();
            size_t write(uint8_t* dest);

            // Rows are held by value, so adding one can move the others and end pointers to them;
            // cell records sit behind pointers and stay put.
            std::vector<Row> rows;
            std::vector<CellBlock> cells;
            DBCell dbCell;
        };

        size_t read(const uint8_t* src, size_t avail);
        std::vector<RowBlock> blocks;
    };

    Worksheet();
    // Reads records up to and including EOF; 0 when the substream is damaged.
    size_t read(const uint8_t* src, size_t avail, std::string* error = nullptr);
    // Not const, because the records' size methods it relies on may store what they compute. Call
    // it first to learn how much room write() needs at dest.
    uint32_t recordSize();
    size_t write(uint8_t* dest);
    // True for the codes that end a row block without belonging to it.
    static bool isSheetCode(uint16_t code);

    BOF bof;
    Index index;
    // Plain Records: the bytes stay undecoded in data, and whoever builds or changes one must lay
    // out its fields there.
    std::vector<Record> columnInfos;  // COLINFO, written before DIMENSIONS
    Dimensions dimensions;
    CellTable cellTable;
    Window2 window2;
    std::vector<Record> mergedCells;  // MERGEDCELLS, written after WINDOW2
    YEOF eof;
    // dimensions always exists and starts as all zeros, so its values alone can't tell an empty
    // sheet from a missing record.
    bool hasDimensions = false;
};

using RowBlock = Worksheet::CellTable::RowBlock;
using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;

} // namespace xls
