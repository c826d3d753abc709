/*
 * Checks the binary encoding of Variant values from both sides. Valid values must survive encode
 * and decode with identical bytes, and the layout itself is pinned by small examples. Bad input,
 * such as truncated, malformed, too deep or too large data, must be refused with a reason and
 * leave the output nil. The final test mixes random bytes with damaged copies of a valid encoding
 * and relies on the format having one spelling per value.
 */
#include "engine/core/value_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/rng.h"

namespace tarvik {
namespace {

// Copies the bits instead of computing a NaN, since arithmetic would not keep a chosen payload.
Variant nan_with_payload(uint64_t bits) {
    return std::bit_cast<double>(bits);
}
float float_bits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Encodes, decodes and checks that the value and its bytes survive unchanged.
void expect_round_trip(const Variant& value, const char* label) {
    const Bytes bytes = ValueCodec::encode(value);
    Variant decoded;
    std::string error;
    ASSERT_TRUE(ValueCodec::decode(bytes, decoded, &error)) << label << ": " << error;
    // The NaN cases pass through here too, so this relies on Variant equality treating a NaN as
    // equal to itself.
    EXPECT_EQ(decoded, value) << label;
    // Comparing bytes catches changes that value equality may hide, such as -0.0 turning into 0.0.
    EXPECT_EQ(ValueCodec::encode(decoded), bytes) << label << " (bit pattern changed)";
}

// Shared sample with nested containers and non-string keys, used for round trips, truncation and
// corruption. It has to stay an Array at the top, because one test calls as_array() on it.
Variant rich_value() {
    Dictionary inner{{"hp", 100}, {"pos", Vector2(12.5f, -3.0f)}, {"name", "grunt"}};
    Dictionary mixed_keys;
    mixed_keys.set(7, "seven");
    mixed_keys.set(Vector2(1, 2), true);
    mixed_keys.set("k", 0.25);
    return Array{Variant(),
                 true,
                 -5,
                 1.0e300,
                 "text",
                 Rect2(1, 2, 3, 4),
                 Color(0.1f, 0.2f, 0.3f, 0.4f),
                 inner,
                 mixed_keys,
                 Bytes{0, 1, 2, 255},
                 Array{Array{}, Dictionary{}}};
}

TEST(ValueCodec, EveryTypeRoundTripsBitExact) {
    struct Case {
        const char* label;
        Variant value;
    };
    // Integers are zigzag-coded before the varint: n becomes 2n, and a negative n becomes -2n - 1.
    // So 63 gives 126 and fits seven bits, while 64 gives 128 and -65 gives 129, which need a
    // second byte.
    const Case cases[] = {
        {"nil", Variant()},
        {"false", false},
        {"true", true},
        {"zero", 0},
        {"small negative", -1},
        {"varint edge 63", 63},
        {"varint edge 64", 64},
        {"varint edge -65", -65},
        {"int64 max", std::numeric_limits<int64_t>::max()},
        {"int64 min", std::numeric_limits<int64_t>::min()},
        {"real", 1.5},
        {"negative zero", -0.0},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"minus infinity", -std::numeric_limits<double>::infinity()},
        {"nan with payload", nan_with_payload(0x7ff8000000000123ull)},
        {"signalling nan", nan_with_payload(0x7ff0000000000001ull)},
        {"denormal", std::numeric_limits<double>::denorm_min()},
        {"empty string", ""},
        {"utf-8 string", "h\xC3\xA9llo \xE2\x9C\x93"},
        {"string with nul", std::string("a\0b", 3)},
        {"vector2", Vector2(1.25f, -0.0f)},
        {"vector2 nan payload", Vector2(float_bits(0x7fc00abcu), float_bits(0xff800000u))},
        {"rect2", Rect2(-1.0f, 2.5f, 1e30f, float_bits(1))},
        {"color", Color(2.0f, 0.5f, 0.0f, 1.0f)},
        {"empty array", Array{}},
        {"empty dictionary", Dictionary{}},
        {"bytes", Bytes{0, 127, 128, 255}},
        {"nested", rich_value()},
    };
    for (const Case& c : cases) expect_round_trip(c.value, c.label);
}

// Every value starts with a tag byte, and containers and strings follow it with a count. For 300
// the zigzag value is 600: the low seven bits with the continuation bit give d8, and 600 >> 7
// gives 04. An ObjectHandle is written as nil, so it does not round trip.
TEST(ValueCodec, ByteLayoutIsTheDocumentedOne) {
    struct Case {
        Variant value;
        Bytes expected;
    };
    const Case cases[] = {
        {Variant(), {0x00}},
        {true, {0x01, 0x01}},
        {1, {0x02, 0x02}},
        {-1, {0x02, 0x01}},
        {300, {0x02, 0xd8, 0x04}},
        {1.0, {0x03, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {"hi", {0x04, 0x02, 'h', 'i'}},
        {Vector2(1.0f, 2.0f), {0x05, 0, 0, 0x80, 0x3f, 0, 0, 0, 0x40}},
        {Array{true}, {0x08, 0x01, 0x01, 0x01}},
        {Dictionary{{"a", Variant()}}, {0x09, 0x01, 0x04, 0x01, 'a', 0x00}},
        {Bytes{9}, {0x0a, 0x01, 0x09}},
        {ObjectHandle{42}, {0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueCodec::encode(c.value), c.expected) << c.value.to_string();
}

TEST(ValueCodec, AnArrayEncodesAsItsVariantDoesAndAppendsAfterWhatIsThere) {
    const Variant value = rich_value();
    const Array& array = value.as_array();
    EXPECT_EQ(ValueCodec::encode(array), ValueCodec::encode(value));
    // The byte already in the buffer shows that encode_into appends rather than clears.
    Bytes out{0xAB};
    ValueCodec::encode_into(array, out);
    Bytes expected{0xAB};
    ValueCodec::encode_into(value, expected);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(ValueCodec::encode(Array{}), (Bytes{0x08, 0x00}));
}

TEST(ValueCodec, DictionaryOrderSurvives) {
    Dictionary d;
    // Keys go in from k40 down to k1, so a decoder that sorted them would be noticed.
    for (int i = 40; i > 0; --i) d.set("k" + std::to_string(i), i);
    Variant decoded;
    ASSERT_TRUE(ValueCodec::decode(ValueCodec::encode(d), decoded, nullptr));
    EXPECT_EQ(decoded.as_dictionary().keys(), d.keys());
}

TEST(ValueCodec, PrefixDecodeReportsBytesConsumed) {
    Bytes buffer;
    ValueCodec::encode_into("first", buffer);
    ValueCodec::encode_into(Array{1, 2}, buffer);
    size_t consumed = 0;
    Variant first;
    ASSERT_TRUE(ValueCodec::decode_prefix(buffer.data(), buffer.size(), first, consumed, nullptr));
    EXPECT_EQ(first, Variant("first"));
    // One tag byte, one length byte and the five letters of "first".
    EXPECT_EQ(consumed, 7u);
    Variant second;
    // The pointer and the remaining size are worked out before the call runs, so `consumed` can
    // serve as its output as well. Afterwards it counts the second value alone, not the offset in
    // the buffer.
    ASSERT_TRUE(ValueCodec::decode_prefix(buffer.data() + consumed, buffer.size() - consumed,
                                          second, consumed, nullptr));
    EXPECT_EQ(second, Variant(Array{1, 2}));
    // The whole-buffer decode refuses the same bytes: there is a second value behind the first.
    std::string error;
    EXPECT_FALSE(ValueCodec::decode(buffer, first, &error));
    EXPECT_NE(error.find("trailing"), std::string::npos) << error;
    // `first` still held the earlier string, so this shows that a refused decode resets its
    // output.
    EXPECT_TRUE(first.is_nil());
}

TEST(ValueCodec, EveryTruncationIsRefused) {
    const Bytes full = ValueCodec::encode(rich_value());
    for (size_t n = 0; n < full.size(); ++n) {
        // Starts as a non-nil value so that the reset to nil on failure can be seen.
        Variant out = 123;
        std::string error;
        EXPECT_FALSE(ValueCodec::decode(full.data(), n, out, &error)) << "prefix of " << n;
        EXPECT_NE(error.find("truncated"), std::string::npos) << "prefix of " << n << ": " << error;
        EXPECT_TRUE(out.is_nil());
    }
}

TEST(ValueCodec, MalformedInputIsRefusedWithAReason) {
    struct Case {
        const char* label;
        Bytes input;
        const char* reason;
    };
    // Offsets in the messages count from the start of the input: the duplicate key has its tag at
    // 5, after tag, count, a two-byte key and a one-byte value. Nine varint bytes carry 63 bits,
    // so a tenth may add just one more, and 0x02 there is past 64. 81 00 spells 1 in two bytes
    // where 01 would do. The count 80 80 01 means 16384 elements with two bytes left.
    const Case cases[] = {
        {"unknown tag", {0x0b}, "unknown tag 0x0b"},
        {"unknown high tag", {0xff}, "unknown tag 0xff"},
        {"unknown tag inside array", {0x08, 0x02, 0x00, 0x42}, "unknown tag 0x42 at offset 3"},
        {"bool byte not 0 or 1", {0x01, 0x02}, "bool byte"},
        {"varint longer than ten bytes",
         {0x02, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01},
         "malformed varint"},
        {"varint past 64 bits",
         {0x02, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02},
         "malformed varint"},
        {"overlong varint", {0x02, 0x81, 0x00}, "overlong varint"},
        {"string longer than the limit", {0x04, 0x80, 0x80, 0x80, 0x80, 0x10}, "exceeds the limit"},
        {"string longer than the input", {0x04, 0x05, 'a', 'b'}, "truncated"},
        {"bytes longer than the input", {0x0a, 0x7f, 0x00}, "truncated"},
        {"array count beyond the limit",
         {0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f},
         "exceeds the limit"},
        {"array count beyond the input", {0x08, 0x80, 0x80, 0x01, 0x00, 0x00}, "truncated"},
        {"dictionary count beyond the input", {0x09, 0x02, 0x00, 0x00, 0x00}, "truncated"},
        {"duplicate dictionary key",
         {0x09, 0x02, 0x02, 0x02, 0x00, 0x02, 0x02, 0x00},
         "duplicate dictionary key at offset 5"},
        {"trailing garbage", {0x00, 0x00}, "trailing"},
        {"empty input", {}, "truncated"},
    };
    for (const Case& c : cases) {
        Variant out = "untouched";
        std::string error;
        EXPECT_FALSE(ValueCodec::decode(c.input, out, &error)) << c.label;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
        EXPECT_TRUE(out.is_nil()) << c.label;
    }
}

// Each level is an array tag with a count of one, and a nil closes the innermost: depth 2 gives 08
// 01 08 01 00. The bytes are written directly, so no nested Variant has to be built for the huge
// depth.
Bytes nested_arrays(size_t depth) {
    Bytes bytes;
    for (size_t i = 0; i < depth; ++i) {
        bytes.push_back(0x08);
        bytes.push_back(0x01);
    }
    bytes.push_back(0x00);
    return bytes;
}

TEST(ValueCodec, NestingIsBoundedByTheDepthLimit) {
    Variant out;
    std::string error;
    // The limit itself is still allowed: 64 nested arrays decode and 65 do not.
    EXPECT_TRUE(ValueCodec::decode(nested_arrays(64), out, &error)) << error;
    EXPECT_FALSE(ValueCodec::decode(nested_arrays(65), out, &error));
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
    // Far beyond the limit: refused long before the recursion could exhaust the stack.
    EXPECT_FALSE(ValueCodec::decode(nested_arrays(1'000'000), out, &error));
    CodecLimits shallow;
    shallow.max_depth = 2;
    EXPECT_FALSE(ValueCodec::decode(nested_arrays(3), out, &error, shallow));
}

TEST(ValueCodec, ElementLimitsApplyPerContainerAndInTotal) {
    CodecLimits limits;
    // Small limits make both sides of each boundary cheap to test: three elements pass and four
    // fail, four characters pass and five fail. "abcd" also shows that a string is not measured
    // against the container limit of 3.
    limits.max_container_size = 3;
    limits.max_total_elements = 5;
    limits.max_string_length = 4;
    Variant out;
    std::string error;
    EXPECT_TRUE(ValueCodec::decode(ValueCodec::encode(Array{1, 2, 3}), out, &error, limits))
        << error;
    EXPECT_FALSE(ValueCodec::decode(ValueCodec::encode(Array{1, 2, 3, 4}), out, &error, limits));
    EXPECT_NE(error.find("exceeds the limit of 3"), std::string::npos) << error;
    // Two arrays of three (plus the outer pair) stay under the per-container limit but not the
    // total.
    EXPECT_FALSE(ValueCodec::decode(ValueCodec::encode(Array{Array{1, 2, 3}, Array{4, 5, 6}}), out,
                                    &error, limits));
    // The outer array counts 2 and each inner one 3, so the sum is 8 against a total of 5.
    EXPECT_NE(error.find("past 5 elements"), std::string::npos) << error;
    EXPECT_TRUE(ValueCodec::decode(ValueCodec::encode("abcd"), out, &error, limits)) << error;
    EXPECT_FALSE(ValueCodec::decode(ValueCodec::encode("abcde"), out, &error, limits));
    EXPECT_FALSE(ValueCodec::decode(ValueCodec::encode(Bytes(5, 0)), out, &error, limits));
}

TEST(ValueCodec, FailureWithoutErrorOutputIsLogged) {
    LogCapture log;
    Variant out;
    const Bytes bad{0x0c};
    // A null error pointer sends the reason to the log, so a caller that ignores the text still
    // leaves a trace.
    EXPECT_FALSE(ValueCodec::decode(bad, out, nullptr));
    EXPECT_TRUE(log.contains("WARNING: ValueCodec: unknown tag 0x0c"))
        << (log.lines().empty() ? "" : log.lines()[0]);
}

// Random bytes and random corruptions of a valid encoding: decode must answer without
// crashing or running away, and whatever it accepts must encode back to the same bytes.
TEST(ValueCodec, RandomAndCorruptedInputNeverCrashes) {
    Rng rng(2024);
    const Bytes valid = ValueCodec::encode(rich_value());
    size_t accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        Bytes input;
        // Even rounds use up to 48 random bytes, odd rounds damage the valid encoding. Masking
        // with 0x0f keeps bytes in 0 to 15, where tags 0x00 to 0x0a are known, so input gets past
        // the first byte more often.
        if (round % 2 == 0) {
            input.resize(static_cast<size_t>(rng.randi_range(0, 48)));
            for (uint8_t& b : input)
                b = static_cast<uint8_t>(rng.randi() & 0x0f);  // mostly valid tags
        } else {
            input = valid;
            const int flips = static_cast<int>(rng.randi_range(1, 4));
            for (int f = 0; f < flips; ++f) {
                // The same position may be hit twice and a byte may be replaced by itself, so a
                // damaged copy can still be valid.
                input[static_cast<size_t>(
                    rng.randi_range(0, static_cast<int64_t>(input.size()) - 1))] =
                    static_cast<uint8_t>(rng.randi());
            }
        }
        Variant out;
        std::string error;
        if (ValueCodec::decode(input, out, &error)) {
            ++accepted;
            // This holds because the decoder refuses second spellings, such as overlong varints,
            // bool bytes other than 0 and 1, and duplicate keys. Accepting one of them would
            // re-encode to different bytes.
            EXPECT_EQ(ValueCodec::encode(out), input);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_GT(accepted, 0u);  // the loop reached valid encodings too, not only the first tag check
}

}  // namespace
}  // namespace tarvik
