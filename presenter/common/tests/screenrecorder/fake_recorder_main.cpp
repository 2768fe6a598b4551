// Stand-in for the outside recorder in the stop-sequence tests. It tells its
// role from the arguments (screen grab, sound grab, cut, join), appends each
// call to $FAKE_RECORDER_CALLS, prints a log shaped like the real one on its
// error output, and misbehaves as $FAKE_RECORDER_MODE asks (comma list):
//   ignore-q      a grab does not stop on "q"
//   ignore-term   a grab ignores SIGTERM
//   no-video      the screen grab writes no file
//   disk-full     the screen grab writes half its video, reports the trailer
//                 it could not write and exits with 0, as the real one does
//   grab-fails    the screen grab writes its whole video but exits with 1
// The screen grab writes a copy of FAKE_RECORDER_GRAB, the join one of
// FAKE_RECORDER_JOINED: real little videos, as a real grab leaves.
//   cut-fails     the cut exits with 1 and writes nothing
//   join-fails    the join writes a broken file and exits with 1
//   join-hangs    the join never ends
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/select.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t terminated = 0;

void onTerm(int)
{
    terminated = 1;
}

bool hasMode(const char *mode)
{
    const char *modes = std::getenv("FAKE_RECORDER_MODE");
    if (!modes)
        return false;
    std::string list = std::string(",") + modes + ",";
    return list.find(std::string(",") + mode + ",") != std::string::npos;
}

long long nowMicros()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return (long long)tv.tv_sec * 1000000LL + tv.tv_usec;
}

void put32(std::ofstream &out, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        out.put(char((v >> (8 * i)) & 0xFF));
}

void put16(std::ofstream &out, unsigned v)
{
    out.put(char(v & 0xFF));
    out.put(char((v >> 8) & 0xFF));
}

// 16-bit mono 22050 Hz silence of `ms` milliseconds.
void writeWav(const std::string &path, long long ms)
{
    const unsigned bytes = unsigned(ms * 441 / 10) & ~1u;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, 22050);
    put32(out, 44100);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), std::streamsize(silence.size()));
}

std::string valueAfter(const std::vector<std::string> &args, const std::string &option, int nth = 0)
{
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option && nth-- == 0)
            return args[i + 1];
    return std::string();
}

std::string readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

int countOf(const std::vector<std::string> &args, const std::string &value)
{
    int n = 0;
    for (const std::string &a : args)
        n += a == value;
    return n;
}

// Waits for "q" on the input (unless ignored) or SIGTERM (unless ignored).
void runUntilStopped()
{
    for (;;) {
        if (terminated) {
            std::fputs("terminated\n", stderr);
            return;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(0, &set);
        timeval tv{0, 20000};
        if (select(1, &set, nullptr, nullptr, &tv) > 0) {
            char c = 0;
            const ssize_t n = read(0, &c, 1);
            if (n <= 0) {
                usleep(20000);  // input closed: keep waiting for a signal
                continue;
            }
            if (c == 'q' && !hasMode("ignore-q")) {
                std::fputs("quit\n", stderr);
                return;
            }
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const char *calls = std::getenv("FAKE_RECORDER_CALLS")) {
        std::ofstream log(calls, std::ios::app);
        for (size_t i = 0; i < args.size(); ++i)
            log << (i ? "\t" : "") << args[i];
        log << "\n";
    }
    if (hasMode("ignore-term"))
        std::signal(SIGTERM, SIG_IGN);
    else
        std::signal(SIGTERM, onTerm);

    const std::string output = args.empty() ? std::string() : args.back();
    const bool screen = countOf(args, "x11grab") > 0;
    const bool cut = countOf(args, "-ss") > 0;
    const bool join = countOf(args, "-i") == 2;
    if (screen || (!cut && !join)) {
        const long long start = nowMicros();
        std::fprintf(stderr, "fake recorder\nInput #0, %s, from '%s':\n"
                             "  Duration: N/A, start: %lld.%06lld, bitrate: 1 kb/s\n",
                     valueAfter(args, "-f").c_str(), valueAfter(args, "-i").c_str(), start / 1000000, start % 1000000);
        std::fflush(stderr);
        const std::string video = readFile(FAKE_RECORDER_GRAB);
        if (screen && !hasMode("no-video"))
            writeFile(output, hasMode("disk-full") ? video.substr(0, video.size() / 2) : video);
        runUntilStopped();
        if (!screen)
            writeWav(output, (nowMicros() - start) / 1000);
        if (screen && hasMode("disk-full")) {
            std::fprintf(stderr, "frame=   15 fps=0.0 q=15.0 size=      16kB time=00:00:00.46 bitrate= 287.7kbits/s "
                                 "speed=0.932x    \rError writing trailer of %s: No space left on device\n"
                                 "Error closing file %s: No space left on device\n",
                         output.c_str(), output.c_str());
            return 0;
        }
        if (screen && hasMode("grab-fails")) {
            std::fputs("Conversion failed!\n", stderr);
            return 1;
        }
        return terminated ? 255 : 0;
    }
    if (cut) {
        if (hasMode("cut-fails"))
            return 1;
        const std::string length = valueAfter(args, "-t");
        const long long ms = (long long)(std::atof(length.c_str()) * 1000.0 + 0.5);
        writeWav(output, ms);
        return 0;
    }
    if (hasMode("join-hangs"))
        for (;;)
            pause();
    if (hasMode("join-fails")) {
        std::ofstream(output, std::ios::binary | std::ios::trunc) << "BROKEN";
        return 1;
    }
    writeFile(output, readFile(FAKE_RECORDER_JOINED));
    return 0;
}
