// The soldier's prediction hooks: a captured state resumes the simulation exactly, the
// comparison and the sorting of a mismatch, replays that make no sound, shot or event, a server
// death and respawn taken silently, and the client attaching prediction to its own soldier only.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "../vehicles/tank_rig.h"
#include "engine/core/log.h"
#include "game/components/prediction_component.h"
#include "game/player/player.h"
#include "game/weapons/weapon_handler.h"
#include "soldier_rig.h"

namespace tarvik {
namespace {

using testing::SoldierRig;
using testing::TankRig;

// These aliases name the two buttons the scripted frames combine with a bitwise or.
constexpr uint32_t JUMP = PlayerInput::JUMP;
constexpr uint32_t FIRE = PlayerInput::FIRE;

// The third argument stays 0, as in SoldierRig::step, so a frame built here is the same input as
// one the rig sends with the same buttons and stick.
uint32_t frame_of(uint32_t buttons, float axis_x) {
    return PlayerInput::encode(buttons, axis_x, 0.0f);
}

// A run, a jump with a cut, a fire burst and a landing.
std::vector<uint32_t> script() {
    // The script is 46 frames, about 0.77 s at 60 steps a second. JUMP goes up after six frames,
    // while the soldier is still rising, which gives the cut. FIRE is then down on i = 0, 4, ...
    // 28: i = 0 continues the hold from the loop before, and the other seven are new presses.
    std::vector<uint32_t> frames;
    for (int i = 0; i < 10; ++i) frames.push_back(frame_of(0, 1.0f));
    for (int i = 0; i < 6; ++i) frames.push_back(frame_of(JUMP | FIRE, 1.0f));
    for (int i = 0; i < 30; ++i) frames.push_back(frame_of(i % 4 == 0 ? FIRE : 0, -0.5f));
    return frames;
}

TEST(PlayerPrediction, ACapturedStateResumesTheSimulationExactly) {
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    // Five neutral steps let the soldier settle, and they leave a neutral frame in p->input, which
    // the replay below also starts from.
    rig.step(p, 0, 0.0f, 5);
    const Dictionary start = p->capture_net_state();
    const std::vector<uint32_t> frames = script();

    // The live run, one state per step.
    std::vector<Dictionary> live;
    for (uint32_t frame : frames) {
        // The order is input, step, capture, so live[i] is the state at the end of step i and can
        // be compared with the same index of the replay.
        p->input->advance(frame);
        rig.graph.step_physics(1);
        live.push_back(p->capture_net_state());
    }
    // Back to the start, the same frames replayed: every step ends in the same state.
    p->apply_net_state(start);
    // The replay has an input object of its own, because p->input already stands on the script's
    // last frame. Frame 0 makes both runs go from neutral to frames[0].
    std::shared_ptr<PlayerInput> replay = PlayerInput::from_frame(0);
    for (size_t i = 0; i < frames.size(); ++i) {
        replay->advance(frames[i]);
        // replay_step moves only this soldier and the graph does not step, so the step length is
        // passed in. It has to equal the live step, or positions and timers would drift apart.
        p->replay_step(*replay, SoldierRig::STEP);
        const Dictionary again = p->capture_net_state();
        for (const char* key : {"position", "velocity", "state", "on_floor", "shot_index", "ammo",
                                "air_jumps", "facing"}) {
            // The keys hold vectors, names, numbers and flags; comparing their text lets one line
            // serve them all and prints both values on a failure.
            EXPECT_EQ(again.get(key).to_string(), live[i].get(key).to_string())
                << "step " << i << " " << key;
        }
    }
}

TEST(PlayerPrediction, TheComparisonAndTheSortingOfAMismatch) {
    // `change` is a plain function pointer, so the lambdas can capture nothing and work only on
    // the two dictionaries. `overridden` is read only in rows where `matches` is false.
    struct Case {
        const char* what;
        void (*change)(Dictionary& predicted, Dictionary& server);
        bool matches;
        bool overridden;
    };
    // A mismatch is either a misprediction, where both sides saw the same events and drifted
    // apart, or an override, where the server did something the client could not foresee.
    const Case cases[] = {
        {"0.4 px off",
         [](Dictionary&, Dictionary& s) {
             // The tolerance passed below is 0.5 px, so 0.4 still matches, while 0.6 in the next
             // row does not.
             s.set("position", s.get("position").to_vector2() + Vector2{0.4f, 0.0f});
         },
         true, false},
        {"0.6 px off is a misprediction",
         [](Dictionary&, Dictionary& s) {
             s.set("position", s.get("position").to_vector2() + Vector2{0.6f, 0.0f});
         },
         false, false},
        {"a death on the server", [](Dictionary&, Dictionary& s) { s.set("state", "Dead"); }, false,
         true},
        {"a push by the camera frame",
         [](Dictionary&, Dictionary& s) { s.set("frame_clamps", int64_t{1}); }, false, true},
        {"a weapon picked up",
         [](Dictionary&, Dictionary& s) { s.set("weapon", "resources/weapons/shotgun"); }, false,
         true},
        {"ammunition given",
         [](Dictionary&, Dictionary& s) { s.set("ammo", s.get("ammo").to_int() + 5); }, false,
         true},
        {"driving on both sides, far apart",
         [](Dictionary& m, Dictionary& s) {
             m.set("driving", true);
             s.set("driving", true);
             // Position does not count while both sides drive: even 90 px apart is a match. The
             // shot count still does, as the next row shows.
             s.set("position", s.get("position").to_vector2() + Vector2{90.0f, 0.0f});
         },
         true, false},
        {"driving on both sides, a shot apart",
         [](Dictionary& m, Dictionary& s) {
             m.set("driving", true);
             s.set("driving", true);
             s.set("shot_index", s.get("shot_index").to_int() + 1);
         },
         false, false},
        {"seated on the server only",
         [](Dictionary&, Dictionary& s) {
             // Here only one side drives, so the exemption for driving does not apply, and the
             // difference in seating itself makes this an override.
             s.set("driving", true);
             s.set("position", s.get("position").to_vector2() + Vector2{5.0f, 0.0f});
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TankRig rig;
        Player* p = rig.add_player(0, {0.0f, 0.0f}, true);
        rig.step(3);
        Dictionary predicted = p->capture_net_state();
        // Both sides start equal, so whatever the row changes is the sole cause of the result.
        Dictionary server = predicted;
        c.change(predicted, server);
        EXPECT_EQ(p->net_state_matches(predicted, server, 0.5), c.matches);
        if (!c.matches) {
            EXPECT_EQ(p->net_state_overridden(predicted, server), c.overridden);
        }
    }
}

// The push count is not judged by comparing the two dictionaries. Both say 2 here, yet the result
// is an override, so the count must be held against the one the soldier knew before. The 0.6 px
// row above leaves the count alone and stays a misprediction.
TEST(PlayerPrediction, AServerPushSinceTheLastAckMakesAnyMismatchAnOverride) {
    TankRig rig;
    Player* p = rig.add_player(0, {0.0f, 0.0f}, true);
    rig.step(3);
    Dictionary predicted = p->capture_net_state();
    Dictionary server = predicted;
    server.set("frame_clamps", int64_t{2});
    predicted.set("frame_clamps", int64_t{2});  // the client foresaw the count...
    server.set("position", server.get("position").to_vector2() + Vector2{3.0f, 0.0f});
    EXPECT_FALSE(p->net_state_matches(predicted, server, 0.5));
    EXPECT_TRUE(p->net_state_overridden(predicted, server));  // ...but the count moved since
}

TEST(PlayerPrediction, AReplayMakesNoSoundShotOrEvent) {
    TankRig rig;
    Player* p = rig.add_player(0, {0.0f, 0.0f}, true);
    rig.step(3);
    int fired = 0;
    p->weapon_handler->fired.connect([&](WeaponData*, Vector2, Vector2) { ++fired; });
    // The count is compared with a baseline taken after the settling steps, so its starting value
    // does not matter.
    const int64_t shots_before = p->weapon_handler->shot_index();
    // Whatever the set-up logged or played is dropped, so anything found at the end came from the
    // replay.
    rig.log->clear();
    rig.sounds->keys.clear();

    std::shared_ptr<PlayerInput> replay = PlayerInput::from_frame(0);
    for (uint32_t frame : script()) {
        replay->advance(frame);
        p->replay_step(*replay, SoldierRig::STEP);
    }
    EXPECT_LT(p->global_position().y, 0.5f);                   // it did jump and land
    // The shot count has to advance in a replay, since it is part of the compared state and would
    // otherwise mismatch on the next ack. Only the outward effects are held back: the `fired`
    // signal, the sound and the logged events.
    EXPECT_GT(p->weapon_handler->shot_index(), shots_before);  // the shots were counted
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(rig.sounds->keys.empty());
    EXPECT_TRUE(rig.log->lines.empty());
}

TEST(PlayerPrediction, ServerDeathAndRespawnAreTakenSilentlyOnAClient) {
    SoldierRig rig;
    // Mode and local slot are set before the soldier is added, because they decide whether it is
    // predicted.
    rig.net->set_mode(Net::Mode::CLIENT);
    rig.net->set_local_slot(0);
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    const int lives = rig.state->players[0].lives;
    rig.log->clear();

    Dictionary dead = p->capture_net_state();
    dead.set("state", "Dead");
    // The enum is stored as a 64-bit integer, the form whole numbers take in these state
    // dictionaries.
    dead.set("death_type", static_cast<int64_t>(Damage::Type::EXPLOSION));
    p->apply_net_state(dead);
    EXPECT_EQ(p->machine->current_name(), "Dead");
    EXPECT_FALSE(p->hurtbox->enabled());

    // The respawn state is built from the dead one, so death_type is still in it; the change of
    // `state` alone has to bring the soldier back.
    Dictionary alive = dead;
    alive.set("state", "Idle");
    alive.set("position", Vector2{120.0f, 0.0f});
    // The value is the time left in seconds: 1.5 must both set the flag and load the timer.
    alive.set("invincible", 1.5);
    p->apply_net_state(alive);
    EXPECT_EQ(p->machine->current_name(), "Idle");
    EXPECT_FLOAT_EQ(p->global_position().x, 120.0f);
    EXPECT_TRUE(p->is_invincible);
    EXPECT_NEAR(p->life.invincible_timer(), 1.5, 1e-9);

    // Entering Dead through a server state must not spend a life here as well.
    EXPECT_EQ(rig.state->players[0].lives, lives);
    EXPECT_TRUE(rig.log->lines.empty());
    EXPECT_FALSE(p->replaying);
}

TEST(PlayerPrediction, AHostileAckTakesTheDocumentedDefaultsAndSaysSo) {
    SoldierRig rig;
    rig.net->set_mode(Net::Mode::CLIENT);
    rig.net->set_local_slot(0);
    Player* p = rig.add_player({60.0f, 0.0f});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->prediction);
    // The set-up moves each value away from the default it should fall back to: x is not 0, facing
    // is -1, armour is 2 and invincibility is running. A default that was not applied would show.
    rig.step(p, 0, -1.0f, 6);
    p->life.set_armor(2);
    p->start_invincibility(1.0);
    // One more step records a state that already has the armour and invincibility, so the newest
    // history entry includes them.
    rig.step(p, 0, -1.0f, 1);
    ASSERT_EQ(p->facing, -1);
    ASSERT_NE(p->weapon_handler->weapon(), nullptr);

    Dictionary ack = p->capture_net_state();
    ack.erase("position");
    ack.set("state", Vector2());
    // The stance has the right type and is only out of range, so it is clamped to the last one,
    // prone, and is not named in the warning.
    ack.set("stance", int64_t{9});
    ack.set("armor", 2.5);
    ack.set("facing", "left");
    // NaN is a double, so a type check alone would let it through; it has to be treated as
    // unusable too.
    ack.set("invincible", std::numeric_limits<double>::quiet_NaN());
    ack.set("weapon", int64_t{3});
    LogCapture log;
    // The ack is for the newest recorded tick, so no later steps are replayed over the defaults
    // checked below.
    EXPECT_TRUE(p->prediction->reconcile(p->prediction->history().back().tick, ack));

    // The origin, the stance clamped to prone, unarmoured, facing right, unarmed, not
    // invincible; the state it had stays, since no usable name came.
    EXPECT_FLOAT_EQ(p->global_position().x, 0.0f);
    EXPECT_EQ(p->stance, Player::Stance::PRONE);
    EXPECT_EQ(p->armor, 0);
    EXPECT_EQ(p->facing, 1);
    EXPECT_EQ(p->weapon_handler->weapon(), nullptr);
    EXPECT_FALSE(p->is_invincible);
    EXPECT_EQ(p->machine->current_name(), "Run");
    // All the bad keys share one line, so a broken state does not write a line per key.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(
        log.contains("Player: the server's state lacks or mistypes position, state, "
                     "armor, facing, invincible, weapon; defaults are used"))
        << log.lines().front();
}

TEST(PlayerPrediction, AClientPredictsItsOwnSoldierOnly) {
    struct Case {
        const char* what;
        Net::Mode mode;
        int slot;
        bool predicted;
    };
    // The local slot is 1 in every row, so the last two differ only in whose soldier it is.
    const Case cases[] = {
        {"alone", Net::Mode::SOLO, 0, false},
        {"the room server", Net::Mode::SERVER, 0, false},
        {"a client's own soldier", Net::Mode::CLIENT, 1, true},
        {"a client's partner", Net::Mode::CLIENT, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoldierRig rig;
        rig.net->set_mode(c.mode);
        rig.net->set_local_slot(1);
        Player* p = rig.add_player({0.0f, 0.0f}, c.slot);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->is_predicted(), c.predicted);
        // The history checks need the component, so rows without prediction end here.
        if (!c.predicted) continue;
        EXPECT_EQ(p->get_node("Prediction"), p->prediction.get());
        // It records the state after every step.
        const size_t recorded = p->prediction->history().size();
        rig.step(p, 0, 1.0f, 3);
        EXPECT_EQ(p->prediction->history().size(), recorded + 3);
        EXPECT_EQ(p->prediction->history().back().tick, rig.net->tick);
    }
}

}  // namespace
}  // namespace tarvik
