#include "engine/audio/audio_stream_ogg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace tarvik {
namespace {

using Bytes8 = std::vector<uint8_t>;

// No ogg encoder ships with the build, so the test writes the smallest valid Ogg Vorbis stream
// by hand: one codebook, one floor, one residue, one mapping and one mode, 256-sample blocks,
// and audio packets whose floors are all unused, which decode to silence. It is enough to
// drive the real decoder through opening, length, reading and looping.

/// Vorbis packs bits least significant first.
class BitWriter {
public:
    void put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (_bit == 0) bytes.push_back(0);
            if ((value >> i) & 1u) bytes.back() |= static_cast<uint8_t>(1u << _bit);
            _bit = (_bit + 1) % 8;
        }
    }
    /// Fields of (value, width in bits) in order.
    void put_fields(std::initializer_list<std::pair<uint32_t, int>> fields) {
        for (const auto& [value, bits] : fields) put(value, bits);
    }
    Bytes8 bytes;

private:
    int _bit = 0;
};

void put_le(Bytes8& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes8 identification_header(int channels, uint32_t rate) {
    Bytes8 p = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    put_le(p, 0, 4);  // version
    p.push_back(static_cast<uint8_t>(channels));
    put_le(p, rate, 4);
    for (int i = 0; i < 3; ++i) put_le(p, 0, 4);  // bit rates: none given
    p.push_back(0x88);                            // both block sizes 2^8
    p.push_back(1);                               // framing
    return p;
}

/// A vendor string "test" and `comments` comments "A=b"; the lengths written may lie.
Bytes8 comment_header(uint64_t comments = 0, uint64_t vendor_length = 4,
                      uint64_t comment_length = 3) {
    Bytes8 p = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    put_le(p, vendor_length, 4);
    p.insert(p.end(), {'t', 'e', 's', 't'});
    put_le(p, comments, 4);
    for (uint64_t i = 0; i < std::min<uint64_t>(comments, 2); ++i) {
        put_le(p, comment_length, 4);
        p.insert(p.end(), {'A', '=', 'b'});
    }
    p.push_back(1);
    return p;
}

/// One codebook, floor, residue and mode, and one mapping of `submaps` submaps (all on floor 0
/// and residue 0) for `channels` channels.
Bytes8 setup_header(int submaps = 1, int channels = 1) {
    BitWriter w;
    for (char c : std::string("\x05vorbis")) w.put(static_cast<uint8_t>(c), 8);
    w.put_fields({{0, 8}});                           // one codebook:
    w.put_fields({{0x42, 8}, {0x43, 8}, {0x56, 8}});  // its sync pattern
    w.put_fields({{1, 16}, {2, 24}});                 // 1 dimension, 2 entries
    w.put_fields({{0, 1}, {0, 1}});                   // not ordered, not sparse
    w.put_fields({{0, 5}, {0, 5}});                   // both codewords 1 bit long
    w.put_fields({{0, 4}});                           // no lookup table
    w.put_fields({{0, 6}, {0, 16}});                  // one time-domain placeholder
    w.put_fields({{0, 6}, {1, 16}});                  // one floor, type 1:
    w.put_fields({{0, 5}, {0, 2}, {7, 4}});           // no partitions, multiplier 1, range 2^7
    w.put_fields({{0, 6}, {0, 16}});                  // one residue, type 0:
    w.put_fields({{0, 24}, {0, 24}, {31, 24}});       // empty range, partitions of 32
    w.put_fields({{0, 6}, {0, 8}});                   // one classification from codebook 0
    w.put_fields({{0, 3}, {0, 1}});                   // with no cascade
    w.put_fields({{0, 6}, {0, 16}});                  // one mapping, type 0:
    if (submaps > 1) {
        w.put_fields({{1, 1}, {static_cast<uint32_t>(submaps - 1), 4}});  // the submap count
    } else {
        w.put_fields({{0, 1}});  // one submap
    }
    w.put_fields({{0, 1}, {0, 2}});  // no coupling
    if (submaps > 1) {
        for (int c = 0; c < channels; ++c) w.put_fields({{0, 4}});  // every channel on submap 0
    }
    for (int j = 0; j < submaps; ++j) {
        w.put_fields({{0, 8}, {0, 8}, {0, 8}});  // submap: floor 0, residue 0
    }
    w.put_fields({{0, 6}});                            // one mode:
    w.put_fields({{0, 1}, {0, 16}, {0, 16}, {0, 8}});  // short blocks, mapping 0
    w.put_fields({{1, 1}});                            // framing
    return w.bytes;
}

uint32_t ogg_crc(const Bytes8& page) {
    uint32_t crc = 0;
    for (uint8_t byte : page) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

void append_page(Bytes8& out, const std::vector<Bytes8>& packets, uint8_t flags, uint64_t granule,
                 uint32_t sequence) {
    Bytes8 page = {'O', 'g', 'g', 'S', 0, flags};
    put_le(page, granule, 8);
    put_le(page, 0x7A21, 4);  // stream serial
    put_le(page, sequence, 4);
    put_le(page, 0, 4);  // CRC, filled in below
    Bytes8 lacing;
    for (const Bytes8& p : packets) {
        size_t left = p.size();
        for (; left >= 255; left -= 255) lacing.push_back(255);
        lacing.push_back(static_cast<uint8_t>(left));
    }
    page.push_back(static_cast<uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    for (const Bytes8& p : packets) page.insert(page.end(), p.begin(), p.end());
    const uint32_t crc = ogg_crc(page);
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    out.insert(out.end(), page.begin(), page.end());
}

/// A silent stream of `frames` frames (the last page's granule position trims the end).
Bytes8 silent_ogg(int channels, uint32_t rate, uint64_t frames,
                  const Bytes8& comments = comment_header(), int submaps = 1) {
    Bytes8 file;
    append_page(file, {identification_header(channels, rate)}, 0x02, 0, 0);
    append_page(file, {comments, setup_header(submaps, channels)}, 0x00, 0, 1);
    // Each 256-sample block after the first adds 128 frames.
    const size_t blocks = static_cast<size_t>(frames / 128 + 2);
    append_page(file, std::vector<Bytes8>(blocks, Bytes8{0}), 0x04, frames, 2);
    return file;
}

TEST(AudioStreamOgg, OpensAVorbisStreamWithItsFormatAndLength) {
    struct Case {
        int channels;
        uint32_t rate;
        uint64_t frames;
    };
    for (const Case& c : {Case{1, 22050, 1000}, Case{2, 44100, 2048}}) {
        AudioStreamOgg stream;
        ASSERT_TRUE(stream.load_from_memory(silent_ogg(c.channels, c.rate, c.frames), "t.ogg"));
        EXPECT_EQ(stream.channels(), c.channels);
        EXPECT_EQ(stream.sample_rate(), static_cast<int>(c.rate));
        EXPECT_EQ(stream.length_frames(), static_cast<int64_t>(c.frames));
        EXPECT_FALSE(stream.is_looping());
    }
}

TEST(AudioStreamOgg, DecodesToTheEndAndStops) {
    AudioStreamOgg stream;
    ASSERT_TRUE(stream.load_from_memory(silent_ogg(2, 22050, 1000), "t.ogg"));
    std::unique_ptr<AudioStreamPlayback> playback = stream.create_playback();
    ASSERT_NE(playback, nullptr);
    playback->start(PlaybackTimeline(stream.length_frames(), stream.loop_points(), 0));
    std::vector<int16_t> out(2 * 4096, 1);
    const int frames = playback->read(out.data(), 4096);
    EXPECT_EQ(frames, 1000);
    EXPECT_TRUE(playback->at_end());
    for (int i = 0; i < 2 * frames; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(playback->read(out.data(), 16), 0);
}

TEST(AudioStreamOgg, LoopsFromItsOffsetWhenLooping) {
    AudioStreamOgg stream;
    ASSERT_TRUE(stream.load_from_memory(silent_ogg(1, 22050, 1000), "t.ogg"));
    stream.set_looping(true);
    stream.set_loop_offset(400.0 / 22050.0);
    EXPECT_EQ(stream.loop_points().begin, 400);
    std::unique_ptr<AudioStreamPlayback> playback = stream.create_playback();
    ASSERT_NE(playback, nullptr);
    const PlaybackTimeline timeline(stream.length_frames(), stream.loop_points(), 0);
    playback->start(timeline);
    // Reading well past the end keeps going: each jump back seeks the decoder to frame 400.
    std::vector<int16_t> out(3000);
    EXPECT_EQ(playback->read(out.data(), 3000), 3000);
    EXPECT_FALSE(playback->at_end());
    EXPECT_EQ(timeline.stream_frame(playback->frames_read()), 400 + (3000 - 1000) % 600);
}

TEST(AudioStreamOgg, RefusesWhatIsNotAMonoOrStereoVorbisStream) {
    const Bytes8 valid = silent_ogg(1, 22050, 1000);
    Bytes8 not_vorbis = valid;
    not_vorbis[28 + 1] = 'x';  // the "vorbis" signature of the first packet
    struct Case {
        const char* what;
        Bytes8 bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a usable ogg file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a usable ogg file"},
        {"only the first page", Bytes8(valid.begin(), valid.begin() + 58), "not a usable ogg"},
        {"cut inside the setup", Bytes8(valid.begin(), valid.begin() + 90), "not a usable ogg"},
        {"another codec in the ogg file", not_vorbis, "not a usable ogg file"},
        {"three channels", silent_ogg(3, 22050, 1000), "3 channels"},
        {"no length: the last page is missing", Bytes8(valid.begin(), valid.end() - 40),
         "no readable length"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        AudioStreamOgg stream;
        EXPECT_FALSE(stream.load_from_memory(c.bytes, "bad.ogg")) << c.what;
        EXPECT_TRUE(log.contains("AudioStreamOgg: bad.ogg")) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what;
        EXPECT_EQ(stream.create_playback(), nullptr) << c.what;
    }
}

TEST(AudioStreamOgg, RefusesCommentHeadersWhoseCountsOverrunThem) {
    // Two comments, then the count's four bytes changed in the finished file.
    Bytes8 changed_count = silent_ogg(1, 22050, 1000, comment_header(2));
    const Bytes8 vendor = {'t', 'e', 's', 't'};
    const size_t count_at = static_cast<size_t>(
        std::search(changed_count.begin(), changed_count.end(), vendor.begin(), vendor.end()) -
        changed_count.begin() + 4);
    ASSERT_EQ(changed_count[count_at], 2);
    for (size_t i = 0; i < 4; ++i) changed_count[count_at + i] = 0xFF;
    // A page without segments between the headers: the decoder would reread the last lacing.
    Bytes8 empty_page = silent_ogg(1, 22050, 1000);
    Bytes8 no_segments = {'O', 'g', 'g', 'S', 0, 0};
    no_segments.resize(27, 0);
    empty_page.insert(empty_page.begin() + 58, no_segments.begin(), no_segments.end());
    struct Case {
        const char* what;
        Bytes8 bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"header page without segments", empty_page, "a header page without segments"},
        // 2^29 pointers are 2^32 bytes: the decoder's int size wraps to nothing.
        {"comment count overflowing an int", silent_ogg(1, 22050, 1000, comment_header(1u << 29)),
         "more comments than the comment header holds"},
        {"comment count changed in place", changed_count,
         "more comments than the comment header holds"},
        {"vendor length past the header", silent_ogg(1, 22050, 1000, comment_header(0, 0xFFFFFFF0)),
         "vendor string longer than its header"},
        {"comment length past the header",
         silent_ogg(1, 22050, 1000, comment_header(1, 4, 0x7FFFFFFF)),
         "a comment longer than its header"},
        // The format allows 16 submaps; the decoder's tables hold 15.
        {"a sixteenth submap", silent_ogg(1, 22050, 1000, comment_header(), 16),
         "the setup header has more submaps than the decoder holds"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        AudioStreamOgg stream;
        EXPECT_FALSE(stream.load_from_memory(c.bytes, "bad.ogg")) << c.what;
        EXPECT_TRUE(log.contains(std::string("AudioStreamOgg: bad.ogg is not a usable ogg file (") +
                                 c.reason + ")"))
            << c.what;
        EXPECT_EQ(stream.create_playback(), nullptr) << c.what;
    }
    // Comments that fit are fine.
    AudioStreamOgg stream;
    EXPECT_TRUE(stream.load_from_memory(silent_ogg(1, 22050, 1000, comment_header(2)), "ok.ogg"));
    AudioStreamOgg fifteen;
    EXPECT_TRUE(
        fifteen.load_from_memory(silent_ogg(1, 22050, 1000, comment_header(), 15), "ok.ogg"));
}

TEST(AudioStreamOgg, ACodebookOfManyDimensionsAndFewEntriesIsReadSafely) {
    // Found by fuzzing: 65 dimensions over 2 entries, whose power the decoder casts to int.
    const char* hex =
        "4f67675300020000000000000000217a0000000000007a17a6d9011e01766f72"
        "626973000000000244ac000000000000000000000000000088014f6767530000"
        "0000000000000000217a000001000000eb54a3d2021d3403766f726269730400"
        "0000746573740100000005000000413d6263640105766f726269736042435641"
        "00020000001e000000000000000000000000b0420000e0030000000000004000"
        "0000000000000000014f67675300042c01000000000000217a0000020000005b"
        "6a2341040101010100000000";
    Bytes8 bytes;
    for (const char* p = hex; p[0] && p[1]; p += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    }
    LogCapture log;
    AudioStreamOgg stream;
    EXPECT_FALSE(stream.load_from_memory(bytes, "bad.ogg"));
    EXPECT_EQ(stream.create_playback(), nullptr);
}

}  // namespace
}  // namespace tarvik
