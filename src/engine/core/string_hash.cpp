/*
 * Runs FNV-1a over raw memory, xor before multiply, one byte at a time; passing one block's result
 * as the next block's hash equals hashing both joined.
 */
#include "engine/core/string_hash.h"

namespace tarvik {

uint32_t fnv1a_32_bytes(const void* data, size_t size, uint32_t hash) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= FNV1A_32_PRIME;
    }
    return hash;
}

uint64_t fnv1a_64_bytes(const void* data, size_t size, uint64_t hash) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= FNV1A_64_PRIME;
    }
    return hash;
}

}  // namespace tarvik
