// A soldier on the live controls plays the sandbox as a player would, through the real scenes:
// picks up and fires every weapon, shoots a target dead, throws a grenade that explodes, knifes a
// target at close range, and boards, drives and leaves the mini tank. Each step goes through the
// input actions only.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../level/sandbox_rig.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/data/weapon_data.h"
#include "game/pickups/weapon_pickup.h"
#include "game/player/player.h"
#include "game/vehicles/mini_tank.h"
#include "game/vehicles/vehicle_spawn.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::SandboxRig;

int count_lines(const SandboxRig& rig, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(rig.log->lines.begin(), rig.log->lines.end(),
                      [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

/// Holds `action` for `steps` fixed steps, then lets it go.
void hold(SandboxRig& rig, const char* action, int steps) {
    Input::of(rig.graph).action_press(action);
    rig.graph.step_physics(steps);
    Input::of(rig.graph).action_release(action);
    rig.graph.step_physics(1);
}

struct Playthrough : ::testing::Test {
    void SetUp() override {
        ASSERT_NE(rig.sandbox, nullptr);
        player = rig.sandbox->player();
        ASSERT_NE(player, nullptr);
        rig.graph.step_physics(30);  // everything settles
    }

    /// The soldier standing on the floor at `x`, facing right.
    void stand_at(float x) {
        player->set_global_position({x, 224.0f});
        rig.graph.step_physics(5);
    }

    SandboxRig rig;
    Player* player = nullptr;
};

TEST_F(Playthrough, ThePistolShootsATargetDead) {
    stand_at(780.0f);
    hold(rig, "fire", 120);
    rig.graph.step_physics(60);
    EXPECT_GE(count_lines(rig, "weapon_fired(0"), 3);
    EXPECT_GE(count_lines(rig, "enemy_killed("), 1);
}

TEST_F(Playthrough, EveryWeaponLyingInTheSandboxIsPickedUpAndFires) {
    const LogCapture log;
    std::vector<WeaponPickup*> crates;
    for (const auto& child : rig.sandbox->get_node("Entities/Pickups")->children()) {
        if (auto* crate = dynamic_cast<WeaponPickup*>(child.get())) crates.push_back(crate);
    }
    ASSERT_EQ(crates.size(), 9u);
    for (WeaponPickup* crate : crates) {
        const std::shared_ptr<WeaponData> weapon = crate->weapon();
        ASSERT_NE(weapon, nullptr);
        player->set_global_position(crate->global_position());
        rig.graph.step_physics(2);
        ASSERT_EQ(player->weapon_handler->weapon(), weapon) << weapon->id;
        const int before = count_lines(rig, "weapon_fired(0");
        hold(rig, "fire", 30);
        EXPECT_GT(count_lines(rig, "weapon_fired(0"), before) << weapon->id;
        rig.graph.step_physics(60);  // the shots end by themselves
    }
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
    }
}

TEST_F(Playthrough, AThrownGrenadeExplodes) {
    stand_at(300.0f);
    hold(rig, "grenade", 2);
    rig.graph.step_physics(120);
    EXPECT_EQ(count_lines(rig, "grenade_thrown(0"), 1);
    EXPECT_EQ(count_lines(rig, "explosion("), 1);
}

TEST_F(Playthrough, FireNextToATargetBringsOutTheKnife) {
    stand_at(885.0f);  // the first target stands at 900
    // One strike fells this target, and the gun is free again once the knife's block (0.12 s)
    // is over: fire is held for less than that.
    hold(rig, "fire", 6);
    EXPECT_GE(count_lines(rig, "melee_performed(0"), 1);
    EXPECT_EQ(count_lines(rig, "weapon_fired(0"), 0);
}

TEST_F(Playthrough, TheTankIsBoardedDrivenAndLeft) {
    auto* spawn = rig.sandbox->get_node_as<VehicleSpawn>("Entities/VehicleSpawn1");
    ASSERT_NE(spawn, nullptr);
    auto* tank = dynamic_cast<MiniTank*>(spawn->vehicle());
    ASSERT_NE(tank, nullptr);
    stand_at(tank->global_position().x - 4.0f);
    hold(rig, "vehicle_exit", 1);
    ASSERT_EQ(tank->driver(), player);
    EXPECT_EQ(count_lines(rig, "vehicle_entered(0"), 1);

    const float start = tank->global_position().x;
    hold(rig, "move_right", 60);
    EXPECT_GT(tank->global_position().x, start + 30.0f);

    hold(rig, "vehicle_exit", 1);
    EXPECT_EQ(tank->driver(), nullptr);
    EXPECT_EQ(count_lines(rig, "vehicle_exited(0"), 1);
    rig.graph.step_physics(60);
    EXPECT_TRUE(player->is_alive());
    EXPECT_TRUE(player->input_enabled);
}

}  // namespace
}  // namespace tarvik
