// NetProtocol: what the room server and its clients agree on: the protocol version, the timing
// constants, the net id ranges, the control opcodes, the error and status keys, the limits that
// every decoder of a message holds it to, and the framing of snapshots and event lists
// (pack/unpack). Both ends run the same program, so the formats only have to agree with
// themselves; every byte is still written explicitly, never copied from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/value_codec.h"
#include "engine/core/variant.h"
#include "game/core/players.h"

namespace tarvik {

class NetProtocol {
public:
    static constexpr int VERSION = 2;
    static constexpr int TICK_RATE = 60;
    static constexpr int SNAPSHOT_EVERY = 3;
    static constexpr int INPUT_EVERY = 2;
    static constexpr int INPUT_BUFFER = 3;
    static constexpr int INPUT_QUEUE_MAX = 8;
    static constexpr float INTEREST_MARGIN = 64.0f;
    static constexpr size_t BACKLOG_LIMIT = 8192;
    /// Payloads longer than this many bytes are deflated by pack().
    static constexpr size_t COMPRESS_OVER = 512;
    static constexpr double LEVEL_READY_TIMEOUT = 15.0;
    static constexpr double RECONNECT_GRACE = 120.0;
    static constexpr double IDLE_EXIT = 120.0;
    static constexpr double HEARTBEAT_INTERVAL = 5.0;
    static constexpr const char* HEARTBEAT_LINE = "heartbeat";
    static constexpr double PING_INTERVAL = 2.0;
    static constexpr double RECONNECT_RETRY = 2.0;
    static constexpr double INTERP_MIN = 0.075;
    static constexpr double INTERP_MAX = 0.2;
    static constexpr double EXTRAPOLATE_MAX = 0.15;

    // Net ids travel as uint16: 0 none, 1 + slot the players, 3..15 never given, the level's
    // own nodes from STATIC_ID_BASE, run-time entities from DYNAMIC_ID_BASE.
    static constexpr int PLAYER_ID_BASE = 1;
    static constexpr int STATIC_ID_BASE = 16;
    static constexpr int DYNAMIC_ID_BASE = 32768;
    static constexpr int MAX_ID = 65535;
    /// Most tracks of one entity: one bit each of the 32-bit change mask.
    static constexpr int MAX_TRACKS = 32;

    /// Longest byte string that unpack() gives back: the stated size of a deflated payload
    /// above this is refused before anything is inflated (1 MiB, four times the client's
    /// incoming buffer).
    static constexpr size_t MAX_UNPACKED_BYTES = size_t{1} << 20;
    /// Bounds on every serialised value that arrives (login, control arrays, event lists, ack
    /// bodies): a message is a few levels deep and a resync list a few thousand values.
    static constexpr CodecLimits VALUE_LIMITS{
        .max_depth = 16,
        .max_container_size = 8192,
        .max_total_elements = 65536,
        .max_string_length = 4096,
    };

    /// The control opcodes: the first element of every control array.
    enum class Ctrl : int {
        LOBBY = 0,
        LOAD_LEVEL = 1,
        START = 2,
        LEVEL_READY = 3,
        PING = 4,
        PONG = 5,
        SELECT_LEVEL = 6,
        HOST_START = 7,
        CONTINUE = 8,
    };
    static constexpr int CTRL_COUNT = 9;

    static constexpr const char* ERROR_VERSION = "NET_ERROR_VERSION";
    static constexpr const char* ERROR_ROOM = "NET_ERROR_ROOM_NOT_FOUND";
    static constexpr const char* ERROR_FULL = "NET_ERROR_ROOM_FULL";
    static constexpr const char* ERROR_IN_GAME = "NET_ERROR_ROOM_IN_GAME";
    static constexpr const char* ERROR_CONNECTION = "NET_ERROR_CONNECTION";
    static constexpr const char* ERROR_SERVER = "NET_ERROR_SERVER";
    static constexpr const char* STATUS_CONNECTING = "NET_STATUS_CONNECTING";
    static constexpr const char* STATUS_RECONNECTING = "NET_STATUS_RECONNECTING";
    static constexpr const char* STATUS_RECONNECTED = "NET_STATUS_RECONNECTED";
    static constexpr const char* STATUS_PARTNER_LEFT = "NET_STATUS_PARTNER_LEFT";
    static constexpr const char* STATUS_PARTNER_BACK = "NET_STATUS_PARTNER_BACK";
    /// Marker keys of encoded event arguments: {NODE_KEY: net id} stands for a node,
    /// {RESOURCE_KEY: resource path} for a data record.
    static constexpr const char* NODE_KEY = "\x01node";
    static constexpr const char* RESOURCE_KEY = "\x01res";

