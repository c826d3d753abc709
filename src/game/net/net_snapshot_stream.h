// NetSnapshotStream: what the room server streams to one client during a run, its control
// arrays aside. Event messages gather in an outbox that leaves as one event list per tick; an
// outbox that piles up past OUTBOX_MAX is replaced by a resync list. Snapshots are written from
// the tick's shared capture as deltas against what this client was last sent: a client whose
// connection is backed up skips them, and its next one is a keyframe, written whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"

namespace tarvik {

class NetWorldCapture;

class NetSnapshotStream {
public:
    /// Messages an outbox may hold; past it the client is brought up to date by a resync list
    /// instead of by the messages it missed.
    static constexpr size_t OUTBOX_MAX = 2048;
    static constexpr int STANDALONE_EVERY = 20;
    /// Makes the resync list: what a client needs to know of the entities that came and went.
    using ResyncList = std::function<Array()>;

    /// Appends a message to the outbox. Past OUTBOX_MAX the outbox is emptied: a client whose
    /// run has started gets `resync()` instead and a keyframe next; one that waits for its start
    /// gets the resync list then anyway.
    void queue(const Variant& message, const ResyncList& resync);
    /// The same for a message already encoded (ValueCodec) whose kind letter is `kind`: a
    /// message for every client of a room is encoded once, not once per client.
    void queue_encoded(std::span<const uint8_t> encoded, std::string_view kind,
                       const ResyncList& resync);
    /// The client's run starts: `resync` goes before what waits in the outbox, less the spawns
    /// and removals that it already holds, and the next snapshot is a keyframe.
    void start(Array resync);
    /// The outbox as one packed event list, and the outbox emptied; empty before the run's
    /// start and when nothing waits.
    Bytes take_events(NetProtocol::Packing packing = NetProtocol::Packing::DEFLATE);
    /// One tick's event list of another client, serialised and packed: the clients of a room
    /// mostly get the same list, which is then packed once.
    struct SharedEvents {
        Bytes plain;
        NetProtocol::Packing packing = NetProtocol::Packing::DEFLATE;
        Bytes packed;
    };
    /// As take_events(), with the packed list of `shared` when this outbox serialises to the
    /// same bytes and packs the same way; else packed here and kept in `shared` for the next.
    Bytes take_events(NetProtocol::Packing packing, SharedEvents& shared);

    /// Snapshots over which the stream's own pace is counted: half a second's worth.
    static constexpr size_t PACE_WINDOW = 10;
    /// The least backlog that counts as backed up, so one large message is never skipped for.
    static constexpr size_t BACKLOG_FLOOR = 1024;
    /// True when this tick's snapshot is to be skipped because more than backlog_limit() bytes
    /// wait in the client's connection; the next is a keyframe.
    bool skip_for_backlog(size_t queued_out_bytes);
    /// What this client was sent over the last PACE_WINDOW snapshots (the events between them
    /// included), at least BACKLOG_FLOOR and at most NetProtocol::BACKLOG_LIMIT: a reader that
    /// stops is skipped after about half a second of its stream, slow (well packed) or fast.
    size_t backlog_limit() const;
    /// The last snapshot due was skipped: the client is backed up.
    bool backed_up() const { return _backed_up; }
    /// The packed snapshot of `header` (its keyframe flag set here) with the names of the table
    /// not yet sent and every entity of the capture whose tracks changed since this client last
    /// got them (all of them in a keyframe). With DICTIONARY packing it is deflated against the
    /// snapshot before it, except a keyframe and one in every STANDALONE_EVERY, so a client that
    /// lost its reference reads again within a second.
    /// `encoded_acks`, when not empty, are the ack bodies already encoded, written instead of
    /// `header.acks`.
    Bytes write_snapshot(NetSnapshot header, const NetWorldCapture& capture,
                         NetProtocol::Packing packing = NetProtocol::Packing::DEFLATE,
                         std::span<const uint8_t> encoded_acks = {});
    /// An entity is gone: a later one under its id starts from nothing.
    void forget(int id);

