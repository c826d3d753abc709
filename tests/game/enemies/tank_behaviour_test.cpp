// The tank: it rolls up to its preferred distance, aims under its sign and lobs a salvo of
// shells on the high arc with a fresh spread each, recoiling at every shot; it stops at a
// ledge, and a salvo whose target is gone ends without a shot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemy_rig.h"
#include "engine/resource/resource_loader.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ballistics.h"
#include "game/enemies/tank_aim.h"
#include "game/enemies/tank_data.h"
#include "game/enemies/tank_state.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::EnemyRig;
using testing::StandInPlayer;

constexpr const char* TANK = "scenes/enemies/tank/tank";

std::shared_ptr<TankData> tank_record() {
    auto d = std::make_shared<TankData>();
    d->move_speed = 60;
    d->detection_range = 400;
    d->attack_range = 200;
    d->burst_count = 2;
    d->burst_interval = 0.5;
    d->attack_cooldown = 2.0;
    d->weapon = ResourceLoader::load_record<WeaponData>("resources/weapons/tank_shell");
    return d;
}

struct TankRig : EnemyRig {
    Enemy* tank(const std::shared_ptr<EnemyData>& d, Vector2 at, int facing = 1) {
        Enemy* e = spawn(TANK, at, facing, [&](Enemy& enemy) { enemy.data = d; });
        if (e != nullptr) {
            e->weapon_handler->fired.connect([this, e](WeaponData*, Vector2 origin, Vector2 dir) {
                shots.push_back({steps, origin, dir, e->velocity().x});
            });
            e->machine->state_changed.connect([this, e](const std::string&, const std::string& to) {
                if (to == "Aim") {
                    aim_steps.push_back(steps);
                    aim_x.push_back(e->position().x);
                }
            });
        }
        return e;
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            graph.step_physics(1);
        }
    }
    struct Shot {
        int step;
        Vector2 origin, direction;
        float speed_before;
    };
    std::vector<Shot> shots;
    std::vector<int> aim_steps;
    std::vector<float> aim_x;
    int steps = 0;
};

double elevation_onto(Vector2 from, float x, const WeaponData& w) {
    return TankState::elevation_of(
        EnemyBallistics::solve_or_lob(from, {x, 0.0f}, static_cast<float>(w.projectile_speed),
                                      static_cast<float>(w.projectile_gravity), true));
}

TEST(TankBehaviour, AdvancesToItsDistanceAndLobsASalvo) {
    TankRig rig;
    rig.add_player({0, 0});
    auto record = tank_record();
    record->attack_range = 150;  // it aims where it stops
    Enemy* tank = rig.tank(record, {-330, 0});
    ASSERT_NE(tank, nullptr);
    for (int i = 0; i < 400 && rig.shots.size() < 2; ++i) rig.run(1);
    ASSERT_EQ(rig.shots.size(), 2u);
    ASSERT_EQ(rig.aim_steps.size(), 1u);
    // It rolled up to 150 px, then aimed (braking as it does).
    EXPECT_NEAR(rig.aim_x[0], -150.0f, 1.5f);
    // The first shell leaves after the 0.45 s warning, the second one burst interval later.
    EXPECT_EQ(rig.shots[0].step - rig.aim_steps[0], 27);
    EXPECT_EQ(rig.shots[1].step - rig.shots[0].step, 30);
    const WeaponData& shell = *tank->data->weapon;
    for (const auto& shot : rig.shots) {
        const double up = TankState::elevation_of(shot.direction);
        EXPECT_GT(up, 45.0);  // the high arc
        // Onto the player's feet, give or take the 10 px spread. The shell leaves the muzzle
        // of the barrel already turned to the solution, up to a pixel away from where it was
        // solved from, hence the pixel more each way.
        const double a = elevation_onto(shot.origin, -11.0f, shell);
        const double b = elevation_onto(shot.origin, 11.0f, shell);
        EXPECT_GE(up, std::min(a, b) - 0.01);
        EXPECT_LE(up, std::max(a, b) + 0.01);
    }
    EXPECT_NE(rig.shots[0].direction.x, rig.shots[1].direction.x);  // a fresh spread
    // Each shot pushes it back at 40 px/s, braking at 120 px/s².
    rig.run(1);
    EXPECT_TRUE(tank->machine->is_in("Advance"));
    EXPECT_FALSE(tank->telegraph->is_visible());
}

TEST(TankBehaviour, RecoilsAtEveryShotAndShowsItsSignOnlyWhileAiming) {
    TankRig rig;
    rig.add_player({0, 0});
    Enemy* tank = rig.tank(tank_record(), {-150, 0});
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return tank->machine->is_in("Aim"); }, 60));
    EXPECT_TRUE(tank->telegraph->is_visible());
    for (int i = 0; i < 60 && rig.shots.empty(); ++i) rig.run(1);
    ASSERT_EQ(rig.shots.size(), 1u);
    EXPECT_FALSE(tank->telegraph->is_visible());
    EXPECT_FLOAT_EQ(tank->velocity().x, -40.0f);
    rig.run(6);
    EXPECT_NEAR(tank->velocity().x, -40.0f + 6 * 2.0f, 0.01f);
}

TEST(TankBehaviour, ARefusedShellStillRecoilsAndCounts) {
    TankRig rig;
    rig.add_player({0, 0});
    auto record = tank_record();
    record->burst_interval = 0.1;  // faster than the gun's 0.5 s: the second shell is refused
    int shakes = 0;
    rig.events->screen_shake.connect([&](float, float) { ++shakes; });
    Enemy* tank = rig.tank(record, {-150, 0});
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return tank->machine->is_in("Aim"); }, 60));
    rig.run(27 + 6);
    EXPECT_EQ(rig.shots.size(), 1u);
    EXPECT_EQ(shakes, 2);
    EXPECT_TRUE(tank->machine->is_in("Advance"));   // the salvo of two is over
    EXPECT_NEAR(tank->velocity().x, -40.0f, 2.5f);  // pushed back again by the refused one
}

TEST(TankBehaviour, StopsAtALedge) {
    TankRig rig;
    rig.add_player({2300, 0});  // beyond the floor's end at 2000
    Enemy* tank = rig.tank(tank_record(), {1900, 0});
    ASSERT_NE(tank, nullptr);
    rig.run(300);
    EXPECT_TRUE(tank->is_on_floor());
    EXPECT_LT(tank->position().x, 2000.0f - 10.0f);  // braking, its nose overhangs a little
    EXPECT_GT(tank->position().x, 1950.0f);
}

TEST(TankBehaviour, ASalvoWithNobodyLeftEndsWithoutAShot) {
    TankRig rig;
    StandInPlayer* player = rig.add_player({0, 0});
    Enemy* tank = rig.tank(tank_record(), {-150, 0});
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return tank->machine->is_in("Aim"); }, 60));
    player->alive = false;
    ASSERT_TRUE(rig.step_until([&] { return tank->machine->is_in("Advance"); }, 60));
    EXPECT_TRUE(rig.shots.empty());
    EXPECT_FALSE(tank->telegraph->is_visible());
}

}  // namespace
}  // namespace tarvik
