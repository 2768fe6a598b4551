#include "scanner_core/PageMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace scanner {

bool keepPageBuffersInHeap()
{
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, int(kPageBufferMmapThreshold)) == 1
           && mallopt(M_TRIM_THRESHOLD, int(kPageBufferTrimThreshold)) == 1;
#else
    return false;
#endif
}

}  // namespace scanner
