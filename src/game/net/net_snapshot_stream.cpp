/*
 * Builds two byte streams for one client: event lists from an outbox of encoded messages, and
 * snapshots holding the tracks that differ from a per-entity cache. Messages may be queued before
 * start(), but take_events() returns nothing until it has run. Backlog skipping and snapshot
 * writing are linked by _keyframe, which a skip sets and the next written snapshot consumes by
 * emptying the cache. Both streams add to _period_bytes, from which backlog_limit() derives how
 * much waiting data is tolerated.
 */
#include "game/net/net_snapshot_stream.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/value_codec.h"
#include "engine/core/value_writer.h"
#include "game/net/net_event_list.h"
#include "game/net/net_world_capture.h"
#include "game/wire/net_codec.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

void NetSnapshotStream::queue(const Variant& message, const ResyncList& resync) {
    _append(message);
    _check_overflow(resync);
}

void NetSnapshotStream::queue_encoded(std::span<const uint8_t> encoded, std::string_view kind,
                                      const ResyncList& resync) {
    _outbox.insert(_outbox.end(), encoded.begin(), encoded.end());
    _note_queued(kind);
    _check_overflow(resync);
}

void NetSnapshotStream::_check_overflow(const ResyncList& resync) {
    // The message that tips the count over is dropped with the rest: the 2049th empties the
    // outbox.
    if (_queued.size() <= OUTBOX_MAX) return;
    // Brought up to date from the world as it stands rather than by what it missed.
    ++_outbox_overflows;
    _clear_outbox();
    if (!_started) return;
    for (const Variant& message : resync()) _append(message);
    _keyframe = true;
}

void NetSnapshotStream::_append(const Variant& message) {
    ValueCodec::encode_into(message, _outbox);
    _note_queued(NetEventList::kind(message));
}

void NetSnapshotStream::_note_queued(std::string_view kind) {
    // The end is the outbox size after the append, so a message spans from the previous entry's
    // end to its own; the bytes must be in before this runs.
    _queued.push_back({static_cast<uint32_t>(_outbox.size()),
                       kind == NetEventList::SPAWN || kind == NetEventList::DESPAWN});
}

void NetSnapshotStream::_clear_outbox() {
    _outbox.clear();
    _queued.clear();
}

void NetSnapshotStream::start(Array resync) {
    // Entities that came or went while the client waited are in its resync list already.
    const Bytes waiting = std::move(_outbox);
    const std::vector<Queued> queued = std::move(_queued);
    _clear_outbox();
    for (const Variant& message : resync) _append(message);
    uint32_t begin = 0;
    // With ends 10, 25 and 40 and a spawn in the middle, bytes 0 to 10 and 25 to 40 are copied;
    // begin moves on past skipped messages too.
    for (const Queued& message : queued) {
        if (!message.lists_entity) {
            _outbox.insert(_outbox.end(), waiting.begin() + begin, waiting.begin() + message.end);
            _queued.push_back({static_cast<uint32_t>(_outbox.size()), false});
        }
        begin = message.end;
    }
    _started = true;
    _keyframe = true;
}

Array NetSnapshotStream::outbox() const {
    Bytes list;
    _write_list(list);
    Variant value;
    std::string error;
    if (!ValueCodec::decode(list, value, &error) || !value.is(VariantType::ARRAY)) {
        Log::error("NetSnapshotStream: the outbox does not decode: %s", error.c_str());
        return {};
    }
    return std::move(value.as_array());
}

void NetSnapshotStream::_write_list(Bytes& out) const {
    // The bytes ValueCodec gives the list as an array of its messages.
    out.clear();
    // Only the array's header is written here; the encoded messages behind it are its elements, so
    // the count must match them.
    ValueWriter(out).array(_queued.size());
    out.insert(out.end(), _outbox.begin(), _outbox.end());
}

Bytes NetSnapshotStream::take_events(NetProtocol::Packing packing) {
    if (!_started || _queued.empty()) return {};
    _write_list(_scratch);
    return _took(NetProtocol::pack(_scratch, packing));
}

Bytes NetSnapshotStream::take_events(NetProtocol::Packing packing, SharedEvents& shared) {
    if (!_started || _queued.empty()) return {};
    _write_list(_scratch);
    // Compared as bytes, not as values: equal values may still serialise apart (0 and -0).
    if (shared.packed.empty() || shared.packing != packing || shared.plain != _scratch) {
        shared.plain = _scratch;
        shared.packing = packing;
        shared.packed = NetProtocol::pack(_scratch, packing);
    }
    // Passed by copy, so shared keeps its list for the next client while this stream counts the
    // bytes as its own.
    return _took(shared.packed);
}

Bytes NetSnapshotStream::_took(Bytes packed) {
    _clear_outbox();
    _bytes_sent += static_cast<int64_t>(packed.size());
    _period_bytes += packed.size();
    return packed;
}

size_t NetSnapshotStream::backlog_limit() const {
    size_t paced = 0;
    for (size_t bytes : _paced) paced += bytes;
    // Ten periods of 50 bytes sum to 500 and are raised to 1024, as is the 0 of a stream that has
    // sent nothing.
    return std::clamp(paced, BACKLOG_FLOOR, NetProtocol::BACKLOG_LIMIT);
}

bool NetSnapshotStream::skip_for_backlog(size_t queued_out_bytes) {
    _backed_up = queued_out_bytes > backlog_limit();
    if (!_backed_up) return false;
    ++_snapshots_skipped;
    _keyframe = true;
    return true;
}

