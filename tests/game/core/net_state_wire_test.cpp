// The acknowledged states written typed (PlayerNetState, TankNetState, WeaponNetState straight
// into the bytes) are byte for byte the encodings of their dictionaries, with and without the
// server's "inputs guessed" mark: web clients and older releases read the dictionaries' bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/value_codec.h"
#include "engine/core/value_writer.h"
#include "game/core/player_net_state.h"
#include "game/core/predicted_body.h"
#include "game/core/tank_net_state.h"
#include "game/core/weapon_net_state.h"
#include "net_state_samples.h"

namespace tarvik {
namespace {

// What the room server sent before the typed writers: the dictionary, marked, encoded.
template <class State>
Bytes dictionary_bytes(const State& state, bool guessed) {
    // The reference path: the state becomes a dictionary first, and the mark is put in before
    // encoding. The typed writer therefore has to count the mark as an entry and place it where
    // the dictionary does, or the bytes differ.
    Dictionary d = state.to_dictionary();
    if (guessed) PredictedBody::mark_inputs_guessed(d);
    return ValueCodec::encode(Variant(std::move(d)));
}

// The path under test writes straight into the buffer without building a dictionary. It takes the
// same arguments as dictionary_bytes, so the two results can be compared for one state and one
// value of the mark.
template <class State>
Bytes typed_bytes(const State& state, bool guessed) {
    Bytes out;
    ValueWriter writer(out);
    PredictedBody::write_typed_state(writer, state, guessed);
    return out;
}

// Three guns, in an order that matters: tank_states picks the firing one by its index 1.
std::vector<WeaponNetState> guns() {
    WeaponNetState idle;
    WeaponNetState firing{"resources/weapons/shotgun", 7, -0.004, 0.5, 0.25, 31};
    // Values at the edges of their encodings: a 200-character path, the smallest int, a shot index
    // that needs more than 32 bits, and reals that == handles badly. NaN is unequal to itself and
    // -0.0 equals 0.0, but a comparison of bytes tells them all apart.
    WeaponNetState extreme{std::string(200, 'w'),
                           std::numeric_limits<int>::min(),
                           std::numeric_limits<double>::quiet_NaN(),
                           -0.0,
                           std::numeric_limits<double>::infinity(),
                           int64_t{1} << 40};
    return {idle, firing, extreme};
}

std::vector<PlayerNetState> player_states() {
    std::vector<PlayerNetState> states;
    states.emplace_back();
    const PlayerNetState busy = samples::busy_player_state();
    states.push_back(busy);
    PlayerNetState dead = busy;
    dead.state_name = PlayerNetState::DEAD;
    dead.death_type = Damage::Type::BULLET;
    dead.position = {std::nanf(""), -0.0f};
    // With all 32 bits set, widening as unsigned gives 4294967295 and widening as signed gives -1,
    // so a writer that widens differently from the dictionary shows up here.
    dead.mask = 0xFFFFFFFFu;
    dead.frame_clamps = std::numeric_limits<int>::max();
    dead.armor = -5;
    states.push_back(dead);
    // Every gun under every body: a long weapon path takes a two-byte length.
    std::vector<PlayerNetState> armed;
    // Three bodies times three guns give nine states.
    for (const PlayerNetState& state : states) {
        for (const WeaponNetState& gun : guns()) {
            PlayerNetState s = state;
            s.gun = gun;
            armed.push_back(s);
        }
    }
    return armed;
}

// Two bodies, each without guns, then with each of the three guns as cannon, alone and together
// with a second gun: 2 * (1 + 3 * 2) = 14 states. That covers a gun present in one place while the
// other is empty.
std::vector<TankNetState> tank_states() {
    std::vector<TankNetState> states;
    states.emplace_back();
    TankNetState driving;
    driving.position = {3000.25f, 140.0f};
    driving.velocity = {90.0f, -300.5f};
    driving.on_floor = true;
    driving.state_name = "Driving";
    driving.facing = -1;
    driving.cannon_angle = 0.35;
    driving.aim_detent = true;
    driving.coyote = 0.1;
    driving.jump_buffer = 0.05;
    driving.drop = 0.15;
    driving.jump_cut_done = false;
    driving.collision_mask = Layers::SOLID | Layers::ONE_WAY;
    states.push_back(driving);
    std::vector<TankNetState> armed;
    for (const TankNetState& state : states) {
        armed.push_back(state);  // without guns: empty dictionaries on the wire
        for (const WeaponNetState& gun : guns()) {
            TankNetState with_cannon = state;
            with_cannon.cannon = gun;
            armed.push_back(with_cannon);
            TankNetState with_both = with_cannon;
            // The second gun stays the same while the cannon varies, so swapping the two in the
            // writer changes the bytes whenever the cannon is a different gun.
            with_both.lob = guns()[1];
            armed.push_back(with_both);
        }
    }
    return armed;
}

TEST(NetStateWire, PlayerStatesWriteTheBytesOfTheirDictionaries) {
    const std::vector<PlayerNetState> states = player_states();
    for (size_t i = 0; i < states.size(); ++i) {
        for (const bool guessed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "state " << i << (guessed ? " guessed" : ""));
            EXPECT_EQ(typed_bytes(states[i], guessed), dictionary_bytes(states[i], guessed));
        }
    }
}

TEST(NetStateWire, TankStatesWriteTheBytesOfTheirDictionaries) {
    const std::vector<TankNetState> states = tank_states();
    for (size_t i = 0; i < states.size(); ++i) {
        for (const bool guessed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "state " << i << (guessed ? " guessed" : ""));
            EXPECT_EQ(typed_bytes(states[i], guessed), dictionary_bytes(states[i], guessed));
        }
    }
}

// The weapon is also checked alone, so a fault in its own writer can be told from one in the
// states that contain it.
TEST(NetStateWire, WeaponStatesWriteTheBytesOfTheirDictionaries) {
    for (const WeaponNetState& gun : guns()) {
        Bytes out;
        ValueWriter writer(out);
        gun.write_wire(writer);
        EXPECT_EQ(out, ValueCodec::encode(Variant(gun.to_dictionary())));
    }
}

// Only two fields are compared because whole states could not be: the dead body's position holds
// NaN, which does not come back equal. The shot index of 1 << 40 still shows that the wide integer
// is not cut on the way.
TEST(NetStateWire, TypedBytesReadBackAsTheSameState) {
    for (const PlayerNetState& state : player_states()) {
        Variant back;
        // A failed decode must end the test here, since the lines below read the result as a
        // dictionary.
        ASSERT_TRUE(ValueCodec::decode(typed_bytes(state, true), back, nullptr));
        EXPECT_TRUE(PredictedBody::inputs_guessed(back.as_dictionary()));
        const PlayerNetState read = PlayerNetState::from_dictionary(back.as_dictionary());
        EXPECT_EQ(read.state_name, state.state_name);
        EXPECT_EQ(read.gun.shot_index, state.gun.shot_index);
    }
}

}  // namespace
}  // namespace tarvik
