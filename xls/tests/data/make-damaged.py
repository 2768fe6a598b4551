#!/usr/bin/python3
"""Writes damaged workbooks: each one fault in an otherwise good file.

Usage: make-damaged.py FIXTURE_DIR (reads xlwt_mixed.xls and libreoffice_list.xls there)
"""
import os
import struct
import sys

import olefile

SECTOR = 512


def stream_sectors(ole, name):
    entry = ole.direntries[ole._find(name)]
    chain, s = [], entry.isectStart
    while s != olefile.ENDOFCHAIN:
        chain.append(s)
        s = ole.fat[s]
    return entry, chain


def stream_offset(chain, pos):
    """File offset of byte pos of a big stream."""
    return (chain[pos // SECTOR] + 1) * SECTOR + pos % SECTOR


def records(data):
    pos = 0
    while pos + 4 <= len(data):
        code, size = struct.unpack_from("<HH", data, pos)
        yield pos, code, size
        pos += 4 + size


def write(path, raw):
    with open(path, "wb") as f:
        f.write(raw)


def main():
    d = sys.argv[1]
    src = os.path.join(d, "xlwt_mixed.xls")
    raw = bytearray(open(src, "rb").read())
    ole = olefile.OleFileIO(src)
    entry, chain = stream_sectors(ole, "Workbook")
    data = ole.openstream("Workbook").read()
    recs = list(records(data))

    def patched(pos, fmt, value, base=None):
        out = bytearray(raw if base is None else base)
        for k, b in enumerate(struct.pack(fmt, value)):
            out[stream_offset(chain, pos + k)] = b
        return out

    # A record whose data runs past the end of the stream: the final EOF
    # becomes a LABELSST that claims 4080 bytes.
    last = [p for p, c, s in recs if c == 0x000A][-1]
    out = patched(last, "<H", 0x00FD)
    out = patched(last + 2, "<H", 0x0FF0, out)
    write(os.path.join(d, "damaged_truncated_record.xls"), out)

    sst = next(p for p, c, s in recs if c == 0x00FC)
    # A shared string table that declares far more strings than it holds.
    write(os.path.join(d, "damaged_sst_count.xls"), patched(sst + 4 + 4, "<I", 0x7FFFFFFF))

    # DIMENSIONS with 0xFFFFFFFF rows.
    dim = next(p for p, c, s in recs if c == 0x0200)
    write(os.path.join(d, "damaged_huge_dimensions.xls"), patched(dim + 4 + 4, "<I", 0xFFFFFFFF))

    # A FAT loop: the stream's last sector points back at its first.
    first_fat = struct.unpack_from("<I", raw, 76)[0]
    out = bytearray(raw)
    last_sector = chain[-1]
    struct.pack_into("<I", out, (first_fat + 1) * SECTOR + 4 * last_sector, chain[0])
    write(os.path.join(d, "damaged_fat_loop.xls"), out)

    # A FAT value outside the table.
    out = bytearray(raw)
    struct.pack_into("<I", out, (first_fat + 1) * SECTOR + 4 * chain[0], 0x00FFFFF0)
    write(os.path.join(d, "damaged_fat_range.xls"), out)

    # A cyclic directory: the root's child names itself as its left sibling.
    first_dir = struct.unpack_from("<I", raw, 48)[0]
    dir_off = (first_dir + 1) * SECTOR
    child = struct.unpack_from("<i", raw, dir_off + 76)[0]
    out = bytearray(raw)
    struct.pack_into("<i", out, dir_off + 128 * child + 68, child)
    write(os.path.join(d, "damaged_cyclic_directory.xls"), out)

    # A stream whose declared size is larger than its chain allows.
    wb_index = ole._find("Workbook")
    out = bytearray(raw)
    struct.pack_into("<I", out, dir_off + 128 * wb_index + 120, 0x7FFFFFF0)
    write(os.path.join(d, "damaged_stream_size.xls"), out)

    # A short stream placed outside the mini-stream container (LibreOffice file).
    lsrc = os.path.join(d, "libreoffice_list.xls")
    lraw = bytearray(open(lsrc, "rb").read())
    lole = olefile.OleFileIO(lsrc)
    lfirst_dir = struct.unpack_from("<I", lraw, 48)[0]
    ldir = (lfirst_dir + 1) * SECTOR
    li = lole._find("Workbook")
    struct.pack_into("<i", lraw, ldir + 128 * li + 116, 100000)
    write(os.path.join(d, "damaged_short_stream.xls"), lraw)

    # Not a compound document at all.
    write(os.path.join(d, "damaged_plain_text.xls"), b"No.,Name\n001,Smith\n")


if __name__ == "__main__":
    main()
