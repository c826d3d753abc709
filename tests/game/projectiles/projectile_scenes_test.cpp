// The packaged shots: every weapon record names a projectile scene whose root launches, of the
// class its behaviour needs, and the player's weapons carry their icon; the impact scenes they
// name load as pooled effects or blasts.
#include <gtest/gtest.h>

#include <string>

#include "game/data/weapon_records.h"
#include "game/projectiles/launchable.h"
#include "game/projectiles/projectile.h"
#include "shot_rig.h"

namespace tarvik {
namespace {

using testing::ShotRig;

// The table is written by hand, so a new weapon goes unchecked until it gets a row here. The
// short_range and has_impact columns are compared just for shots that cast to Projectile.
TEST(ProjectileScenes, EveryWeaponLaunchesAShotOfItsKind) {
    struct Case {
        const char* weapon;
        const char* shot_class;
        bool short_range;
        bool has_impact;
        bool player_weapon;
    };
    const Case cases[] = {
        {"pistol", "Projectile", false, true, true},
        {"heavy_machine_gun", "Projectile", false, true, true},
        {"shotgun", "Projectile", true, true, true},
        {"spread_gun", "Projectile", false, true, true},
        {"flamethrower", "FlameProjectile", false, false, true},
        {"laser", "LaserBeam", false, false, true},
        {"rocket_launcher", "Projectile", false, true, true},
        {"disc", "DiscProjectile", false, false, true},
        {"enemy_rifle", "Projectile", false, true, false},
    };
    // One rig serves all rows, so earlier shots are still around while later ones launch. It holds
    // no wall or hurtbox for them to run into.
    ShotRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        const auto weapon =
            WeaponRecords::find(std::string(WeaponRecords::WEAPONS_FOLDER) + "/" + c.weapon);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->id, c.weapon);
        ASSERT_NE(weapon->projectile_scene, nullptr);
        // Checked both ways: a player weapon without an icon fails, and so does an enemy weapon
        // that has one.
        EXPECT_EQ(weapon->icon != nullptr, c.player_weapon);
        Node* node = rig.pools->spawn(weapon->projectile_scene, {});
        ASSERT_NE(node, nullptr);
        // Compares the exact class name, since a cast to a base class would also accept a derived
        // shot where a plain one is expected.
        EXPECT_EQ(node->class_name(), c.shot_class);
        auto* shot = dynamic_cast<Launchable*>(node);
        ASSERT_NE(shot, nullptr);
        const Damage::Team team = c.player_weapon ? Damage::Team::PLAYER : Damage::Team::ENEMY;
        shot->launch({100, 100}, {1, 0}, weapon.get(), team);
        if (auto* moving = dynamic_cast<Projectile*>(node)) {
            EXPECT_EQ(moving->short_range, c.short_range);
            EXPECT_EQ(moving->impact_scene != nullptr, c.has_impact);
            // The layer follows the team passed to launch, so one scene can serve both sides.
            EXPECT_EQ(moving->collision_layer(),
                      c.player_weapon ? Layers::PLAYER_PROJECTILE : Layers::ENEMY_PROJECTILE);
        }
        // The first step attaches the shot. It must still be active afterwards, so a scene whose
        // shot ends as soon as it enters the graph fails here.
        rig.graph.step_physics(1);
        EXPECT_TRUE(Pools::is_active(node));
    }
}

}  // namespace
}  // namespace tarvik
