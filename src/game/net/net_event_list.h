// NetEventList: the list of one-letter messages that the room server sends a client each tick
// ("e" a relayed signal, "a" a sound, "s" a spawn, "d" a removal, "f" a shot, "x" a custom
// event), packed like a snapshot. read() gives the messages of a well-formed list; each
// read_* takes one message with its elements' kinds checked and every name it carries held to
// NetAllowList, and gives nothing for a message the client must skip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

class NetEventList {
public:
    static constexpr std::string_view EVENT = "e";
    static constexpr std::string_view AUDIO = "a";
    static constexpr std::string_view SPAWN = "s";
    static constexpr std::string_view DESPAWN = "d";
    static constexpr std::string_view SHOT = "f";
    static constexpr std::string_view CUSTOM = "x";
    /// The relayed signals take at most this many arguments.
    static constexpr size_t MAX_EVENT_ARGS = 4;

    /// "e" (a relayed signal) and "x" (a custom event): the name and its encoded arguments.
    struct Event {
        std::string name;
        Array args;
    };
    struct Audio {
        /// The slot whose action made the sound, -1 for none.
        int slot_tag = -1;
        std::string method;
        Array args;
    };
    struct Spawn {
        int64_t id = 0;
        std::string scene;
        /// The parent's path below the level root ("." for the root itself).
        std::string parent;
        Vector2 position;
        /// Spawn properties, each value an encoded event argument.
        Dictionary props;
    };
    struct Shot {
        int64_t tick = 0;
        std::string weapon;
        Vector2 origin;
        Vector2 direction;
        int team = 0;
        int owner_slot = -1;
        int64_t shot_index = 0;
        /// NaN for none.
        double pass_x = 0.0;
    };

    /// The packed serialisation of the list.
    static Bytes write(const Array& messages,
                       NetProtocol::Packing packing = NetProtocol::Packing::DEFLATE);
    /// The same, serialised through `scratch` (whatever it held is dropped; its capacity is
    /// kept), so a stream writing a list every tick does not grow a new buffer each time.
    static Bytes write(const Array& messages, Bytes& scratch,
                       NetProtocol::Packing packing = NetProtocol::Packing::DEFLATE);
    /// The list serialised into `out` (whatever it held is dropped), before packing.
    static void serialize(const Array& messages, Bytes& out);
    /// The messages of a packed list; false (out empty) when it does not unpack or is not a
    /// serialised array.
    static bool read(const uint8_t* data, size_t size, Array& out, std::string* error);
    static bool read(const Bytes& bytes, Array& out, std::string* error) {
        return read(bytes.data(), bytes.size(), out, error);
    }

    static Array event(const std::string& name, const Array& args);
    static Array audio(int slot_tag, const std::string& method, const Array& args);
    static Array spawn(const Spawn& spawn);
    static Array despawn(int64_t id);
    static Array shot(const Shot& shot);
    static Array custom(const std::string& kind, const Array& args);

    /// The kind letter of a message (a non-empty array with a text first); "" otherwise.
    static std::string_view kind(const Variant& message);
    static std::string_view kind(const Array& message);
    static std::optional<Event> read_event(const Variant& message);
    static std::optional<Event> read_custom(const Variant& message);
    /// Only an allowed audio method with the arguments it takes.
    static std::optional<Audio> read_audio(const Variant& message);
    /// Only a run-time id, a packaged scene, a node path and allowed spawn properties.
    static std::optional<Spawn> read_spawn(const Variant& message);
    static std::optional<int64_t> read_despawn(const Variant& message);
    /// Only a packaged weapon record, a known team and a slot or -1.
    static std::optional<Shot> read_shot(const Variant& message);
};

}  // namespace tarvik
