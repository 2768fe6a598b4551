// A reader library for the tests: one fixed card; a second read reports no card.
#include <cstring>

namespace {
int g_port = -1;
int g_reads = 0;
const char *const kItems[9] = {"110101199001011234", "张三", "男", "汉", "19900101",
                               "北京市", "公安局", "20200101-20300101", "photo"};
}  // namespace

extern "C" __attribute__((visibility("default"))) int idcard_set_port(int port)
{
    g_port = port;
    return 0;
}

extern "C" __attribute__((visibility("default"))) int idcard_read(const char *)
{
    // The && stops before the increment on another port, so only reads on port 0 count: the first
    // returns 144, later ones 2. Setting the port again does not reset the count.
    return (g_port == 0 && ++g_reads == 1) ? 144 : 2;
}

extern "C" __attribute__((visibility("default"))) int idcard_item(int item, char *buffer, int size)
{
    if (item < 0 || item >= 9 || size <= 0)
        return 0;
    const int n = int(std::strlen(kItems[item]));
    // One byte is kept for the terminator: a size of 10 takes 9 of item 0's 18 bytes.
    const int copy = n < size - 1 ? n : size - 1;
    std::memcpy(buffer, kItems[item], size_t(copy));
    buffer[copy] = '\0';
    return copy;
}
