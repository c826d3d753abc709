// NetStateReader: each typed read takes only its own type (a real any finite number), keeps the
// field's default otherwise, and lists the keys it could not use in reading order.
#include "game/core/net_state_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvik {
namespace {

TEST(NetStateReader, TakesOnlyItsTypeAndNamesTheRest) {
    const Dictionary state{
        {"int", int64_t{-5}},
        {"huge", int64_t{1} << 40},
        {"mask", int64_t{0x1'0000'0003}},
        {"real_as_int", int64_t{2}},
        {"real", 0.25},
        {"nan", std::nan("")},
        {"flag", true},
        {"text", "Idle"},
        {"vec", Vector2(1.0f, 2.0f)},
        {"inf_vec", Vector2(std::numeric_limits<float>::infinity(), 0.0f)},
        {"dict", Dictionary{{"a", 1}}},
    };
    NetStateReader reader(state);
    int64_t wide = 9;
    int narrow = 9;
    uint32_t mask = 9;
    double real = 9.0;
    bool flag = false;
    std::string text = "kept";
    Vector2 vec{9.0f, 9.0f};
    Dictionary dict;

    reader.read("int", wide);
    EXPECT_EQ(wide, -5);
    reader.read("huge", narrow);
    EXPECT_EQ(narrow, std::numeric_limits<int>::max());
    reader.read("mask", mask);
    EXPECT_EQ(mask, 3u);
    reader.read("real_as_int", real);
    EXPECT_EQ(real, 2.0);
    reader.read("real", real);
    EXPECT_EQ(real, 0.25);
    reader.read("flag", flag);
    EXPECT_TRUE(flag);
    reader.read("vec", vec);
    EXPECT_EQ(vec, Vector2(1.0f, 2.0f));
    reader.read("dict", dict);
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_EQ(reader.rejected(), "");

    // Each of these keeps what the field held.
    reader.read("nan", real);
    reader.read("inf_vec", vec);
    reader.read("real", wide);
    reader.read("int", flag);
    reader.read("flag", text);
    reader.read("missing", narrow);
    reader.read("text", dict);
    EXPECT_EQ(real, 0.25);
    EXPECT_EQ(vec, Vector2(1.0f, 2.0f));
    EXPECT_EQ(wide, -5);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(narrow, std::numeric_limits<int>::max());
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_EQ(reader.rejected(), "nan, inf_vec, real, int, flag, missing, text");
}

}  // namespace
}  // namespace tarvik
