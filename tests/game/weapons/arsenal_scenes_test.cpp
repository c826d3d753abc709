// The packaged knife, thrower, grenade and blast scenes load as their classes with the parts
// the code looks for, the grenade and bouncer records fire them, and the player scene carries
// the knife and the thrower under the names the player looks up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arsenal_rig.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/animated_sprite.h"
#include "game/weapons/blast_area.h"
#include "game/weapons/grenade_projectile.h"
#include "game/weapons/grenade_thrower.h"
#include "game/weapons/melee_knife.h"

namespace tarvik {
namespace {

using testing::ArsenalRig;

// Loads packaged assets by path and checks the concrete class and the named parts of what comes
// back, so a renamed node or wrong reference in the data fails here. No test steps a frame.
// Grenades, blasts and records are inspected on their own, while the player is added to the rig's
// graph, where its links to the knife and the thrower are checked.
TEST(ArsenalScenes, GrenadeAndBlastScenesHaveThePartsTheirClassesUse) {
    struct Case {
        const char* path;
        const char* blast;  ///< the grenade's blast scene; null for a blast
        // Read for blast rows alone; the grenade rows carry 0.0, which is never compared.
        double radius;      ///< the blast's
    };
    const Case cases[] = {
        {"scenes/weapons/hand_grenade", "scenes/weapons/grenade_blast", 0.0},
        {"scenes/weapons/bouncer_ball", "scenes/weapons/bouncer_blast", 0.0},
        {"scenes/weapons/grenade_blast", nullptr, 32.0},
        {"scenes/weapons/rocket_blast", nullptr, 24.0},
        {"scenes/weapons/screen_bomb_blast", nullptr, 200.0},
        {"scenes/weapons/bouncer_blast", nullptr, 14.0},
    };
    // Must exist before the loads below: making a rig registers the classes that scenes are built
    // from. held_fire_rate_test.cpp registers them by hand because it loads records first.
    ArsenalRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<Node> node = ArsenalRig::instance(c.path);
        ASSERT_NE(node, nullptr);
        if (c.blast != nullptr) {
            auto* grenade = dynamic_cast<GrenadeProjectile*>(node.get());
            ASSERT_NE(grenade, nullptr);
            ASSERT_NE(grenade->blast_scene, nullptr);
            EXPECT_EQ(grenade->blast_scene->path(), c.blast);
            EXPECT_NE(grenade->get_node_as<OverlapArea>("Sensor"), nullptr);
            EXPECT_EQ(grenade->colliders().size(), 1u);
        } else {
            auto* blast = dynamic_cast<BlastArea*>(node.get());
            ASSERT_NE(blast, nullptr);
            EXPECT_DOUBLE_EQ(blast->radius, c.radius);
            // The exact amount is left open here; it is what a blast deals when its setup gets a
            // negative one.
            EXPECT_GT(blast->damage, 0);
        }
    }
}

TEST(ArsenalScenes, TheGrenadeAndBouncerRecordsFireTheirGrenades) {
    struct Case {
        const char* record;
        const char* scene;
    };
    const Case cases[] = {
        {"resources/weapons/grenade", "scenes/weapons/hand_grenade"},
        {"resources/weapons/bouncer", "scenes/weapons/bouncer_ball"},
    };
    ArsenalRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto record = ResourceLoader::load_as<WeaponData>(c.record);
        ASSERT_NE(record, nullptr);
        // Stops the test before the next line dereferences a missing scene.
        ASSERT_NE(record->projectile_scene, nullptr);
        EXPECT_EQ(record->projectile_scene->path(), c.scene);
    }
}

TEST(ArsenalScenes, ThePlayerSceneCarriesTheKnifeAndTheThrower) {
    ArsenalRig rig;
    std::unique_ptr<Node> made = ArsenalRig::instance("scenes/player/player");
    ASSERT_NE(made, nullptr);
    // The type is checked while the unique_ptr still owns the node; after release() a failed cast
    // would leak it.
    ASSERT_NE(dynamic_cast<Player*>(made.get()), nullptr);
    std::unique_ptr<Player> body(static_cast<Player*>(made.release()));
    body->input = PlayerInput::from_frame();
    Player* p = rig.graph.root()->add_child(std::move(body));
    auto* knife = p->get_node_as<MeleeKnife>("Knife");
    ASSERT_NE(knife, nullptr);
    // No step has run since add_child, so the player has to find its knife while it joins the
    // graph.
    EXPECT_EQ(p->knife, knife);
    EXPECT_EQ(knife->owner(), p);
    EXPECT_NE(knife->get_node_as<AnimatedSprite>("Slash"), nullptr);
    auto* thrower = p->get_node_as<GrenadeThrower>("GrenadeThrower");
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->owner(), p);
    ASSERT_NE(thrower->grenade_weapon, nullptr);
    EXPECT_EQ(thrower->grenade_weapon->path(), "resources/weapons/grenade");
}

}  // namespace
}  // namespace tarvik
