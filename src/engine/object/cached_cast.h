// cached_cast: dynamic_cast for paths taken many times a tick. dynamic_cast walks the class
// hierarchy on every call; its answer depends only on the object's class, so each class's answer
// (no, or where the target lies within the object) is kept in a small table per target type.
// `From` must occur once in the object's class (true of the Object hierarchy: single bases and
// interfaces beside them).
#pragma once

#include <array>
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
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    // Direct-mapped: a program has a few dozen classes; an evicted one is worked out again.
    constexpr size_t SLOTS = 64;
    thread_local std::array<Entry, SLOTS> entries{};
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    const std::type_info* type = &typeid(*from);
    Entry& e = entries[(reinterpret_cast<uintptr_t>(type) >> 4) % SLOTS];
    if (e.type != type) {
        To* cast = dynamic_cast<To*>(from);
        e.type = type;
        e.is = cast != nullptr;
        e.offset = cast != nullptr
                       ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(from)
                       : 0;
    }
    if (!e.is) return nullptr;
    return reinterpret_cast<To*>(reinterpret_cast<Byte*>(from) + e.offset);
}

}  // namespace tarvik
