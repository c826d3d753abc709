/*
 * Checks the JSON text form of Variant by sending values through to_json and parse_json, and
 * through nlohmann documents with to_json_value and from_json. Types that JSON lacks travel as an
 * object with one tag key such as $vec2, so many cases probe when an object is a tag and when it
 * is plain data. The helpers parsed and parse_error carry the success and failure expectations,
 * and round trips are compared both as Variants and as encoded bytes. The remaining tests fix
 * exact text, error positions, the nesting limit, key order and the repair of bad UTF-8.
 */
#include "engine/core/variant_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/value_codec.h"

namespace tarvik {
namespace {

// A failed parse is recorded but does not stop the test, so callers go on with whatever out holds.
// Those that index into the result rely on the text being valid.
Variant parsed(const std::string& text) {
    Variant out;
    std::string error;
    EXPECT_TRUE(parse_json(text, out, &error)) << text << ": " << error;
    return out;
}

std::string parse_error(const std::string& text) {
    // Starts as a non-nil value so that the nil check below proves a failed parse resets the
    // output and leaves no stale or partial value behind.
    Variant out = 1;
    std::string error;
    EXPECT_FALSE(parse_json(text, out, &error)) << text;
    EXPECT_TRUE(out.is_nil());
    return error;
}

// Bit-level comparison through the binary codec: catches a float that reads back a neighbour.
void expect_same_bits(const Variant& a, const Variant& b, const std::string& label) {
    EXPECT_EQ(ValueCodec::encode(a), ValueCodec::encode(b)) << label;
}

// An ordinary dictionary that looks exactly like a tagged vector. Written as it stands it would
// read back as Vector2(1, 2), so the writer has to wrap it in $dict to keep its type.
Dictionary dollar_key_dictionary() {
    return Dictionary{{"$vec2", Array{1, 2}}};
}

TEST(VariantJson, EveryTypeRoundTripsCompactAndIndented) {
    // JSON object names can only be strings, so the integer and vector keys force the whole
    // dictionary into the list of pairs under $dict. Even the pair with a string key goes there,
    // which keeps the order.
    Dictionary non_string_keys;
    non_string_keys.set(1, "one");
    non_string_keys.set(Vector2(0.5f, 2), Array{});
    non_string_keys.set("text", 2.0);
    struct Case {
        const char* label;
        Variant value;
    };
    // The reals include the smallest and largest finite doubles, and 4e-40f is below the normal
    // float range, where digits are easily lost. The dollar-key cases cover a key that is a real
    // tag name, one that is not, and a tag name that shares its object with another key.
    const Case cases[] = {
        {"nil", Variant()},
        {"bool", true},
        {"int", -42},
        {"int64 extremes",
         Array{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}},
        {"whole real", 3.0},
        {"real", 0.1},
        {"tiny real", 5e-324},
        {"huge real", 1.7976931348623157e308},
        {"negative zero", -0.0},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"string with escapes", "quote \" backslash \\ newline \n tab \t bell \x07 \xC3\xA9"},
        {"vector2", Vector2(0.1f, -7.25f)},
        {"vector2 non-finite",
         Vector2(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN())},
        {"rect2", Rect2(1, 2, 3.3f, 4e-40f)},
        {"color", Color(1.0f, 0.2f, 0.3f, 0.0f)},
        {"bytes", Bytes{0, 1, 2, 250, 251, 252, 253}},
        {"empty containers", Array{Array{}, Dictionary{}, Bytes{}}},
        {"dictionary in insertion order",
         Dictionary{{"z", 1}, {"a", 2}, {"m", Dictionary{{"q", Array{1, 2.5}}}}}},
        {"non-string keys", non_string_keys},
        {"lone dollar key", dollar_key_dictionary()},
        {"lone dollar key that is no tag", Dictionary{{"$money", 5}}},
        {"dollar key among others", Dictionary{{"$vec2", 1}, {"b", 2}}},
        {"empty key", Dictionary{{"", 1}}},
    };
    for (const Case& c : cases) {
        for (const char* indent : {"", "\t"}) {
            const std::string text = to_json(c.value, JsonStyle{indent, false});
            const Variant back = parsed(text);
            EXPECT_EQ(back, c.value) << c.label << "\n" << text;
            // Needed beside the equality check because Variant equality accepts 0.0 for -0.0,
            // while the encoded bytes differ.
            expect_same_bits(back, c.value, std::string(c.label) + "\n" + text);
            if (c.value.is(VariantType::DICTIONARY)) {
                EXPECT_EQ(back.as_dictionary().keys(), c.value.as_dictionary().keys()) << c.label;
            }
        }
    }
}

TEST(VariantJson, TextFormIsPinned) {
    struct Case {
        Variant value;
        JsonStyle style;
        const char* expected;
    };
    // The second style field sorts keys: b, a comes out as a, b. A real keeps its point (2.0) so
    // that it reads back as a real, but a vector component needs none (2), as the tag already
    // fixes its type. Tag arrays stay on one line even when indented. An object handle becomes
    // null, so unlike the other values it does not survive a round trip.
    const Case cases[] = {
        {Dictionary{{"b", 1}, {"a", 2.0}}, {}, R"({"b":1,"a":2.0})"},
        {Dictionary{{"b", 1}, {"a", 2.0}}, {"", true}, R"({"a":2.0,"b":1})"},
        {Array{1.5, 1e20, -0.0}, {}, "[1.5,1e+20,-0.0]"},
        {Vector2(0.1f, 2.0f), {}, R"({"$vec2":[0.1,2]})"},
        {Rect2(1, 2, 3, 4), {"\t", false}, R"({"$rect2": [1, 2, 3, 4]})"},
        {Bytes{'h', 'i', '!'}, {}, R"({"$bytes":"aGkh"})"},
        {std::numeric_limits<double>::infinity(), {}, R"({"$float":"inf"})"},
        {ObjectHandle{7}, {}, "null"},
        {dollar_key_dictionary(), {}, R"({"$dict":[["$vec2",[1,2]]]})"},
        {Dictionary{{"$money", 5}}, {}, R"({"$money":5})"},
        {Dictionary{{"a", Array{1, true}}, {"b", Dictionary{}}},
         {"\t", false},
         "{\n\t\"a\": [\n\t\t1,\n\t\ttrue\n\t],\n\t\"b\": {}\n}"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_json(c.value, c.style), c.expected);
}

TEST(VariantJson, IntegersAndRealsKeepTheirType) {
    // A point or an exponent makes a number a real, so 1e2 is a real though its value is whole,
    // and -0 is an integer. The long literal is about 1.2e19, above the int64 maximum of about
    // 9.2e18, and turns into a real instead of wrapping or failing.
    const Variant v = parsed(R"([1, 1.0, 1e2, -0, 12345678901234567890, 2.5E-3])");
    const Array& a = v.as_array();
    const VariantType expected[] = {VariantType::INT, VariantType::FLOAT, VariantType::FLOAT,
                                    VariantType::INT, VariantType::FLOAT, VariantType::FLOAT};
    // Stops the test on a mismatch, because the loop below indexes expected by the size of the
    // parsed array.
    ASSERT_EQ(a.size(), std::size(expected));
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].type(), expected[i]) << i;
    EXPECT_EQ(a[2], Variant(100.0));
    // Beyond int64 only a real can hold it.
    EXPECT_EQ(a[4], Variant(12345678901234567890.0));
    EXPECT_EQ(to_json(Array{1, 1.0}), "[1,1.0]");
}

