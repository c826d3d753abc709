// The tank's prediction hooks: what the comparison looks at, a replay that makes no sound, shell
// or recoil return, and a client that predicts the tank only while its own player drives it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "game/components/prediction_component.h"
#include "game/net/net_level_adapter.h"
#include "game/net/net_registry.h"
#include "game/weapons/weapon_handler.h"
#include "tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

constexpr uint32_t JUMP = PlayerInput::JUMP;
constexpr uint32_t FIRE = PlayerInput::FIRE;
constexpr double STEP = 1.0 / 60.0;

// Each case edits one copy of a captured state and leaves the other alone, then asks
// net_state_matches with a tolerance of 0.5 px. The rig is built anew for every case, so no edit
// carries over into the next.
TEST(MiniTankPrediction, TheComparisonLooksAtPositionStateAndShotsOnly) {
    struct Case {
        const char* what;
        void (*change)(Dictionary& server);
        bool matches;
    };
    const Case cases[] = {
        {"velocity, facing, barrel and timers",
         [](Dictionary& s) {
             // All five fields change in one case, so the test fails as soon as a difference in
             // one of them counts as a mismatch.
             s.set("velocity", Vector2{40.0f, -3.0f});
             s.set("facing", int64_t{-1});
             s.set("cannon_angle", -0.7);
             s.set("coyote", 0.05);
             s.set("collision_mask", int64_t{0});
         },
         true},
        {"0.4 px off",
         [](Dictionary& s) {
             // 0.4 px on y stays under the 0.5 passed below; the next case puts 0.6 px on x, just
             // over it. Together they bracket the tolerance.
             s.set("position", s.get("position").to_vector2() + Vector2{0.0f, 0.4f});
         },
         true},
        {"0.6 px off",
         [](Dictionary& s) {
             s.set("position", s.get("position").to_vector2() + Vector2{0.6f, 0.0f});
         },
         false},
        {"another state", [](Dictionary& s) { s.set("state", "Destroyed"); }, false},
        {"a cannon shot apart",
         [](Dictionary& s) {
             Dictionary cannon = s.get("cannon").to_dictionary();
             // A difference of a single shot is already a mismatch; the 0.5 given for the position
             // does not absorb it.
             cannon.set("shot_index", cannon.get("shot_index").to_int() + 1);
             s.set("cannon", cannon);
         },
         false},
        {"a lob shot apart",
         [](Dictionary& s) {
             Dictionary lob = s.get("lob").to_dictionary();
             lob.set("shot_index", lob.get("shot_index").to_int() + 1);
             s.set("lob", lob);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TankRig rig;
        MiniTank* tank = rig.add_tank();
        const Dictionary predicted = tank->capture_net_state();
        // Both states start out equal, so the edit made by the case is the one difference between
        // them. The cases that expect a mismatch rely on predicted staying as it was.
        Dictionary server = predicted;
        c.change(server);
        EXPECT_EQ(tank->net_state_matches(predicted, server, 0.5), c.matches);
    }
}

TEST(MiniTankPrediction, WithoutADriverThereIsNothingToReplay) {
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    rig.step();
    EXPECT_EQ(tank->net_input_frame(), 0u);
    const Vector2 before = tank->global_position();
    std::shared_ptr<PlayerInput> replay =
        PlayerInput::from_frame(PlayerInput::encode(JUMP, 1.0f, 0.0f));
    tank->replay_step(*replay, STEP);
    EXPECT_EQ(tank->global_position(), before);
}

TEST(MiniTankPrediction, AReplayIsSilentSpawnsNoShellAndKeepsTheRecoil) {
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    Player* p = rig.add_player(0, {0.0f, 0.0f});
    // A replay needs a driver aboard; without one replay_step leaves the tank where it is, as the
    // test above shows.
    tank->board(p);
    rig.step(3);
    // Two captures of the same moment: the dictionary is the form apply_net_state takes back, the
    // typed one gives the fields that the checks compare.
    const Dictionary start = tank->capture_net_state();
    const TankNetState typed_start = tank->capture_state();
    // Placed by hand 4 px behind its rest position, as in the middle of a recoil. A replay that
    // restarted the recoil or let it settle would move the cannon off this spot.
    const Vector2 recoiled = tank->cannon_rest_position() + Vector2{-4.0f, 0.0f};
    tank->cannon->set_position(recoiled);
    int fired = 0;
    for (WeaponHandler* gun : {tank->cannon_handler, tank->lob_handler}) {
        // One counter serves both guns, so a shot announced by either handler shows up in it.
        gun->fired.connect([&](WeaponData*, Vector2, Vector2) { ++fired; });
    }
    // Boarding and the three steps may have left sounds and events behind. They are dropped here
    // so that the empty checks below speak for the replay alone.
    rig.sounds->keys.clear();
    rig.log->clear();

    std::shared_ptr<PlayerInput> replay = PlayerInput::from_frame(0);
    for (int i = 0; i < 20; ++i) {
        // JUMP is held for i = 0, 1 and 2, then FIRE alone for the other 17 steps, with the axis
        // right throughout. That is 20 steps of 1/60 s, a third of a second.
        replay->advance(PlayerInput::encode(i < 3 ? JUMP | FIRE : FIRE, 1.0f, 0.0f));
        tank->replay_step(*replay, STEP);
    }
    // These two checks prove that the replay did real work: the tank drove and the cannon counted
    // shots. Without them the silence checked next could come from a replay that did nothing.
    EXPECT_GT(tank->global_position().x, typed_start.position.x);
    EXPECT_GT(tank->cannon_handler->shot_index(), typed_start.cannon->shot_index);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(rig.sound_count("tank_jump"), 0);
    EXPECT_TRUE(rig.sounds->keys.empty());
    EXPECT_TRUE(rig.log->lines.empty());
    EXPECT_EQ(tank->cannon->position(), recoiled);
    // The rig has fed this player frame 0 all along. Had the replay's input stayed in place, its
    // last frame, with FIRE and the axis held, would be read here.
    EXPECT_EQ(p->input->current_frame(), 0u);  // the driver's own input is back

    // And the captured state puts the tank back where it was.
    tank->apply_net_state(start);
    EXPECT_EQ(tank->global_position(), typed_start.position);
    EXPECT_EQ(tank->cannon_handler->shot_index(), typed_start.cannon->shot_index);
    EXPECT_EQ(tank->capture_state().lob, typed_start.lob);
}

TEST(MiniTankPrediction, AHostileAckTakesTheDocumentedDefaultsAndSaysSo) {
    TankRig rig;
    // The tank stands at x = 200 and is turned left below, so that falling back to the origin and
    // to facing right is a visible change.
    MiniTank* tank = rig.add_tank({200.0f, 0.0f});
    Player* p = rig.add_player(0, {200.0f, 0.0f});
    tank->board(p);
    rig.step(3);
    tank->set_facing(-1);
    const TankNetState before = tank->capture_state();
    // Both gun states must be present, or the comparisons at the end could pass by matching two
    // empty ones.
    ASSERT_TRUE(before.cannon && before.lob);
    ASSERT_EQ(before.facing, -1);

    Dictionary ack = tank->capture_net_state();
    ack.set("position", "far away");
    // Zero is the right type but no direction. It ends as 1, yet facing is not among the names in
    // the logged line, which lists the missing or mistyped keys.
    ack.set("facing", int64_t{0});
    ack.erase("cannon");
    ack.set("lob", int64_t{1});
    // Opened after the setup, so that the count of one line below covers what apply_net_state
    // logs: a single line for all three bad keys.
    LogCapture log;
    tank->apply_net_state(ack);

    // The origin and facing right; both guns are left as they were.
    EXPECT_FLOAT_EQ(tank->global_position().x, 0.0f);
    EXPECT_EQ(tank->facing, 1);
    EXPECT_EQ(tank->capture_state().cannon, before.cannon);
    EXPECT_EQ(tank->capture_state().lob, before.lob);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(
        "MiniTank: the server's state lacks or mistypes position, cannon, lob; defaults are used"))
        << log.lines().front();
}

TEST(MiniTankPrediction, AClientPredictsTheTankWhileItsOwnPlayerDrives) {
    TankRig rig;
    rig.net->set_mode(Net::Mode::CLIENT);
    rig.net->set_local_slot(0);
    MiniTank* tank = rig.add_tank();
    Player* mine = rig.add_player(0, {20.0f, 0.0f});
    Player* partner = rig.add_player(1, {-20.0f, 0.0f});
    // A puppet, as the client's level adapter makes every entity.
    NetLevelAdapter::puppet_entity(*tank, NetRegistry::tracks_of(*tank));
    ASSERT_TRUE(tank->is_disabled());

    // Slot 1 is the partner and the local slot is 0, so this entry must leave the tank a puppet.
    // The events are emitted by hand; board() is not called in this test.
    rig.events->vehicle_entered.emit(1, tank);
    EXPECT_FALSE(tank->prediction);
    EXPECT_TRUE(tank->is_disabled());
    rig.events->vehicle_exited.emit(1, tank);

    rig.events->vehicle_entered.emit(0, tank);
    PredictionComponent* first = tank->prediction.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), tank);
    EXPECT_FALSE(tank->is_disabled());
    EXPECT_TRUE(tank->is_physics_processing());
    const float x = tank->global_position().x;
    rig.hold(mine, 0, 1.0f);
    rig.step(2);
    // One history entry for each of the two physics steps since the local player entered.
    EXPECT_EQ(first->history().size(), 2u);
    EXPECT_GT(tank->global_position().x, x) << "the driven tank steps itself";
    rig.release(mine);

    rig.events->vehicle_exited.emit(0, tank);
    // The tank lets go of its component at once, although the component itself lasts until the
    // frame ends. The pointer in first is not used past this point.
    EXPECT_FALSE(tank->prediction);
    EXPECT_TRUE(tank->is_disabled()) << "a puppet again";
    rig.step();  // the component goes at the end of the frame

    rig.events->vehicle_entered.emit(0, tank);
    ASSERT_TRUE(tank->prediction);
    EXPECT_TRUE(tank->prediction->history().empty());  // a fresh one
    EXPECT_NE(mine, partner);
    rig.net->set_mode(Net::Mode::SERVER);
}

}  // namespace
}  // namespace tarvik
