/*
 * Serves node memory from free lists, one per 16-byte size class, and carves new slots out of
 * large blocks when a list is empty. The size alone picks the class and decides between pool and
 * heap, so allocate() and release() have to be given the same one. A single mutex guards the free
 * lists, the carving position and the block list.
 */
#include "engine/scene/node_allocator.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_NODE_POOL 0
#endif
#endif
#ifndef TARVIK_NODE_POOL
#define TARVIK_NODE_POOL 1
#endif

namespace tarvik {

namespace {

constexpr size_t GRANULE = 16;
constexpr size_t CLASSES = NodeAllocator::MAX_POOLED_SIZE / GRANULE;

// The link is stored in the freed memory itself, so a free slot needs no storage elsewhere.
struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeSlot*, CLASSES + 1> free{};
    char* cursor = nullptr;
    char* end = nullptr;
    std::vector<void*> blocks;  // kept for the life of the program

    void* carve(size_t bytes) {
        // Both pointers start null, which leaves 0 bytes, so the first call takes a block. The
        // tail of a used-up block, shorter than `bytes`, is abandoned.
        if (static_cast<size_t>(end - cursor) < bytes) {
            void* block = std::aligned_alloc(NodeAllocator::BLOCK_SIZE, NodeAllocator::BLOCK_SIZE);
            if (!block) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            // A hint only: without huge pages the block is ordinary memory.
            madvise(block, NodeAllocator::BLOCK_SIZE, MADV_HUGEPAGE);
#endif
            blocks.push_back(block);
            cursor = static_cast<char*>(block);
            end = cursor + NodeAllocator::BLOCK_SIZE;
        }
        void* out = cursor;
        cursor += bytes;
        return out;
    }
};

// Never destroyed: nodes held by other statics may be freed after this file's statics are.
Pool& pool() {
    static Pool* const instance = new Pool();
    return *instance;
}

size_t size_class(size_t size) {
    // Rounds up: 16 gives class 1, 17 gives (17 + 15) / 16 = 2, a 32-byte slot.
    return (size + GRANULE - 1) / GRANULE;
}

}  // namespace

void* NodeAllocator::allocate(size_t size) {
    if (!TARVIK_NODE_POOL || size == 0 || size > MAX_POOLED_SIZE) return ::operator new(size);
    const size_t c = size_class(size);
    Pool& p = pool();
    const std::lock_guard<std::mutex> lock(p.mutex);
    if (FreeSlot* slot = p.free[c]) {
        p.free[c] = slot->next;
        return slot;
    }
    return p.carve(c * GRANULE);
}

void NodeAllocator::release(void* memory, size_t size) {
    if (!memory) return;
    if (!TARVIK_NODE_POOL || size == 0 || size > MAX_POOLED_SIZE) {
        ::operator delete(memory);
        return;
    }
    const size_t c = size_class(size);
    Pool& p = pool();
    const std::lock_guard<std::mutex> lock(p.mutex);
    auto* slot = static_cast<FreeSlot*>(memory);
    slot->next = p.free[c];
    p.free[c] = slot;
}

}  // namespace tarvik
