/*
 * Turns a snapshot into its unpacked bytes and back. The Writer's constructor lays down the header
 * fields, add_entity() appends one record per entity, and finish() fills in the entity count,
 * which is not known until then. read() takes the fields in the same order, so a change to the
 * layout has to be made on both sides. changed_mask() compares encoded tracks and gives the mask
 * that add_entity() takes.
 */
#include "game/wire/net_snapshot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "engine/core/byte_reader.h"
#include "engine/core/byte_writer.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/utf8.h"
#include "game/core/players.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

// Score 4, lives 1, grenades 2, hostages 2 and the two shot counters 4 each make 17; it has to
// follow any change to the run record loops in the Writer and in read().
constexpr size_t RUN_RECORD_BYTES = 17;
constexpr size_t NAME_HEADER_BYTES = 4;
// Id 2, track count 1 and mask 4; the tracks come on top, so this is the least a record can take.
constexpr size_t ENTITY_HEADER_BYTES = 7;

// Clamps in 64 bits before narrowing, so that 300 lives travel as 255 and not as 44, and -1 as 0.
template <class T>
T clamp_to(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<T>(math::clamp(v, lo, hi));
}

bool finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// The length of the encoded track at `at` in `run`, or 0 when the run ends before it does.
size_t track_at(std::span<const uint8_t> run, size_t at) {
    // Keeps run[at] in range, and with it the subtraction below from wrapping around.
    if (at >= run.size()) return 0;
    const size_t size = NetCodec::track_size(run[at]);
    return size <= run.size() - at ? size : 0;
}

// Resets the output, so that a refused snapshot leaves no half-read fields behind, and returns
// false so that a caller can refuse in one statement. `error` may be null.
bool fail(NetSnapshot& out, std::string* error, std::string message) {
    out = NetSnapshot();
    if (error) *error = std::move(message);
    return false;
}

/// Ack bodies: pairs of a net id and a dictionary.
bool is_ack_list(const Variant& v) {
    if (!v.is(VariantType::ARRAY)) return false;
    for (const Variant& pair : v.as_array()) {
        if (!pair.is(VariantType::ARRAY) || pair.as_array().size() != 2) return false;
        const Variant& id = pair.as_array()[0];
        // The type is tested first, so to_int() is asked only of an integer.
        if (!id.is(VariantType::INT) || !NetProtocol::is_net_id(id.to_int()) ||
            !pair.as_array()[1].is(VariantType::DICTIONARY)) {
            return false;
        }
    }
    return true;
}

}  // namespace

NetSnapshot::Writer::Writer(const NetSnapshot& s) : Writer(s, Bytes()) {}

// The temporary holding the encoded acks lives until the delegated constructor has returned, so
// the span to it stays valid. No acks become a block of length 0 rather than an encoded empty
// array, and read() then leaves its list empty.
NetSnapshot::Writer::Writer(const NetSnapshot& s, Bytes buffer)
    : Writer(s, s.acks.empty() ? Bytes() : NetProtocol::serialize(s.acks), std::move(buffer)) {}

