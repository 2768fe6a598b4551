#!/usr/bin/python3
"""Reference for the results benchmark: the same workbook written with xlwt
and read back with xlrd. Prints the seconds the work took (start-up excluded).

Usage: results_ref.py FILE STUDENTS QUESTIONS
"""
import sys
import time

import xlrd
import xlwt


def main():
    path, students, questions = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    start = time.perf_counter()
    wb = xlwt.Workbook()
    sh = wb.add_sheet("Sheet1")
    headers = ["Student ID", "Name", "Total", "Wrong"] + [str(q + 1) for q in range(questions)]
    for c, h in enumerate(headers):
        sh.write(0, c, h)
    for s in range(students):
        r = s + 1
        sh.write(r, 0, "%03d" % (s + 1))
        sh.write(r, 1, "Student %d" % (s + 1))
        sh.write(r, 2, str((s * 7) % 100))
        sh.write(r, 3, str((s * 3) % questions))
        for q in range(questions):
            sh.write(r, 4 + q, "ABCD"[(s + q) % 4] + ("D" if (s * q) % 11 == 0 else ""))
    wb.save(path)
    book = xlrd.open_workbook(path)
    total = 0
    sheet = book.sheet_by_index(0)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            total += len(str(sheet.cell_value(r, c)))
    elapsed = time.perf_counter() - start
    print("%.9f %d" % (elapsed, total))


if __name__ == "__main__":
    main()
