#include "TestUtil.h"
#include "xls/XlsDocument.h"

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
        if (!doc.loadBuffer(bytes.data(), bytes.size())) {
            EXPECT_FALSE(doc.lastError().empty()) << e.path();
        }
        ++n;
    }
    if (n == 0) GTEST_SKIP() << "no fuzz findings";
}
