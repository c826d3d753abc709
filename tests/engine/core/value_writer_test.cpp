// ValueWriter: each value it writes is byte for byte what ValueCodec encodes for the same
// Variant, at the edges of every width (varint lengths, zigzag ends, NaN, -0, long strings) and
// nested, so a sender may pick either without a peer telling them apart.
#include "engine/core/value_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/value_codec.h"

namespace tarvik {
namespace {

// The two halves of a case describe the same value by hand: value goes through ValueCodec, write
// drives the writer. Change both together, or the comparison fails for a reason that lies in the
// table.
struct Case {
    const char* name;
    Variant value;
    std::function<void(ValueWriter&)> write;
};

TEST(ValueWriter, WritesTheCodecsBytesForEveryKindAndEdge) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string long_text(300, 'x');
    const std::string edge_text(127, 'y');
    // Numbers sit on both sides of the one-byte varint limit of 127. Zigzag maps 63 to 126 and 64
    // to 128, so the second needs another byte, and -65 maps to 129. The string lengths 127 and
    // 300 straddle the same limit.
    const Case cases[] = {
        {"nil", Variant(), [](ValueWriter& w) { w.nil(); }},
        {"true", Variant(true), [](ValueWriter& w) { w.boolean(true); }},
        {"false", Variant(false), [](ValueWriter& w) { w.boolean(false); }},
        {"zero", Variant(int64_t{0}), [](ValueWriter& w) { w.integer(0); }},
        {"minus one", Variant(int64_t{-1}), [](ValueWriter& w) { w.integer(-1); }},
        {"63", Variant(int64_t{63}), [](ValueWriter& w) { w.integer(63); }},
        {"64", Variant(int64_t{64}), [](ValueWriter& w) { w.integer(64); }},
        {"-65", Variant(int64_t{-65}), [](ValueWriter& w) { w.integer(-65); }},
        {"int max", Variant(std::numeric_limits<int64_t>::max()),
         [](ValueWriter& w) { w.integer(std::numeric_limits<int64_t>::max()); }},
        {"int min", Variant(std::numeric_limits<int64_t>::min()),
         [](ValueWriter& w) { w.integer(std::numeric_limits<int64_t>::min()); }},
        {"real", Variant(0.1), [](ValueWriter& w) { w.real(0.1); }},
        {"minus zero", Variant(-0.0), [](ValueWriter& w) { w.real(-0.0); }},
        {"nan", Variant(nan), [nan](ValueWriter& w) { w.real(nan); }},
        {"infinity", Variant(-inf), [inf](ValueWriter& w) { w.real(-inf); }},
        {"empty string", Variant(std::string()), [](ValueWriter& w) { w.string(""); }},
        {"127 bytes", Variant(edge_text), [&](ValueWriter& w) { w.string(edge_text); }},
        {"300 bytes", Variant(long_text), [&](ValueWriter& w) { w.string(long_text); }},
        {"utf-8", Variant(std::string("\xc3\xa9t\xc3\xa9")),
         [](ValueWriter& w) { w.string("\xc3\xa9t\xc3\xa9"); }},
        {"vector", Variant(Vector2(-3.5f, 1e30f)),
         [](ValueWriter& w) {
             w.vector2({-3.5f, 1e30f});
         }},
        {"vector nan", Variant(Vector2(std::nanf(""), -0.0f)),
         [](ValueWriter& w) {
             w.vector2({std::nanf(""), -0.0f});
         }},
        {"empty array", Variant(Array{}), [](ValueWriter& w) { w.array(0); }},
        {"empty dictionary", Variant(Dictionary{}), [](ValueWriter& w) { w.dictionary(0); }},
        {"nested", Variant(Array{int64_t{7}, Dictionary{{"a", Array{true}}, {"b", 2.5}}}),
         [](ValueWriter& w) {
             // The writer is given counts up front, so the caller must then supply exactly that
             // many entries: two elements here, the second being a dictionary whose two pairs are
             // each a key followed by one value.
             w.array(2);
             w.integer(7);
             w.dictionary(2);
             w.key("a");
             w.array(1);
             w.boolean(true);
             w.key("b");
             w.real(2.5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes written = {0xAB};  // appends after what the buffer holds
        // Nothing flushes or closes the writer before the comparison, so its bytes must be in the
        // buffer when each call returns.
        ValueWriter writer(written);
        c.write(writer);
        Bytes expected = {0xAB};
        ValueCodec::encode_into(c.value, expected);
        // Comparing bytes is stricter than comparing Variants, whose equality takes 0.0 and -0.0
        // as the same.
        EXPECT_EQ(written, expected);
    }
}

// A count of 200 is over 127, so its varint takes two bytes, C8 01. Decoding afterwards shows that
// the count also reads back, which matching encoders alone would not prove.
TEST(ValueWriter, LongCountsTakeMultiByteVarints) {
    Array many(200, Variant(int64_t{1}));
    Bytes written;
    ValueWriter writer(written);
    writer.array(many.size());
    for (size_t i = 0; i < many.size(); ++i) writer.integer(1);
    EXPECT_EQ(written, ValueCodec::encode(Variant(many)));
    Variant back;
    ASSERT_TRUE(ValueCodec::decode(written, back, nullptr));
    EXPECT_EQ(back.as_array().size(), 200u);
}

}  // namespace
}  // namespace tarvik
