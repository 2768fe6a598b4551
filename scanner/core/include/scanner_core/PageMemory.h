#pragma once
// The allocator's handling of page-sized buffers. A page of 3264 x 2448 and
// its grey, binary and label planes are tens of megabytes each; by default
// every such buffer is a fresh mapping that the kernel fills page by page,
// and that costs more than the processing itself. Kept in the heap and
// reused, they cost nothing after the first page; the workers share the one
// heap. Process-wide: call once at start, before any thread is started.

#include <cstddef>

namespace scanner {

// Buffers below this size come from the heap (and are reused once freed).
constexpr std::size_t kPageBufferMmapThreshold = std::size_t(256) << 20;
// Freed heap kept for the next page before it goes back to the system.
constexpr std::size_t kPageBufferTrimThreshold = std::size_t(512) << 20;

// False when the allocator refused (another C library): nothing changed.
bool keepPageBuffersInHeap();

}  // namespace scanner
