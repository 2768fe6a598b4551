// The command-line tool: its usage text, its messages and its number form.
#include "TestUtil.h"
#include "xls/XlsDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace xlstest;

namespace {
// Runs xlstool with the arguments; stderr is captured into `err`.
CommandResult xlstool(const std::string& args, std::string* err = nullptr, const TempDir* dir = nullptr)
{
    // Constructed on every call, even when `dir` is given. As a local it lives until the return,
    // so the captured file can still be read after the command has ended.
    TempDir own;
    const auto errFile = (dir ? *dir : own) / "stderr.txt";
    // `args` goes into the command line as it stands, so one string can carry several arguments or
    // none. A caller that passes a path must quote it first.
    CommandResult r = run(quote(XLSTOOL_PATH) + " " + args + " 2>" + quote(errFile.string()));
    if (err) *err = readText(errFile);
    return r;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
} // namespace

// Help that was asked for is a success: status 0, the text on stdout and nothing on stderr.
TEST(Xlstool, HelpSaysWhatEachCommandDoes)
{
    for (const char* flag : {"--help", "help", "-h"}) {
        std::string err;
        const CommandResult r = xlstool(flag, &err);
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_TRUE(err.empty()) << err;
        for (const char* part : {"usage: xlstool", "dump FILE", "stream FILE OUT", "resave FILE OUT", "Exit status"})
            EXPECT_TRUE(contains(r.out, part)) << part << " in\n" << r.out;
    }
}

TEST(Xlstool, WrongCommandLinesGetTheUsageOnStderr)
{
    struct Case {
        std::string args;
        std::string message;
    };
    // The names a, b and x need not exist, because the tool checks the command word and the
    // argument count before it opens a file. The empty string runs it with no argument, and "dump
    // a b" covers one argument too many.
    const Case cases[] = {
        {"", "no command given"},
        {"frobnicate x", "unknown command \"frobnicate\""},
        {"dump", "dump takes one file"},
        {"dump a b", "dump takes one file"},
        {"stream a", "stream takes two files"},
        {"resave a", "resave takes two files"},
    };
    for (const Case& c : cases) {
        std::string err;
        const CommandResult r = xlstool(c.args, &err);
        EXPECT_EQ(r.status, 2) << c.args;
        // An empty stdout matters to scripts that read the listing: the usage text must not turn
        // up there after a mistake.
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_TRUE(contains(err, "xlstool: " + c.message)) << err;
        EXPECT_TRUE(contains(err, "usage: xlstool")) << err;
    }
}

TEST(Xlstool, EveryFailureSaysWhy)
{
    TempDir dir;
    const auto good = dir / "good.xls";
    // The workbook has to be valid, so that the stream and resave cases that use it can fail only
    // on their output path.
    XlsDocument doc;
    doc.createBlank(1);
    doc.sheetAt(0)->cellAt(0, 0)->setInt(7);
    ASSERT_TRUE(doc.saveToFile(good.u16string()));
    std::filesystem::create_directory(dir / "folder.xls");
    // Five bytes make a file that opens but cannot be a workbook, so the expected reason is its
    // length and not a missing file.
    writeFile(dir / "text.xls", {'h', 'e', 'l', 'l', 'o'});
    const std::string g = quote(good.string());
    // Treats the regular file good.xls as if it were a folder, which makes the open fail with "Not
    // a directory".
    const std::string notAFolder = quote((dir / "good.xls" / "out.bin").string());
    struct Case {
        std::string args;
        std::vector<std::string> parts;
    };
    // Each part must occur somewhere in stderr: what was attempted, mostly the file name, and the
    // reason. Several reasons are the system's own error texts, so they depend on its wording. The
    // bare o.bin in the fourth case is not created, since the input is read before the output is
    // opened.
    const Case cases[] = {
        {"dump " + quote((dir / "missing.xls").string()), {"cannot read", "missing.xls", "No such file or directory"}},
        {"dump " + quote((dir / "folder.xls").string()), {"cannot read", "it is a folder"}},
        {"dump " + quote((dir / "text.xls").string()), {"cannot read", "text.xls", "too short"}},
        {"stream " + quote((dir / "missing.xls").string()) + " o.bin", {"cannot read", "No such file"}},
        {"stream " + g + " " + quote((dir / "no" / "o.bin").string()), {"cannot write", "o.bin", "No such file or directory"}},
        {"stream " + g + " " + notAFolder, {"cannot write", "out.bin", "Not a directory"}},
        {"stream " + g + " " + quote((dir / "folder.xls").string()), {"cannot write", "Is a directory"}},
        {"resave " + g + " " + quote((dir / "no" / "o.xls").string()), {"cannot save", "o.xls", "No such file or directory"}},
        {"resave " + g + " " + quote((dir / "folder.xls").string()), {"cannot save", "folder"}},
        {"resave " + quote((dir / "text.xls").string()) + " " + quote((dir / "o.xls").string()), {"cannot read", "text.xls"}},
    };
    for (const Case& c : cases) {
        std::string err;
        const CommandResult r = xlstool(c.args, &err, &dir);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_TRUE(contains(err, "xlstool: ")) << c.args;
        for (const std::string& part : c.parts) EXPECT_TRUE(contains(err, part)) << part << " in: " << err;
    }
    // Every write to /dev/full fails with "No space left on device". The listing here is two short
    // lines that fit in the stdout buffer, so the error shows only when the tool flushes. The case
    // is skipped where the device does not exist.
    if (std::filesystem::exists("/dev/full")) {
        std::string err;
        const CommandResult r = run(quote(XLSTOOL_PATH) + " dump " + g + " >/dev/full 2>" +
                                    quote((dir / "full.txt").string()));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(readText(dir / "full.txt"), "No space left")) << readText(dir / "full.txt");
    }
}

