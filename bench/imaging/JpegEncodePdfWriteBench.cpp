// Encoder against libjpeg-turbo (quality 75, 4:4:4) and a 100-page PDF against
// img2pdf, all on one thread.
#include <imaging/PdfExport.h>
#include <imaging/ZVJPegEnc.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Camera-like frame: lit page with soft gradients, printed lines and sensor noise.
// 54-byte header, then bottom-up BGR rows.
std::vector<uint8_t> cameraFrame(int w, int h, uint32_t seed)
{
    // The vector starts zeroed and the 54 header bytes stay zero; only pixels are written below. A
    // 1920x1080 frame takes 54 + 6220800 bytes.
    std::vector<uint8_t> buf(54 + size_t(w) * size_t(h) * 3);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y) {
        // Picture row 0 lands in the last stored row. Rows are packed without padding, which
        // equals four-byte alignment only if w * 3 is a multiple of 4, as for 1920 (5760) and 4000
        // (12000).
        uint8_t* row = buf.data() + 54 + size_t(h - 1 - y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            // Brightness falls from 1.0 at the centre to about 0.82 in the corners (0.75 + 0.25 *
            // 0.54 * 0.54), so bare paper runs from 235 down to about 193.
            const double light = 0.75 + 0.25 * std::cos((x - w / 2.0) / w * 2.0) * std::cos((y - h / 2.0) / h * 2.0);
            // Ink fills 6 of each 30 rows and, along them, 54 of each 63 pixels, leaving gaps like
            // those between words. The outer tenth on the left and right stays blank.
            const bool ink = (y / 6) % 5 == 0 && (x / 9) % 7 != 0 && x > w / 10 && x < w * 9 / 10;
            // Unsigned overflow wraps, so the sequence depends on the seed alone and both encoders
            // get identical pixels from seed 7.
            s = s * 1664525u + 1013904223u;
            // Three bits give 0 to 7, so the noise runs from -3 to 4; one value is shared by the
            // three channels of a pixel.
            const int noise = int((s >> 28) & 7) - 3;
            const int base = ink ? 40 : int(235 * light);
            row[3 * x] = uint8_t(std::min(255, std::max(0, base - 12 + noise)));
            row[3 * x + 1] = uint8_t(std::min(255, std::max(0, base - 4 + noise)));
            row[3 * x + 2] = uint8_t(std::min(255, std::max(0, base + noise)));
        }
    }
    return buf;
}

void encodeOurs(benchmark::State& state, int w, int h)
{
    const std::vector<uint8_t> in = cameraFrame(w, h, 7);
    ZVJPegEnc enc;
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        // Our encoder takes the buffer from its header on, whereas the reference is handed the
        // pixels 54 bytes further in.
        if (!enc.encode(w, h, in.data()))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(enc.outputBuffer());
    }
    // Reports the size of the last output, so that speed can be judged together with compression.
    state.counters["bytes"] = double(enc.outputLength());
}

