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
