/*
 * Writes a weapon's state as a Dictionary or straight to the encoder from the single list in
 * each_entry, and reads it back by the same keys. The flat and nested forms differ only in who
 * supplies the surrounding dictionary.
 */
#include "game/core/weapon_net_state.h"

#include "game/core/net_state_entries.h"
#include "game/core/net_state_reader.h"

namespace tarvik {

Dictionary WeaponNetState::to_dictionary() const {
    Dictionary state;
    write_into(state);
    return state;
}

void WeaponNetState::write_into(Dictionary& state) const {
    each_entry(net_state::ToDictionary{state});
}

void WeaponNetState::write_entries(ValueWriter& out) const {
    each_entry(net_state::ToWire{out});
}

void WeaponNetState::write_wire(ValueWriter& out) const {
    // The count goes out before the entries, so WIRE_ENTRIES must match the calls in each_entry.
    out.dictionary(WIRE_ENTRIES);
    write_entries(out);
}

WeaponNetState WeaponNetState::from_dictionary(const Dictionary& state) {
    NetStateReader reader(state);
    // The reader is local, so its list of rejected keys is dropped here; use read_from to keep it.
    return read_from(reader);
}

WeaponNetState WeaponNetState::read_from(NetStateReader& reader) {
    WeaponNetState out;
    reader.read("weapon", out.weapon_path);
    reader.read("ammo", out.ammo);
    reader.read("cooldown", out.cooldown);
    reader.read("since_shot", out.since_shot);
    reader.read("suppressed", out.suppressed);
    reader.read("shot_index", out.shot_index);
    return out;
}

}  // namespace tarvik
