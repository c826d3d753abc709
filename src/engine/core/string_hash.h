// Fixed hashes for names, ids and keys that files and peers must agree on: FNV-1a (32 and 64
// bit) and a combiner. Unlike std::hash they give the same value on every platform and build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvik {

inline constexpr uint32_t FNV1A_32_BASIS = 2166136261u;
inline constexpr uint32_t FNV1A_32_PRIME = 16777619u;
inline constexpr uint64_t FNV1A_64_BASIS = 14695981039346656037ull;
inline constexpr uint64_t FNV1A_64_PRIME = 1099511628211ull;

/// FNV-1a over the bytes of `text`; pass a previous result as `hash` to continue it.
constexpr uint32_t fnv1a_32(std::string_view text, uint32_t hash = FNV1A_32_BASIS) {
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= FNV1A_32_PRIME;
    }
    return hash;
}

constexpr uint64_t fnv1a_64(std::string_view text, uint64_t hash = FNV1A_64_BASIS) {
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= FNV1A_64_PRIME;
    }
    return hash;
}

/// FNV-1a over raw bytes (named apart so a text and a previous hash never pick this one).
uint32_t fnv1a_32_bytes(const void* data, size_t size, uint32_t hash = FNV1A_32_BASIS);
uint64_t fnv1a_64_bytes(const void* data, size_t size, uint64_t hash = FNV1A_64_BASIS);

/// Mixes `value` into `seed`; order matters (combine(a, b) != combine(b, a)).
constexpr uint64_t hash_combine(uint64_t seed, uint64_t value) {
    // The value goes through a 64-bit finalizer first so that small integers spread out.
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 12) + (seed >> 4));
}

/// Transparent string hash for unordered containers keyed by text (use with std::equal_to<>).
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return static_cast<size_t>(fnv1a_64(text)); }
};

}  // namespace tarvik
