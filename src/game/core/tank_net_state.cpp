/*
 * Converts the tank's state to and from its wire form. Both writers pass through each_entry, one
 * building a Dictionary and the other encoding straight to a ValueWriter, so their keys, types and
 * order agree. Reading goes key by key through a NetStateReader, which gathers the rejected keys
 * while the fields concerned keep their defaults.
 */
#include "game/core/tank_net_state.h"

#include <string>

#include "game/core/net_state_entries.h"
#include "game/core/net_state_reader.h"

namespace tarvik {
namespace {

// Has to equal the number of entry calls in each_entry: write_wire announces this count before it
// writes the entries.
constexpr size_t WIRE_ENTRIES = 14;

// The wire's keys, in order, with their types: the one list both forms are written from. A
// gun the tank lacks is an empty dictionary.
template <class Entry>
void each_entry(const TankNetState& s, Entry&& entry) {
    entry("position", s.position);
    entry("velocity", s.velocity);
    entry("on_floor", s.on_floor);
    entry("state", s.state_name);
    entry("facing", int64_t{s.facing});
    entry("cannon_angle", s.cannon_angle);
    entry("aim_detent", s.aim_detent);
    entry("coyote", s.coyote);
    entry("jump_buffer", s.jump_buffer);
    entry("drop", s.drop);
    entry("jump_cut_done", s.jump_cut_done);
    // Widening from unsigned 32 bits to signed 64 keeps every mask non-negative, even one with its
    // top bit set.
    entry("collision_mask", static_cast<int64_t>(s.collision_mask));
    entry("cannon", s.cannon);
    entry("lob", s.lob);
}

// Reads one nested gun through a reader of its own, then folds that reader's rejects into the
// outer list under the gun's key. A cannon with unusable ammo and cooldown is reported as "cannon
// (ammo, cooldown)", and the gun is still returned with defaults in those two fields.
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
    each_entry(*this, net_state::ToDictionary{state});
    return state;
}

void TankNetState::write_wire(ValueWriter& out, size_t extra) const {
    out.dictionary(WIRE_ENTRIES + extra);
    each_entry(*this, net_state::ToWire{out});
}

TankNetState TankNetState::from_dictionary(const Dictionary& state, std::string* rejected) {
    TankNetState out;
    NetStateReader reader(state);
    reader.read("position", out.position);
    reader.read("velocity", out.velocity);
    reader.read("on_floor", out.on_floor);
    reader.read("state", out.state_name);
    reader.read("facing", out.facing);
    // Reduces whatever arrived to a direction: -3 becomes -1, while 0 and 5 become 1.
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
