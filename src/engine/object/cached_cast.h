// cached_cast: dynamic_cast for paths taken many times a tick. dynamic_cast walks the class
// hierarchy on every call; its answer depends only on the object's class, so each class's answer
// (no, or where the target lies within the object) is kept in a small table per target type.
// `From` must occur once in the object's class (true of the Object hierarchy: single bases and
// interfaces beside them).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace tarvik {

template <class To, class From>
To* cached_cast(From* from) {
    static_assert(std::is_polymorphic_v<From>);
    static_assert(std::is_const_v<To> || !std::is_const_v<From>, "cached_cast drops const");
    if (from == nullptr) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        int32_t offset = 0;
        bool is = false;
    };
    // Two ways per set, in one cache line: type_info objects lie 16 bytes apart in classes'
    // order, so classes a multiple of the table apart share a set, and two of them taking turns
    // on one path (two kinds of sprite, say) would otherwise be worked out again on every call.
    constexpr size_t SETS = 64;
    struct alignas(std::bit_ceil(2 * sizeof(Entry))) Set {
        std::array<Entry, 2> ways{};
    };
    thread_local std::array<Set, SETS> sets{};
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    const std::type_info* type = &typeid(*from);
    Set& set = sets[(reinterpret_cast<uintptr_t>(type) >> 4) % SETS];
    const Entry* found = set.ways[0].type == type   ? &set.ways[0]
                         : set.ways[1].type == type ? &set.ways[1]
                                                    : nullptr;
    if (found == nullptr) {
        To* cast = dynamic_cast<To*>(from);
        set.ways[1] = set.ways[0];
        Entry& fresh = set.ways[0];
        fresh.type = type;
        fresh.is = cast != nullptr;
        fresh.offset = cast != nullptr ? static_cast<int32_t>(reinterpret_cast<const char*>(cast) -
                                                              reinterpret_cast<const char*>(from))
                                       : 0;
        found = &fresh;
    }
    const Entry& e = *found;
    if (!e.is) return nullptr;
    return reinterpret_cast<To*>(reinterpret_cast<Byte*>(from) + e.offset);
}

}  // namespace tarvik
