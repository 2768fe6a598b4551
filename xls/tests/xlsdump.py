#!/usr/bin/python3
"""Lists a workbook's cells as read by xlrd, in the form XlsDump writes.

Usage: xlsdump.py FILE   (xlrd's log goes to stderr)
"""
import sys
import xlrd


def esc(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


def number(v):
    """The shortest %g form that reads back as exactly v (as XlsDump writes it)."""
    for digits in range(1, 18):
        s = "%.*g" % (digits, v)
        if float(s) == v:
            break
    if "e" in s:
        exponent = int(s[s.index("e") + 1:])
        if 0 <= exponent < 17:
            s = "%.*g" % (exponent + 1, v)
    return s


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True,
                              verbosity=1, logfile=sys.stderr)
    out = []
    for i in range(book.nsheets):
        sh = book.sheet_by_index(i)
        out.append("S%d\t%s" % (i, esc(sh.name)))
        for r in range(sh.nrows):
            for c in range(sh.ncols):
                t = sh.cell_type(r, c)
                v = sh.cell_value(r, c)
                if t == xlrd.XL_CELL_TEXT:
                    if v == "":
                        continue
                    out.append("%d\t%d\t%d\ts\t%s" % (i, r, c, esc(v)))
                elif t in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE, xlrd.XL_CELL_BOOLEAN):
                    out.append("%d\t%d\t%d\tn\t%s" % (i, r, c, number(float(v))))
                elif t == xlrd.XL_CELL_ERROR:
                    text = xlrd.error_text_from_code.get(v, "#ERR%d" % v)
                    out.append("%d\t%d\t%d\te\t%s" % (i, r, c, text))
    sys.stdout.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
