// MiniTank boarding and leaving: who boards (a fresh vehicle-exit press while touching, or a
// landing from high enough), the lower slot first, no boarding during the cooldown or for a
// player who is dead, hidden or without input; leaving throws the soldier out by the tank's
// facing, invincible and falling, and needs a press of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/transformable.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/state_machine.h"
#include "game/net/net.h"
#include "game/services/events.h"
#include "game/vehicles/mini_tank.h"
#include "tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

constexpr uint32_t EXIT = PlayerInput::VEHICLE_EXIT;

TEST(MiniTankBoarding, BoardsOnAFreshPressWhileTouchingOrALandingFromHighEnough) {
    struct Case {
        const char* name;
        Vector2 at;
        Vector2 velocity;
        bool press;
        bool boards;
    };
    const Case cases[] = {
        {"press while touching", {20.0f, 0.0f}, {0.0f, 0.0f}, true, true},
        {"press out of reach", {90.0f, 0.0f}, {0.0f, 0.0f}, true, false},
        {"landing 20 px above", {0.0f, -20.0f}, {0.0f, 50.0f}, false, true},
        {"landing exactly 12 px above", {0.0f, -12.0f}, {0.0f, 50.0f}, false, true},
        {"landing 8 px above", {0.0f, -8.0f}, {0.0f, 50.0f}, false, false},
        {"walking in", {20.0f, 0.0f}, {60.0f, 0.0f}, false, false},
        {"rising through", {0.0f, -20.0f}, {0.0f, -100.0f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TankRig rig;
        MiniTank* tank = rig.add_tank();
        Player* p = rig.add_player(0, c.at);
        p->set_velocity(c.velocity);
        rig.step();  // the boarding area sees the player from the next step on
        if (c.press) rig.hold(p, EXIT);
        rig.step();
        EXPECT_EQ(tank->driver() == p, c.boards);
        EXPECT_EQ(tank->machine->current_name(), c.boards ? "Driving" : "Empty");
        if (!c.boards) continue;
        EXPECT_FALSE(p->is_visible());
        EXPECT_FALSE(p->input_enabled);
        EXPECT_FALSE(p->is_physics_processing());
        EXPECT_FALSE(p->hurtbox->enabled());
        EXPECT_TRUE(tank->hurtbox->enabled());
        EXPECT_TRUE(tank->health_bar->is_visible());
        EXPECT_EQ(p->global_position(), tank->seat->global_position());
        EXPECT_EQ(rig.sound_count("tank_enter"), 1);
        const std::vector<std::string> expected = {
            "vehicle_entered(0, " + TankRig::text_of(tank) + ")",
            "vehicle_health_changed(" + TankRig::text_of(tank) + ", 14, 14)",
            "announce(VEHICLE_MINI_TANK)"};
        EXPECT_EQ(rig.events_named({"vehicle_entered", "vehicle_health_changed", "announce"}),
                  expected);
    }
}

TEST(MiniTankBoarding, ATankParkedLongWithNobodyNearStillBoardsWhoeverComesToIt) {
    // Both ways in: a press after walking up, and a landing on it from high enough.
    for (const bool press : {true, false}) {
        SCOPED_TRACE(press ? "press" : "landing");
        TankRig rig;
        MiniTank* tank = rig.add_tank();
        Player* p = rig.add_player(0, {90.0f, 0.0f});
        rig.step(60);
        ASSERT_EQ(tank->driver(), nullptr);
        p->set_global_position(press ? Vector2{20.0f, 0.0f} : Vector2{0.0f, -20.0f});
        p->set_velocity(press ? Vector2{} : Vector2{0.0f, 50.0f});
        rig.step();
        if (press) rig.hold(p, EXIT);
        rig.step();
        EXPECT_EQ(tank->driver(), p);
        EXPECT_EQ(tank->machine->current_name(), "Driving");
    }
}

TEST(MiniTankBoarding, TheBoardingPressDoesNotAlsoLeaveAndASecondPressDoes) {
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    Player* p = rig.add_player(0, {20.0f, 0.0f});
    rig.step();
    rig.hold(p, EXIT);
    rig.step(10);  // boards in the first, then the same press is merely held
    EXPECT_EQ(tank->driver(), p);
    rig.release(p);
    rig.step();
    rig.hold(p, EXIT);
    rig.step();
    EXPECT_EQ(tank->driver(), nullptr);
    EXPECT_EQ(tank->machine->current_name(), "Empty");
    EXPECT_EQ(rig.event_count("vehicle_exited"), 1);
}

TEST(MiniTankBoarding, OfTwoQualifyingPlayersTheLowerSlotBoardsAndTheOtherStaysOut) {
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    // Slot 1 comes first in the tree: the order of slots decides, not the order of nodes.
    Player* second = rig.add_player(1, {-20.0f, 0.0f});
    Player* first = rig.add_player(0, {20.0f, 0.0f});
    rig.step();
    rig.hold(first, EXIT);
    rig.hold(second, EXIT);
    rig.step();
    EXPECT_EQ(tank->driver(), first);
    EXPECT_TRUE(second->is_visible());
    EXPECT_TRUE(second->input_enabled);
    rig.release(second);
    rig.step();
    rig.hold(second, EXIT);
    rig.step();
    EXPECT_EQ(tank->driver(), first);
    EXPECT_EQ(rig.event_count("vehicle_entered"), 1);
}

TEST(MiniTankBoarding, NobodyBoardsDuringTheCooldownAfterADriverLeaves) {
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    Player* driver = rig.add_player(0, {0.0f, -30.0f});
    Player* other = rig.add_player(1, {20.0f, 0.0f});
    tank->board(driver);
    tank->exit_vehicle();
    rig.step(30);  // 0.5 s of the 0.6 s cooldown
    rig.hold(other, EXIT);
    rig.step();
    EXPECT_EQ(tank->driver(), nullptr);
    rig.release(other);
    rig.step(8);  // past 0.6 s
    rig.hold(other, EXIT);
    rig.step();
    EXPECT_EQ(tank->driver(), other);
}

TEST(MiniTankBoarding, ADeadHiddenOrInputlessPlayerNeverBoards) {
    struct Case {
        const char* name;
        void (*spoil)(Player&);
    };
    const Case cases[] = {
        {"dead",
         [](Player& p) {
             p.health->kill(HitData::create(
                 {.amount = 1, .type = Damage::Type::BULLET, .team = Damage::Team::ENEMY}));
         }},
        {"hidden", [](Player& p) { p.hide(); }},
        {"input off", [](Player& p) { p.input_enabled = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TankRig rig;
        MiniTank* tank = rig.add_tank();
        Player* p = rig.add_player(0, {0.0f, -20.0f});
        p->set_velocity({0.0f, 50.0f});  // landing from above, and pressing too
        c.spoil(*p);
        EXPECT_FALSE(tank->can_board(p));
        rig.step();
        rig.hold(p, EXIT);
        rig.step();
        EXPECT_EQ(tank->driver(), nullptr);
        tank->board(p);
        EXPECT_EQ(tank->driver(), nullptr);
    }
}

TEST(MiniTankLeaving, TheSoldierIsThrownBackwardsByTheFacingInvincibleAndFalling) {
    struct Case {
        int facing;
        Vector2 launch;
    };
    for (const Case& c : {Case{1, {-40.0f, -280.0f}}, Case{-1, {40.0f, -280.0f}}}) {
        SCOPED_TRACE(c.facing);
        TankRig rig;
        MiniTank* tank = rig.add_tank();
        Player* p = rig.add_player(0, {0.0f, -30.0f});
        p->facing = c.facing;
        rig.graph.step_frame(0.0);  // the player's machine starts
        tank->board(p);
        EXPECT_EQ(tank->facing, c.facing);
        rig.log->clear();
        tank->exit_vehicle();
        EXPECT_EQ(tank->driver(), nullptr);
        EXPECT_EQ(p->global_position(), tank->seat->global_position());
        EXPECT_EQ(p->velocity(), c.launch);
        EXPECT_TRUE(p->is_visible());
        EXPECT_TRUE(p->input_enabled);
        EXPECT_TRUE(p->is_physics_processing());
        EXPECT_TRUE(p->is_invincible);
        EXPECT_DOUBLE_EQ(p->life.invincible_timer(), 0.6);
        EXPECT_EQ(p->machine->current_name(), "Fall");
        EXPECT_FALSE(tank->hurtbox->enabled());
        EXPECT_FALSE(tank->health_bar->is_visible());
        EXPECT_EQ(tank->machine->current_name(), "Empty");
        EXPECT_EQ(rig.sound_count("tank_exit"), 1);
        EXPECT_EQ(rig.events_named({"vehicle_exited"}),
                  std::vector<std::string>{"vehicle_exited(0, " + TankRig::text_of(tank) + ")"});
    }
}

TEST(MiniTankLeaving, ADriverWhoDiesSeatedIsLetGoWithoutALaunch) {
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    Player* p = rig.add_player(0, {0.0f, -30.0f});
    tank->board(p);
    p->health->kill(
        HitData::create({.amount = 1, .type = Damage::Type::BULLET, .team = Damage::Team::ENEMY}));
    EXPECT_EQ(tank->driver(), nullptr);
    EXPECT_EQ(tank->machine->current_name(), "Empty");
    EXPECT_FALSE(p->is_invincible);  // the player's own death handling owns its body now
    EXPECT_EQ(rig.event_count("vehicle_exited"), 1);
    EXPECT_EQ(rig.sound_count("tank_exit"), 0);
    EXPECT_EQ(MiniTank::driven_by(rig.graph, p), nullptr);
}

TEST(MiniTankClient, RelayedSignalsSeatAndReleaseTheDriverAndTheClientDecidesNothing) {
    TankRig rig;
    rig.net->set_mode(Net::Mode::CLIENT);
    MiniTank* tank = rig.add_tank();
    Player* p = rig.add_player(0, {20.0f, 0.0f});
    rig.step();
    rig.hold(p, EXIT);
    rig.step();
    EXPECT_EQ(tank->driver(), nullptr);  // only the room server decides a boarding

    rig.log->clear();
    rig.events->vehicle_entered.emit(1, tank);  // a slot without a player here
    EXPECT_EQ(tank->driver(), nullptr);
    rig.events->vehicle_entered.emit(0, tank);
    EXPECT_EQ(tank->driver(), p);
    EXPECT_EQ(tank->machine->current_name(), "Driving");
    EXPECT_FALSE(p->is_visible());
    EXPECT_EQ(rig.log->lines.size(), 2u);  // the two relayed lines, nothing of the tank's own

    rig.release(p);
    rig.step();
    rig.hold(p, EXIT);
    rig.step();
    EXPECT_EQ(tank->driver(), p);  // nor an exit

    rig.events->vehicle_exited.emit(0, tank);
    EXPECT_EQ(tank->driver(), nullptr);
    EXPECT_EQ(tank->machine->current_name(), "Empty");
    EXPECT_TRUE(p->is_visible());
    EXPECT_EQ(rig.log->lines.size(), 3u);

    // An entry relayed while another driver still sits (its exit was missed) lets that one go.
    Player* partner = rig.add_player(1, {-20.0f, 0.0f});
    rig.events->vehicle_entered.emit(0, tank);
    rig.events->vehicle_entered.emit(1, tank);
    EXPECT_EQ(tank->driver(), partner);
    EXPECT_TRUE(p->is_visible());
    EXPECT_TRUE(p->is_physics_processing());
    rig.net->set_mode(Net::Mode::SERVER);
}

}  // namespace
}  // namespace tarvik