TEST(VariantJson, Float32ComponentsReadBackBitIdentical) {
    // The fixed seed makes a failure repeatable.
    Rng rng(99);
    for (int i = 0; i < 5000; ++i) {
        float parts[2];
        for (float& p : parts) {
            do {
                // Random bits spread the samples over all exponents, including the tiny denormals
                // that a uniform range would hardly hit. Infinities and NaN are drawn again, since
                // they have no digits to check.
                p = std::bit_cast<float>(rng.randi());
            } while (!std::isfinite(p));
        }
        const Variant v = Vector2(parts[0], parts[1]);
        const Variant back = parsed(to_json(v));
        expect_same_bits(back, v, to_json(v));
        // nlohmann documents go through the same rule.
        Variant via_document;
        // Dumping and parsing again puts nlohmann's own number writer and reader in the path, not
        // just the conversion functions.
        ASSERT_TRUE(
            from_json(nlohmann::json::parse(to_json_value(v).dump()), via_document, nullptr));
        expect_same_bits(via_document, v, to_json_value(v).dump());
    }
}

TEST(VariantJson, MalformedTagsAreErrors) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // A known tag with a bad payload is an error and does not fall back to a plain dictionary, as
    // an unknown name like $money does. For base64, "abc" is not a multiple of four characters
    // long and "ab=c" has padding before data.
    const Case cases[] = {
        {R"({"$vec2": [1]})", "$vec2 wants an array of 2 numbers"},
        {R"({"$vec2": "1,2"})", "$vec2 wants an array of 2 numbers"},
        {R"({"$rect2": [1, 2, 3, "x"]})", "$rect2 wants an array of 4 numbers"},
        {R"({"$color": [1, 2, 3]})", "$color wants an array of 4 numbers"},
        {R"({"$bytes": "abc"})", "$bytes wants a base64 string"},
        {R"({"$bytes": "ab=c"})", "$bytes wants a base64 string"},
        {R"({"$dict": [[1]]})", "$dict wants an array of [key, value] pairs"},
        {R"({"$dict": {}})", "$dict wants an array of [key, value] pairs"},
        {R"([{"$float": "big"}])", "$float wants an array of 1 numbers"},
    };
    for (const Case& c : cases)
        EXPECT_NE(parse_error(c.text).find(c.reason), std::string::npos) << c.text;
}

