/*
 * Builds small WAV files in memory and checks what WavDecoder::decode makes of them. The helpers
 * nest: put16 and put32 write little-endian fields, the payload builders hand their bytes to
 * chunk, and riff joins finished chunks behind the file header. Table-driven tests then compare
 * format, samples and loop points, or look for a reason in the error text. The last test feeds
 * prefixes of one valid file to the decoder.
 */
#include "engine/audio/wav_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace tarvik {
namespace {

using Bytes8 = std::vector<uint8_t>;

// Writes the low byte first and drops whatever lies above bit 15, which lets put32 reuse it for
// both halves: 0x00015622 becomes 22 56 01 00.
void put16(Bytes8& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes8& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The size field holds the payload length without the pad byte, which keeps the next chunk at an
// even offset. A LIST payload of three bytes is stored with size 3 but takes 12 bytes with id,
// size and padding. `id` needs at least four characters.
Bytes8 chunk(const char* id, const Bytes8& payload) {
    Bytes8 out(id, id + 4);
    put32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() % 2) out.push_back(0);
    return out;
}

Bytes8 fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
    Bytes8 p;
    put16(p, tag);
    put16(p, channels);
    put32(p, rate);
    put32(p, rate * channels * bits / 8);
    put16(p, static_cast<uint16_t>(channels * bits / 8));
    put16(p, bits);
    return chunk("fmt ", p);
}

/// The extensible form of "fmt " that OpenAL Soft's wave writer and many editors write.
Bytes8 fmt_extensible(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t subformat = 1) {
    Bytes8 p;
    put16(p, 0xFFFE);
    put16(p, channels);
    put32(p, rate);
    put32(p, rate * channels * bits / 8);
    put16(p, static_cast<uint16_t>(channels * bits / 8));
    put16(p, bits);
    // Size of the extension that follows: 2 bytes of bits, 4 of channel mask, 2 of subformat and
    // the 14-byte tail make 22.
    put16(p, 22);
    put16(p, bits);
    put32(p, channels == 2 ? 3 : 4);
    put16(p, subformat);
    const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    p.insert(p.end(), tail, tail + 14);
    return chunk("fmt ", p);
}

Bytes8 pcm16(const std::vector<int16_t>& samples) {
    Bytes8 p;
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    for (int16_t s : samples) put16(p, static_cast<uint16_t>(s));
    return chunk("data", p);
}

// `last` is inclusive, so smpl(2, 5, 3) covers frames 2 to 5 and the decoder reports an exclusive
// end of 6. The payload is nine header words, the eighth being the number of loops, then one loop
// record of six words: 60 bytes.
Bytes8 smpl(uint32_t start, uint32_t last, uint32_t play_count, uint32_t type = 0) {
    Bytes8 p;
    for (uint32_t v : {0u, 0u, 45351u, 60u, 0u, 0u, 0u, 1u, 0u}) put32(p, v);
    for (uint32_t v : {0u, type, start, last, 0u, play_count}) put32(p, v);
    return chunk("smpl", p);
}

