// The dog: growl, a straight charge with the bite on, the brake and the next growl or a patrol
// from where it stopped; how a charge ends (distance, time, wall); a plain record's limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "enemy_rig.h"
#include "engine/render/transformable.h"
#include "game/components/hitbox_component.h"
#include "game/enemies/dog_data.h"
#include "game/enemies/enemy.h"

namespace tarvik {
namespace {

using testing::EnemyRig;
using testing::StandInPlayer;

constexpr const char* DOG = "scenes/enemies/dog/dog";

// Notes the dog's place and speed at the moment its state changes. Reading them after a step
// instead could be off by that step's movement, 2.5 px at 150 px/s. A later charge overwrites the
// values of an earlier one.
struct DogRig : EnemyRig {
    Enemy* dog(const std::shared_ptr<EnemyData>& d, Vector2 at = {0, 0}, int facing = 1) {
        Enemy* e = spawn(DOG, at, facing, [&](Enemy& enemy) { enemy.data = d; });
        if (e != nullptr) {
            // The signal follows the new state's enter, so charge_speed is the velocity that
            // Recover begins to brake from.
            e->machine->state_changed.connect([this, e](const std::string&, const std::string& to) {
                if (to == "Charge") charge_start = e->position().x;
                if (to == "Recover") {
                    charge_end = e->position().x;
                    charge_speed = e->velocity().x;
                }
            });
        }
        return e;
    }
    bool bite_on(Enemy* e) const { return e->get_node_as<HitboxComponent>("Bite")->active; }
    float charge_start = 0, charge_end = 0, charge_speed = 0;
};

// Only the run speed varies between tests. The range of 200 px covers the players, who stand 60 to
// 120 px away, so a dog notices them from where it spawns.
std::shared_ptr<DogData> dog_record(double run_speed) {
    auto d = std::make_shared<DogData>();
    d->run_speed = run_speed;
    d->detection_range = 200;
    return d;
}

TEST(DogBehaviour, GrowlsChargesBitesRecoversAndGrowlsAgain) {
    DogRig rig;
    rig.add_player({120, 0});
    Enemy* dog = rig.dog(dog_record(150));
    ASSERT_NE(dog, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return dog->machine->is_in("Growl"); }, 3));
    EXPECT_TRUE(dog->telegraph->is_visible());
    EXPECT_FLOAT_EQ(dog->visual->scale().y, 0.75f);
    // The bite must be off outside the charge; it is checked here, during the charge and after it.
    EXPECT_FALSE(rig.bite_on(dog));
    rig.graph.step_physics(3);
    EXPECT_NE(dog->visual->position().x, 0.0f);  // trembling
    ASSERT_TRUE(rig.step_until([&] { return dog->machine->is_in("Charge"); }, 30));
    EXPECT_TRUE(rig.bite_on(dog));
    EXPECT_FALSE(dog->telegraph->is_visible());
    EXPECT_FLOAT_EQ(dog->visual->scale().y, 1.0f);
    EXPECT_FLOAT_EQ(dog->visual->position().x, 0.0f);
    ASSERT_TRUE(rig.step_until([&] { return dog->machine->is_in("Recover"); }, 120));
    EXPECT_FALSE(rig.bite_on(dog));
    EXPECT_NEAR(rig.charge_end - rig.charge_start, 220.0f, 3.0f);  // about 1.47 s at 150 px/s
    // The player is still in sight after the recovery: another growl.
    ASSERT_TRUE(rig.step_until([&] { return !dog->machine->is_in("Recover"); }, 90));
    // The dog brakes from 150 px/s at 600 px/s², which takes 0.25 s and about 19 px, so it stops
    // near 239. The player at 120 is then some 119 px behind it, still within the range of 200.
    EXPECT_TRUE(dog->machine->is_in("Growl"));
    EXPECT_EQ(dog->facing, -1);  // the player is behind it now
}

