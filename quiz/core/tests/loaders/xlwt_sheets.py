#!/usr/bin/python3
"""Writes workbooks with xlwt from a JSON list of
{"path": ..., "rows": [[cell, ...], ...]}; a cell is null (left empty),
{"i": int}, {"d": float} or {"s": text}. Everything goes on one sheet."""
import json
import sys

import xlwt


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        books = json.load(f)
    for book in books:
        wb = xlwt.Workbook()
        ws = wb.add_sheet("Sheet1")
        for r, row in enumerate(book["rows"]):
            for c, cell in enumerate(row):
                if cell is None:
                    continue
                if "i" in cell:
                    ws.write(r, c, int(cell["i"]))
                elif "d" in cell:
                    ws.write(r, c, float(cell["d"]))
                else:
                    ws.write(r, c, cell["s"])
        wb.save(book["path"])


if __name__ == "__main__":
    main()
