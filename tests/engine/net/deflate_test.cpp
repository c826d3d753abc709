/*
 * Checks that compressed bytes come back whole and that inflating refuses input which does not
 * produce exactly the size stated beside it. A refused stream must leave the output empty and an
 * error text behind. The last test packs data against a preset dictionary and runs two separate
 * inflaters over the same streams, so both have to agree on what they take and what they refuse.
 */
#include "engine/net/deflate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/net/zlib_inflate.h"

namespace tarvik {
namespace {

// Repeats the same 16 characters, so the result packs small; the modulo keeps the index off the
// string's terminating zero.
Bytes text_bytes(size_t size) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>("tarvik snapshot "[i % 16]);
    return data;
}

TEST(Deflate, InflatesToExactlyTheStatedSize) {
    const Bytes data = text_bytes(5000);
    const Bytes packed = Deflate::compress(data);
    ASSERT_LT(packed.size(), data.size());
    Bytes out;
    ASSERT_TRUE(Deflate::inflate(packed.data(), packed.size(), data.size(), out, nullptr));
    EXPECT_EQ(out, data);
}

TEST(Deflate, RefusesEveryStreamThatDisagreesWithItsStatedSize) {
    const Bytes data = text_bytes(5000);
    const Bytes packed = Deflate::compress(data);
    Bytes flipped = packed;
    flipped[packed.size() / 2] ^= 0x55;
    Bytes trailing = packed;
    trailing.push_back(0);
    struct Case {
        const char* name;
        Bytes input;
        size_t stated;
    };
    // One case states 1 MiB for four bytes of input. Deflate expands at most about 1032 to 1, so
    // four bytes could yield some 4 KB, and the stated size is impossible whatever the bytes are.
    const Case cases[] = {
        {"stated too short", packed, data.size() - 1},
        {"stated too long", packed, data.size() + 1},
        {"stream cut short", Bytes(packed.begin(), packed.end() - 6), data.size()},
        {"corrupted byte", flipped, data.size()},
        {"bytes after the stream", trailing, data.size()},
        {"not deflate at all", text_bytes(64), 64},
        {"more than deflate can promise", Bytes(4, 0), 1 << 20},
        {"empty", Bytes(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts filled, so that an empty result afterwards shows the refusal cleared it.
        Bytes out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(Deflate::inflate(c.input.data(), c.input.size(), c.stated, out, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(error.empty());
    }
}

// Both inflaters, the desktop's zlib and the browser's own, read a stream made against a preset
// dictionary only with that dictionary.
TEST(Deflate, APresetDictionaryMakesItsLikenessCheapAndOnlyItInflatesTheStream) {
    Bytes dictionary = text_bytes(700);
    // Breaks the 16-byte rhythm. Purely repeating text would pack to almost nothing by itself,
    // leaving the dictionary no room to show the threefold saving checked below.
    for (size_t i = 0; i < dictionary.size(); i += 37) dictionary[i] = static_cast<uint8_t>(i);
    Bytes data = dictionary;
    data[350] ^= 0x5a;
    const Bytes alone = Deflate::compress(data);
    const Bytes against = Deflate::compress(data, &dictionary);
    ASSERT_FALSE(against.empty());
    EXPECT_LT(against.size() * 3, alone.size());
    Bytes other = dictionary;
    // One changed bit in 700 bytes: a nearly right dictionary has to be refused, not used to
    // produce nearly right data.
    other[10] ^= 1;
    using Inflate = bool (*)(const uint8_t*, size_t, size_t, Bytes&, std::string*, const Bytes*);
    const std::pair<const char*, Inflate> inflaters[] = {{"zlib", &Deflate::inflate},
                                                         {"our own", &ZlibInflate::inflate}};
    for (const auto& [name, inflate] : inflaters) {
        SCOPED_TRACE(name);
        Bytes out;
        std::string error;
        ASSERT_TRUE(inflate(against.data(), against.size(), data.size(), out, &error, &dictionary))
            << error;
        EXPECT_EQ(out, data);
        // A stream made without one still reads when a dictionary is offered.
        ASSERT_TRUE(inflate(alone.data(), alone.size(), data.size(), out, &error, &dictionary))
            << error;
        EXPECT_EQ(out, data);
        for (const Bytes* wrong :
             {static_cast<const Bytes*>(nullptr), static_cast<const Bytes*>(&other)}) {
            out = {1, 2, 3};
            error.clear();
            EXPECT_FALSE(inflate(against.data(), against.size(), data.size(), out, &error, wrong));
            EXPECT_TRUE(out.empty());
            EXPECT_FALSE(error.empty());
        }
        // Its stated size still holds with the dictionary in front.
        EXPECT_FALSE(
            inflate(against.data(), against.size(), data.size() - 1, out, &error, &dictionary));
        EXPECT_FALSE(
            inflate(against.data(), against.size(), data.size() + 1, out, &error, &dictionary));
    }
}

}  // namespace
}  // namespace tarvik
