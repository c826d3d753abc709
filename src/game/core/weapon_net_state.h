// WeaponNetState: a weapon handler's state in one step (the soldier's gun, the tank's cannon and
// lobber): what a predicting client compares with the room server's and resumes from. On the
// wire it is six entries of a dictionary, flat inside the soldier's state and nested under the
// tank's "cannon" and "lob"; the functions below are the one place their keys are written.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/value_writer.h"
#include "engine/core/variant.h"

namespace tarvik {

class NetStateReader;

struct WeaponNetState {
    /// s since the last shot that a handler which never fired reports.
    static constexpr double NEVER_FIRED = 999.0;

    // A missing or unusable entry reads as these defaults: a fresh handler's own.
    std::string weapon_path;  ///< the weapon record's path; "" for none
    int ammo = -1;            ///< rounds left; -1 for infinite
    double cooldown = 0.0;    ///< s until the next shot; negative by an overrun that still counts
    double since_shot = NEVER_FIRED;  ///< s since the last shot
    double suppressed = 0.0;          ///< s of suppressed fire left
    int64_t shot_index = 0;           ///< shots fired so far: the seed index of the next one

    Dictionary to_dictionary() const;
    /// Adds the six entries to `state`, after what it holds (the soldier's flat state).
    void write_into(Dictionary& state) const;
    /// The six entries as write_into() adds them, encoded (the dictionary's count is the
    /// caller's).
    void write_entries(ValueWriter& out) const;
    /// The encoding of to_dictionary().
    void write_wire(ValueWriter& out) const;
    static constexpr size_t WIRE_ENTRIES = 6;
    /// Hands `entry` each key and value of the wire, in order: the one list both forms are
    /// written from (net_state_entries.h).
    template <class Entry>
    void each_entry(Entry&& entry) const {
        entry("weapon", weapon_path);
        entry("ammo", int64_t{ammo});
        entry("cooldown", cooldown);
        entry("since_shot", since_shot);
        entry("suppressed", suppressed);
        entry("shot_index", shot_index);
    }
    static WeaponNetState from_dictionary(const Dictionary& state);
    /// Reads the six entries through `reader`, which notes the unusable ones.
    static WeaponNetState read_from(NetStateReader& reader);

    bool operator==(const WeaponNetState&) const = default;
};

}  // namespace tarvik