TEST(DogBehaviour, HowAChargeEnds) {
    struct Case {
        const char* name;
        std::shared_ptr<EnemyData> record;
        float wall_x;  ///< 0: none
        float covered;
    };
    // A base EnemyData without the dog's own fields: the dog must still work with it, on a charge
    // distance of its own.
    auto plain = std::make_shared<EnemyData>();
    plain->run_speed = 150;
    // A charge ends at whichever limit comes first. At 80 px/s the time limit of 2 s stops it
    // after 160 px; at 150 px/s that time would allow 300 px, so the distance of 220 px decides.
    // The wall case is judged by where the dog ends, so its covered value is not read.
    const Case cases[] = {
        {"on time at 80 px/s", dog_record(80), 0, 160},
        {"on distance at 150 px/s", dog_record(150), 0, 220},
        {"a plain record charges 200 px", plain, 0, 200},
        {"at a wall", dog_record(150), 100, 0},
    };
    for (const Case& c : cases) {
        DogRig rig;
        rig.add_player({60, 0});
        // A wall is placed by its centre, so half its width of 20 is added to put its near face at
        // wall_x.
        if (c.wall_x > 0) rig.add_wall({c.wall_x + 10, -20}, {20, 40});
        Enemy* dog = rig.dog(c.record);
        ASSERT_NE(dog, nullptr);
        ASSERT_TRUE(rig.step_until([&] { return dog->machine->is_in("Charge"); }, 60)) << c.name;
        ASSERT_TRUE(rig.step_until([&] { return dog->machine->is_in("Recover"); }, 150)) << c.name;
        const float covered = rig.charge_end - rig.charge_start;
        if (c.wall_x > 0) {
            EXPECT_NEAR(rig.charge_end, c.wall_x - 11.0f, 2.0f) << c.name;  // half the body
        } else {
            EXPECT_NEAR(covered, c.covered, 3.0f) << c.name;
        }
        // It brakes at 600 px/s² from its charge speed.
        rig.graph.step_physics(6);
        // Six steps of 1/60 s take off 60 px/s: 150 falls to 90, and 80 to 20. The lower bound of
        // 0 covers a dog that the wall has already stopped.
        EXPECT_NEAR(dog->velocity().x, std::max(0.0f, rig.charge_speed - 60.0f), 1.0f) << c.name;
    }
}

TEST(DogBehaviour, AGrowlWithNobodyLeftGoesBackToPatrol) {
    DogRig rig;
    StandInPlayer* player = rig.add_player({100, 0});
    Enemy* dog = rig.dog(dog_record(150));
    ASSERT_NE(dog, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return dog->machine->is_in("Growl"); }, 3));
    // The player is lost during the growl. The growl may still run its time, but it must lead to
    // Patrol and not to a charge.
    player->alive = false;
    ASSERT_TRUE(rig.step_until([&] { return !dog->machine->is_in("Growl"); }, 40));
    EXPECT_TRUE(dog->machine->is_in("Patrol"));
    EXPECT_FALSE(rig.bite_on(dog));
}

TEST(DogBehaviour, PatrolsFromWhereItStopped) {
    DogRig rig;
    StandInPlayer* player = rig.add_player({100, 0});
    Enemy* dog = rig.dog(dog_record(150));
    ASSERT_NE(dog, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return dog->machine->is_in("Recover"); }, 150));
    player->alive = false;
    ASSERT_TRUE(rig.step_until([&] { return dog->machine->is_in("Patrol"); }, 90));
    // The stopping place becomes the new spawn position, so the dog patrols there and doesn't walk
    // back to its start.
    EXPECT_NEAR(dog->spawn_position.x, dog->position().x, 0.01f);
    // The dog was spawned at 0, so a value beyond 200 shows that the position really moved with
    // the charge.
    EXPECT_GT(dog->spawn_position.x, 200.0f);
}

}  // namespace
}  // namespace tarvik
