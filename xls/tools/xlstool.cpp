// Command-line look at Excel 97 workbooks; see usage() for the commands.
#include "xls/CompoundDocument.h"
#include "xls/XlsDocument.h"
#include "XlsDump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: xlstool COMMAND ARGUMENTS\n"
    "Reads and writes Excel 97 (.xls) workbooks.\n"
    "\n"
    "commands:\n"
    "  dump FILE          print every non-empty cell of FILE, one line each:\n"
    "                     sheet, row, column (from 0), kind (n number, s text,\n"
    "                     e error) and value, tab-separated; each sheet starts\n"
    "                     with a line \"S<index> <name>\". Numbers are printed in\n"
    "                     the shortest form that reads back as the same value.\n"
    "  stream FILE OUT    copy the raw \"Workbook\" stream of FILE into OUT\n"
    "  resave FILE OUT    load FILE and save its cell values as a new workbook\n"
    "                     OUT (formulas become their last results; formats are\n"
    "                     dropped); OUT is replaced only when the save succeeds\n"
    "  help, --help       print this text\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written,\n"
    "2 for a wrong command line.\n";

// Returns the exit status, so that a caller can report and leave in one statement. Status 2 is
// kept for a wrong command line, and the usage text follows the message.
int usageError(const char* why)
{
    std::fprintf(stderr, "xlstool: %s\n%s", why, kUsage);
    return 2;
}

// The counterpart for files that cannot be read or written: status 1 and the reason alone, without
// the usage text.
int failure(const std::string& why)
{
    std::fprintf(stderr, "xlstool: %s\n", why.c_str());
    return 1;
}

// Builds the whole listing in memory before printing, so a file that fails to load leaves stdout
// empty.
int dump(const char* file)
{
    XlsDocument doc;
    if (!doc.loadFile(std::string(file))) return failure("cannot read " + std::string(file) + ": " + doc.lastError());
    const std::string text = xls::dumpDocument(doc);
    // The flush is part of the check. A short listing may only reach the stdio buffer, where
    // fwrite succeeds even on a full disk; without the flush the command would return 0 for lost
    // output.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return failure(std::string("cannot write the listing: ") + std::strerror(errno));
    return 0;
}

// Reads the complete stream before opening the output, because "wb" empties an existing file. A
// bad input therefore leaves `outName` untouched.
int stream(const char* file, const char* outName)
{
    xls::CompoundDocument c;
    std::vector<uint8_t> bytes;
    if (!c.open(xls::utf8ToUtf16(file), xls::BlockFile::Read))
        return failure("cannot read " + std::string(file) + ": " + c.lastError());
    const int r = c.readStream(std::string("Workbook"), bytes);
    // Handled apart from the other results: the container opened properly but holds no entry of
    // that name, so the message says just that.
    if (r == xls::CompoundDocument::EntryNotFound)
        return failure("cannot read " + std::string(file) + ": it has no \"Workbook\" stream");
    if (r != xls::CompoundDocument::Ok) return failure("cannot read " + std::string(file) + ": " + c.lastError());
    FILE* out = std::fopen(outName, "wb");
    if (!out) return failure("cannot write " + std::string(outName) + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Saved at once because fclose may change errno. The close happens even after a short write,
    // and it can itself fail when it flushes the last buffered bytes, so the message takes errno
    // from whichever step failed first.
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed)
        return failure("cannot write " + std::string(outName) + ": " + std::strerror(written ? errno : writeErrno));
    return 0;
}

int resave(const char* file, const char* outName)
{
    XlsDocument doc;
    if (!doc.loadFile(std::string(file))) return failure("cannot read " + std::string(file) + ": " + doc.lastError());
    if (!doc.saveToFile(std::string(outName)))
        return failure("cannot save " + std::string(outName) + ": " + doc.lastError());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usageError("no command given");
    const std::string cmd = argv[1];
    // Tested before the table, so words after a help command are ignored and not counted as wrong
    // arguments.
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    struct Command {
        const char* name;
        int arguments;
    };
    // The counts leave out the program name and the command word. A new row also needs its own
    // branch below, since whatever is not dump or stream falls through to resave, and the message
    // knows only "one file" and "two files".
    const Command commands[] = {{"dump", 1}, {"stream", 2}, {"resave", 2}};
    for (const Command& c : commands) {
        if (cmd != c.name) continue;
        // For "dump a b" argc is 4, and 4 - 2 = 2 differs from 1, so the usage is shown. Passing
        // this check is what makes argv[2], and argv[3] for the two-file commands, valid to read.
        if (argc - 2 != c.arguments)
            return usageError((cmd + " takes " + (c.arguments == 1 ? "one file" : "two files")).c_str());
        if (cmd == "dump") return dump(argv[2]);
        if (cmd == "stream") return stream(argv[2], argv[3]);
        return resave(argv[2], argv[3]);
    }
    return usageError(("unknown command \"" + cmd + "\"").c_str());
}
