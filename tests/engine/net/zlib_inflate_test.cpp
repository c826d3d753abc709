/*
 * Checks ZlibInflate::inflate from both sides. Buffers from text_bytes and noise_bytes go through
 * Deflate::compress and must come back byte for byte when their true size is stated. Damaged, cut,
 * padded or misstated streams must instead return false, leave the output empty and fill the error
 * text. Both tests walk a table of cases, and SCOPED_TRACE puts the case name into a failure.
 */
#include "engine/net/zlib_inflate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/net/deflate.h"

namespace tarvik {
namespace {

Bytes text_bytes(size_t size) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>("tarvik snapshot "[i % 16]);
    return data;
}

// The standard fixes the sequence mt19937 gives for a seed, so a failing buffer is the same on
// every run.
Bytes noise_bytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
    return data;
}

// What the desktop's zlib sends, the browser's inflater reads back: fixed codes for a few
// bytes, dynamic codes for text, stored blocks for noise, and references back across the
// whole 32 KiB window.
TEST(ZlibInflate, ReadsWhatZlibWrites) {
    Bytes long_range = noise_bytes(40000, 3);
    for (size_t i = 0; i < 20000; ++i) long_range.push_back(long_range[i + 5000]);
    Bytes mixed = text_bytes(3000);
    const Bytes noise = noise_bytes(3000, 9);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"a few bytes", text_bytes(9)},    {"text", text_bytes(70000)},
        {"noise", noise_bytes(100000, 1)}, {"far references", long_range},
        {"text then noise", mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes packed = Deflate::compress(c.data);
        ASSERT_FALSE(packed.empty());
        Bytes out;
        std::string error;
        EXPECT_TRUE(ZlibInflate::inflate(packed.data(), packed.size(), c.data.size(), out, &error))
            << error;
        EXPECT_EQ(out, c.data);
    }
}

TEST(ZlibInflate, RefusesEveryStreamThatDisagreesWithItsStatedSize) {
    const Bytes data = text_bytes(5000);
    const Bytes packed = Deflate::compress(data);
    Bytes flipped = packed;
    flipped[packed.size() / 2] ^= 0x55;
    Bytes trailing = packed;
    trailing.push_back(0);
    Bytes bad_checksum = packed;
    // A zlib stream ends in the Adler-32 of its output, so the data still decodes to all 5000
    // bytes and the checksum comparison has to refuse it.
    bad_checksum.back() ^= 1;
    // A fixed block whose first code copies from three bytes back, before anything was written.
    const Bytes too_far = {0x78, 0x9c, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
    struct Case {
        const char* name;
        Bytes input;
        size_t stated;
    };
    // The cut of 6 bytes takes the 4 checksum bytes and 2 before them. text_bytes(64) starts with
    // 0x74, whose low four bits are 4 where a zlib header needs 8.
    const Case cases[] = {
        {"stated too short", packed, data.size() - 1},
        {"stated too long", packed, data.size() + 1},
        {"stream cut short", Bytes(packed.begin(), packed.end() - 6), data.size()},
        {"corrupted byte", flipped, data.size()},
        {"bytes after the stream", trailing, data.size()},
        {"wrong checksum", bad_checksum, data.size()},
        {"distance before the start", too_far, 3},
        {"not deflate at all", text_bytes(64), 64},
        {"more than deflate can promise", Bytes(4, 0), 1 << 20},
        {"empty", Bytes(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the emptiness check fails if a refusal leaves old contents in
        // place.
        Bytes out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(ZlibInflate::inflate(c.input.data(), c.input.size(), c.stated, out, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tarvik
