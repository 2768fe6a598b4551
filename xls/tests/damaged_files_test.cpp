#include "TestUtil.h"
#include "../src/XlsDump.h"
#include "xls/CompoundDocument.h"
#include "xls/XlsDocument.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace xlstest;

class DamagedFiles : public ::testing::TestWithParam<std::string> {};

// Each damaged file is refused with a reason; under the sanitizers this also
// shows that no read leaves its buffer.
TEST_P(DamagedFiles, AreRefusedWithAReason)
{
    XlsDocument doc;
    EXPECT_FALSE(doc.loadFile(fixture(GetParam()).u16string()));
    EXPECT_FALSE(doc.lastError().empty());
    EXPECT_EQ(doc.sheetCount(), 0);
    const std::vector<uint8_t> bytes = readFile(fixture(GetParam()));
    XlsDocument fromMemory;
    EXPECT_FALSE(fromMemory.loadBuffer(bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedFiles,
                         ::testing::Values("damaged_truncated_record.xls", "damaged_sst_count.xls",
                                           "damaged_huge_dimensions.xls", "damaged_fat_loop.xls",
                                           "damaged_fat_range.xls", "damaged_cyclic_directory.xls",
                                           "damaged_stream_size.xls", "damaged_short_stream.xls",
                                           "damaged_plain_text.xls"));

// Inputs kept from fuzzing runs (xls/fuzz/run-fuzz.sh): whatever they hold,
// loading them ends cleanly.
TEST(FuzzFindings, LoadWithoutFaults)
{
    const auto folder = std::filesystem::path(SUITE_TEST_DATA_DIR) / "fuzz";
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no fuzz findings";
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::vector<uint8_t> bytes = readFile(e.path());
        XlsDocument doc;
        if (bytes.size() >= 8 && std::memcmp(bytes.data(), xls::kCompoundSignature, 8) == 0) {
            if (!doc.loadBuffer(bytes.data(), bytes.size())) {
                EXPECT_FALSE(doc.lastError().empty()) << e.path();
                ++n;
                continue;
            }
        } else {
            // A bare Workbook stream, as the fuzz target feeds it.
            doc.parseWorkbookStream(bytes.data(), bytes.size());
            if (!doc.lastError().empty()) {
                ++n;
                continue;
            }
        }
        // What loaded is written again and read back, as a resave does.
        const std::vector<uint8_t> again = doc.workbookStream();
        XlsDocument back;
        back.parseWorkbookStream(again.data(), again.size());
        ++n;
    }
    if (n == 0) GTEST_SKIP() << "no fuzz findings";
}

class CutShortFiles : public ::testing::TestWithParam<std::string> {};

// A workbook cut off at any point either loads whole (only unused bytes at
// the end were lost) or fails with a reason; it never loads with rows missing.
TEST_P(CutShortFiles, LoadWholeOrFailWithAReason)
{
    std::vector<uint8_t> whole;
    if (GetParam() == "ours") {
        XlsDocument doc;
        doc.createBlank(2);
        for (int r = 0; r < 300; ++r) {
            doc.sheetAt(r % 2)->cellAt(r, 0)->setInt(r);
            doc.sheetAt(r % 2)->cellAt(r, 1)->setWideText(u"row " + std::u16string(size_t(r % 20), u'x'));
        }
        TempDir dir;
        ASSERT_TRUE(doc.saveToFile((dir / "ours.xls").u16string())) << doc.lastError();
        whole = readFile(dir / "ours.xls");
    } else {
        whole = readFile(fixture(GetParam() + ".xls"));
    }
    ASSERT_GT(whole.size(), 2048u);
    XlsDocument full;
    ASSERT_TRUE(full.loadBuffer(whole.data(), whole.size())) << full.lastError();
    const std::string expected = xls::dumpDocument(full);

    std::vector<size_t> cuts;
    for (size_t n = 0; n < whole.size(); n += 61) cuts.push_back(n);
    for (size_t back : {1, 2, 4, 100, 300, 511, 512, 513, 1000}) cuts.push_back(whole.size() - back);
    size_t refused = 0;
    for (size_t n : cuts) {
        XlsDocument doc;
        if (doc.loadBuffer(whole.data(), n)) {
            EXPECT_EQ(xls::dumpDocument(doc), expected) << "cut at " << n << " of " << whole.size();
        } else {
            EXPECT_FALSE(doc.lastError().empty()) << n;
            EXPECT_EQ(doc.sheetCount(), 0) << n;
            ++refused;
        }
    }
    // Most cuts take away part of the workbook and so are refused.
    EXPECT_GT(refused, cuts.size() / 2);
    // The same through a file.
    TempDir dir;
    const auto path = dir / "cut.xls";
    writeFile(path, std::vector<uint8_t>(whole.begin(), whole.end() - 1000));
    XlsDocument doc;
    EXPECT_FALSE(doc.loadFile(path.u16string()));
    EXPECT_FALSE(doc.lastError().empty());
}

INSTANTIATE_TEST_SUITE_P(Workbooks, CutShortFiles,
                         ::testing::Values("ours", "xlwt_mixed", "libreoffice_list", "gnumeric_list", "writeexcel_sst",
                                           "libreoffice_formulas"));
