/*
 * Converts a soldier's state between its typed struct and keyed entries. Both writers run the same
 * each_entry list with a different sink, so their keys and order agree. Reading goes through one
 * NetStateReader that the gun's fields share, which gathers the unusable keys of both in a single
 * list. A new field has to be added to each_entry, the entry count and from_dictionary together.
 */
#include "game/core/player_net_state.h"

#include <algorithm>

#include "game/core/net_state_entries.h"
#include "game/core/net_state_reader.h"

namespace tarvik {
namespace {

/// The soldier's own entries and its gun's.
constexpr size_t WIRE_ENTRIES = 19 + WeaponNetState::WIRE_ENTRIES;

// The wire's keys, in order, with their types: the one list both forms are written from.
template <class Entry>
void each_entry(const PlayerNetState& s, Entry&& entry) {
    entry("position", s.position);
    entry("velocity", s.velocity);
    entry("on_floor", s.on_floor);
    entry("state", s.state_name);
    entry("cut_done", s.cut_done);
    entry("death_type", static_cast<int64_t>(s.death_type));
    entry("coyote", s.coyote);
    entry("jump_buffer", s.jump_buffer);
    entry("drop", s.drop);
    // Widening an unsigned mask keeps it positive: 0x80000000 travels as 2147483648, and the
    // reader's low 32 bits restore it.
    entry("mask", static_cast<int64_t>(s.mask));
    entry("stance", int64_t{s.stance});
    entry("air_jumps", int64_t{s.air_jumps});
    entry("armor", int64_t{s.armor});
    entry("facing", int64_t{s.facing});
    entry("aim_raw", s.aim_raw);
    entry("invincible", s.invincible);
    entry("input_enabled", s.input_enabled);
    entry("driving", s.driving);
    entry("frame_clamps", int64_t{s.frame_clamps});
    s.gun.each_entry(entry);
}

}  // namespace

Dictionary PlayerNetState::to_dictionary() const {
    Dictionary state;
    state.reserve(WIRE_ENTRIES);
    each_entry(*this, net_state::ToDictionary{state});
    return state;
}

void PlayerNetState::write_wire(ValueWriter& out, size_t extra) const {
    // The count is written ahead of the entries, so it must equal what each_entry emits plus the
    // extra ones the caller adds.
    out.dictionary(WIRE_ENTRIES + extra);
    each_entry(*this, net_state::ToWire{out});
}

PlayerNetState PlayerNetState::from_dictionary(const Dictionary& state, std::string* rejected) {
    PlayerNetState out;
    NetStateReader reader(state);
    reader.read("position", out.position);
    reader.read("velocity", out.velocity);
    reader.read("on_floor", out.on_floor);
    reader.read("state", out.state_name);
    reader.read("cut_done", out.cut_done);
    // Starting from the default lets a missing or mistyped entry pass the range check below, so
    // its key is not noted twice.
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
    // An out-of-range stance is corrected without being noted as rejected: 7 becomes 2 and -3
    // becomes 0.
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
    // Copied after the gun's reads, so that its rejected keys are included.
    if (rejected != nullptr) *rejected = reader.rejected();
    return out;
}

}  // namespace tarvik