TEST(VariantJson, SyntaxErrorsGiveLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Lines and columns count from 1. Input that ends too early is reported one past its last
    // character, so the five characters of "[1, 2" give column 6. Trailing text is reported where
    // it starts, and an overflowing number at its first digit: 1e400 is beyond the double range.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  oops\n}", "line 3, column 3"},
        {"[1, 2", "line 1, column 6"},
        {"", "line 1, column 1"},
        {"[1] [2]", "line 1, column 5"},
        {"\"\xff\"", "line 1, column 2"},
        {"[0,\n 1e400]", "line 2, column 2: number overflow"},
    };
    for (const Case& c : cases) {
        const std::string error = parse_error(c.text);
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the position.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(VariantJson, DeepNestingIsRefusedNotOverflowed) {
    // Deep enough to exhaust the stack of a parser that recursed without a limit. The brackets are
    // never closed, yet the nesting error must come before any complaint about the missing end.
    const std::string deep(200000, '[');
    const std::string error = parse_error(deep);
    EXPECT_NE(error.find("nesting deeper than"), std::string::npos) << error;
    // Brackets inside strings do not count.
    EXPECT_EQ(parsed("[\"" + std::string(2000, '[') + "\"]").as_array()[0].as_string().size(),
              2000u);
    // Documents built in code meet the same bound.
    nlohmann::json doc = nlohmann::json::array();
    // Each pass wraps the document in one more array. With the empty array it starts from, the
    // result is JSON_MAX_DEPTH + 6 levels deep.
    for (int i = 0; i < JSON_MAX_DEPTH + 5; ++i) doc = nlohmann::json::array({doc});
    Variant out;
    std::string message;
    EXPECT_FALSE(from_json(doc, out, &message));
    EXPECT_NE(message.find("nesting deeper than"), std::string::npos) << message;
}

TEST(VariantJson, ValuesAsDeepAsTheLimitReadBack) {
    // Lone '$' keys that are no tag are written as they are, so they cost no extra levels.
    Variant value = Array{1};
    // The starting array is level one and the loop adds JSON_MAX_DEPTH - 1 more, so the value sits
    // exactly on the limit. Odd passes add a dictionary and even ones an array, so both kinds are
    // counted.
    for (int depth = 1; depth < JSON_MAX_DEPTH; ++depth) {
        value = depth % 2 ? Variant(Dictionary{{"$level", value}}) : Variant(Array{value});
    }
    const Variant back = parsed(to_json(value));
    EXPECT_EQ(back, value);
}

TEST(VariantJson, DuplicateKeysKeepTheFirstPlaceAndTheLastValue) {
    // The second "a" overwrites 1 with 3 but does not move behind "b". The keys are checked apart
    // from the values so that a failure shows which half broke.
    EXPECT_EQ(parsed(R"({"a": 1, "b": 2, "a": 3})").as_dictionary().keys(), (Array{"a", "b"}));
    EXPECT_EQ(parsed(R"({"a": 1, "b": 2, "a": 3})"), Variant(Dictionary{{"a", 3}, {"b", 2}}));
}

TEST(VariantJson, FailuresWithoutErrorOutputAreLogged) {
    // Must exist before the calls below, since it is what their warnings are looked up in.
    LogCapture log;
    Variant out;
    EXPECT_FALSE(parse_json("{", out));
    EXPECT_TRUE(log.contains("WARNING: parse_json: line 1, column 2"));
    // This overload has no success flag: a nil result alone cannot tell a failure from a JSON
    // null, which leaves the log as the only sign.
    EXPECT_TRUE(from_json(nlohmann::json::parse(R"({"$vec2": 3})")).is_nil());
    EXPECT_TRUE(log.contains("WARNING: from_json: $vec2 wants"));
}

TEST(VariantJson, DocumentsConvertBothWays) {
    const Variant value = Dictionary{
        {"speed", 120.5}, {"count", 3}, {"at", Vector2(4, 5)}, {"tags", Array{"a", "b"}}};
    const nlohmann::json doc = to_json_value(value);
    EXPECT_TRUE(doc["speed"].is_number_float());
    EXPECT_TRUE(doc["count"].is_number_integer());
    // In a document the components are stored as doubles and dump as 4.0, whereas to_json writes
    // 4. Both forms read back as the same vector.
    EXPECT_EQ(doc["at"].dump(), R"({"$vec2":[4.0,5.0]})");
    EXPECT_EQ(from_json(doc), Variant(Dictionary{{"at", Vector2(4, 5)},
                                                 {"count", 3},
                                                 {"speed", 120.5},
                                                 {"tags", Array{"a", "b"}}}));  // std::map sorts
    // An ordered document keeps insertion order, so the result can be compared with value itself.
    // Dictionary equality depends on order, which is why the sorted document above needs its own
    // expected value.
    const nlohmann::ordered_json ordered = to_ordered_json_value(value);
    EXPECT_EQ(from_json(ordered), value);
}

TEST(VariantJson, InvalidUtf8IsReplacedSoTheOutputStaysParseable) {
    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \xfe escape. The two bad bytes next to each other come back as a single U+FFFD, encoded
    // EF BF BD.
    const Variant value = Dictionary{{"name",
                                      "ab\xff\xfe"
                                      "cd"}};
    const Variant back = parsed(to_json(value));
    EXPECT_EQ(back, Variant(Dictionary{{"name",
                                        "ab\xEF\xBF\xBD"
                                        "cd"}}));
    // By default nlohmann's dump throws on invalid UTF-8, so the replacement has to happen while
    // the document is being built.
    EXPECT_NO_THROW((void)to_json_value(value).dump());
}

}  // namespace
}  // namespace tarvik
