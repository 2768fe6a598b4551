// Cell formats, merged ranges, row heights and column widths as another
// reader (xlrd, with formatting) sees them in a saved workbook.
#include "TestUtil.h"
#include "xls/XlsDocument.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace xlstest;

namespace {
// xlrd's view of sheet 0: cells, merges, heights, widths, borders, wrap and alignment.
const char* kFormatDump = R"PY(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
for r in range(s.nrows):
    for c in range(s.ncols):
        v = s.cell_value(r, c)
        if v != '':
            print('cell', r, c, v)
for m in sorted(s.merged_cells):
    print('merge', *m)
for r in sorted(s.rowinfo_map):
    i = s.rowinfo_map[r]
    if i.height_mismatch:
        print('height', r, i.height)
for c in sorted(s.colinfo_map):
    print('width', c, s.colinfo_map[c].width)
for (r, c) in [(0, 0), (1, 1), (2, 1), (1, 2)]:
    x = b.xf_list[s.cell_xf_index(r, c)]
    print('xf', r, c, x.border.top_line_style, x.border.bottom_line_style, x.border.left_colour_index,
          x.alignment.text_wrapped, x.alignment.hor_align, x.alignment.vert_align)
)PY";
} // namespace

// Builds one sheet that uses each kind of formatting, saves it, and compares the printout of an
// xlrd script with the expected text line by line. Both the numbers set here and their stored
// units are checked that way.
TEST(XlsCellFormats, ReadBackByAnotherReader)
{
    if (!havePythonModule("xlrd")) GTEST_SKIP() << "python3-xlrd is not installed";
    TempDir dir;
    XlsDocument doc;
    ASSERT_TRUE(doc.createBlank(1));
    XlsSheet* s = doc.sheetAt(0);
    s->cellAt(0, 0)->setNarrowText("header text");
    XlsCellFormat wrapped;
    wrapped.wrap = true;
    wrapped.vertical = XlsCellFormat::Middle;
    ASSERT_TRUE(s->setCellFormat(0, 0, wrapped));
    ASSERT_TRUE(s->mergeCells(0, 0, 0, 2));
    XlsCellFormat boxed;
    boxed.borders = true;
    boxed.horizontal = XlsCellFormat::Left;
    // The format goes on all four cells of the block, including (2,1), which the merge below
    // covers. The script prints that cell's format as well.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) ASSERT_TRUE(s->setCellFormat(r, c, boxed));
    s->cellAt(1, 1)->setNarrowText("merged");
    s->cellAt(1, 2)->setInt(7);
    ASSERT_TRUE(s->mergeCells(1, 1, 2, 1)); // (2,1) stays empty but bordered
    ASSERT_TRUE(s->setRowHeight(0, 100));
    ASSERT_TRUE(s->setColumnWidth(1, 20));
    // Overlapping, single-cell and out-of-sheet merges are refused.
    EXPECT_FALSE(s->mergeCells(0, 1, 1, 1));
    EXPECT_FALSE(s->mergeCells(5, 5, 5, 5));
    // The last column is 255, so a range ending at 256 is one too far.
    EXPECT_FALSE(s->mergeCells(0, 250, 0, 256));
    // Height 0 lies below the smallest height of 0.05 points, and column 300 lies outside the
    // sheet.
    EXPECT_FALSE(s->setRowHeight(3, 0));
    EXPECT_FALSE(s->setColumnWidth(300, 5));
    // Both values come back exactly because 100 * 20 and 20 * 256 are whole numbers of the stored
    // units.
    EXPECT_EQ(s->rowHeight(0), 100);
    EXPECT_EQ(s->columnWidth(1), 20);

    const auto path = dir / "formats.xls";
    ASSERT_TRUE(doc.saveToFile(path.string())) << doc.lastError();
    // Saving twice gives the same file: format XFs are not added again.
    const auto first = readFile(path);
    ASSERT_TRUE(doc.saveToFile(path.string())) << doc.lastError();
    EXPECT_EQ(readFile(path), first);

    const auto script = dir / "dump.py";
    {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before Python starts.
        std::ofstream(script) << kFormatDump;
    }
    const CommandResult r = run("/usr/bin/python3 " + quote(script.string()) + " " + quote(path.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    // xlrd gives the end row and column of a merge as one past the last, so (0,0) to (0,2) prints
    // as 0 1 0 3. The integer 7 comes back as a float. Heights are in twentieths of a point (100 *
    // 20) and widths in 1/256 of a character (20 * 256).
    EXPECT_EQ(r.out, "cell 0 0 header text\n"
                     "cell 1 1 merged\n"
                     "cell 1 2 7.0\n"
                     "merge 0 1 0 3\n"
                     "merge 1 3 1 2\n"
                     "height 0 2000\n"
                     "width 1 5120\n"
                     "xf 0 0 0 0 0 1 0 1\n"
                     "xf 1 1 1 1 8 0 1 2\n"
                     "xf 2 1 1 1 8 0 1 2\n"
                     "xf 1 2 1 1 8 0 1 2\n");
    // Our own reader still reads the cells.
    XlsDocument back;
    ASSERT_TRUE(back.loadFile(path.string()));
    // The integer must also survive the library's own save and load.
    EXPECT_EQ(back.sheetAt(0)->findCell(1, 2)->toInt(), 7);
}