// Numbers come out in the shortest form that reads back as the same double.
TEST(Xlstool, DumpPrintsNumbersInTheirShortestExactForm)
{
    TempDir dir;
    const auto path = dir / "numbers.xls";
    XlsDocument doc;
    doc.createBlank(1);
    // 0.30000000000000004 needs all 17 digits, while 1.0 / 3 gets by with 16. 1e16 and 1e17 lie on
    // either side of the change from plain digits to an exponent, and 4503599627370497 is 2^52 +
    // 1, an odd integer that must keep its last digit. `expected` runs parallel to this array, so
    // add to both.
    const double values[] = {0.1, 1.23, 400, 1e-05, 1.0 / 3, 123456789, 2.5e-300, 1e300, -7.25, 0.30000000000000004,
                             1e16, 1e17, 4503599627370497.0};
    const char* expected[] = {"0.1", "1.23", "400", "1e-05", "0.3333333333333333", "123456789", "2.5e-300",
                              "1e+300", "-7.25", "0.30000000000000004", "10000000000000000", "1e+17",
                              "4503599627370497"};
    // Value i goes to row i, column 0, so the row number in the listing is also the array index.
    for (size_t i = 0; i < std::size(values); ++i) doc.sheetAt(0)->cellAt(int(i), 0)->setDouble(values[i]);
    // The smallest int, written as a subtraction because 2147483648 does not fit in an int before
    // the minus sign is applied.
    doc.sheetAt(0)->cellAt(0, 1)->setInt(-2147483647 - 1);
    ASSERT_TRUE(doc.saveToFile(path.u16string())) << doc.lastError();
    const CommandResult r = xlstool("dump " + quote(path.string()));
    ASSERT_EQ(r.status, 0);
    // Row 0 is spelled out because it holds two cells, and the listing goes row by row: column 1
    // of row 0 comes before row 1. That is why the loop below starts at 1.
    std::string want = "S0\tSheet1\n0\t0\t0\tn\t0.1\n0\t0\t1\tn\t-2147483648\n";
    for (size_t i = 1; i < std::size(values); ++i)
        want += "0\t" + std::to_string(i) + "\t0\tn\t" + expected[i] + "\n";
    EXPECT_EQ(r.out, want);
    // Checks the table itself: each expected text must read back as exactly its double. Together
    // with the comparison above, this shows that the printed numbers lose nothing.
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(std::strtod(expected[i], nullptr), values[i]) << i;
    // xlrd's listing in the same form.
    if (havePythonModule("xlrd")) {
        // An independent reader must give the same listing, which catches a mistake that the
        // writer and reader here might share.
        const CommandResult x = run("/usr/bin/python3 " + quote(xlsdumpScript()) + " " + quote(path.string()) +
                                    " 2>/dev/null");
        EXPECT_EQ(x.out, want);
    }
    // resave writes a file that dumps the same.
    const auto again = dir / "again.xls";
    ASSERT_EQ(xlstool("resave " + quote(path.string()) + " " + quote(again.string())).status, 0);
    EXPECT_EQ(xlstool("dump " + quote(again.string())).out, want);
    ASSERT_EQ(xlstool("stream " + quote(path.string()) + " " + quote((dir / "s.bin").string())).status, 0);
    // Only the size is checked, as a sign that a real stream was copied; its bytes are not
    // compared.
    EXPECT_GT(readFile(dir / "s.bin").size(), 100u);
}
