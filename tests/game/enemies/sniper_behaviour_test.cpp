// The sniper: the laser that tracks, locks, blinks and fires along the locked line, the cycle
// while the player stays, the clamped aim, the wall that cuts the laser but not the shot, and
// a player who leaves before the lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemy_rig.h"
#include "engine/render/line.h"
#include "engine/resource/resource_loader.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/sniper_aim.h"
#include "game/enemies/sniper_data.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::EnemyRig;
using testing::StandInPlayer;

constexpr const char* SNIPER = "scenes/enemies/sniper/sniper";

std::shared_ptr<SniperData> sniper_record(double max_aim_degrees = 70.0) {
    auto d = std::make_shared<SniperData>();
    d->detection_range = 300;
    d->detection_height = 200;
    d->max_aim_degrees = max_aim_degrees;
    d->weapon = ResourceLoader::load_record<WeaponData>("resources/weapons/sniper_rifle");
    return d;
}

struct SniperRig : EnemyRig {
    Enemy* sniper(const std::shared_ptr<EnemyData>& d, Vector2 at = {0, 0}, int facing = 1) {
        Enemy* e = spawn(SNIPER, at, facing, [&](Enemy& enemy) { enemy.data = d; });
        if (e != nullptr && e->weapon_handler != nullptr) {
            e->weapon_handler->fired.connect([this](WeaponData*, Vector2, Vector2 direction) {
                shots.push_back({step, direction});
            });
        }
        return e;
    }
    SniperAim* aim(Enemy* e) const { return dynamic_cast<SniperAim*>(e->machine->state("Aim")); }
    Line* laser(Enemy* e) const { return e->get_node_as<Line>("Laser"); }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            ++step;
            graph.step_physics(1);
        }
    }
    struct Shot {
        int step;
        Vector2 direction;
    };
    std::vector<Shot> shots;
    int step = 0;
};

TEST(SniperBehaviour, TracksLocksAndFiresAlongTheLockedLine) {
    SniperRig rig;
    StandInPlayer* player = rig.add_player({150, 0});
    Enemy* sniper = rig.sniper(sniper_record(), {0, 0}, -1);
    ASSERT_NE(sniper, nullptr);
    // Seen in its first step: it turns to the player, then aims.
    rig.run(1);
    ASSERT_TRUE(sniper->machine->is_in("Aim"));
    EXPECT_EQ(sniper->facing, 1);
    const int aim_step = rig.step;
    rig.run(1);
    EXPECT_EQ(rig.aim(sniper)->phase(), SniperAim::Phase::TRACK);
    ASSERT_TRUE(rig.laser(sniper)->is_visible());
    EXPECT_FALSE(sniper->telegraph->is_visible());

    // 1.1 s of tracking: the lock, with the sign up and the line blinking in two colours.
    rig.run(65);
    ASSERT_EQ(rig.aim(sniper)->phase(), SniperAim::Phase::LOCK);
    EXPECT_TRUE(sniper->telegraph->is_visible());
    const Vector2 locked = rig.aim(sniper)->locked_direction();
    player->set_position({150, -60});  // the lock holds: the line stays where it was
    std::vector<float> greens;
    for (int i = 0; i < 6; ++i) {
        rig.run(1);
        greens.push_back(rig.laser(sniper)->color.g);
    }
    EXPECT_NE(std::find(greens.begin(), greens.end(), 0.9f), greens.end());
    EXPECT_NE(std::find(greens.begin(), greens.end(), 0.15f), greens.end());

    // The shot comes 1.1 + 0.45 s after the sight, along the locked line.
    for (int i = 0; i < 40 && rig.shots.empty(); ++i) rig.run(1);
    ASSERT_FALSE(rig.shots.empty());
    EXPECT_EQ(rig.shots[0].step - aim_step, 66 + 27);
    EXPECT_NEAR(rig.shots[0].direction.x, locked.x, 1e-4f);
    EXPECT_NEAR(rig.shots[0].direction.y, locked.y, 1e-4f);
    EXPECT_FALSE(rig.laser(sniper)->is_visible());
    EXPECT_FALSE(sniper->telegraph->is_visible());
    EXPECT_EQ(rig.aim(sniper)->phase(), SniperAim::Phase::COOLDOWN);

    // While the player stays, the cycle repeats every track + lock + cooldown.
    for (int i = 0; i < 200 && rig.shots.size() < 2; ++i) rig.run(1);
    ASSERT_EQ(rig.shots.size(), 2u);
    EXPECT_EQ(rig.shots[1].step - rig.shots[0].step, 66 + 27 + 84);
}

