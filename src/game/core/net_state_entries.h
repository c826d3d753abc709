// The two forms of an acknowledged state, written from the one list of its entries that each
// state keeps (`each_entry`): as a Dictionary (what a client compares and resumes from) and
// straight as the value codec's bytes of that dictionary (what the room server sends), so the
// keys, their order and their types cannot drift apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/value_writer.h"
#include "engine/core/variant.h"
#include "game/core/weapon_net_state.h"

namespace tarvik::net_state {

/// Adds each entry to a dictionary, after what it holds.
struct ToDictionary {
    Dictionary& out;

    template <class T>
    void operator()(const char* key, const T& value) {
        out.set(key, value);
    }
    /// A nested gun: its own dictionary, or an empty one for none.
    void operator()(const char* key, const std::optional<WeaponNetState>& gun) {
        out.set(key, gun ? gun->to_dictionary() : Dictionary());
    }
};

/// Writes each entry as the codec encodes the dictionary's entry. Only the types the wire
/// carries are accepted, so an entry whose type would differ between the forms does not compile.
struct ToWire {
    ValueWriter& out;

    template <class T>
    void operator()(const char* key, const T& value) = delete;
    void operator()(const char* key, bool value) {
        out.key(key);
        out.boolean(value);
    }
    void operator()(const char* key, int64_t value) {
        out.key(key);
        out.integer(value);
    }
    void operator()(const char* key, double value) {
        out.key(key);
        out.real(value);
    }
    void operator()(const char* key, Vector2 value) {
        out.key(key);
        out.vector2(value);
    }
    void operator()(const char* key, const std::string& value) {
        out.key(key);
        out.string(value);
    }
    void operator()(const char* key, const std::optional<WeaponNetState>& gun) {
        out.key(key);
        if (gun) {
            gun->write_wire(out);
        } else {
            out.dictionary(0);
        }
    }
};

}  // namespace tarvik::net_state