    /// A new connection: nothing it was sent before counts.
    void restart();
    /// A new level: the outbox is dropped and the run waits for its start; `told` (the client was
    /// sent the level) also starts the snapshots over with a keyframe.
    void new_level(bool told);
    /// The connection is gone: its outbox with it.
    void stop();

    /// The run was started for this client (resync list and START sent).
    bool started() const { return _started; }
    /// The next snapshot starts from an empty cache.
    bool keyframe() const { return _keyframe; }
    /// Messages waiting in the outbox.
    size_t outbox_size() const { return _queued.size(); }
    /// The messages waiting, decoded again from their bytes (for tests and tools: a tick asks
    /// outbox_size()).
    Array outbox() const;
    /// Bytes of event lists and snapshots sent, after packing.
    int64_t bytes_sent() const { return _bytes_sent; }
    int64_t snapshots_sent() const { return _snapshots_sent; }
    int64_t snapshots_skipped() const { return _snapshots_skipped; }
    int64_t outbox_overflows() const { return _outbox_overflows; }

private:
    /// The outbox left as `packed`: emptied, and the bytes counted.
    Bytes _took(Bytes packed);

    void _clear_outbox();
    /// Appends one message, encoded here.
    void _append(const Variant& message);
    /// Records the message of `kind` just appended to _outbox.
    void _note_queued(std::string_view kind);
    /// An outbox grown past OUTBOX_MAX is replaced by `resync()`.
    void _check_overflow(const ResyncList& resync);
    /// The outbox as one serialised list, in `out`.
    void _write_list(Bytes& out) const;

    /// The outbox: each message's encoding, one after another, so the list leaves without
    /// being serialised again; and where each message ends, and whether it is a spawn or a
    /// removal, which the resync list at a run's start already holds.
    Bytes _outbox;
    struct Queued {
        uint32_t end = 0;
        bool lists_entity = false;
    };
    std::vector<Queued> _queued;
    /// The outbox serialised, before packing: kept so its buffer is not grown anew each tick.
    Bytes _scratch;
    /// The snapshot before the reference, before packing: the buffer the next one is written
    /// into, for the same reason.
    Bytes _unpacked;
    bool _started = false;
    bool _keyframe = true;
    bool _backed_up = false;
    /// What this client was last sent of one entity: its encoded tracks, one after another, at
    /// `offset` in _cache_bytes, where `capacity` bytes are its own.
    struct Sent {
        int id = 0;
        uint32_t offset = 0;
        uint32_t size = 0;
        uint32_t capacity = 0;
        uint32_t track_count = 0;
    };
    /// Where the entry of `id` is or would go in `_cache` (kept in order of id).
    std::vector<Sent>::iterator _place_of(int id);
    /// What was sent of `id`, a new empty record when nothing was.
    Sent& _sent(int id);
    /// Keeps `tracks` as what was sent of `sent`, in place when they fit.
    void _remember(Sent& sent, std::span<const uint8_t> tracks, size_t track_count);
    void _forget_all();
    /// What this client was last sent of each entity, in order of net id: one small array that
    /// a snapshot searches, where a hash map would scatter its records over the heap. The tracks
    /// of all of them share one buffer, so a snapshot compares and copies them with no heap
    /// block per track.
    std::vector<Sent> _cache;
    Bytes _cache_bytes;
    /// Bytes of _cache_bytes that entries own; the rest is left by entries that moved or went.
    size_t _cache_owned = 0;
    /// Entries of the capture's name table this client has.
    size_t _names_sent = 0;
    /// The last snapshot written, which the next is deflated against with DICTIONARY packing.
    Bytes _reference;
    /// Snapshots since the last one that stands on its own.
    int _since_standalone = 0;
    /// Bytes sent in each of the last PACE_WINDOW snapshot periods, and in the current one.
    std::array<size_t, PACE_WINDOW> _paced{};
    size_t _paced_at = 0;
    size_t _period_bytes = 0;
    int64_t _bytes_sent = 0;
    int64_t _snapshots_sent = 0;
    int64_t _snapshots_skipped = 0;
    int64_t _outbox_overflows = 0;
};

}  // namespace tarvik
