// NodeAllocator: where nodes live. A level holds thousands of nodes that every step and every
// draw walk; packed into large blocks (on huge pages where the system offers them) they span
// few pages, so the walks stop waiting on address translation once a level outgrows what the
// processor can map at once. Memory of freed nodes is kept for later nodes of the same size.
// Sanitizer builds use the ordinary heap, so that every misuse of a node is still caught.
#pragma once

#include <cstddef>

namespace tarvik {

class NodeAllocator {
public:
    /// Sizes above this come from the ordinary heap.
    static constexpr size_t MAX_POOLED_SIZE = 4096;
    /// Memory is taken from the system in blocks of this size, aligned to it.
    static constexpr size_t BLOCK_SIZE = size_t{2} << 20;

    static void* allocate(size_t size);
    /// `size` is the one given to allocate().
    static void release(void* memory, size_t size);
};

}  // namespace tarvik
