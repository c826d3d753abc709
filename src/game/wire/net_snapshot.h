// NetSnapshot: what the room server tells one client of the world, 20 times a second: the
// tick, the client's input acknowledgement, the camera frame, the run state, the prediction
// state of the client's own bodies, the animation names new to it and the tracks of the
// entities that changed. Laid out byte by byte, little-endian, and packed like an event list.
// The reader holds every count and length to the bytes that remain before it reserves or
// reads, and refuses a snapshot that runs short, runs long or carries values out of range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "game/wire/net_codec.h"

namespace tarvik {

class NetSnapshot {
public:
    /// A camera frame without a right lock sends this, and a reader takes this or more as none.
    static constexpr float NO_LOCK = 1e30f;
    /// Longest animation name in the name table, in bytes.
    static constexpr size_t MAX_NAME_BYTES = 128;

    /// One slot's run record (17 bytes on the wire).
    struct RunRecord {
        int32_t score = 0;
        int lives = 0;
        int grenades = 0;
        int hostages_freed = 0;
        uint32_t shots_fired = 0;
        uint32_t shots_hit = 0;
        bool operator==(const RunRecord&) const = default;
    };

    /// A decoded entity record: the states of the tracks whose bits are set, in ascending
    /// order; the root's x already has origin_x added.
    struct Entity {
        uint16_t id = 0;
        uint8_t track_count = 1;
        uint32_t mask = 0;
        std::vector<NetCodec::TrackState> tracks;
        bool operator==(const Entity&) const = default;
    };

    bool keyframe = false;
    uint32_t tick = 0;
    /// The client tick of the last input frame applied; -1 for none.
    int32_t ack_tick = -1;
    float origin_x = 0.0f;
    bool has_frame = false;
    Vector2 frame_position;
    /// Infinity for no lock.
    float right_lock = std::numeric_limits<float>::infinity();
    std::vector<RunRecord> runs;
    int hostages_banked = 0;
    uint32_t enemies_killed = 0;
    float level_time = 0.0f;
    int32_t checkpoint_id = -1;
    Vector2 checkpoint_position;
    /// Pairs [net id, prediction state dictionary], the client's player first; empty when
    /// that player does not exist on the server.
    Array acks;
    std::vector<std::string> names;
    std::vector<Entity> entities;

    /// Writes the fields in order; entities are added one by one, from their encoded tracks.
    class Writer {
    public:
        /// Writes every field of `header` but its entities.
        explicit Writer(const NetSnapshot& header);
        /// The same, written into `buffer` (emptied first; its capacity kept): a stream that
        /// hands back what finish() gave it last time grows no new buffer per snapshot.
        Writer(const NetSnapshot& header, Bytes buffer);
        /// The same, with the ack bodies given already encoded (as NetProtocol::serialize
        /// would give `header.acks`, which is then not read): the room server writes them
        /// straight from its bodies' typed states.
        Writer(const NetSnapshot& header, std::span<const uint8_t> encoded_acks, Bytes buffer);
        /// An entity record: `tracks` are all of the entity's encoded tracks (their count is
        /// the record's track count, at most MAX_TRACKS); those whose bit in `mask` is set are
        /// written. An empty mask writes nothing.
        void add_entity(uint16_t id, std::span<const Bytes> tracks, uint32_t mask);
        /// The same from `track_count` tracks encoded one after another in `tracks`, each as
        /// long as its flag byte says; a run that ends early writes the tracks it holds.
        void add_entity(uint16_t id, size_t track_count, std::span<const uint8_t> tracks,
                        uint32_t mask);
        /// The unpacked snapshot.
        Bytes finish();

    private:
        /// Writes an entity record's head with `count` and `mask` cut to what the record can
        /// hold; false, writing nothing, when no track is left to write or the snapshot is full.
        bool _entity_head(uint16_t id, size_t& count, uint32_t& mask);

        Bytes _out;
        size_t _count_at = 0;
        uint16_t _count = 0;
    };

    /// The bits of the tracks in `captured` that `cached` lacks or holds other bytes for.
    static uint32_t changed_mask(std::span<const Bytes> cached, std::span<const Bytes> captured);
    /// The same for runs of encoded tracks, one after another (NetCodec::track_size), of
    /// `cached_count` and `captured_count` tracks.
    static uint32_t changed_mask(std::span<const uint8_t> cached, size_t cached_count,
                                 std::span<const uint8_t> captured, size_t captured_count);
    /// The unpacked bytes of a whole snapshot, its entities encoded from their states.
    static Bytes write(const NetSnapshot& snapshot);
    /// Reads unpacked snapshot bytes; false (out reset, `error` saying why) when malformed.
    static bool read(const uint8_t* data, size_t size, NetSnapshot& out, std::string* error);
    static bool read(const Bytes& bytes, NetSnapshot& out, std::string* error) {
        return read(bytes.data(), bytes.size(), out, error);
    }
    /// Unpacks first (the payload of the snapshot endpoint).
    static bool read_packed(const uint8_t* data, size_t size, NetSnapshot& out, std::string* error);

    bool operator==(const NetSnapshot&) const = default;
};

}  // namespace tarvik