    /// True for the six error keys above (what a login refusal may name).
    static bool is_error_key(std::string_view key);

    // --- net ids ---------------------------------------------------------------------------
    /// An id that names something: a player, a level node or a run-time entity.
    static constexpr bool is_net_id(int64_t id) {
        return (id >= PLAYER_ID_BASE && id < PLAYER_ID_BASE + Players::MAX_SLOTS) ||
               (id >= STATIC_ID_BASE && id <= MAX_ID);
    }
    static constexpr bool is_static_id(int64_t id) {
        return id >= STATIC_ID_BASE && id < DYNAMIC_ID_BASE;
    }
    static constexpr bool is_dynamic_id(int64_t id) {
        return id >= DYNAMIC_ID_BASE && id <= MAX_ID;
    }

    // --- the fixed hash ---------------------------------------------------------------------
    /// The string hash behind the level checksum: the engine's FNV-1a over the text's bytes,
    /// the same on every peer and build.
    static int64_t string_hash(std::string_view text);

    // --- values and framing ----------------------------------------------------------------
    static Bytes serialize(const Variant& value) { return ValueCodec::encode(value); }
    /// One serialised value within VALUE_LIMITS; false (out nil) for anything else.
    static bool deserialize(const uint8_t* data, size_t size, Variant& out, std::string* error);
    static bool deserialize(const Bytes& bytes, Variant& out, std::string* error) {
        return deserialize(bytes.data(), bytes.size(), out, error);
    }

    /// How pack() frames a payload. DEFLATE is what every peer reads. DICTIONARY, for a client
    /// that said at login that it reads it (LOGIN_PACKING), deflates against the preset
    /// dictionary() followed by a reference the client holds too (the last snapshot it was
    /// sent), so what repeats from one payload to the next costs next to nothing.
    enum class Packing { DEFLATE, DICTIONARY };
    /// The login request's key by which a client names the packing kinds it reads beyond 0 and
    /// 1 (an array of integers); a room that does not know it ignores it.
    static constexpr const char* LOGIN_PACKING = "packing";
    /// The first byte of a payload deflated against the dictionary.
    static constexpr int DICTIONARY_PACKING = 2;
    /// Payloads at most this long are sent plain whatever the packing: nothing to gain.
    static constexpr size_t DICTIONARY_OVER = 24;
    /// The preset dictionary: fixed bytes that both ends hold, never changed.
    static const Bytes& dictionary();

    /// Byte 0 and the data, or, for data longer than COMPRESS_OVER packed with DEFLATE, byte 1,
    /// the length as uint32 and the deflated data. With DICTIONARY, for data longer than
    /// DICTIONARY_OVER, byte 2, the length and the data deflated against dictionary() and
    /// `reference` (when given), unless that comes out no shorter than the plain form.
    static Bytes pack(const uint8_t* data, size_t size, Packing packing = Packing::DEFLATE,
                      const Bytes* reference = nullptr);
    static Bytes pack(const Bytes& data, Packing packing = Packing::DEFLATE,
                      const Bytes* reference = nullptr) {
        return pack(data.data(), data.size(), packing, reference);
    }
    /// What pack() was given; empty for an empty input. False (out empty) for an unknown
    /// first byte, a short header, a stated length above MAX_UNPACKED_BYTES or compressed
    /// data that does not inflate to exactly the stated length.
    /// A payload packed against a reference inflates only with the same `reference`.
    static bool unpack(const uint8_t* data, size_t size, Bytes& out, std::string* error,
                       const Bytes* reference = nullptr);
    /// The unpacked bytes, empty on any failure (a receiver drops an empty payload).
    static Bytes unpack(const Bytes& data);
};

}  // namespace tarvik
