/*
 * Reads the workbook globals, the first part of the stream, into typed records and writes them
 * back. Reading looks at each record's code, lets the matching object parse it and moves on by the
 * bytes it used, until EOF. Codes without a case are stepped over and not kept, so writing gives
 * just the kinds listed in write(). Measuring and writing must cover the same records, because
 * sheet positions are computed from the measured size.
 */
#include "xls/Workbook.h"

#include "ByteIO.h"

namespace xls {

namespace {
bool setError(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}
} // namespace

Workbook::Workbook() : bof(BOF::WorkbookGlobals) {}

// Returns the number of bytes up to and including EOF, or 0 on failure with the reason in error,
// if given. Fonts, XFs, styles and sheets are appended to their lists, and records read before a
// failure stay there.
size_t Workbook::read(const uint8_t* src, size_t avail, std::string* error)
{
    size_t pos = 0;
    bool first = true;
    for (;;) {
        uint16_t code, size;
        if (!peekRecord(src + pos, avail - pos, code, size)) {
            setError(error, "workbook globals end without EOF");
            return 0;
        }
        size_t used = 0;
        switch (code) {
        case 0x000A: // EOF
            used = eof.read(src + pos, avail - pos);
            return used ? pos + used : (setError(error, "truncated record"), 0);
        case 0x0809:
            // A BOF is accepted only as the very first record; a later one means that another
            // substream began before this one ended.
            if (!first) {
                setError(error, "workbook globals end without EOF");
                return 0;
            }
            used = bof.read(src + pos, avail - pos);
            break;
        case 0x003D:
            used = window1.read(src + pos, avail - pos);
            break;
        case 0x0031: {
            auto f = std::make_unique<Font>();
            used = f->read(src + pos, avail - pos);
            fonts.push_back(std::move(f));
            break;
        }
        case 0x00E0: {
            auto x = std::make_unique<XF>();
            used = x->read(src + pos, avail - pos);
            xfs.push_back(std::move(x));
            break;
        }
        case 0x0293: {
            auto s = std::make_unique<Style>();
            used = s->read(src + pos, avail - pos);
            styles.push_back(std::move(s));
            break;
        }
        case 0x0085: {
            auto b = std::make_unique<BoundSheet>();
            used = b->read(src + pos, avail - pos);
            // A used of 0 is left to the common check below, so a cut-off record and a damaged one
            // get different messages.
            if (used && !b->isValid()) {
                setError(error, "damaged sheet record");
                return 0;
            }
            boundSheets.push_back(std::move(b));
            break;
        }
        case 0x00FC:
            used = sharedStrings.read(src + pos, avail - pos);
            if (used && !sharedStrings.isValid()) {
                setError(error, "shared string table holds less than it declares");
                return 0;
            }
            break;
        case 0x0042: { // CODEPAGE
            Record r;
            used = r.read(src + pos, avail - pos);
            // A record too short for the value leaves codePage as it was. The record itself is not
            // written back by write().
            if (used && r.data.size() >= 2) codePage = getU16(r.data.data());
            break;
        }
        default: {
            Record skipped;
            used = skipped.read(src + pos, avail - pos);
            break;
        }
        }
        // Without this check pos would stand still and the loop would never end.
        if (used == 0) {
            setError(error, "truncated record");
            return 0;
        }
        first = false;
        pos += used;
    }
}

uint32_t Workbook::recordSize()
{
    uint32_t n = bof.recordSize() + window1.recordSize() + sharedStrings.recordSize() + eof.recordSize();
    for (auto& f : fonts) n += f->recordSize();
    for (auto& x : xfs) n += x->recordSize();
    for (auto& s : styles) n += s->recordSize();
    for (auto& b : boundSheets) n += b->recordSize();
    return n;
}

// The caller provides at least recordSize() bytes at dest. List order must be kept, since XFs name
// fonts, and cells name XFs, by position.
size_t Workbook::write(uint8_t* dest)
{
    size_t pos = bof.write(dest);
    pos += window1.write(dest + pos);
    for (auto& f : fonts) pos += f->write(dest + pos);
    for (auto& x : xfs) pos += x->write(dest + pos);
    for (auto& s : styles) pos += s->write(dest + pos);
    for (auto& b : boundSheets) pos += b->write(dest + pos);
    pos += sharedStrings.write(dest + pos);
    pos += eof.write(dest + pos);
    return pos;
}

} // namespace xls
