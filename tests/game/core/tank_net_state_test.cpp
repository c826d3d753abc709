// TankNetState: the tank's acknowledged state keeps the wire's keys, types and order with its
// guns nested, comes back unchanged both ways and through the wire's bytes, and a hostile entry
// (a gun's included) takes its documented default and is named.
#include "game/core/tank_net_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/value_codec.h"

namespace tarvik {
namespace {

// The values differ from the defaults that the hostile cases expect, such as facing -1 against 1,
// jump_cut_done false against true and mask WORLD against SOLID. A fallback therefore can't pass
// for a value that was kept. Both guns are set, so the nested entries are filled too.
TankNetState busy_state() {
    TankNetState s;
    s.position = {880.0f, -12.5f};
    s.velocity = {40.0f, -3.0f};
    s.on_floor = true;
    s.state_name = "Driving";
    s.facing = -1;
    s.cannon_angle = -0.7;
    s.aim_detent = true;
    s.coyote = 0.05;
    s.jump_buffer = 0.1;
    s.drop = 0.15;
    s.jump_cut_done = false;
    s.collision_mask = Layers::WORLD;
    // The values go in by position, with the ammo right after the path and the shot index last.
    s.cannon = WeaponNetState{"resources/weapons/tank_cannon", -1, 0.3, 0.2, 0.0, 5};
    s.lob = WeaponNetState{"resources/weapons/tank_lob", 4, 0.0, 2.0, 0.1, 2};
    return s;
}

TEST(TankNetState, TheWireKeepsItsKeysTypesAndOrder) {
    struct Entry {
        const char* key;
        VariantType type;
    };
    const Entry wire[] = {
        {"position", VariantType::VECTOR2},   {"velocity", VariantType::VECTOR2},
        {"on_floor", VariantType::BOOL},      {"state", VariantType::STRING},
        {"facing", VariantType::INT},         {"cannon_angle", VariantType::FLOAT},
        {"aim_detent", VariantType::BOOL},    {"coyote", VariantType::FLOAT},
        {"jump_buffer", VariantType::FLOAT},  {"drop", VariantType::FLOAT},
        {"jump_cut_done", VariantType::BOOL}, {"collision_mask", VariantType::INT},
        {"cannon", VariantType::DICTIONARY},  {"lob", VariantType::DICTIONARY},
    };
    const Dictionary d = busy_state().to_dictionary();
    // Must stop the test on a mismatch, because the loop below indexes wire by position and an
    // extra entry would read past its end.
    ASSERT_EQ(d.size(), std::size(wire));
    size_t i = 0;
    // Walks the dictionary in its own order, so a moved key fails even when its type is right.
    for (const auto& [key, value] : d) {
        SCOPED_TRACE(wire[i].key);
        EXPECT_EQ(key, Variant(wire[i].key));
        EXPECT_EQ(value.type(), wire[i].type);
        ++i;
    }
    EXPECT_EQ(d.get("cannon").to_dictionary(), busy_state().cannon->to_dictionary());
    // A tank without a gun sends an empty entry for it.
    EXPECT_TRUE(TankNetState{}.to_dictionary().get("lob").to_dictionary().empty());
}

TEST(TankNetState, SurvivesBothWaysAndTheWireBytes) {
    // The second state has no guns, so it also covers the empty gun entries: they must come back
    // as no gun and without a rejection.
    for (TankNetState state : {busy_state(), TankNetState{}}) {
        // Starts with a filler text, so the empty result below proves that from_dictionary clears
        // it when nothing is rejected.
        std::string rejected = "unset";
        EXPECT_EQ(TankNetState::from_dictionary(state.to_dictionary(), &rejected), state);
        EXPECT_EQ(rejected, "");

        const Dictionary sent = state.to_dictionary();
        const Dictionary again = TankNetState::from_dictionary(sent).to_dictionary();
        EXPECT_EQ(again, sent);
        // The keys are compared on their own to pin their order, whatever equality between
        // dictionaries says about it.
        EXPECT_EQ(again.keys(), sent.keys());

        Variant decoded;
        std::string error;
        ASSERT_TRUE(ValueCodec::decode(ValueCodec::encode(sent), decoded, &error)) << error;
        EXPECT_EQ(TankNetState::from_dictionary(decoded.to_dictionary()), state);
    }
}

TEST(TankNetState, AHostileEntryTakesItsDefaultAndIsNamed) {
    Dictionary bad_gun = busy_state().cannon->to_dictionary();
    // Only one field of the gun is spoiled. The gun must survive with its other fields, take ammo
    // -1, and be reported as "cannon (ammo)".
    bad_gun.set("ammo", "plenty");
    struct Case {
        const char* key;
        Variant value;  ///< nil: the entry is left out
        void (*expect)(TankNetState& s);
        // The exact text reported. It is empty where the value is handled without complaint:
        // facing 0 becomes 1, and an empty cannon entry means no gun, while a missing cannon entry
        // is named.
        const char* named;
    };
    // Each case spoils a single entry of the busy state, and its function makes the one matching
    // change to the expected state.
    const Case cases[] = {
        {"position", Variant(), [](TankNetState& s) { s.position = {}; }, "position"},
        {"state", Variant(true), [](TankNetState& s) { s.state_name.clear(); }, "state"},
        {"facing", Variant(int64_t{0}), [](TankNetState& s) { s.facing = 1; }, ""},
        {"cannon_angle", Variant(std::numeric_limits<double>::quiet_NaN()),
         [](TankNetState& s) { s.cannon_angle = 0.0; }, "cannon_angle"},
        {"jump_cut_done", Variant(), [](TankNetState& s) { s.jump_cut_done = true; },
         "jump_cut_done"},
        {"collision_mask", Variant("3"), [](TankNetState& s) { s.collision_mask = Layers::SOLID; },
         "collision_mask"},
        // A gun without an entry is left as it is when the state is applied.
        {"cannon", Variant(), [](TankNetState& s) { s.cannon.reset(); }, "cannon"},
        {"cannon", Variant(Dictionary()), [](TankNetState& s) { s.cannon.reset(); }, ""},
        {"lob", Variant(int64_t{1}), [](TankNetState& s) { s.lob.reset(); }, "lob"},
        {"cannon", Variant(bad_gun), [](TankNetState& s) { s.cannon->ammo = -1; }, "cannon (ammo)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.value.to_string());
        Dictionary hostile = busy_state().to_dictionary();
        if (c.value.is_nil()) {
            // A nil case tests a key that is absent, not a key that holds nil.
            hostile.erase(c.key);
        } else {
            hostile.set(c.key, c.value);
        }
        // Starting from the same busy state means the comparison also proves that the entries
        // beside the bad one were read as sent.
        TankNetState expected = busy_state();
        c.expect(expected);
        std::string rejected;
        EXPECT_EQ(TankNetState::from_dictionary(hostile, &rejected), expected);
        EXPECT_EQ(rejected, c.named);
    }
    // Without a gun there is no shot to count from, so the index is 0.
    EXPECT_EQ(TankNetState::shot_index_of(std::nullopt), 0);
}

}  // namespace
}  // namespace tarvik
