// Command-line look at Excel 97 workbooks:
//   xlstool dump FILE          one line per non-empty cell: sheet, row, column, type, value
//   xlstool stream FILE OUT    writes the raw "Workbook" stream to OUT
//   xlstool resave FILE OUT    loads FILE and saves it again as OUT
#include "xls/CompoundDocument.h"
#include "xls/XlsDocument.h"
#include "XlsDump.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: xlstool dump FILE | stream FILE OUT | resave FILE OUT\n");
        return 2;
    }
    const std::string cmd = argv[1];
    if (cmd == "dump") {
        XlsDocument doc;
        if (!doc.loadFile(std::string(argv[2]))) {
            std::fprintf(stderr, "xlstool: %s\n", doc.lastError().c_str());
            return 1;
        }
        std::cout << xls::dumpDocument(doc);
        return 0;
    }
    if (cmd == "stream" && argc >= 4) {
        xls::CompoundDocument c;
        std::vector<uint8_t> bytes;
        if (!c.open(xls::utf8ToUtf16(argv[2]), xls::BlockFile::Read) || c.readStream(std::string("Workbook"), bytes) != 1) {
            std::fprintf(stderr, "xlstool: cannot read the Workbook stream\n");
            return 1;
        }
        std::ofstream out(argv[3], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return out ? 0 : 1;
    }
    if (cmd == "resave" && argc >= 4) {
        XlsDocument doc;
        if (!doc.loadFile(std::string(argv[2])) || !doc.saveToFile(std::string(argv[3]))) {
            std::fprintf(stderr, "xlstool: %s\n", doc.lastError().c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "xlstool: unknown command\n");
    return 2;
}
