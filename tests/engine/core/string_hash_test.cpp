/*
 * Checks the FNV-1a hashes against known values through both the text and the pointer-and-length
 * functions, then the seeded form, hash_combine and the map hasher. Matching constants matter
 * because a different result would no longer find names hashed earlier.
 */
#include "engine/core/string_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace tarvik {
namespace {

// Published FNV-1a test vectors: these values name resources on the wire and in saves.
TEST(StringHash, Fnv1aMatchesTheKnownConstants) {
    struct Case {
        const char* text;
        uint32_t h32;
        uint64_t h64;
    };
    const Case cases[] = {
        {"", 0x811c9dc5u, 0xcbf29ce484222325ull},
        {"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
        {"foobar", 0xbf9cf968u, 0x85944171f73967e8ull},
        {"hello", 0x4f9f2cabu, 0xa430d84680aabd0bull},
        {"scenes/player/player", 0x217e5c30u, 0x9f311650703565d0ull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fnv1a_32(c.text), c.h32) << c.text;
        EXPECT_EQ(fnv1a_64(c.text), c.h64) << c.text;
        const std::string s = c.text;
        EXPECT_EQ(fnv1a_32_bytes(s.data(), s.size()), c.h32) << c.text;
        EXPECT_EQ(fnv1a_64_bytes(s.data(), s.size()), c.h64) << c.text;
    }
    static_assert(fnv1a_32("a") == 0xe40c292cu, "usable at compile time");
}

TEST(StringHash, ContinuingAHashEqualsHashingTheWhole) {
    // The second argument is the starting state, so hashing can go on from an earlier result
    // without joining the strings.
    EXPECT_EQ(fnv1a_64("bar", fnv1a_64("foo")), fnv1a_64("foobar"));
    EXPECT_EQ(fnv1a_32("bar", fnv1a_32("foo")), fnv1a_32("foobar"));
}

TEST(StringHash, CombineDependsOnOrderAndIsPinned) {
    // Swapping 1 and 2 must change the result, unlike with a plain xor or sum.
    EXPECT_NE(hash_combine(hash_combine(0, 1), 2), hash_combine(hash_combine(0, 2), 1));
    EXPECT_NE(hash_combine(0, 0), hash_combine(0, 1));
    EXPECT_EQ(hash_combine(1, 2), 0x9cdad96925454263ull);
}

TEST(StringHash, WorksAsATransparentMapHash) {
    // The transparent hasher and std::equal_to<> work together here: both are needed to look up a
    // string_view without building a std::string.
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> map;
    map["shotgun"] = 3;
    EXPECT_TRUE(map.contains(std::string_view("shotgun")));
    EXPECT_EQ(map.count(std::string_view("pistol")), 0u);
}

}  // namespace
}  // namespace tarvik
