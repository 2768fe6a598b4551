#include "scanner_core/PageMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace scanner {

bool keepPageBuffersInHeap()
{
#if defined(__GLIBC__)
    // One heap for every thread: a worker's own arena grows in 64 MB heaps,
    // too small to keep a page's buffers between pages.
    return mallopt(M_MMAP_THRESHOLD, int(kPageBufferMmapThreshold)) == 1
           && mallopt(M_TRIM_THRESHOLD, int(kPageBufferTrimThreshold)) == 1 && mallopt(M_ARENA_MAX, 1) == 1;
#else
    return false;
#endif
}

}  // namespace scanner
