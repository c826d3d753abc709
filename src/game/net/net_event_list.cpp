/*
 * Turns lists of game events into packed bytes and back. Writers build one array per event with
 * its kind string first; write() encodes the list and packs it, and read() reverses those two
 * steps. read() checks only that the list is an array, so each entry must still go through the
 * read_* function of its kind, which checks sizes, value kinds and allow lists before filling a
 * struct. Element positions are the contract between each writer and its reader.
 */
#include "game/net/net_event_list.h"

#include <cmath>

#include "engine/core/value_codec.h"
#include "game/core/damage.h"
#include "game/core/players.h"
#include "game/net/net_allow_list.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

// Returns a pointer into `message`, valid only while that message lives, or null for another kind
// or too few elements. `kind` must not be empty: kind() gives an empty view for anything that is
// not an array, and as_array() is called once the two match.
const Array* as_message(const Variant& message, std::string_view kind, size_t min_size) {
    if (NetEventList::kind(message) != kind || message.as_array().size() < min_size) return nullptr;
    return &message.as_array();
}

// Stricter than the whole-number test for control messages: a float such as 3.0 is refused.
bool is_int(const Variant& v) {
    return v.is(VariantType::INT);
}

bool is_finite_vector(const Variant& v) {
    return v.is(VariantType::VECTOR2) && std::isfinite(v.to_vector2().x) &&
           std::isfinite(v.to_vector2().y);
}

// Here -1 stands for no slot; real slots run from 0 to MAX_SLOTS - 1.
bool is_slot_or_none(const Variant& v) {
    return is_int(v) && v.to_int() >= -1 && v.to_int() < Players::MAX_SLOTS;
}

// Shared by EVENT and CUSTOM, which have the same layout of kind, name and argument array. They
// differ only in how many arguments they allow.
std::optional<NetEventList::Event> read_named(const Variant& message, std::string_view kind,
                                              size_t max_args) {
    const Array* m = as_message(message, kind, 3);
    if (m == nullptr || !(*m)[1].is(VariantType::STRING) ||
        !NetAllowList::is_name((*m)[1].as_string()) || !(*m)[2].is(VariantType::ARRAY) ||
        (*m)[2].as_array().size() > max_args) {
        return std::nullopt;
    }
    return NetEventList::Event{(*m)[1].as_string(), (*m)[2].as_array()};
}

}  // namespace

Bytes NetEventList::write(const Array& messages, NetProtocol::Packing packing) {
    return NetProtocol::pack(ValueCodec::encode(messages), packing);
}

// Encodes into the caller's buffer, so a caller that writes often can reuse its storage. The
// previous contents of `scratch` are lost, and afterwards it holds the unpacked encoding.
Bytes NetEventList::write(const Array& messages, Bytes& scratch, NetProtocol::Packing packing) {
    serialize(messages, scratch);
    return NetProtocol::pack(scratch, packing);
}

void NetEventList::serialize(const Array& messages, Bytes& out) {
    out.clear();
    ValueCodec::encode_into(messages, out);
}

// `out` is cleared first and filled only at the end, so every failure leaves it empty. `error` may
// be null.
bool NetEventList::read(const uint8_t* data, size_t size, Array& out, std::string* error) {
    out.clear();
    Bytes plain;
    if (!NetProtocol::unpack(data, size, plain, error)) return false;
    // An empty payload gets its own error text here, before the deserialiser sees it.
    if (plain.empty()) {
        if (error) *error = "empty event list";
        return false;
    }
    Variant value;
    if (!NetProtocol::deserialize(plain, value, error)) return false;
    if (!value.is(VariantType::ARRAY)) {
        if (error) *error = "event list is not an array";
        return false;
    }
    out = std::move(value.as_array());
    return true;
}

Array NetEventList::event(const std::string& name, const Array& args) {
    return Array{EVENT, name, args};
}

Array NetEventList::audio(int slot_tag, const std::string& method, const Array& args) {
    return Array{AUDIO, slot_tag, method, args};
}

// Six elements counting the kind; read_spawn() takes them from the same positions.
Array NetEventList::spawn(const Spawn& spawn) {
    return Array{SPAWN, spawn.id, spawn.scene, spawn.parent, spawn.position, spawn.props};
}

Array NetEventList::despawn(int64_t id) {
    return Array{DESPAWN, id};
}

// Nine elements counting the kind, with pass_x last at index 8. Inserting a field in the middle
// would shift every index that read_shot() uses.
Array NetEventList::shot(const Shot& shot) {
    return Array{SHOT,      shot.tick,       shot.weapon,     shot.origin, shot.direction,
                 shot.team, shot.owner_slot, shot.shot_index, shot.pass_x};
}

Array NetEventList::custom(const std::string& kind, const Array& args) {
    return Array{CUSTOM, kind, args};
}

