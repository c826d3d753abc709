#include "game/core/player_net_state.h"

#include <algorithm>

#include "game/core/net_state_reader.h"

namespace tarvik {
namespace {

/// The soldier's own entries and its gun's.
constexpr size_t WIRE_ENTRIES = 19 + WeaponNetState::WIRE_ENTRIES;

}  // namespace

Dictionary PlayerNetState::to_dictionary() const {
    Dictionary state;
    state.reserve(WIRE_ENTRIES);
    state.set("position", position);
    state.set("velocity", velocity);
    state.set("on_floor", on_floor);
    state.set("state", state_name);
    state.set("cut_done", cut_done);
    state.set("death_type", static_cast<int64_t>(death_type));
    state.set("coyote", coyote);
    state.set("jump_buffer", jump_buffer);
    state.set("drop", drop);
    state.set("mask", static_cast<int64_t>(mask));
    state.set("stance", int64_t{stance});
    state.set("air_jumps", int64_t{air_jumps});
    state.set("armor", int64_t{armor});
    state.set("facing", int64_t{facing});
    state.set("aim_raw", aim_raw);
    state.set("invincible", invincible);
    state.set("input_enabled", input_enabled);
    state.set("driving", driving);
    state.set("frame_clamps", int64_t{frame_clamps});
    gun.write_into(state);
    return state;
}

// The same keys, types and order as to_dictionary(): the acknowledgements carry either.
void PlayerNetState::write_wire(ValueWriter& out, size_t extra) const {
    out.dictionary(WIRE_ENTRIES + extra);
    out.key("position");
    out.vector2(position);
    out.key("velocity");
    out.vector2(velocity);
    out.key("on_floor");
    out.boolean(on_floor);
    out.key("state");
    out.string(state_name);
    out.key("cut_done");
    out.boolean(cut_done);
    out.key("death_type");
    out.integer(static_cast<int64_t>(death_type));
    out.key("coyote");
    out.real(coyote);
    out.key("jump_buffer");
    out.real(jump_buffer);
    out.key("drop");
    out.real(drop);
    out.key("mask");
    out.integer(static_cast<int64_t>(mask));
    out.key("stance");
    out.integer(stance);
    out.key("air_jumps");
    out.integer(air_jumps);
    out.key("armor");
    out.integer(armor);
    out.key("facing");
    out.integer(facing);
    out.key("aim_raw");
    out.real(aim_raw);
    out.key("invincible");
    out.real(invincible);
    out.key("input_enabled");
    out.boolean(input_enabled);
    out.key("driving");
    out.boolean(driving);
    out.key("frame_clamps");
    out.integer(frame_clamps);
    gun.write_entries(out);
}

PlayerNetState PlayerNetState::from_dictionary(const Dictionary& state, std::string* rejected) {
    PlayerNetState out;
    NetStateReader reader(state);
    reader.read("position", out.position);
    reader.read("velocity", out.velocity);
    reader.read("on_floor", out.on_floor);
    reader.read("state", out.state_name);
    reader.read("cut_done", out.cut_done);
    int64_t death_type = static_cast<int64_t>(out.death_type);
    reader.read("death_type", death_type);
    // The type arrives as a bare integer: one outside the enum is taken for a shot.
    if (death_type >= 0 && death_type < Damage::TYPE_COUNT) {
        out.death_type = static_cast<Damage::Type>(death_type);
    } else {
        reader.reject("death_type");
    }
    reader.read("coyote", out.coyote);
    reader.read("jump_buffer", out.jump_buffer);
    reader.read("drop", out.drop);
    reader.read("mask", out.mask);
    reader.read("stance", out.stance);
    out.stance = std::clamp(out.stance, 0, 2);
    reader.read("air_jumps", out.air_jumps);
    reader.read("armor", out.armor);
    reader.read("facing", out.facing);
    out.facing = out.facing < 0 ? -1 : 1;
    reader.read("aim_raw", out.aim_raw);
    reader.read("invincible", out.invincible);
    reader.read("input_enabled", out.input_enabled);
    reader.read("driving", out.driving);
    reader.read("frame_clamps", out.frame_clamps);
    out.gun = WeaponNetState::read_from(reader);
    if (rejected != nullptr) *rejected = reader.rejected();
    return out;
}

}  // namespace tarvik