NetSnapshot::Writer::Writer(const NetSnapshot& s, std::span<const uint8_t> ack_bytes, Bytes buffer)
    : _out(std::move(buffer)) {
    _out.clear();
    ByteWriter w(_out);
    w.u8(s.keyframe ? 1 : 0);
    w.u32(s.tick);
    w.i32(s.ack_tick);
    w.f32(s.origin_x);
    w.u8(s.has_frame ? 1 : 0);
    if (s.has_frame) {
        w.f32(s.frame_position.x);
        w.f32(s.frame_position.y);
        // NaN and infinity alike travel as "no lock".
        w.f32(s.right_lock < NO_LOCK ? s.right_lock : NO_LOCK);
    }
    // The count has one byte, hence the cut at 255; read() accepts no more than Players::MAX_SLOTS
    // records.
    const size_t run_count = std::min<size_t>(s.runs.size(), 255);
    w.u8(static_cast<uint8_t>(run_count));
    for (size_t i = 0; i < run_count; ++i) {
        const RunRecord& r = s.runs[i];
        w.i32(r.score);
        w.u8(clamp_to<uint8_t>(r.lives, 0, 255));
        w.u16(clamp_to<uint16_t>(r.grenades, 0, 65535));
        w.u16(clamp_to<uint16_t>(r.hostages_freed, 0, 65535));
        w.u32(r.shots_fired);
        w.u32(r.shots_hit);
    }
    w.u16(clamp_to<uint16_t>(s.hostages_banked, 0, 65535));
    w.u32(s.enemies_killed);
    w.f32(s.level_time);
    w.i32(s.checkpoint_id);
    w.f32(s.checkpoint_position.x);
    w.f32(s.checkpoint_position.y);
    // The length field is a uint16. A longer block is dropped whole, since part of an encoded
    // value could not be decoded; the reader sees length 0 and no acks.
    if (ack_bytes.size() > 65535) {
        Log::error("NetSnapshot: ack bodies of %zu bytes left out", ack_bytes.size());
        w.u16(0);
    } else {
        w.u16(static_cast<uint16_t>(ack_bytes.size()));
        w.raw(ack_bytes.data(), ack_bytes.size());
    }
    const size_t name_count = std::min<size_t>(s.names.size(), 65535);
    w.u16(static_cast<uint16_t>(name_count));
    for (size_t i = 0; i < name_count; ++i) {
        w.u32(static_cast<uint32_t>(s.names[i].size()));
        w.raw(s.names[i]);
    }
    // Remembers where the entity count goes as an offset, not a pointer, because the buffer may
    // move as records are appended.
    _count_at = _out.size();
    w.u16(0);
}

// `count` and `mask` are changed for the caller too, whose loop must write just the tracks that
// the head announces.
bool NetSnapshot::Writer::_entity_head(uint16_t id, size_t& count, uint32_t& mask) {
    count = std::min<size_t>(count, NetProtocol::MAX_TRACKS);
    // Drops bits past the last track: with 3 tracks, mask 1010 becomes 0010. A count of 32 is left
    // out because shifting a 32-bit value by 32 is undefined, and there every bit is valid anyway.
    if (count < 32) mask &= (uint32_t{1} << count) - 1;
    // Stopping at 65535 also keeps the uint16 counter from wrapping to 0.
    if (mask == 0 || _count == 65535) return false;
    ByteWriter w(_out);
    w.u16(id);
    w.u8(static_cast<uint8_t>(count));
    w.u32(mask);
    ++_count;
    return true;
}

void NetSnapshot::Writer::add_entity(uint16_t id, std::span<const Bytes> tracks, uint32_t mask) {
    size_t count = tracks.size();
    if (!_entity_head(id, count, mask)) return;
    ByteWriter w(_out);
    for (size_t i = 0; i < count; ++i) {
        if (mask & (uint32_t{1} << i)) w.raw(tracks[i]);
    }
}

void NetSnapshot::Writer::add_entity(uint16_t id, size_t track_count,
                                     std::span<const uint8_t> tracks, uint32_t mask) {
    size_t count = track_count;
    if (!_entity_head(id, count, mask)) return;
    ByteWriter w(_out);
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        // Tracks that are not written are measured as well, since the next one's start is known
        // only from the length of those before it.
        const size_t size = track_at(tracks, at);
        if (size == 0) break;
        if (mask & (uint32_t{1} << i)) w.raw(tracks.data() + at, size);
        at += size;
    }
}

// Call it once, after the last entity: the buffer is moved out, so the Writer has nothing left to
// patch or append to.
Bytes NetSnapshot::Writer::finish() {
    ByteWriter(_out).patch_u16(_count_at, _count);
    return std::move(_out);
}

uint32_t NetSnapshot::changed_mask(std::span<const Bytes> cached, std::span<const Bytes> captured) {
    uint32_t mask = 0;
    const size_t count = std::min<size_t>(captured.size(), NetProtocol::MAX_TRACKS);
    for (size_t i = 0; i < count; ++i) {
        // A track beyond the cached ones counts as changed. With A, B cached and A, X, C captured,
        // bits 1 and 2 are set, giving 6. Tracks that only the cache holds are not reported.
        if (i >= cached.size() || cached[i] != captured[i]) mask |= uint32_t{1} << i;
    }
    return mask;
}