std::string_view NetEventList::kind(const Variant& message) {
    return message.is(VariantType::ARRAY) ? kind(message.as_array()) : std::string_view();
}

// The view points into the message's own string, so it must not outlive the message. An empty
// array or a first element that is not a string gives an empty view.
std::string_view NetEventList::kind(const Array& message) {
    if (message.empty()) return {};
    const Variant& first = message[0];
    return first.is(VariantType::STRING) ? std::string_view(first.as_string()) : std::string_view();
}

std::optional<NetEventList::Event> NetEventList::read_event(const Variant& message) {
    return read_named(message, EVENT, MAX_EVENT_ARGS);
}

// The argument limit is the general container limit of the wire format, not MAX_EVENT_ARGS.
std::optional<NetEventList::Event> NetEventList::read_custom(const Variant& message) {
    return read_named(message, CUSTOM, NetProtocol::VALUE_LIMITS.max_container_size);
}

std::optional<NetEventList::Audio> NetEventList::read_audio(const Variant& message) {
    const Array* m = as_message(message, AUDIO, 4);
    if (m == nullptr || !is_int((*m)[1]) || !(*m)[2].is(VariantType::STRING) ||
        !(*m)[3].is(VariantType::ARRAY) ||
        !NetAllowList::is_audio_call((*m)[2].as_string(), (*m)[3].as_array())) {
        return std::nullopt;
    }
    const int64_t tag = (*m)[1].to_int();
    // A tag outside the slot range does not cost the sound: -7 or MAX_SLOTS becomes -1 and the
    // call is kept. read_shot() refuses such a slot instead.
    return Audio{tag < -1 || tag >= Players::MAX_SLOTS ? -1 : static_cast<int>(tag),
                 (*m)[2].as_string(), (*m)[3].as_array()};
}

// The id must be a dynamic one, and the scene path, parent path and properties each have their own
// allow-list check. One failure refuses the whole spawn, so no partly filled Spawn is returned.
std::optional<NetEventList::Spawn> NetEventList::read_spawn(const Variant& message) {
    const Array* m = as_message(message, SPAWN, 6);
    if (m == nullptr || !is_int((*m)[1]) || !NetProtocol::is_dynamic_id((*m)[1].to_int()) ||
        !(*m)[2].is(VariantType::STRING) || !NetAllowList::is_scene_path((*m)[2].as_string()) ||
        !(*m)[3].is(VariantType::STRING) || !NetAllowList::is_node_path((*m)[3].as_string()) ||
        !is_finite_vector((*m)[4]) || !(*m)[5].is(VariantType::DICTIONARY) ||
        !NetAllowList::are_spawn_properties((*m)[5].as_dictionary())) {
        return std::nullopt;
    }
    return Spawn{(*m)[1].to_int(), (*m)[2].as_string(), (*m)[3].as_string(), (*m)[4].to_vector2(),
                 (*m)[5].as_dictionary()};
}

std::optional<int64_t> NetEventList::read_despawn(const Variant& message) {
    const Array* m = as_message(message, DESPAWN, 2);
    // Accepts any valid net id, where read_spawn() insists on a dynamic one.
    if (m == nullptr || !is_int((*m)[1]) || !NetProtocol::is_net_id((*m)[1].to_int())) {
        return std::nullopt;
    }
    return (*m)[1].to_int();
}

std::optional<NetEventList::Shot> NetEventList::read_shot(const Variant& message) {
    const Array* m = as_message(message, SHOT, 9);
    if (m == nullptr) return std::nullopt;
    // The reference shortens the indexing below. as_message() has already ensured nine elements,
    // so f[1] to f[8] exist.
    const Array& f = *m;
    const bool pass_ok = f[8].is(VariantType::FLOAT) || is_int(f[8]);
    // The team must lie from 0 to Damage::Team::NEUTRAL inclusive, and the owner must be a slot or
    // -1. These bounds also make the casts to int below lossless.
    if (!is_int(f[1]) || !f[2].is(VariantType::STRING) ||
        !NetAllowList::is_record_path(f[2].as_string()) || !is_finite_vector(f[3]) ||
        !is_finite_vector(f[4]) || !is_int(f[5]) || f[5].to_int() < 0 ||
        f[5].to_int() > static_cast<int64_t>(Damage::Team::NEUTRAL) || !is_slot_or_none(f[6]) ||
        !is_int(f[7]) || !pass_ok) {
        return std::nullopt;
    }
    Shot shot;
    shot.tick = f[1].to_int();
    shot.weapon = f[2].as_string();
    shot.origin = f[3].to_vector2();
    shot.direction = f[4].to_vector2();
    shot.team = static_cast<int>(f[5].to_int());
    shot.owner_slot = static_cast<int>(f[6].to_int());
    shot.shot_index = f[7].to_int();
    shot.pass_x = f[8].to_float();
    return shot;
}

}  // namespace tarvik
