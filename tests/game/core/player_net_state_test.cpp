// PlayerNetState: the soldier's acknowledged state keeps the wire's keys, types and order, comes
// back unchanged from its dictionary and from the bytes of the wire, and turns every missing or
// unusable entry of a hostile acknowledgement into its documented default, naming the key.
#include "game/core/player_net_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/value_codec.h"
#include "net_state_samples.h"

namespace tarvik {
namespace {

// Pins the dictionary form itself: 25 entries, with the gun's six, from weapon to shot_index,
// lying flat among the soldier's own instead of in a nested dictionary.
TEST(PlayerNetState, TheWireKeepsItsKeysTypesAndOrder) {
    struct Entry {
        const char* key;
        VariantType type;
    };
    // What every release of the game sends and reads; a change here breaks mixed rooms.
    const Entry wire[] = {
        {"position", VariantType::VECTOR2},   {"velocity", VariantType::VECTOR2},
        {"on_floor", VariantType::BOOL},      {"state", VariantType::STRING},
        {"cut_done", VariantType::BOOL},      {"death_type", VariantType::INT},
        {"coyote", VariantType::FLOAT},       {"jump_buffer", VariantType::FLOAT},
        {"drop", VariantType::FLOAT},         {"mask", VariantType::INT},
        {"stance", VariantType::INT},         {"air_jumps", VariantType::INT},
        {"armor", VariantType::INT},          {"facing", VariantType::INT},
        {"aim_raw", VariantType::FLOAT},      {"invincible", VariantType::FLOAT},
        {"input_enabled", VariantType::BOOL}, {"driving", VariantType::BOOL},
        {"frame_clamps", VariantType::INT},   {"weapon", VariantType::STRING},
        {"ammo", VariantType::INT},           {"cooldown", VariantType::FLOAT},
        {"since_shot", VariantType::FLOAT},   {"suppressed", VariantType::FLOAT},
        {"shot_index", VariantType::INT},
    };
    // A default state and one with every field changed must give the same layout: no entry may be
    // dropped because its value is the default, nor change its type with the value.
    for (const PlayerNetState& state : {PlayerNetState{}, samples::busy_player_state()}) {
        const Dictionary d = state.to_dictionary();
        // This has to stop the test on a mismatch, because the loop below indexes the table by the
        // dictionary's position and a longer dictionary would run past its end.
        ASSERT_EQ(d.size(), std::size(wire));
        size_t i = 0;
        for (const auto& [key, value] : d) {
            SCOPED_TRACE(wire[i].key);
            EXPECT_EQ(key, Variant(wire[i].key));
            EXPECT_EQ(value.type(), wire[i].type);
            ++i;
        }
    }
}

TEST(PlayerNetState, SurvivesBothWaysAndTheWireBytes) {
    const PlayerNetState state = samples::busy_player_state();
    // Starting from a non-empty text shows that from_dictionary really writes the result, and that
    // a clean read gives an empty list rather than leaving the text alone.
    std::string rejected = "unset";
    EXPECT_EQ(PlayerNetState::from_dictionary(state.to_dictionary(), &rejected), state);
    EXPECT_EQ(rejected, "");

    // A dictionary as a peer writes it comes back entry for entry, in its order.
    const Dictionary sent = state.to_dictionary();
    // The second trip starts from the dictionary instead of the state. The key lists are compared
    // separately, since the order of entries is part of what goes onto the wire.
    const Dictionary again = PlayerNetState::from_dictionary(sent).to_dictionary();
    EXPECT_EQ(again, sent);
    EXPECT_EQ(again.keys(), sent.keys());

    Variant decoded;
    std::string error;
    // Decoding must succeed before the result is read, so a failure ends the test and shows the
    // codec's message.
    ASSERT_TRUE(ValueCodec::decode(ValueCodec::encode(sent), decoded, &error)) << error;
    EXPECT_EQ(PlayerNetState::from_dictionary(decoded.to_dictionary()), state);
}

// Each case spoils one entry of an otherwise good dictionary. The starting state has no field at
// its default, so a fall back to the default cannot be mistaken for the value that was there
// before.
TEST(PlayerNetState, AHostileEntryTakesItsDefaultAndIsNamed) {
    constexpr double NAN_REAL = std::numeric_limits<double>::quiet_NaN();
    const float nan_float = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* key;
        Variant value;  ///< nil: the entry is left out
        // Edits a copy of the good state into what the reader should give, touching just the field
        // that belongs to the key.
        void (*expect)(PlayerNetState& s);
        // True where the entry is missing or unusable and the default steps in. False where the
        // value is usable after a conversion or a clamp, which is not reported.
        bool named;
    };
    const PlayerNetState fresh;
    // Two kinds of outcome are mixed here. A wrong type, a non-finite number or an unknown death
    // type is rejected: a real 2.0 does not pass for the integer 2, and one NaN component discards
    // the whole vector. A value of a usable type that is out of range is pulled in instead: stance
    // 7 becomes 2 and -3 becomes 0, armor 1 << 40 becomes the largest int, and facing is reduced
    // to its sign, with 0 taken as 1. An integer is also accepted for a real, so coyote 1 reads as
    // 1.0.
    const Case cases[] = {
        {"position", Variant(), [](PlayerNetState& s) { s.position = {}; }, true},
        {"position", Variant("12,4"), [](PlayerNetState& s) { s.position = {}; }, true},
        {"position", Variant(Vector2(nan_float, 1.0f)), [](PlayerNetState& s) { s.position = {}; },
         true},
        {"velocity", Variant(int64_t{3}), [](PlayerNetState& s) { s.velocity = {}; }, true},
        {"on_floor", Variant(int64_t{1}), [](PlayerNetState& s) { s.on_floor = false; }, true},
        {"state", Variant(int64_t{5}), [](PlayerNetState& s) { s.state_name.clear(); }, true},
        {"death_type", Variant(int64_t{99}),
         [](PlayerNetState& s) { s.death_type = Damage::Type::BULLET; }, true},
        {"death_type", Variant(2.0), [](PlayerNetState& s) { s.death_type = Damage::Type::BULLET; },
         true},
        {"coyote", Variant(NAN_REAL), [](PlayerNetState& s) { s.coyote = 0.0; }, true},
        {"coyote", Variant(int64_t{1}), [](PlayerNetState& s) { s.coyote = 1.0; }, false},
        {"drop", Variant(std::numeric_limits<double>::infinity()),
         [](PlayerNetState& s) { s.drop = 0.0; }, true},
        {"mask", Variant(3.0), [](PlayerNetState& s) { s.mask = Layers::SOLID; }, true},
        {"stance", Variant(int64_t{7}), [](PlayerNetState& s) { s.stance = 2; }, false},
        {"stance", Variant(int64_t{-3}), [](PlayerNetState& s) { s.stance = 0; }, false},
        {"air_jumps", Variant(), [](PlayerNetState& s) { s.air_jumps = 1; }, true},
        {"armor", Variant(int64_t{1} << 40),
         [](PlayerNetState& s) { s.armor = std::numeric_limits<int>::max(); }, false},
        {"facing", Variant(int64_t{0}), [](PlayerNetState& s) { s.facing = 1; }, false},
        {"facing", Variant(int64_t{-9}), [](PlayerNetState& s) { s.facing = -1; }, false},
        {"facing", Variant("left"), [](PlayerNetState& s) { s.facing = 1; }, true},
        {"invincible", Variant(true), [](PlayerNetState& s) { s.invincible = 0.0; }, true},
        {"input_enabled", Variant(), [](PlayerNetState& s) { s.input_enabled = true; }, true},
        {"driving", Variant("yes"), [](PlayerNetState& s) { s.driving = false; }, true},
        {"frame_clamps", Variant(Vector2()), [](PlayerNetState& s) { s.frame_clamps = 0; }, true},
        {"weapon", Variant(int64_t{4}), [](PlayerNetState& s) { s.gun.weapon_path.clear(); }, true},
        {"ammo", Variant(), [](PlayerNetState& s) { s.gun.ammo = -1; }, true},
        {"since_shot", Variant(),
         [](PlayerNetState& s) { s.gun.since_shot = WeaponNetState::NEVER_FIRED; }, true},
        {"shot_index", Variant("31"), [](PlayerNetState& s) { s.gun.shot_index = 0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.value.to_string());
        Dictionary hostile = samples::busy_player_state().to_dictionary();
        if (c.value.is_nil()) {
            // A nil value in the table stands for a missing key, so the entry is removed rather
            // than sent as nil.
            hostile.erase(c.key);
        } else {
            hostile.set(c.key, c.value);
        }
        PlayerNetState expected = samples::busy_player_state();
        c.expect(expected);
        std::string rejected;
        // Whole states are compared, so this also proves that one bad entry leaves its neighbours
        // as they were sent.
        EXPECT_EQ(PlayerNetState::from_dictionary(hostile, &rejected), expected);
        // The list must be exactly the one key; a second name would mean that a good entry was
        // refused too.
        EXPECT_EQ(rejected, c.named ? c.key : "");
    }

    // Nothing usable at all: a fresh soldier, every key named once.
    std::string rejected;
    // The unknown key is passed over, and each known one is missing, so the result equals a
    // default state.
    EXPECT_EQ(PlayerNetState::from_dictionary(Dictionary{{"junk", 1}}, &rejected), fresh);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It holds the names to reading order, and the next check looks for the last two.
    EXPECT_EQ(rejected.rfind("position, velocity, on_floor, state,", 0), 0u) << rejected;
    EXPECT_NE(rejected.find("suppressed, shot_index"), std::string::npos) << rejected;
}

}  // namespace
}  // namespace tarvik
