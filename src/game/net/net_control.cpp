/*
 * Builds control messages as arrays with the opcode first and reads them back by position, so each
 * writer and its reader must keep the same element order. Readers check the opcode, the element
 * count and the kinds before converting anything, and return nothing if a check fails. Trailing
 * extra elements are tolerated, because only a minimum size is required. No state is kept between
 * calls.
 */
#include "game/net/net_control.h"

#include <cmath>

#include "game/core/players.h"
#include "game/net/net_allow_list.h"

namespace tarvik {

namespace {

Variant code_of(NetProtocol::Ctrl code) {
    return static_cast<int64_t>(code);
}

// Integers count as flags too, so a 1 sent in place of true is accepted and read through
// to_bool().
bool is_flag(const Variant& v) {
    return v.is(VariantType::BOOL) || v.is(VariantType::INT);
}

// Accepts a float that holds a whole number: 3.0 passes, 3.5 and NaN do not. The 9.0e15 bound lies
// just under 2^53 (about 9.007e15), below which a double holds every integer exactly, so
// conversion to int64 loses nothing.
bool is_whole(const Variant& v) {
    return v.is(VariantType::INT) ||
           (v.is(VariantType::FLOAT) && std::isfinite(v.to_float()) &&
            std::fabs(v.to_float()) < 9.0e15 && std::floor(v.to_float()) == v.to_float());
}

bool is_real(const Variant& v) {
    return v.is(VariantType::INT) || (v.is(VariantType::FLOAT) && std::isfinite(v.to_float()));
}

/// A level id or room code: an empty text or a name.
bool is_id_text(const Variant& v) {
    return v.is(VariantType::STRING) &&
           (v.as_string().empty() || NetAllowList::is_name(v.as_string()));
}

}  // namespace

// Malformed bytes and values of other kinds both give an empty array, which opcode() then rejects,
// so callers need no separate error path.
Array NetControl::decode(const uint8_t* data, size_t size) {
    Variant value;
    if (!NetProtocol::deserialize(data, size, value, nullptr) || !value.is(VariantType::ARRAY)) {
        return {};
    }
    return std::move(value.as_array());
}

std::optional<NetControl::Ctrl> NetControl::opcode(const Array& message) {
    if (message.empty() || !is_whole(message[0])) return std::nullopt;
    const int64_t code = message[0].to_int();
    // The range is tested on the 64-bit number before the cast, so the enum never receives a value
    // outside 0 .. CTRL_COUNT - 1.
    if (code < 0 || code >= NetProtocol::CTRL_COUNT) return std::nullopt;
    return static_cast<Ctrl>(code);
}

bool NetControl::_is(const Array& message, Ctrl code) {
    // An empty optional compares unequal to every code, so a message without a valid opcode gives
    // false.
    return opcode(message) == code;
}

// The keys written here are the ones read_lobby() looks up. The index in the slot array is the
// slot number, so the order must be kept.
Array NetControl::lobby(const Lobby& lobby) {
    Array slots;
    for (const bool connected : lobby.slots) slots.emplace_back(connected);
    return Array{code_of(Ctrl::LOBBY), Dictionary{{"code", lobby.code},
                                                  {"slots", std::move(slots)},
                                                  {"level_id", lobby.level_id},
                                                  {"playing", lobby.playing}}};
}

// Scene, slot count, frame width and fresh_run take positions 1 to 4, where read_load_level()
// expects them.
Array NetControl::load_level(const LoadLevel& load) {
    return Array{code_of(Ctrl::LOAD_LEVEL), load.scene, load.slot_count, load.frame_width,
                 load.fresh_run};
}

Array NetControl::start(int64_t tick, int64_t checksum) {
    return Array{code_of(Ctrl::START), tick, checksum};
}

Array NetControl::level_ready() {
    return Array{code_of(Ctrl::LEVEL_READY)};
}

Array NetControl::ping(int64_t clock_usec) {
    return Array{code_of(Ctrl::PING), clock_usec};
}

Array NetControl::pong(int64_t value, int64_t tick) {
    return Array{code_of(Ctrl::PONG), value, tick};
}

Array NetControl::select_level(const std::string& level_id) {
    return Array{code_of(Ctrl::SELECT_LEVEL), level_id};
}

Array NetControl::host_start(const std::string& level_id, bool fresh_run) {
    return Array{code_of(Ctrl::HOST_START), level_id, fresh_run};
}

Array NetControl::continue_run(int slot) {
    return Array{code_of(Ctrl::CONTINUE), slot};
}

// An absent key takes a default and passes, while a key of the wrong kind refuses the whole
// message. A dictionary with only "code" therefore gives a lobby with no slots, an empty level id
// and playing false.
std::optional<NetControl::Lobby> NetControl::read_lobby(const Array& message) {
    if (!_is(message, Ctrl::LOBBY) || message.size() < 2 ||
        !message[1].is(VariantType::DICTIONARY)) {
        return std::nullopt;
    }
    const Dictionary& d = message[1].as_dictionary();
    const Variant code = d.get("code", "");
    const Variant slots = d.get("slots", Array{});
    const Variant level_id = d.get("level_id", "");
    const Variant playing = d.get("playing", false);
    if (!is_id_text(code) || !slots.is(VariantType::ARRAY) ||
        slots.as_array().size() > static_cast<size_t>(Players::MAX_SLOTS) ||
        !is_id_text(level_id) || !is_flag(playing)) {
        return std::nullopt;
    }
    Lobby lobby;
    lobby.code = code.as_string();
    for (const Variant& slot : slots.as_array()) {
        // One bad slot rejects the lobby, because skipping it would shift the numbers of the slots
        // after it.
        if (!is_flag(slot)) return std::nullopt;
        lobby.slots.push_back(slot.to_bool());
    }
    lobby.level_id = level_id.as_string();
    lobby.playing = playing.to_bool();
    return lobby;
}

std::optional<NetControl::LoadLevel> NetControl::read_load_level(const Array& message) {
    if (!_is(message, Ctrl::LOAD_LEVEL) || message.size() < 5) return std::nullopt;
    const Variant& scene = message[1];
    if (!scene.is(VariantType::STRING) || !NetAllowList::is_level_scene_path(scene.as_string()) ||
        !is_whole(message[2]) || !is_real(message[3]) || !is_flag(message[4])) {
        return std::nullopt;
    }
    LoadLevel load;
    load.scene = scene.as_string();
    const int64_t count = message[2].to_int();
    // An out-of-range count is clamped, not refused: 0 becomes 1, and anything above MAX_SLOTS
    // becomes MAX_SLOTS. Clamping happens in 64 bits, before the narrowing to int.
    load.slot_count =
        static_cast<int>(count < 1 ? 1 : (count > Players::MAX_SLOTS ? Players::MAX_SLOTS : count));
    // A negative width becomes 0.0. NaN and infinity were already refused by is_real().
    load.frame_width = std::fmax(0.0, message[3].to_float());
    load.fresh_run = message[4].to_bool();
    return load;
}

std::optional<NetControl::Start> NetControl::read_start(const Array& message) {
    if (!_is(message, Ctrl::START) || message.size() < 3 || !is_whole(message[1]) ||
        !is_whole(message[2])) {
        return std::nullopt;
    }
    return Start{message[1].to_int(), message[2].to_int()};
}

// Gives nothing only when the opcode is not PING; a missing or unusable clock value does not
// refuse the message.
std::optional<int64_t> NetControl::read_ping(const Array& message) {
    if (!_is(message, Ctrl::PING)) return std::nullopt;
    if (message.size() < 2 || !is_whole(message[1])) return int64_t{0};
    return message[1].to_int();
}

// Stricter than read_ping(): both the echoed value and the tick must be whole numbers, or there is
// no result.
std::optional<NetControl::Pong> NetControl::read_pong(const Array& message) {
    if (!_is(message, Ctrl::PONG) || message.size() < 3 || !is_whole(message[1]) ||
        !is_whole(message[2])) {
        return std::nullopt;
    }
    return Pong{message[1].to_int(), message[2].to_int()};
}

// The id must pass is_name() itself; the exception for empty text that is_id_text() makes for the
// lobby does not apply here.
std::optional<std::string> NetControl::read_select_level(const Array& message) {
    if (!_is(message, Ctrl::SELECT_LEVEL) || message.size() < 2 ||
        !message[1].is(VariantType::STRING) || !NetAllowList::is_name(message[1].as_string())) {
        return std::nullopt;
    }
    return message[1].as_string();
}

std::optional<NetControl::HostStart> NetControl::read_host_start(const Array& message) {
    if (!_is(message, Ctrl::HOST_START) || message.size() < 3 ||
        !message[1].is(VariantType::STRING) || !NetAllowList::is_name(message[1].as_string()) ||
        !is_flag(message[2])) {
        return std::nullopt;
    }
    return HostStart{message[1].as_string(), message[2].to_bool()};
}

std::optional<int> NetControl::read_continue(const Array& message) {
    if (!_is(message, Ctrl::CONTINUE) || message.size() < 2 || !is_whole(message[1])) {
        return std::nullopt;
    }
    const int64_t slot = message[1].to_int();
    // Checked before the cast to int. A value such as 4294967296 would otherwise narrow to 0 and
    // name a real slot.
    if (slot < -1 || slot >= Players::MAX_SLOTS) return std::nullopt;
    return static_cast<int>(slot);
}

}  // namespace tarvik
