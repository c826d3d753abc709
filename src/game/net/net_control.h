// NetControl: the control arrays that both ends exchange (an opcode of NetProtocol::Ctrl first),
// written and read. decode() gives the array of a well-formed payload and an empty array for
// anything else; each read_* then takes one opcode's elements with their kinds checked and
// converted (numbers to integers or reals, ids to names, flags to booleans), and gives nothing
// for a message the receiver must ignore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

class NetControl {
public:
    using Ctrl = NetProtocol::Ctrl;

    struct Lobby {
        std::string code;
        /// One flag per server slot: a player is connected there.
        std::vector<bool> slots;
        std::string level_id;
        bool playing = false;
    };
    struct LoadLevel {
        std::string scene;
        int slot_count = 1;
        double frame_width = 0.0;
        bool fresh_run = false;
    };
    struct Start {
        int64_t tick = 0;
        int64_t checksum = 0;
    };
    struct Pong {
        int64_t value = 0;
        int64_t tick = 0;
    };
    struct HostStart {
        std::string level_id;
        bool fresh_run = false;
    };

    static Bytes encode(const Array& message) { return NetProtocol::serialize(message); }
    /// The deserialised array; empty when the payload is malformed or not an array.
    static Array decode(const uint8_t* data, size_t size);
    static Array decode(const Bytes& bytes) { return decode(bytes.data(), bytes.size()); }
    /// The message's opcode when its first element is a known one.
    static std::optional<Ctrl> opcode(const Array& message);

    static Array lobby(const Lobby& lobby);
    static Array load_level(const LoadLevel& load);
    static Array start(int64_t tick, int64_t checksum);
    static Array level_ready();
    static Array ping(int64_t clock_usec);
    static Array pong(int64_t value, int64_t tick);
    static Array select_level(const std::string& level_id);
    static Array host_start(const std::string& level_id, bool fresh_run);
    /// CONTINUE for one slot, or -1 for every slot.
    static Array continue_run(int slot);

    static std::optional<Lobby> read_lobby(const Array& message);
    /// Refused unless the scene is one of the game's levels (NetAllowList::is_level_scene_path).
    static std::optional<LoadLevel> read_load_level(const Array& message);
    static std::optional<Start> read_start(const Array& message);
    /// The PING's clock value; 0 when it carries none (it is still answered).
    static std::optional<int64_t> read_ping(const Array& message);
    static std::optional<Pong> read_pong(const Array& message);
    static std::optional<std::string> read_select_level(const Array& message);
    static std::optional<HostStart> read_host_start(const Array& message);
    /// The slot, -1 .. MAX_SLOTS - 1.
    static std::optional<int> read_continue(const Array& message);

private:
    static bool _is(const Array& message, Ctrl code);
};

}  // namespace tarvik
