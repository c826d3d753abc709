/*
 * Holds one process-wide pointer, not a copy, so an installed table must outlive its use;
 * release/acquire ordering makes its contents visible.
 */
#include "engine/core/object_resolver.h"

#include <atomic>

namespace tarvik {

namespace {

std::atomic<const ObjectResolver*> g_resolver{nullptr};

}  // namespace

void ObjectResolver::install(const ObjectResolver* resolver) {
    g_resolver.store(resolver, std::memory_order_release);
}

const ObjectResolver* ObjectResolver::installed() {
    return g_resolver.load(std::memory_order_acquire);
}

}  // namespace tarvik