Bytes8 riff(const std::vector<Bytes8>& chunks) {
    Bytes8 body = {'W', 'A', 'V', 'E'};
    for (const Bytes8& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes8 out = {'R', 'I', 'F', 'F'};
    // Counts the WAVE tag and the chunks but not the eight bytes of id and size in front.
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// 8-bit samples are unsigned and map to (v - 128) * 256, so 255 becomes 32512 and 192 becomes
// 16384. In the partial-frame case six bytes hold one and a half 4-byte stereo frames, and the
// leftover sample 3 is dropped. A data chunk without samples is still a success with an empty
// result.
TEST(WavDecoder, DecodesPcmLayoutsToSigned16BitFrames) {
    struct Case {
        const char* what;
        Bytes8 file;
        int channels;
        int rate;
        std::vector<int16_t> samples;
    };
    const Case cases[] = {
        {"16-bit mono",
         riff({fmt(1, 22050, 16), pcm16({0, 1000, -1000, 32767, -32768})}),
         1,
         22050,
         {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo",
         riff({fmt(2, 44100, 16), pcm16({1, -2, 3, -4})}),
         2,
         44100,
         {1, -2, 3, -4}},
        {"8-bit mono (unsigned, 128 is silence)",
         riff({fmt(1, 8000, 8), chunk("data", {128, 255, 0, 192})}),
         1,
         8000,
         {0, 32512, -32768, 16384}},
        {"8-bit stereo",
         riff({fmt(2, 11025, 8), chunk("data", {0, 255})}),
         2,
         11025,
         {-32768, 32512}},
        {"extensible 16-bit stereo",
         riff({fmt_extensible(2, 48000, 16), pcm16({7, 8})}),
         2,
         48000,
         {7, 8}},
        {"chunks in any order, odd chunk padded",
         riff({chunk("LIST", {1, 2, 3}), pcm16({5, 6}), fmt(1, 22050, 16)}),
         1,
         22050,
         {5, 6}},
        {"a partial last frame is dropped",
         riff({fmt(2, 22050, 16), chunk("data", {1, 0, 2, 0, 3, 0})}),
         2,
         22050,
         {1, 2}},
        {"no samples", riff({fmt(1, 22050, 16), chunk("data", {})}), 1, 22050, {}},
    };
    for (const Case& c : cases) {
        PcmSound sound;
        std::string error;
        ASSERT_TRUE(WavDecoder::decode(c.file, sound, error)) << c.what << ": " << error;
        EXPECT_EQ(sound.channels, c.channels) << c.what;
        EXPECT_EQ(sound.sample_rate, c.rate) << c.what;
        EXPECT_EQ(sound.samples, c.samples) << c.what;
        EXPECT_FALSE(sound.loop.enabled) << c.what;
    }
}

// An unusable loop does not fail the decode. A start past the sound or after the loop's end leaves
// the default LoopPoints and logs a warning, while an end that is too large is cut: last frame 90
// in a ten-frame sound gives end 10.
TEST(WavDecoder, ReadsTheFirstForwardLoopOfTheSamplerChunk) {
    const std::vector<int16_t> ten(10, 100);
    struct Case {
        const char* what;
        Bytes8 file;
        LoopPoints loop;
        const char* warning;
    };
    const Case cases[] = {
        {"whole-sound loop as the placeholder tool writes it",
         riff({fmt(1, 22050, 16), pcm16(ten), smpl(0, 9, 0)}),
         {true, 0, 10, 0},
         nullptr},
        {"inner loop with a play count",
         riff({fmt(1, 22050, 16), pcm16(ten), smpl(2, 5, 3)}),
         {true, 2, 6, 3},
         nullptr},
        {"sampler chunk before the data",
         riff({fmt(1, 22050, 16), smpl(4, 7, 0), pcm16(ten)}),
         {true, 4, 8, 0},
         nullptr},
        {"end past the sound is clamped",
         riff({fmt(1, 22050, 16), pcm16(ten), smpl(3, 90, 0)}),
         {true, 3, 10, 0},
         nullptr},
        {"ping-pong loops are not played",
         riff({fmt(1, 22050, 16), pcm16(ten), smpl(0, 9, 0, 1)}),
         {},
         nullptr},
        {"start past the sound",
         riff({fmt(1, 22050, 16), pcm16(ten), smpl(20, 30, 0)}),
         {},
         "outside the 10 frames"},
        {"start after end",
         riff({fmt(1, 22050, 16), pcm16(ten), smpl(6, 2, 0)}),
         {},
         "outside the 10 frames"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps a warning from an earlier row from satisfying a later
        // one.
        LogCapture log;
        PcmSound sound;
        std::string error;
        ASSERT_TRUE(WavDecoder::decode(c.file, sound, error)) << c.what << ": " << error;
        EXPECT_EQ(sound.loop, c.loop) << c.what;
        // A null warning means the log goes unchecked, not that it must be empty.
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning)) << c.what;
        }
    }
}

TEST(WavDecoder, RefusesMalformedFilesWithAReason) {
    // riff computes its size before the tail is appended, so the header does not count it. The
    // data chunk claims 0xFFFFFFFF bytes and has two, a size that would wrap a 32-bit offset sum.
    Bytes8 huge_chunk = riff({fmt(1, 22050, 16)});
    const Bytes8 huge_tail = {'d', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 1, 2};
    huge_chunk.insert(huge_chunk.end(), huge_tail.begin(), huge_tail.end());
    Bytes8 data_past_end = riff({fmt(1, 22050, 16), pcm16({1, 2, 3, 4})});
    data_past_end.resize(data_past_end.size() - 3);
    Bytes8 short_fmt = riff({chunk("fmt ", {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0, 0}), pcm16({1})});
    Bytes8 bad_align = riff({fmt(2, 22050, 16), pcm16({1, 2})});
    // The offset is 12 bytes of RIFF header, 8 of chunk header and 12 of earlier fields. 16-bit
    // stereo needs 4 here.
    bad_align[12 + 8 + 12] = 3;  // block align of the "fmt " payload
    struct Case {
        const char* what;
        Bytes8 file;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"another RIFF kind",
         {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '},
         "not a RIFF WAVE file"},
        {"header cut short", {'R', 'I', 'F', 'F', 4, 0}, "not a RIFF WAVE file"},
        {"no fmt chunk", riff({pcm16({1, 2})}), "no \"fmt \" chunk"},
        {"no data chunk", riff({fmt(1, 22050, 16)}), "no \"data\" chunk"},
        {"chunk size beyond the file", huge_chunk, "\"data\" runs past the end"},
        {"data cut short", data_past_end, "\"data\" runs past the end"},
        {"fmt too short", short_fmt, "too short"},
        {"float samples", riff({fmt(1, 22050, 32, 3), pcm16({1, 2})}), "not uncompressed PCM"},
        {"24-bit samples", riff({fmt(1, 22050, 24), pcm16({1, 2, 3})}), "24 bits per sample"},
        {"six channels", riff({fmt(6, 22050, 16), pcm16({1, 2, 3, 4, 5, 6})}), "6 channels"},
        {"rate 0", riff({fmt(1, 0, 16), pcm16({1})}), "sample rate 0"},
        {"absurd rate", riff({fmt(1, 10000000, 16), pcm16({1})}), "sample rate 10000000"},
        {"block align mismatch", bad_align, "block align 3"},
        {"extensible but not PCM", riff({fmt_extensible(1, 22050, 16, 3), pcm16({1})}),
         "extensible"},
    };
    for (const Case& c : cases) {
        PcmSound sound;
        std::string error;
        EXPECT_FALSE(WavDecoder::decode(c.file, sound, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": got \"" << error << '"';
        EXPECT_TRUE(sound.samples.empty()) << c.what;
    }
}

TEST(WavDecoder, EveryTruncationOfAValidFileIsHandled) {
    // Cut anywhere, a file either decodes (the cut fell after the last chunk it needs) or is
    // refused; under the sanitizers this also proves no read runs past the bytes.
    const Bytes8 full =
        riff({fmt(2, 22050, 16), pcm16({1, 2, 3, 4, 5, 6}), smpl(0, 2, 0), chunk("LIST", {9})});
    // The full file has 134 bytes, so the cuts run from an empty input to one that lacks just the
    // final pad byte.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        LogCapture quiet;
        const Bytes8 part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        PcmSound sound;
        std::string error;
        if (WavDecoder::decode(part, sound, error)) {
            // Success with fewer than six samples would mean that a cut data chunk was silently
            // shortened.
            EXPECT_EQ(sound.samples.size(), 6u) << "cut at " << cut;
        } else {
            EXPECT_FALSE(error.empty()) << "cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace tarvik