Bytes NetSnapshotStream::write_snapshot(NetSnapshot header, const NetWorldCapture& capture,
                                        NetProtocol::Packing packing,
                                        std::span<const uint8_t> encoded_acks) {
    // With the cache empty, every entity below is compared against nothing, which is what makes a
    // keyframe whole. _names_sent is kept: a keyframe does not repeat names.
    if (_keyframe) _forget_all();
    header.keyframe = _keyframe;
    const std::vector<std::string>& names = capture.names();
    // With 9 names sent and 12 in the table, names 9 to 11 go out; this relies on the table only
    // growing at its end.
    for (size_t i = _names_sent; i < names.size(); ++i) header.names.push_back(names[i]);
    _names_sent = names.size();

    NetSnapshot::Writer writer =
        encoded_acks.empty() ? NetSnapshot::Writer(header, std::move(_unpacked))
                             : NetSnapshot::Writer(header, encoded_acks, std::move(_unpacked));
    const NetWorldCapture::World& world = capture.world();
    for (const NetWorldCapture::World::Entity& entity : world.entities) {
        const std::span<const uint8_t> tracks = world.tracks(entity);
        // This reference holds until the next _sent(), whose insert may move the records; cached
        // likewise ends with _remember(), which may reallocate the bytes.
        Sent& sent = _sent(entity.id);
        const std::span<const uint8_t> cached(_cache_bytes.data() + sent.offset, sent.size);
        const uint32_t mask =
            NetSnapshot::changed_mask(cached, sent.track_count, tracks, entity.track_count);
        if (mask == 0) continue;
        writer.add_entity(static_cast<uint16_t>(entity.id), entity.track_count, tracks, mask);
        _remember(sent, tracks, entity.track_count);
    }
    // After a standalone snapshot the next 19 may lean on the reference and the 20th stands alone;
    // a keyframe restarts the count.
    const bool standalone = _keyframe || ++_since_standalone >= STANDALONE_EVERY;
    if (standalone) _since_standalone = 0;
    _keyframe = false;
    Bytes plain = writer.finish();
    Bytes packed = NetProtocol::pack(plain, packing, standalone ? nullptr : &_reference);
    // The reference before it is the buffer the next snapshot is written into.
    _unpacked = std::move(_reference);
    _reference = std::move(plain);
    _bytes_sent += static_cast<int64_t>(packed.size());
    _period_bytes += packed.size();
    _paced[_paced_at++ % PACE_WINDOW] = _period_bytes;
    // The period closes only with a written snapshot, so events sent across skipped ticks all
    // count in one entry.
    _period_bytes = 0;
    ++_snapshots_sent;
    return packed;
}

std::vector<NetSnapshotStream::Sent>::iterator NetSnapshotStream::_place_of(int id) {
    return std::lower_bound(_cache.begin(), _cache.end(), id,
                            [](const Sent& sent, int key) { return sent.id < key; });
}

NetSnapshotStream::Sent& NetSnapshotStream::_sent(int id) {
    const auto it = _place_of(id);
    if (it != _cache.end() && it->id == id) return *it;
    Sent made;
    made.id = id;
    return *_cache.insert(it, made);
}

void NetSnapshotStream::_remember(Sent& sent, std::span<const uint8_t> tracks, size_t track_count) {
    const auto size = static_cast<uint32_t>(tracks.size());
    if (size > sent.capacity) {
        // Moved to the end, with room for its tracks at their longest, so an entity whose
        // tracks grow moves once. What entries leave behind is dropped once it outweighs them.
        if (_cache_bytes.size() - _cache_owned > _cache_owned + 4096) {
            // With 10000 bytes owned, this runs once more than 14096 lie abandoned.
            Bytes kept;
            kept.reserve(_cache_owned + size);
            for (Sent& other : _cache) {
                if (&other == &sent || other.capacity == 0) continue;
                const auto at = static_cast<uint32_t>(kept.size());
                kept.insert(kept.end(), _cache_bytes.begin() + other.offset,
                            _cache_bytes.begin() + other.offset + other.capacity);
                other.offset = at;
            }
            _cache_bytes = std::move(kept);
        }
        // A first record gets its exact size; only a later growth reserves the maximum.
        const uint32_t capacity =
            sent.capacity == 0
                ? size
                : std::max(size, static_cast<uint32_t>(track_count * NetCodec::MAX_TRACK_BYTES));
        _cache_owned += capacity - sent.capacity;
        sent.offset = static_cast<uint32_t>(_cache_bytes.size());
        sent.capacity = capacity;
        _cache_bytes.resize(_cache_bytes.size() + capacity);
    }
    std::copy(tracks.begin(), tracks.end(), _cache_bytes.begin() + sent.offset);
    sent.size = size;
    sent.track_count = static_cast<uint32_t>(track_count);
}

void NetSnapshotStream::_forget_all() {
    _cache.clear();
    _cache_bytes.clear();
    _cache_owned = 0;
}

void NetSnapshotStream::forget(int id) {
    const auto it = _place_of(id);
    if (it == _cache.end() || it->id != id) return;
    // The bytes stay in _cache_bytes as abandoned space until _remember() compacts the buffer or
    // _forget_all() empties it.
    _cache_owned -= it->capacity;
    _cache.erase(it);
}

// Unlike new_level(), this also drops the names and the reference, as the new connection has
// received neither; the sent and skipped totals run on.
void NetSnapshotStream::restart() {
    _clear_outbox();
    _started = false;
    _names_sent = 0;
    _forget_all();
    _keyframe = true;
    _backed_up = false;
    _reference.clear();
}

void NetSnapshotStream::new_level(bool told) {
    _started = false;
    _clear_outbox();
    // Without told, the cache and the keyframe flag stay as they are; start() sets the flag for
    // the next run in either case.
    if (!told) return;
    _forget_all();
    _keyframe = true;
    _backed_up = false;
}

void NetSnapshotStream::stop() {
    _started = false;
    _clear_outbox();
}

}  // namespace tarvik
