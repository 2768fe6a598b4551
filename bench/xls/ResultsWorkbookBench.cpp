// Writing a results workbook of 500 students x 100 questions and reading it
// back, against the same work done by xlwt and xlrd.
#include "xls/XlsDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// Fills a one-sheet workbook, saves it, loads it into a second document and adds up the text
// lengths of its cells. That sum makes the read-back touch the cells and doubles as the result, 0
// standing for a failed save or load. Both benchmarks hand their own seconds to SetIterationTime:
// ours from a steady clock around the whole round trip, the reference from what its child process
// prints.
constexpr int kStudents = 500;
constexpr int kQuestions = 100;

// The process id keeps two runs at the same time from writing the same file.
std::string tempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()) + ".xls")).string();
}

// Widens byte by byte, so it is right only for characters below 128.
std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

size_t writeAndRead(const std::string& path)
{
    XlsDocument out;
    out.createBlank(1);
    XlsSheet* sh = out.sheetAt(0);
    const char* headers[] = {"Student ID", "Name", "Total", "Wrong"};
    for (int c = 0; c < 4; ++c) sh->cellAt(0, c)->setWideText(ascii(headers[c]));
    for (int q = 0; q < kQuestions; ++q) sh->cellAt(0, 4 + q)->setWideText(ascii(std::to_string(q + 1)));
    char id[16];
    for (int s = 0; s < kStudents; ++s) {
        // Row 0 holds the headings, so students take rows 1 to 500; answers start at column 4,
        // after the four fixed columns.
        const int r = s + 1;
        std::snprintf(id, sizeof id, "%03d", s + 1);
        sh->cellAt(r, 0)->setWideText(ascii(id));
        sh->cellAt(r, 1)->setWideText(ascii("Student " + std::to_string(s + 1)));
        sh->cellAt(r, 2)->setWideText(ascii(std::to_string((s * 7) % 100)));
        sh->cellAt(r, 3)->setWideText(ascii(std::to_string((s * 3) % kQuestions)));
        for (int q = 0; q < kQuestions; ++q) {
            std::u16string answer(1, u"ABCD"[(s + q) % 4]);
            // Student s = 3 at q = 0 has the letter D, and the product 0 adds another: "DD". A
            // product of 0 always passes, so the first student and the first question get two
            // letters throughout.
            if ((s * q) % 11 == 0) answer += u'D';
            sh->cellAt(r, 4 + q)->setWideText(answer);
        }
    }
    if (!out.saveToFile(path)) return 0;

    XlsDocument in;
    if (!in.loadFile(path)) return 0;
    const XlsSheet* back = in.sheetAt(0);
    size_t total = 0;
    // Cells that findCell does not return are skipped, not counted as an error.
    for (int r = 0; r < back->rowCount(); ++r)
        for (int c = 0; c < back->columnCount(); ++c)
            if (const XlsCell* cell = back->findCell(r, c)) total += cell->text().size();
    return total;
}

void resultsOurs(benchmark::State& state)
{
    const std::string path = tempPath("xls-bench-ours-");
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const size_t total = writeAndRead(path);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (total == 0) state.SkipWithError("save or load failed");
        benchmark::DoNotOptimize(total);
    }
    std::filesystem::remove(path);
}

void resultsRef(benchmark::State& state)
{
    const std::string path = tempPath("xls-bench-ref-");
    const std::string cmd = std::string("/usr/bin/python3 ") + XLS_BENCH_REF_SCRIPT + " " + path + " " +
                            std::to_string(kStudents) + " " + std::to_string(kQuestions);
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        double seconds = 0;
        unsigned long total = 0;
        // popen starts a shell, so it can succeed even when python is absent; reading fewer than
        // two values is what reveals that. A null pipe is never read.
        const bool ok = p && std::fscanf(p, "%lf %lu", &seconds, &total) == 2;
        if (p) pclose(p);
        if (!ok) {
            state.SkipWithError("the reference needs /usr/bin/python3 with xlwt and xlrd");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(path);
}
} // namespace

BENCHMARK(resultsOurs)->Name("results500x100/ours")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(resultsRef)->Name("results500x100/ref")->Unit(benchmark::kMillisecond)->UseManualTime();
