#include "game/core/tank_net_state.h"

#include <string>
#include <utility>

#include "game/core/net_state_reader.h"

namespace tarvik {
namespace {

constexpr size_t WIRE_ENTRIES = 14;

Dictionary gun_entry(const std::optional<WeaponNetState>& gun) {
    return gun ? gun->to_dictionary() : Dictionary();
}

std::optional<WeaponNetState> read_gun(NetStateReader& reader, const char* key) {
    Dictionary entry;
    reader.read(key, entry);
    if (entry.empty()) return std::nullopt;
    NetStateReader gun_reader(entry);
    const WeaponNetState gun = WeaponNetState::read_from(gun_reader);
    if (!gun_reader.rejected().empty()) {
        reader.reject(std::string(key) + " (" + gun_reader.rejected() + ")");
    }
    return gun;
}

}  // namespace

Dictionary TankNetState::to_dictionary() const {
    Dictionary state;
    state.reserve(WIRE_ENTRIES);
    state.set("position", position);
    state.set("velocity", velocity);
    state.set("on_floor", on_floor);
    state.set("state", state_name);
    state.set("facing", int64_t{facing});
    state.set("cannon_angle", cannon_angle);
    state.set("aim_detent", aim_detent);
    state.set("coyote", coyote);
    state.set("jump_buffer", jump_buffer);
    state.set("drop", drop);
    state.set("jump_cut_done", jump_cut_done);
    state.set("collision_mask", static_cast<int64_t>(collision_mask));
    state.set("cannon", gun_entry(cannon));
    state.set("lob", gun_entry(lob));
    return state;
}

// The same keys, types and order as to_dictionary(): the acknowledgements carry either.
void TankNetState::write_wire(ValueWriter& out, size_t extra) const {
    out.dictionary(WIRE_ENTRIES + extra);
    out.key("position");
    out.vector2(position);
    out.key("velocity");
    out.vector2(velocity);
    out.key("on_floor");
    out.boolean(on_floor);
    out.key("state");
    out.string(state_name);
    out.key("facing");
    out.integer(facing);
    out.key("cannon_angle");
    out.real(cannon_angle);
    out.key("aim_detent");
    out.boolean(aim_detent);
    out.key("coyote");
    out.real(coyote);
    out.key("jump_buffer");
    out.real(jump_buffer);
    out.key("drop");
    out.real(drop);
    out.key("jump_cut_done");
    out.boolean(jump_cut_done);
    out.key("collision_mask");
    out.integer(static_cast<int64_t>(collision_mask));
    for (const auto& [name, gun] : {std::pair{"cannon", &cannon}, std::pair{"lob", &lob}}) {
        out.key(name);
        if (*gun) {
            (*gun)->write_wire(out);
        } else {
            out.dictionary(0);
        }
    }
}

TankNetState TankNetState::from_dictionary(const Dictionary& state, std::string* rejected) {
    TankNetState out;
    NetStateReader reader(state);
    reader.read("position", out.position);
    reader.read("velocity", out.velocity);
    reader.read("on_floor", out.on_floor);
    reader.read("state", out.state_name);
    reader.read("facing", out.facing);
    out.facing = out.facing < 0 ? -1 : 1;
    reader.read("cannon_angle", out.cannon_angle);
    reader.read("aim_detent", out.aim_detent);
    reader.read("coyote", out.coyote);
    reader.read("jump_buffer", out.jump_buffer);
    reader.read("drop", out.drop);
    reader.read("jump_cut_done", out.jump_cut_done);
    reader.read("collision_mask", out.collision_mask);
    out.cannon = read_gun(reader, "cannon");
    out.lob = read_gun(reader, "lob");
    if (rejected != nullptr) *rejected = reader.rejected();
    return out;
}

}  // namespace tarvik
