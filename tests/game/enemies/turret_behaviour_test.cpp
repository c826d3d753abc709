// The turret: the charge that swings the barrel to the start of its arc, the sweep that fires
// along the barrel, the rest, the next sweep the other way; the mirror image facing left; one
// sweep direction when alternation is off; a turret without a barrel still gets to fire.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemy_rig.h"
#include "engine/resource/resource_loader.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/turret_data.h"
#include "game/enemies/turret_state.h"
#include "game/enemies/turret_telegraph.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::EnemyRig;

constexpr const char* TURRET = "scenes/enemies/turret/turret";

std::shared_ptr<TurretData> turret_record(bool alternate = true) {
    auto d = std::make_shared<TurretData>();
    d->detection_range = 240;
    d->detection_height = 90;
    d->alternate_sweep = alternate;
    d->weapon = ResourceLoader::load_record<WeaponData>("resources/weapons/turret_gun");
    return d;
}

struct TurretRig : EnemyRig {
    Enemy* turret(const std::shared_ptr<EnemyData>& d, int facing = 1, bool with_barrel = true) {
        Enemy* e = spawn(TURRET, {0, 0}, facing, [&](Enemy& enemy) {
            enemy.data = d;
            if (!with_barrel) {
                enemy.get_node("Visual")->remove_child(enemy.get_node("Visual/Barrel"));
            }
        });
        if (e != nullptr) {
            e->weapon_handler->fired.connect(
                [this](WeaponData*, Vector2, Vector2 dir) { shots.push_back(dir); });
            e->machine->state_changed.connect([this](const std::string&, const std::string& to) {
                entered.push_back({to, steps});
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
    bool run_until_in(Enemy* e, const char* name, int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (e->machine->is_in(name)) return true;
            run(1);
        }
        return e->machine->is_in(name);
    }
    double degrees(Enemy* e) const {
        return dynamic_cast<TurretState*>(e->machine->state("Idle"))->barrel_degrees();
    }
    struct Entry {
        std::string state;
        int step;
    };
    std::vector<Vector2> shots;
    std::vector<Entry> entered;
    int steps = 0;
};

/// Degrees of a shot above the horizontal, on the side it flies to.
double up_of(Vector2 d) {
    return std::atan2(-d.y, std::abs(d.x)) * 180.0 / 3.14159265358979;
}

TEST(TurretBehaviour, ChargesSweepsRestsAndSweepsBack) {
    TurretRig rig;
    rig.add_player({150, 0});
    Enemy* turret = rig.turret(turret_record());
    ASSERT_NE(turret, nullptr);
    ASSERT_TRUE(rig.run_until_in(turret, "Telegraph", 3));
    EXPECT_TRUE(turret->telegraph->is_visible());
    ASSERT_TRUE(rig.run_until_in(turret, "Sweep", 60));
    const int charge = rig.entered[1].step - rig.entered[0].step;
    EXPECT_EQ(charge, 27);  // the 0.45 s telegraph: the barrel got to -20 in 1/6 s
    EXPECT_NEAR(rig.degrees(turret), -20.0, 0.01);
    EXPECT_FALSE(turret->telegraph->is_visible());

    // 55 degrees at 45 degrees per second: about 1.22 s of fire along the barrel.
    const int sweep_start = rig.steps;
    while (rig.degrees(turret) < 35.0 - 0.01 && rig.steps - sweep_start < 120) rig.run(1);
    EXPECT_NEAR(rig.steps - sweep_start, 74, 1);
    ASSERT_GE(rig.shots.size(), 5u);
    EXPECT_NEAR(up_of(rig.shots.front()), 20.0 - 45.0 / 60.0, 1.0);
    EXPECT_LT(up_of(rig.shots.back()), -25.0);
    for (const Vector2& shot : rig.shots) EXPECT_GT(shot.x, 0.0f);

    // 1.4 s of rest, then a charge to the other end and a sweep back.
    const size_t fired = rig.shots.size();
    ASSERT_TRUE(rig.run_until_in(turret, "Telegraph", 100));
    EXPECT_NEAR(rig.steps - sweep_start, 74 + 84, 2);
    EXPECT_EQ(rig.shots.size(), fired);  // nothing while it rests
    ASSERT_TRUE(rig.run_until_in(turret, "Sweep", 60));
    EXPECT_NEAR(rig.degrees(turret), 35.0, 0.01);
    rig.run(100);
    EXPECT_NEAR(rig.degrees(turret), -20.0, 0.01);
}

TEST(TurretBehaviour, FacingLeftSweepsTheMirrorImage) {
    TurretRig rig;
    rig.add_player({-150, 0});
    Enemy* turret = rig.turret(turret_record(), 1);
    ASSERT_NE(turret, nullptr);
    ASSERT_TRUE(rig.run_until_in(turret, "Sweep", 60));
    EXPECT_EQ(turret->facing, -1);
    rig.run(90);
    ASSERT_GE(rig.shots.size(), 5u);
    EXPECT_NEAR(up_of(rig.shots.front()), 20.0 - 45.0 / 60.0, 1.0);
    EXPECT_LT(up_of(rig.shots.back()), -25.0);
    for (const Vector2& shot : rig.shots) EXPECT_LT(shot.x, 0.0f);
}

TEST(TurretBehaviour, WithoutAlternationEverySweepRunsTheSameWay) {
    TurretRig rig;
    rig.add_player({150, 0});
    Enemy* turret = rig.turret(turret_record(false));
    ASSERT_NE(turret, nullptr);
    for (int sweep = 0; sweep < 2; ++sweep) {
        ASSERT_TRUE(rig.run_until_in(turret, "Telegraph", 200));
        ASSERT_TRUE(rig.run_until_in(turret, "Sweep", 60));
        EXPECT_NEAR(rig.degrees(turret), -20.0, 0.01) << sweep;
        ASSERT_TRUE(rig.run_until_in(turret, "Telegraph", 200));
        EXPECT_NEAR(rig.degrees(turret), 35.0, 0.01) << sweep;
    }
}

TEST(TurretBehaviour, ATurretWithoutABarrelStillFires) {
    TurretRig rig;
    rig.add_player({150, 0});
    Enemy* turret = rig.turret(turret_record(), 1, false);
    ASSERT_NE(turret, nullptr);
    ASSERT_TRUE(rig.run_until_in(turret, "Sweep", 60));
    rig.run(10);
    ASSERT_FALSE(rig.shots.empty());
    EXPECT_FLOAT_EQ(rig.shots.front().x, 1.0f);  // straight ahead
}

TEST(TurretBehaviour, GoesIdleWhenNobodyIsLeftAfterASweep) {
    TurretRig rig;
    testing::StandInPlayer* player = rig.add_player({150, 0});
    Enemy* turret = rig.turret(turret_record());
    ASSERT_NE(turret, nullptr);
    ASSERT_TRUE(rig.run_until_in(turret, "Sweep", 60));
    player->alive = false;
    ASSERT_TRUE(rig.run_until_in(turret, "Idle", 300));
    rig.run(120);
    EXPECT_NEAR(rig.degrees(turret), 10.0, 0.01);  // back at rest
}

}  // namespace
}  // namespace tarvik
