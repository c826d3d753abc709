/*
 * These tests fix the byte layout of a NetSnapshot and what its reader accepts. Sample snapshots
 * are written, read back plain and packed, and compared with the source after as_read has rounded
 * its tracks to wire precision. Others drive the Writer directly: a mask picks the tracks to send,
 * one record is added per changed entity, and finish hands over the bytes. The last test damages
 * good bytes at computed offsets and expects the reader to refuse them and leave an empty
 * snapshot.
 */
#include "game/wire/net_snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "../net/net_samples.h"
#include "engine/core/byte_reader.h"
#include "game/wire/net_protocol.h"

namespace tarvik {
namespace {

using namespace tarvik::testing;

/// What reading gives back of a snapshot: its tracks at wire precision.
NetSnapshot as_read(NetSnapshot s) {
    for (NetSnapshot::Entity& e : s.entities) {
        for (size_t i = 0; i < e.tracks.size(); ++i) {
            Bytes bytes;
            // `tracks` holds just the tracks that were sent, so its first element is track 0 only
            // when mask bit 0 is set. With mask 0b110 the first element is track 1, and its
            // position gets no origin shift.
            const bool root = i == 0 && (e.mask & 1);
            NetCodec::TrackState t = e.tracks[i];
            // The root is rounded as a distance from origin_x. Subtracting before encoding and
            // adding back after decoding repeats that rounding; encoding the absolute position
            // could round differently and fail the comparison.
            if (root) t.position.x -= s.origin_x;
            NetCodec::write(t, bytes);
            ByteReader r(bytes);
            NetCodec::decode_track(r, e.tracks[i]);
            if (root) e.tracks[i].position.x += s.origin_x;
        }
    }
    return s;
}

TEST(NetSnapshot, RoundTripsEveryBlockPlainAndPacked) {
    // Without a frame only a zero flag goes out, so the position and lock must already hold what
    // the reader leaves in them, or the comparison would fail.
    NetSnapshot frameless = sample_snapshot();
    frameless.has_frame = false;
    frameless.frame_position = {};
    frameless.right_lock = std::numeric_limits<float>::infinity();
    frameless.origin_x = 0.0f;
    NetSnapshot no_lock = sample_snapshot();
    no_lock.right_lock = std::numeric_limits<float>::infinity();
    NetSnapshot no_player = sample_snapshot();
    no_player.acks.clear();
    no_player.ack_tick = -1;
    NetSnapshot steady = sample_snapshot();
    steady.keyframe = false;
    steady.names.clear();
    steady.entities.resize(1);
    struct Case {
        const char* name;
        NetSnapshot snapshot;
    };
    const Case cases[] = {
        {"keyframe", sample_snapshot()},   {"no camera frame", frameless},
        {"frame without a lock", no_lock}, {"player not on the server", no_player},
        {"one changed entity", steady},    {"empty", NetSnapshot()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = NetSnapshot::write(c.snapshot);
        NetSnapshot back;
        std::string error;
        ASSERT_TRUE(NetSnapshot::read(bytes, back, &error)) << error;
        EXPECT_EQ(back, as_read(c.snapshot));
        const Bytes packed = NetProtocol::pack(bytes);
        // `back` still holds the first result here, so equality also shows that reading replaces
        // the old contents and does not append to them.
        ASSERT_TRUE(NetSnapshot::read_packed(packed.data(), packed.size(), back, &error)) << error;
        EXPECT_EQ(back, as_read(c.snapshot));
    }
}

TEST(NetSnapshot, LayoutOfASnapshotWithoutFrameOrPlayer) {
    NetSnapshot s;
    s.tick = 9;
    // Two values do not fit their fields and are held at the maximum: 300 lives are sent as 255 in
    // one byte, 70000 grenades as 65535 in two. Wrapping would have sent 44 and 4464. The score is
    // signed, so -1 survives.
    s.runs = {{-1, 300, 70000, 2, 5, 4}};
    s.names = {"run"};
    s.entities = {{1, 1, 1, {NetCodec::TrackState()}}};
    const Bytes bytes = NetSnapshot::write(s);
    // Spelling out the bytes catches a layout change made in both write and read, which a round
    // trip would not notice. Numbers are little-endian.
    const Bytes expected{
        0,                                                     // keyframe
        9,    0,    0,    0,                                   // tick
        0xff, 0xff, 0xff, 0xff,                                // ack tick -1
        0,    0,    0,    0,                                   // origin_x
        0,                                                     // no frame
        1,                                                     // one run record
        0xff, 0xff, 0xff, 0xff, 255, 0xff, 0xff, 2,   0,       // score, lives, grenades, hostages
        5,    0,    0,    0,    4,   0,    0,    0,            // shots fired and hit
        0,    0,    0,    0,    0,   0,    0,    0,   0,   0,  // banked, killed, time
        0xff, 0xff, 0xff, 0xff, 0,   0,    0,    0,   0,   0, 0, 0,  // checkpoint -1 at (0, 0)
        0,    0,                                                     // no ack bodies
        1,    0,    3,    0,    0,   0,    'r',  'u', 'n',           // one name
        1,    0,    1,    0,    1,   1,    0,    0,   0,   0, 0, 0,
        0,    0,  // entity 1: one track, 5 zeros
    };
    EXPECT_EQ(bytes, expected);
}

TEST(NetSnapshot, WriterSendsOnlyTheTracksThatChanged) {
    const std::vector<NetCodec::TrackState> tracks = sample_tracks();
    std::vector<Bytes> cached(3);
    for (size_t i = 0; i < cached.size(); ++i) NetCodec::write(tracks[i + 1], cached[i]);
    std::vector<Bytes> captured = cached;
    captured[1][1] ^= 4;  // track 1 moved a pixel
    EXPECT_EQ(NetSnapshot::changed_mask(cached, captured), 0b010u);
    // Bit i stands for track i. Only track 0 has a cached counterpart here, so tracks 1 and 2
    // count as changed even though track 2 is the same as before.
    EXPECT_EQ(NetSnapshot::changed_mask(std::span<const Bytes>(cached).first(1), captured), 0b110u);
    EXPECT_EQ(NetSnapshot::changed_mask(cached, cached), 0u);

    NetSnapshot header;
    NetSnapshot::Writer writer(header);
    writer.add_entity(40, captured, NetSnapshot::changed_mask(cached, captured));
    writer.add_entity(41, captured, 0);  // unchanged: no record
    NetSnapshot back;
    ASSERT_TRUE(NetSnapshot::read(writer.finish(), back, nullptr));
    ASSERT_EQ(back.entities.size(), 1u);
    EXPECT_EQ(back.entities[0].id, 40);
    // The record states all three tracks although it carries one; the mask tells the reader which
    // one that is.
    EXPECT_EQ(back.entities[0].track_count, 3);
    EXPECT_EQ(back.entities[0].mask, 0b010u);
    EXPECT_EQ(back.entities[0].tracks.size(), 1u);
}

TEST(NetSnapshot, AWriterHandedALastSnapshotsBufferWritesTheSameBytes) {
    const std::vector<NetCodec::TrackState> tracks = sample_tracks();
    std::vector<Bytes> captured(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) NetCodec::write(tracks[i], captured[i]);
    NetSnapshot header;
    header.tick = 90;
    header.names = {"run", "idle"};
    // The buffer comes in by value and is moved into the writer, so each call starts from its own
    // leftovers and `longer` stays intact.
    const auto written = [&](Bytes buffer) {
        NetSnapshot::Writer writer(header, std::move(buffer));
        // Mask 0b1011 sends tracks 0, 1 and 3, leaving a gap in the middle.
        writer.add_entity(40, captured, 0b1011u);
        return writer.finish();
    };
    NetSnapshot::Writer plain(header);
    plain.add_entity(40, captured, 0b1011u);
    const Bytes expected = plain.finish();
    const Bytes longer(expected.size() * 3, 0xEE);  // what a bigger snapshot left behind
    // A longer buffer shows that no old 0xEE bytes trail the result, a shorter one that the writer
    // does not keep or skip its start.
    EXPECT_EQ(written(longer), expected);
    EXPECT_EQ(written(Bytes{1, 2, 3}), expected);
    EXPECT_EQ(written(Bytes()), expected);
}

// A writer leaves an unchanged entity out, so a record that names no track says nothing: it reads
// as no record, and what is read writes back to bytes that read the same.
TEST(NetSnapshot, ARecordWithAnEmptyMaskReadsAsNoRecord) {
    const std::vector<NetCodec::TrackState> tracks = sample_tracks();
    std::vector<Bytes> encoded(2);
    for (size_t i = 0; i < encoded.size(); ++i) NetCodec::write(tracks[i + 1], encoded[i]);
    NetSnapshot::Writer writer{NetSnapshot()};
    writer.add_entity(40, encoded, 0b01);
    Bytes bytes = writer.finish();
    // A second record by hand: id 41, two tracks, mask 0.
    const size_t count_at = bytes.size() - (2 + 1 + 4 + encoded[0].size()) - 2;
    // The two-byte entity count sits just before the first record, which is id (2), track count
    // (1), mask (4) and the one encoded track. Raising its low byte from 1 to 2 announces the
    // record appended next.
    bytes[count_at] = 2;
    for (uint8_t b : {41, 0, 2, 0, 0, 0, 0}) bytes.push_back(b);

    NetSnapshot read;
    ASSERT_TRUE(NetSnapshot::read(bytes, read, nullptr));
    ASSERT_EQ(read.entities.size(), 1u);
    EXPECT_EQ(read.entities[0].id, 40);
    NetSnapshot again;
    ASSERT_TRUE(NetSnapshot::read(NetSnapshot::write(read), again, nullptr));
    EXPECT_EQ(again, read);
}

// Offsets in the sample's bytes, counted from the layout.
constexpr size_t RUN_COUNT_AT = 1 + 4 + 4 + 4 + 1 + 12;
// Counts on a sample with a camera frame and two run records of 17 bytes each: 4 + 1 + 2 + 2 + 4 +
// 4. The run count is then at 26 and the ack length at 26 + 1 + 34 + 22 = 83. A change to the
// layout or the sample must be carried over here, or the cases below damage the wrong bytes.
constexpr size_t ACK_LENGTH_AT = RUN_COUNT_AT + 1 + 2 * 17 + 2 + 4 + 4 + 4 + 8;

TEST(NetSnapshot, MalformedSnapshotsAreRefused) {
    const Bytes good = NetSnapshot::write(sample_snapshot());
    // Overwrites bytes in a copy without inserting any, so all later offsets stay valid and the
    // total length does not change.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        size_t i = at;
        for (const uint8_t v : bytes) b[i++] = v;
        return b;
    };
    Bytes overlong = good;
    overlong.push_back(0);
    Array deep;
    for (int i = 0; i < 30; ++i) deep = Array{deep};
    // Writing does not check these values, so the writer itself can produce the bad bytes and the
    // refusal falls to the reader.
    NetSnapshot deep_acks = sample_snapshot();
    deep_acks.acks = Array{deep};
    NetSnapshot bad_pairs = sample_snapshot();
    bad_pairs.acks = Array{Array{7, Dictionary{}}};
    NetSnapshot nan_time = sample_snapshot();
    nan_time.level_time = NAN;
    NetSnapshot lock_below_all = sample_snapshot();
    // Plus infinity is the accepted way to say there is no lock; minus infinity must not pass
    // along with it.
    lock_below_all.right_lock = -std::numeric_limits<float>::infinity();
    // The entity records are the sample's last bytes: the first is entity 1 with three tracks.
    const size_t ack_length = good[ACK_LENGTH_AT] | good[ACK_LENGTH_AT + 1] << 8;
    // The ack bodies vary in length, so the offsets after them are computed. Each name takes four
    // length bytes plus its text, after a two-byte name count.
    size_t names_at = ACK_LENGTH_AT + 2 + ack_length;
    size_t entities_at = names_at + 2;
    for (const std::string& n : sample_snapshot().names) entities_at += 4 + n.size();
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The numbers sit just past a rule: the mask has 32 bits, so 33 tracks cannot be named, and
    // 0x0f sets bit 3 on an entity whose last track is bit 2. Offset 13 is the frame flag, after 1
    // + 4 + 4 + 4 bytes.
    const Case cases[] = {
        {"overlong", overlong},
        {"keyframe flag 2", with(0, {2})},
        {"frame flag 7", with(13, {7})},
        {"three run records", with(RUN_COUNT_AT, {3})},
        {"ack length past the end", with(ACK_LENGTH_AT, {0xff, 0xff})},
        {"ack bodies nested too deep", NetSnapshot::write(deep_acks)},
        {"ack bodies for id 7", NetSnapshot::write(bad_pairs)},
        {"level time not a number", NetSnapshot::write(nan_time)},
        {"right lock at minus infinity", NetSnapshot::write(lock_below_all)},
        {"name count past the end", with(names_at, {0xff, 0xff})},
        {"huge stated name length", with(names_at + 2, {0xff, 0xff, 0xff, 0x7f})},
        {"entity count past the end", with(entities_at, {0xff, 0xff})},
        {"entity id 0", with(entities_at + 2, {0, 0})},
        {"entity id 5", with(entities_at + 2, {5, 0})},
        {"no tracks", with(entities_at + 4, {0})},
        {"33 tracks", with(entities_at + 4, {33})},
        {"mask past the track count", with(entities_at + 5, {0x0f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a full snapshot proves that a refused read resets the output and leaves no
        // half-read fields.
        NetSnapshot out = sample_snapshot();
        std::string error;
        EXPECT_FALSE(NetSnapshot::read(c.bytes, out, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, NetSnapshot());
    }
    // Every shorter prefix must fail, from no bytes to all but the last, so no block at the end
    // may be treated as optional.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        NetSnapshot out;
        EXPECT_FALSE(NetSnapshot::read(good.data(), cut, out, nullptr)) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace tarvik