TEST(SniperBehaviour, AimsWithinItsLimit) {
    struct Case {
        const char* name;
        Vector2 from_muzzle;  ///< the aim point relative to the muzzle
        double max_aim_degrees;
        float degrees_up;
    };
    const Case cases[] = {
        {"level", {200, 0}, 70, 0},
        {"45 degrees up", {300, -300}, 70, 45},
        {"clamped to 70", {100, -400}, 70, 70},
        {"below, clamped", {100, 400}, 70, -70},
        {"straight above: forward", {0, -300}, 70, 0},
        {"behind: forward", {-200, -100}, 70, 0},
        {"a negative limit is a limit all the same", {100, -400}, -70, 70},
    };
    for (const Case& c : cases) {
        SniperRig rig;
        StandInPlayer* player = rig.add_player({5000, 0});
        auto record = sniper_record(c.max_aim_degrees);
        record->detection_range = 0;  // it never turns round: the facing stays right
        Enemy* sniper = rig.sniper(record);
        ASSERT_NE(sniper, nullptr);
        player->set_position(sniper->muzzle_position() + c.from_muzzle - sniper->player_aim_offset);
        rig.graph.step_physics(1);
        const Vector2 d = rig.aim(sniper)->aim_direction();
        EXPECT_NEAR(std::atan2(-d.y, d.x) * 180.0f / 3.14159265f, c.degrees_up, 0.05f) << c.name;
    }
}

TEST(SniperBehaviour, AWallCutsTheLaserButNotTheShot) {
    SniperRig rig;
    rig.add_player({200, 0});
    rig.add_wall({100, -20}, {10, 80});
    Enemy* sniper = rig.sniper(sniper_record());
    ASSERT_NE(sniper, nullptr);
    rig.run(3);
    ASSERT_TRUE(rig.laser(sniper)->is_visible());
    const std::vector<Vector2>& points = rig.laser(sniper)->points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1].x, 95.0f, 0.5f);  // the wall's near face
    ASSERT_TRUE(rig.step_until([&] { return !rig.shots.empty(); }, 120));
}

TEST(SniperBehaviour, APlayerWhoLeavesBeforeTheLockLowersTheRifle) {
    SniperRig rig;
    StandInPlayer* player = rig.add_player({150, 0});
    Enemy* sniper = rig.sniper(sniper_record());
    ASSERT_NE(sniper, nullptr);
    rig.run(20);
    ASSERT_TRUE(sniper->machine->is_in("Aim"));
    player->set_position({900, 0});
    rig.run(1);
    EXPECT_TRUE(sniper->machine->is_in("Idle"));
    EXPECT_FALSE(rig.laser(sniper)->is_visible());
    rig.run(120);
    EXPECT_TRUE(rig.shots.empty());
}

TEST(SniperBehaviour, WithoutALaserItStillLocksAndFires) {
    SniperRig rig;
    rig.add_player({150, 0});
    Enemy* sniper = rig.spawn(SNIPER, {0, 0}, 1, [](Enemy& e) {
        e.data = sniper_record();
        e.remove_child(e.get_node("Laser"));
    });
    ASSERT_NE(sniper, nullptr);
    int fired = 0;
    sniper->weapon_handler->fired.connect([&](WeaponData*, Vector2, Vector2) { ++fired; });
    ASSERT_TRUE(rig.step_until([&] { return fired > 0; }, 120));
}

}  // namespace
}  // namespace tarvik
