/*
 * Fixes the behaviour of Variant and of the Dictionary it can hold: lenient conversions that yield
 * a default when a value does not fit, text output, and strict equality with matching hashes.
 * Object values are followed across the death of the object they refer to. The Dictionary tests
 * rest on the same strict equality for keys, and check that order and lookup stay in step through
 * replacing, erasing, clearing and rewriting keys during iteration. Most tests are tables run by
 * one loop, so a new rule usually means a new row.
 */
#include "engine/core/variant.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/object/object.h"

namespace tarvik {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(Variant, ScalarConversionsFollowTheScriptingRules) {
    struct Case {
        Variant value;
        bool as_bool;
        int64_t as_int;
        double as_float;
    };
    // Reals truncate toward zero, so -2.9 gives -2. Values beyond int64 clamp to its ends and NaN
    // gives 0, because a plain C++ cast is undefined for them. A string counts as a number only as
    // a whole, apart from spaces around it: "12abc" gives 0, not 12. Truth follows other rules:
    // the strings "0" and "false" are false, but "abc" is true though its number is 0.
    const Case cases[] = {
        {Variant(), false, 0, 0.0},
        {true, true, 1, 1.0},
        {false, false, 0, 0.0},
        {-7, true, -7, -7.0},
        {2.9, true, 2, 2.9},
        {-2.9, true, -2, -2.9},
        {0.0, false, 0, 0.0},
        {1e300, true, std::numeric_limits<int64_t>::max(), 1e300},
        {-INF, true, std::numeric_limits<int64_t>::min(), -INF},
        {NaN, true, 0, NaN},
        {"42", true, 42, 42.0},
        {" 7 ", true, 7, 7.0},
        {"+3", true, 3, 3.0},
        {"2.5", true, 2, 2.5},
        {"-1e3", true, -1000, -1000.0},
        {"0", false, 0, 0.0},
        {"false", false, 0, 0.0},
        {"true", true, 0, 0.0},
        {"abc", true, 0, 0.0},
        {"12abc", true, 0, 0.0},
        {"", false, 0, 0.0},
        {"99999999999999999999", true, std::numeric_limits<int64_t>::max(), 1e20},
        {Vector2(1, 0), true, 0, 0.0},
        {Vector2(), false, 0, 0.0},
        {Array{}, false, 0, 0.0},
        {Array{Variant()}, true, 0, 0.0},
    };
    for (const Case& c : cases) {
        const std::string label =
            c.value.to_string() + " (" + variant_type_name(c.value.type()) + ")";
        EXPECT_EQ(c.value.to_bool(), c.as_bool) << label;
        EXPECT_EQ(c.value.to_int(), c.as_int) << label;
        // NaN compares unequal to itself, so EXPECT_EQ would fail even on the right result.
        if (std::isnan(c.as_float)) {
            EXPECT_TRUE(std::isnan(c.value.to_float())) << label;
        } else {
            EXPECT_EQ(c.value.to_float(), c.as_float) << label;
        }
    }
}

TEST(Variant, TextFormIsReadable) {
    Dictionary d{{"name", "grunt"}, {3, Vector2(1, 2)}};
    struct Case {
        Variant value;
        const char* text;
    };
    // This form is for reading and does not keep types: 3.0 prints as 3, like the integer. Strings
    // are bare on their own but quoted inside an array or dictionary, where "a" and a would
    // otherwise be hard to tell apart.
    const Case cases[] = {
        {Variant(), "null"},
        {true, "true"},
        {-12, "-12"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {3.0, "3"},
        {1e21, "1e+21"},
        {-INF, "-inf"},
        {"plain", "plain"},
        {Vector2(1, 2), "(1, 2)"},
        {Vector2(0.1f, -2.5f), "(0.1, -2.5)"},
        {Rect2(1, 2, 3, 4), "(1, 2, 3, 4)"},
        {Color(1, 0.5f, 0, 1), "(1, 0.5, 0, 1)"},
        {Array{1, "a", Array{}}, "[1, \"a\", []]"},
        {d, "{\"name\": \"grunt\", 3: (1, 2)}"},
        {Bytes{1, 2, 3}, "<3 bytes>"},
        {ObjectHandle{}, "<null object>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.to_string(), c.text);
}

TEST(Variant, CompoundConversionsTakeMatchingTypesAndPlainLists) {
    EXPECT_EQ(Variant(Array{3, 4.5}).to_vector2(), Vector2(3, 4.5f));
    // A list of the wrong length gives the default vector; the first two numbers are not picked
    // out of it.
    EXPECT_EQ(Variant(Array{1, 2, 3}).to_vector2(), Vector2());
    EXPECT_EQ(Variant(Array{1, 2, 3, 4}).to_rect2(), Rect2(1, 2, 3, 4));
    // Three numbers are enough for a colour, and the missing alpha becomes 1.
    EXPECT_EQ(Variant(Array{1, 0, 0}).to_color(), Color(1, 0, 0, 1));
    EXPECT_EQ(Variant("x").to_color(), Color());
    EXPECT_EQ(Variant("ab").to_bytes(), (Bytes{'a', 'b'}));
    EXPECT_EQ(Variant(5).to_array(), Array{});
    EXPECT_TRUE(Variant(5).to_dictionary().empty());
    EXPECT_EQ(Variant(Rect2(1, 2, 3, 4)).to_vector2(), Vector2());
}

TEST(Variant, EqualityIsStrict) {
    struct Case {
        Variant a;
        Variant b;
        bool equal;
    };
    // Types must match before values do, so 1, 1.0 and true all differ, also inside arrays. NaN
    // equals NaN here, unlike in plain C++, and dictionaries with the same pairs in another order
    // are not equal.
    const Case cases[] = {
        {1, 1.0, false},
        {1, true, false},
        {"1", 1, false},
        {Variant(), Variant(), true},
        {NaN, NaN, true},
        {0.0, -0.0, true},
        {Vector2(1, 2), Vector2(1, 2), true},
        {Vector2(1, 2), Vector2(2, 1), false},
        {Array{1, 2}, Array{1, 2}, true},
        {Array{1, 2}, Array{1, 2.0}, false},
        {Dictionary{{"a", 1}, {"b", 2}}, Dictionary{{"a", 1}, {"b", 2}}, true},
        {Dictionary{{"a", 1}, {"b", 2}}, Dictionary{{"b", 2}, {"a", 1}}, false},
        {Bytes{1}, Bytes{1}, true},
        {Bytes{1}, Array{1}, false},
        {ObjectHandle{3}, ObjectHandle{3}, true},
        {ObjectHandle{3}, ObjectHandle{4}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.to_string() << " vs " << c.b.to_string();
        // Equal values must hash alike or keyed lookup would miss them. 0.0 and -0.0 are the hard
        // case: they are equal with different bits, so hashing the raw bits would break this.
        // Unequal values may share a hash, so that is not tested.
        if (c.equal) {
            EXPECT_EQ(c.a.hash(), c.b.hash()) << c.a.to_string();
        }
    }
}

TEST(Variant, TypeNames) {
    EXPECT_STREQ(variant_type_name(VariantType::NIL), "nil");
    EXPECT_STREQ(variant_type_name(VariantType::FLOAT), "float");
    EXPECT_STREQ(variant_type_name(VariantType::VECTOR2), "Vector2");
    EXPECT_STREQ(variant_type_name(VariantType::DICTIONARY), "Dictionary");
    EXPECT_STREQ(variant_type_name(VariantType::OBJECT), "Object");
}

TEST(Variant, ObjectHandleResolvesUntilTheObjectIsFreed) {
    auto object = std::make_unique<Object>();
    // The Variant does not own the object: the unique_ptr still does, and resetting it below frees
    // the object while v lives on. From then on v resolves to null and turns false instead of
    // handing out a dangling pointer.
    const Variant v(object.get());
    EXPECT_EQ(v.type(), VariantType::OBJECT);
    EXPECT_EQ(v.to_handle().id, object->instance_id());
    EXPECT_EQ(v.to_object(), object.get());
    EXPECT_TRUE(v.to_bool());
    EXPECT_NE(v.to_string().find("Object#"), std::string::npos) << v.to_string();
    object.reset();
    EXPECT_EQ(v.to_object(), nullptr);
    EXPECT_FALSE(v.to_bool());
    EXPECT_EQ(v.to_string(), "<freed object>");
    // The cast gives the null a pointer type, so that the constructor taking an Object pointer is
    // the one tested.
    EXPECT_EQ(Variant(static_cast<const Object*>(nullptr)).to_object(), nullptr);
}

TEST(Dictionary, KeepsInsertionOrderAndReplacesInPlace) {
    Dictionary d;
    d.set("b", 1);
    d.set("a", 2);
    d.set(3, 3);
    // Replaces the value in the first slot, so "b" stays ahead of "a" and the values read 10, 2,
    // 3.
    d.set("b", 10);
    EXPECT_EQ(d.keys(), (Array{"b", "a", 3}));
    EXPECT_EQ(d.values(), (Array{10, 2, 3}));
    EXPECT_EQ(d.get("missing", -1), Variant(-1));
    // Indexing inserts a nil entry for an absent key, while get with a fallback inserts nothing.
    // That is why the size is 4 and not 5.
    EXPECT_TRUE(d["new"].is_nil());
    EXPECT_EQ(d.size(), 4u);
    EXPECT_TRUE(d.erase("a"));
    EXPECT_FALSE(d.erase("a"));
    EXPECT_EQ(d.keys(), (Array{"b", 3, "new"}));
    // Keys are strict too: 3 and 3.0 are different keys.
    EXPECT_FALSE(d.has(3.0));
}

TEST(Dictionary, LargeDictionariesStayConsistentThroughEditsAndMutableIteration) {
    Dictionary d;
    for (int i = 0; i < 1000; ++i) d.set(i, i * 2);
    // Removes 0, 3, 6 and so on up to 999, which is 334 keys, and leaves 666 whose positions have
    // shifted. A lookup that still used old positions would show up in the next loop.
    for (int i = 0; i < 1000; i += 3) ASSERT_TRUE(d.erase(i));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(d.has(i), i % 3 != 0) << i;
        if (i % 3 != 0) {
            ASSERT_EQ(d.get(i), Variant(i * 2));
        }
    }
    EXPECT_EQ(d.keys().front(), Variant(1));
    // A key rewritten through mutable iteration is found under its new value.
    for (auto& [key, value] : d) {
        // 500 is not a multiple of 3, so it survived the erasing and there is an entry to rename.
        if (key == Variant(500)) key = "renamed";
    }
    // The const view comes first on purpose: the lookup right after the rewrite must already be
    // correct through const access, before any call that may modify the dictionary.
    const Dictionary& view = d;
    EXPECT_TRUE(view.has("renamed"));
    EXPECT_FALSE(view.has(500));
    d.set("renamed", 1);
    EXPECT_EQ(d.get("renamed"), Variant(1));
    EXPECT_FALSE(d.has(500));
    d.clear();
    EXPECT_FALSE(d.has(1));
    // Using the dictionary again after clear shows that nothing left from the old entries hides or
    // blocks new ones.
    d.set(1, 1);
    EXPECT_TRUE(d.has(1));
}

}  // namespace
}  // namespace tarvik