void encodeRef(benchmark::State& state, int w, int h)
{
    const std::vector<uint8_t> in = cameraFrame(w, h, 7);
    tjhandle tj = tjInitCompress();
    // The worst-case size for these dimensions; TJFLAG_NOREALLOC requires a buffer at least this
    // large, and it keeps allocation out of the timing.
    unsigned long cap = tjBufSize(w, h, TJSAMP_444);
    unsigned char* out = tjAlloc(int(cap));
    unsigned long size = 0;
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        // tjCompress2 overwrites size with the compressed length, so the capacity is put back
        // before each call.
        size = cap;
        if (tjCompress2(tj, in.data() + 54, w, w * 3, h, TJPF_BGR, &out, &size, TJSAMP_444, 75,
                        TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0)
            state.SkipWithError("tjCompress2 failed");
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = double(size);
    tjFree(out);
    tjDestroy(tj);
}

// 100 camera JPEGs (1920x1080, libjpeg-turbo, JFIF baseline) in a temporary folder.
struct PdfFixture {
    QTemporaryDir dir;
    std::vector<std::string> files;
    PdfFixture()
    {
        tjhandle tj = tjInitCompress();
        for (int i = 0; i < 100; ++i) {
            // Seeds 100 to 199 give each page its own noise, so no two files are built from the
            // same pixels.
            const std::vector<uint8_t> in = cameraFrame(1920, 1080, uint32_t(100 + i));
            // A null buffer lets turbojpeg allocate and grow the output itself; each one is then
            // released with tjFree.
            unsigned char* out = nullptr;
            unsigned long size = 0;
            tjCompress2(tj, in.data() + 54, 1920, 1920 * 3, 1080, TJPF_BGR, &out, &size, TJSAMP_420, 85,
                        TJFLAG_BOTTOMUP);
            // The number is padded to three digits, giving cam000.jpg to cam099.jpg.
            const std::string path = dir.filePath(QString("cam%1.jpg").arg(i, 3, 10, QChar('0'))).toStdString();
            QFile f(QString::fromStdString(path));
            f.open(QIODevice::WriteOnly);
            f.write(reinterpret_cast<const char*>(out), qint64(size));
            tjFree(out);
            files.push_back(path);
        }
        tjDestroy(tj);
    }
};

PdfFixture& pdfFixture()
{
    // Built on first use, so a run filtered to the encoder cases does not write the 100 files. The
    // temporary folder lives until the program exits.
    static PdfFixture f;
    return f;
}

// Silences the writer's progress lines while timing.
struct QuietStdout {
    int saved;
    QuietStdout()
    {
        // Text already buffered must leave before descriptor 1 is switched, or it would end up in
        // /dev/null.
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        // Flushes the writer's remaining lines while descriptor 1 still points at /dev/null;
        // restoring first would let them appear on the real output.
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
};

void pdfOurs(benchmark::State& state)
{
    state.counters["work_threads"] = 1;
    PdfFixture& fx = pdfFixture();
    const std::u16string out = fx.dir.filePath("ours.pdf").toStdU16String();
    std::vector<int> sizes;
    // File sizes are looked up before the loop, so the timing covers building and saving the PDF
    // but not these queries.
    for (const std::string& f : fx.files)
        sizes.push_back(int(QFile(QString::fromStdString(f)).size()));
    QuietStdout quiet;
    for (auto _ : state) {
        // No document handle passes between these calls, so their order matters: create, add the
        // pages in file order, then save. Each pass starts again with CreatePDF and writes to the
        // same path.
        CreatePDF(8.5f, 11.0f);
        for (size_t i = 0; i < fx.files.size(); ++i)
            AddPage_JpegFile(const_cast<char*>(fx.files[i].c_str()), sizes[i]);
        SaveToPdfFile(const_cast<char16_t*>(out.c_str()));
    }
}

// img2pdf's conversion and write, timed inside one Python process (start-up
// and import are not timed, as they are not for ours); one time a line.
constexpr int kPdfIterations = 5;

const char* const kImg2pdfTimer = R"(
import img2pdf, sys, time
out, n, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
for i in range(n + 1):
    t0 = time.perf_counter()
    with open(out, "wb") as f:
        f.write(img2pdf.convert(files))
    if i:  # the first run warms the caches, as benchmark's own first run does
        print(time.perf_counter() - t0, flush=True)
)";

void pdfRef(benchmark::State& state)
{
    state.counters["work_threads"] = 1;
    PdfFixture& fx = pdfFixture();
    QStringList args{"-c", QString::fromUtf8(kImg2pdfTimer), fx.dir.filePath("ref.pdf"),
                     QString::number(kPdfIterations)};
    for (const std::string& f : fx.files)
        args << QString::fromStdString(f);
    QProcess python;
    // Python runs once, before the benchmark loop, and does all the conversions; the loop only
    // hands over the times it printed.
    python.start(QStringLiteral("/usr/bin/python3"), args);
    std::vector<double> seconds;
    if (python.waitForFinished(600000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0) {
        // The output ends in a newline, so the split yields an empty last piece, which is dropped.
        for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                seconds.push_back(line.trimmed().toDouble());
    }
    // The script prints one time for each run after its first, so exactly five values are
    // expected; any other count rejects the whole measurement.
    if (seconds.size() != size_t(kPdfIterations)) {
        state.SkipWithError("img2pdf failed");
        return;
    }
    size_t i = 0;
    // With the iteration count fixed at five, each iteration reports one measured run. The modulo
    // keeps the index in range should the count be raised.
    for (auto _ : state)
        state.SetIterationTime(seconds[i++ % seconds.size()]);
}

} // namespace

BENCHMARK_CAPTURE(encodeOurs, 1080, 1920, 1080)->Name("encode1920x1080/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encodeRef, 1080, 1920, 1080)->Name("encode1920x1080/ref")->Unit(benchmark::kMillisecond);
// The second argument is only turned into text for the default name, so it need not be a valid
// identifier; Name then replaces that default.
BENCHMARK_CAPTURE(encodeOurs, 12mp, 4000, 3000)->Name("encode4000x3000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encodeRef, 12mp, 4000, 3000)->Name("encode4000x3000/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(pdfOurs)->Name("pdf100pages/ours")->Unit(benchmark::kMillisecond)->Iterations(kPdfIterations);
// UseManualTime is what makes the reported figure come from SetIterationTime instead of the almost
// empty loop.
BENCHMARK(pdfRef)->Name("pdf100pages/ref")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPdfIterations);
