// Page-sized buffers come from the heap once the program has set it so,
// in the GUI thread and in the workers.
#include "scanner_core/PageMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

TEST(PageMemory, PageBuffersComeFromTheHeapAndStayForTheNextPage)
{
    if (!scanner::keepPageBuffersInHeap())
        GTEST_SKIP() << "this allocator takes no such setting";
#if defined(__GLIBC__)
    const std::size_t page = std::size_t(3264) * 2448 * 4;
    ASSERT_LT(page, scanner::kPageBufferMmapThreshold);
    const struct mallinfo2 before = mallinfo2();
    void *first = std::malloc(page);
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, page);
    // Not a mapping of its own.
    const struct mallinfo2 during = mallinfo2();
    EXPECT_EQ(during.hblkhd, before.hblkhd);
    std::free(first);
    // Freed, it stays with the process for the next page, which reuses it.
    EXPECT_EQ(mallinfo2().arena, during.arena);
    void *second = std::malloc(page);
    ASSERT_NE(second, nullptr);
    std::memset(second, 2, page);
    EXPECT_EQ(mallinfo2().arena, during.arena);
    EXPECT_EQ(mallinfo2().hblkhd, before.hblkhd);
    std::free(second);
    // A worker's page, freed, serves the next worker's page.
    std::size_t afterFirstWorker = 0;
    std::thread([&] {
        void *p = std::malloc(page);
        ASSERT_NE(p, nullptr);
        std::memset(p, 3, page);
        std::free(p);
        afterFirstWorker = mallinfo2().arena;
    }).join();
    std::thread([&] {
        void *p = std::malloc(page);
        ASSERT_NE(p, nullptr);
        std::memset(p, 4, page);
        EXPECT_EQ(mallinfo2().arena, afterFirstWorker);
        EXPECT_EQ(mallinfo2().hblkhd, before.hblkhd);
        std::free(p);
    }).join();
#endif
}
