#include "game/core/weapon_net_state.h"

#include "game/core/net_state_reader.h"

namespace tarvik {

Dictionary WeaponNetState::to_dictionary() const {
    Dictionary state;
    write_into(state);
    return state;
}

void WeaponNetState::write_into(Dictionary& state) const {
    state.set("weapon", weapon_path);
    state.set("ammo", int64_t{ammo});
    state.set("cooldown", cooldown);
    state.set("since_shot", since_shot);
    state.set("suppressed", suppressed);
    state.set("shot_index", shot_index);
}

// The same keys, types and order as write_into(): the acknowledgements carry either.
void WeaponNetState::write_entries(ValueWriter& out) const {
    out.key("weapon");
    out.string(weapon_path);
    out.key("ammo");
    out.integer(ammo);
    out.key("cooldown");
    out.real(cooldown);
    out.key("since_shot");
    out.real(since_shot);
    out.key("suppressed");
    out.real(suppressed);
    out.key("shot_index");
    out.integer(shot_index);
}

void WeaponNetState::write_wire(ValueWriter& out) const {
    out.dictionary(WIRE_ENTRIES);
    write_entries(out);
}

WeaponNetState WeaponNetState::from_dictionary(const Dictionary& state) {
    NetStateReader reader(state);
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
