#include "engine/net/deflate.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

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
        Bytes out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(Deflate::inflate(c.input.data(), c.input.size(), c.stated, out, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tarvik
