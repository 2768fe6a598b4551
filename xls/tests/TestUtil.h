// Helpers shared by the workbook library's tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace xlstest {

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers that
// need it present must check the size or content.
inline std::vector<uint8_t> readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::string readText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CommandResult {
    int status = -1;
    std::string out;
};

// Runs a shell command; stdout is captured, stderr goes where the command sends it.
inline CommandResult run(const std::string& command)
{
    CommandResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Reached only after the output has been read to its end; pclose then waits for the command
    // and returns its wait status.
    const int st = pclose(p);
    // -1 covers a failed popen and a command ended by a signal. Exit codes run from 0 to 255, so
    // it cannot be mistaken for one.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline bool havePythonModule(const std::string& module)
{
    return run("/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1").status == 0;
}

inline bool haveProgram(const std::string& name)
{
    // The shell looks the name up without running the program.
    return run("command -v " + name + " >/dev/null 2>&1").status == 0;
}

inline std::string quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'') q += "'\\''";
        else q.push_back(c);
    }
    return q + "'";
}

// A fresh folder removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "xlstest-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own writable
        // buffer.
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(SUITE_TEST_DATA_DIR) / "fixtures" / name;
}

inline std::string xlsdumpScript()
{
    return (std::filesystem::path(SUITE_SOURCE_DIR) / "xls" / "tests" / "xlsdump.py").string();
}

inline std::vector<uint8_t> pattern(size_t size, unsigned seed)
{
    std::vector<uint8_t> v(size);
    // With seed 3 the bytes start 3, 10, 17. The values repeat every 251 bytes, out of step with
    // 64-byte and 512-byte sectors, so sectors in the wrong order show up in a comparison.
    for (size_t i = 0; i < size; ++i) v[i] = uint8_t((i * 7 + seed) % 251);
    return v;
}

} // namespace xlstest