uint32_t NetSnapshot::changed_mask(std::span<const uint8_t> cached, size_t cached_count,
                                   std::span<const uint8_t> captured, size_t captured_count) {
    uint32_t mask = 0;
    const size_t count = std::min<size_t>(captured_count, NetProtocol::MAX_TRACKS);
    size_t old_at = 0;
    size_t new_at = 0;
    // Each run has its own offset, because a track may have changed its length and shifted all
    // that follow it.
    for (size_t i = 0; i < count; ++i) {
        const size_t size = track_at(captured, new_at);
        const size_t old_size = i < cached_count ? track_at(cached, old_at) : 0;
        // Lengths are compared first: equal lengths mean that both ranges lie within their runs,
        // so std::equal cannot read past the cached one.
        if (old_size != size ||
            !std::equal(captured.begin() + new_at, captured.begin() + new_at + size,
                        cached.begin() + old_at)) {
            mask |= uint32_t{1} << i;
        }
        new_at += size;
        old_at += old_size;
    }
    return mask;
}

Bytes NetSnapshot::write(const NetSnapshot& snapshot) {
    Writer writer(snapshot);
    std::vector<Bytes> tracks;
    for (const Entity& e : snapshot.entities) {
        // One slot per track, present or not, because add_entity() takes the record's track count
        // from the size of this list.
        tracks.assign(e.track_count, Bytes());
        size_t next = 0;
        for (size_t i = 0; i < e.track_count && i < 32; ++i) {
            // `tracks` of the entity holds just the states whose bits are set, so `next` moves
            // apart from `i`: with mask 101 the second state goes to slot 2.
            if (!(e.mask & (uint32_t{1} << i)) || next >= e.tracks.size()) continue;
            NetCodec::TrackState state = e.tracks[next++];
            // The root travels relative to origin_x, and read() adds it back. `state` is a copy,
            // so the snapshot itself stays as it was.
            if (i == 0) state.position.x -= snapshot.origin_x;
            NetCodec::write(state, tracks[i]);
        }
        writer.add_entity(e.id, tracks, e.mask);
    }
    return writer.finish();
}

bool NetSnapshot::read(const uint8_t* data, size_t size, NetSnapshot& out, std::string* error) {
    out = NetSnapshot();
    ByteReader r(data, size);
    const uint8_t keyframe = r.u8();
    out.keyframe = keyframe != 0;
    out.tick = r.u32();
    out.ack_tick = r.i32();
    out.origin_x = r.f32();
    const uint8_t has_frame = r.u8();
    if (!r.ok()) return fail(out, error, "snapshot header truncated");
    if (keyframe > 1 || has_frame > 1) return fail(out, error, "snapshot flag is neither 0 nor 1");
    // The origin is added to root positions further down, so a NaN here would spread to them.
    if (!std::isfinite(out.origin_x)) return fail(out, error, "snapshot origin is not finite");
    out.has_frame = has_frame == 1;
    if (out.has_frame) {
        out.frame_position.x = r.f32();
        out.frame_position.y = r.f32();
        const float lock = r.f32();
        if (!r.ok()) return fail(out, error, "snapshot frame block truncated");
        // A lock is a finite x, or 1e30 and up for none; NaN and minus infinity are neither.
        if (!finite(out.frame_position) || !(std::isfinite(lock) || lock >= NO_LOCK)) {
            return fail(out, error, "snapshot frame is not finite");
        }
        // Infinity stands for no lock in memory; the Writer turns it back into NO_LOCK, as
        // infinity is not below it.
        out.right_lock = lock >= NO_LOCK ? std::numeric_limits<float>::infinity() : lock;
    }
    const size_t runs = r.u8();
    if (runs > static_cast<size_t>(Players::MAX_SLOTS)) {
        return fail(out, error, format("snapshot holds %zu run records", runs));
    }
    // Checked before the resize, so the loop below has bytes for each field and needs no check of
    // its own.
    if (r.left() < runs * RUN_RECORD_BYTES) return fail(out, error, "run records truncated");
    out.runs.resize(runs);
    for (RunRecord& run : out.runs) {
        run.score = r.i32();
        run.lives = r.u8();
        run.grenades = r.u16();
        run.hostages_freed = r.u16();
        run.shots_fired = r.u32();
        run.shots_hit = r.u32();
    }
    out.hostages_banked = r.u16();
    out.enemies_killed = r.u32();
    out.level_time = r.f32();
    out.checkpoint_id = r.i32();
    out.checkpoint_position.x = r.f32();
    out.checkpoint_position.y = r.f32();
    const size_t ack_length = r.u16();
    if (!r.ok()) return fail(out, error, "run state truncated");
    if (!std::isfinite(out.level_time) || !finite(out.checkpoint_position)) {
        return fail(out, error, "run state is not finite");
    }
    if (ack_length > 0) {
        const uint8_t* ack = nullptr;
        if (!r.raw(ack_length, ack)) return fail(out, error, "ack bodies truncated");
        Variant acks;
        std::string why;
        if (!NetProtocol::deserialize(ack, ack_length, acks, &why)) {
            return fail(out, error, "ack bodies: " + why);
        }
        if (!is_ack_list(acks)) return fail(out, error, "ack bodies are not [id, state] pairs");
        out.acks = std::move(acks.as_array());
    }
    const size_t names = r.u16();
    // Each name takes at least its 4-byte length, so 20 remaining bytes allow 5 names at most.
    // Without this bound a few bytes could make reserve() ask for 65535 strings.
    if (!r.ok() || r.left() / NAME_HEADER_BYTES < names) {
        return fail(out, error, "name table entries truncated");
    }
    out.names.reserve(names);
    for (size_t i = 0; i < names; ++i) {
        const uint32_t length = r.u32();
        const uint8_t* text = nullptr;
        if (length > MAX_NAME_BYTES) return fail(out, error, format("name of %u bytes", length));
        if (!r.raw(length, text)) return fail(out, error, "name truncated");
        std::string name(reinterpret_cast<const char*>(text), length);
        if (!is_valid_utf8(name)) return fail(out, error, "name is not UTF-8");
        out.names.push_back(std::move(name));
    }
    const size_t entities = r.u16();
    if (!r.ok() || r.left() / ENTITY_HEADER_BYTES < entities) {
        return fail(out, error, "entity records truncated");
    }
    out.entities.reserve(entities);
    for (size_t i = 0; i < entities; ++i) {
        Entity e;
        e.id = r.u16();
        e.track_count = r.u8();
        e.mask = r.u32();
        // The bound above covers the heads alone; the tracks of earlier records use up bytes too,
        // so each head is checked again.
        if (!r.ok()) return fail(out, error, "entity record truncated");
        if (!NetProtocol::is_net_id(e.id)) return fail(out, error, format("entity id %u", e.id));
        if (e.track_count < 1 || e.track_count > NetProtocol::MAX_TRACKS) {
            return fail(out, error, format("entity %u has %u tracks", e.id, e.track_count));
        }
        // Any bit at or above the count is refused: with 3 tracks, mask 1000 shifted by 3 leaves
        // 1. A count of 32 skips the test, as the shift would be undefined.
        if (e.track_count < 32 && (e.mask >> e.track_count) != 0) {
            return fail(out, error, format("entity %u mask names a track past its count", e.id));
        }
        const int present = std::popcount(e.mask);
        if (r.left() / NetCodec::MIN_TRACK_BYTES < static_cast<size_t>(present)) {
            return fail(out, error, "tracks truncated");
        }
        e.tracks.resize(static_cast<size_t>(present));
        for (NetCodec::TrackState& track : e.tracks) {
            if (!NetCodec::decode_track(r, track)) return fail(out, error, "track truncated");
        }
        // The first state is the root only when bit 0 is set; with mask 10 it belongs to track 1
        // and must not be moved.
        if ((e.mask & 1) && !e.tracks.empty()) e.tracks[0].position.x += out.origin_x;
        // A record that names no track says nothing; the writer never makes one.
        if (e.mask != 0) out.entities.push_back(std::move(e));
    }
    if (!r.at_end()) return fail(out, error, format("%zu bytes after the snapshot", r.left()));
    return true;
}

bool NetSnapshot::read_packed(const uint8_t* data, size_t size, NetSnapshot& out,
                              std::string* error) {
    Bytes plain;
    if (!NetProtocol::unpack(data, size, plain, error)) {
        // unpack() has already filled in `error`, so only the output is reset here.
        out = NetSnapshot();
        return false;
    }
    // An empty input unpacks without an error, so it is refused here.
    if (plain.empty()) return fail(out, error, "empty snapshot");
    return read(plain, out, error);
}

}  // namespace tarvik
