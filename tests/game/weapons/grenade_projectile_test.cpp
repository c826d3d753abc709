// GrenadeProjectile: it bounces off the world with the packaged losses and explodes on the
// contact after its last bounce, at the end of its fuse or when its sensor touches a hurtbox of
// the other team; its blast appears above it with its damage and owner; a cosmetic grenade
// ends without one; low cover is crossed while one-way floors still hold it; it vanishes
// silently when it leaves the screen, except upward.
#include "game/weapons/grenade_projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "arsenal_rig.h"
#include "game/core/layers.h"
#include "game/services/events.h"
#include "game/weapons/blast_area.h"

namespace tarvik {
namespace {

using testing::ArsenalRig;

constexpr const char* GRENADE_SCENE = "scenes/weapons/hand_grenade";

struct FlightRig : ArsenalRig {
    FlightRig() {
        record = std::make_shared<WeaponData>();
        record->projectile_speed = 200.0;
        record->projectile_gravity = 0.0;
        record->damage = 7;
        events->explosion.connect([this](Vector2 at, float radius, int team) {
            explosions.push_back({at, radius, team});
        });
        events->grenade_thrown.connect([](int, Node*) {});
    }
    /// A grenade of the packaged scene, launched now and attached at the end of the next frame.
    GrenadeProjectile* launch(Vector2 at, Vector2 direction, double gravity = 0.0,
                              Damage::Team team = Damage::Team::PLAYER) {
        record->projectile_gravity = gravity;
        auto* g = dynamic_cast<GrenadeProjectile*>(pools->spawn(GRENADE_SCENE, at));
        EXPECT_NE(g, nullptr);
        if (g != nullptr) g->launch(at, direction, record.get(), team);
        return g;
    }
    struct Boom {
        Vector2 at;
        float radius;
        int team;
    };
    std::shared_ptr<WeaponData> record;
    std::vector<Boom> explosions;
};

TEST(GrenadeProjectile, BouncesOnceWithItsLossesThenExplodesOnTheNextContact) {
    FlightRig rig;
    rig.add_wall({100.0f, 110.0f}, {400.0f, 20.0f});  // floor top at y = 100
    GrenadeProjectile* g = rig.launch({100.0f, 60.0f}, {1.0f, 1.0f});
    g->owner_slot = 1;
    const Vector2 before = g->velocity();
    for (int i = 0; i < 60 && g->bounces() == 0; ++i) rig.step();
    ASSERT_EQ(g->bounces(), 1);
    EXPECT_FALSE(g->has_exploded());
    EXPECT_NEAR(g->velocity().x, before.x * 0.45f * 0.75f, 1e-2f);
    EXPECT_NEAR(g->velocity().y, -before.y * 0.45f, 1e-2f);
    EXPECT_EQ(rig.count("grenade_bounce"), 1);
    EXPECT_TRUE(rig.explosions.empty());

    g->fall_acceleration = 900.0;  // bring it back down onto the floor
    for (int i = 0; i < 60 && !g->has_exploded(); ++i) rig.step();
    ASSERT_TRUE(g->has_exploded());
    const Vector2 burst = g->global_position();
    EXPECT_LT(g->fuse_left(), 1.6);
    EXPECT_GT(g->fuse_left(), 0.0);  // it was the contact, not the fuse
    rig.step();                      // the blast is attached and announces itself
    ASSERT_EQ(rig.explosions.size(), 1u);
    EXPECT_NEAR(rig.explosions[0].at.x, burst.x, 1e-3f);
    EXPECT_NEAR(rig.explosions[0].at.y, burst.y - 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.explosions[0].radius, 32.0f);
    EXPECT_EQ(rig.explosions[0].team, static_cast<int>(Damage::Team::PLAYER));
    EXPECT_FALSE(Pools::is_active(g));

    BlastArea* blast = nullptr;
    for (const auto& child : rig.pools->children()) {
        if (auto* b = dynamic_cast<BlastArea*>(child.get()); b && Pools::is_active(b)) blast = b;
    }
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->damage, 7);  // the grenade record's, not the blast scene's
    EXPECT_EQ(blast->owner_slot, 1);
}

TEST(GrenadeProjectile, ExplodesAtTheEndOfItsFuse) {
    FlightRig rig;
    GrenadeProjectile* g = rig.launch({240.0f, 130.0f}, {1.0f, 0.0f});
    g->set_velocity({});  // hangs in the air, touching nothing
    rig.step(0, 93);      // 1.55 s
    EXPECT_FALSE(g->has_exploded());
    EXPECT_TRUE(rig.explosions.empty());
    rig.step(0, 6);  // 1.65 s
    EXPECT_TRUE(g->has_exploded());
    EXPECT_EQ(rig.explosions.size(), 1u);
}

TEST(GrenadeProjectile, ItsSensorIsSetOffOnlyByEnabledHurtboxesOfTheOtherSide) {
    struct Case {
        const char* name;
        Damage::Team grenade_team;
        Damage::Team box_team;
        uint32_t box_layer;
        bool enabled;
        bool explodes;
    };
    const Case cases[] = {
        {"enemy", Damage::Team::PLAYER, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX, true, true},
        {"prop", Damage::Team::PLAYER, Damage::Team::NEUTRAL, Layers::DESTRUCTIBLE, true, true},
        {"hostage", Damage::Team::PLAYER, Damage::Team::NEUTRAL, Layers::HOSTAGE, true, false},
        {"disabled enemy", Damage::Team::PLAYER, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX, false,
         false},
        {"own side", Damage::Team::PLAYER, Damage::Team::PLAYER, Layers::ENEMY_HURTBOX, true,
         false},
        {"player, enemy grenade", Damage::Team::ENEMY, Damage::Team::PLAYER, Layers::PLAYER_HURTBOX,
         true, true},
        {"player, own grenade", Damage::Team::PLAYER, Damage::Team::PLAYER, Layers::PLAYER_HURTBOX,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightRig rig;
        HurtboxComponent* box = rig.add_hurtbox({240.0f, 130.0f}, c.box_team, c.box_layer);
        box->set_enabled(c.enabled);
        GrenadeProjectile* g = rig.launch({240.0f, 130.0f}, {1.0f, 0.0f}, 0.0, c.grenade_team);
        g->set_velocity({});
        rig.step(0, 2);  // attached, then the first overlap and its deferred burst
        EXPECT_EQ(g->has_exploded(), c.explodes);
        rig.step(0, 30);
        EXPECT_EQ(rig.explosions.size(), c.explodes ? 1u : 0u);
    }
}

TEST(GrenadeProjectile, ACosmeticGrenadeBouncesSilentlyAndEndsWithoutABlast) {
    FlightRig rig;
    rig.net->set_mode(Net::Mode::CLIENT);
    rig.add_wall({100.0f, 110.0f}, {400.0f, 20.0f});
    rig.add_hurtbox({100.0f, 80.0f}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
    GrenadeProjectile* g = rig.launch({100.0f, 60.0f}, {0.0f, 1.0f}, 900.0);
    EXPECT_TRUE(g->cosmetic);
    rig.net->set_mode(Net::Mode::SERVER);  // the launch decided; now the recorder hears requests
    for (int i = 0; i < 90 && !g->has_exploded(); ++i) rig.step();
    EXPECT_TRUE(g->has_exploded());
    EXPECT_EQ(g->bounces(), 2);  // the enemy it flew through did not set it off
    rig.step();
    EXPECT_TRUE(rig.explosions.empty());
    EXPECT_EQ(rig.count("grenade_bounce"), 0);
}

TEST(GrenadeProjectile, CrossesLowCoverAndStillLandsOnOneWayFloors) {
    struct Case {
        const char* name;
        Vector2 direction;
        bool pass;
        bool crosses;
        bool passing_after_launch;
    };
    const Case cases[] = {
        {"with the passage", {1.0f, 0.0f}, true, true, true},
        {"without it", {1.0f, 0.0f}, false, false, false},
        {"no horizontal speed", {0.0f, 1.0f}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightRig rig;
        rig.add_wall({130.0f, 100.0f}, {8.0f, 40.0f});  // low cover, right edge at x = 134
        rig.add_wall({190.0f, 120.0f}, {100.0f, 4.0f}, Layers::ONE_WAY, true);
        GrenadeProjectile* g = rig.launch({110.0f, 100.0f}, c.direction, 300.0);
        if (c.pass) g->pass_world_until_x(134.0);
        EXPECT_EQ(!std::isnan(g->pass_x()), c.passing_after_launch);
        for (int i = 0; i < 60 && g->bounces() == 0 && !g->has_exploded(); ++i) rig.step();
        EXPECT_EQ(g->global_position().x > 134.0f, c.crosses);
        if (c.crosses) {
            EXPECT_TRUE(std::isnan(g->pass_x()));  // the world is solid again beyond the cover
            EXPECT_EQ(g->bounces(), 1);
            EXPECT_LE(g->global_position().y, 118.5f);  // resting on top of the platform
        }
    }
}

TEST(GrenadeProjectile, VanishesSilentlyWhenLeavingTheScreenButMayRiseAboveIt) {
    struct Case {
        const char* name;
        Vector2 from;
        Vector2 direction;
        double gravity;
        int steps;
        bool still_flying;
    };
    const Case cases[] = {
        {"out of the right side", {470.0f, 100.0f}, {1.0f, 0.0f}, 0.0, 12, false},
        {"out of the left side", {10.0f, 100.0f}, {-1.0f, 0.0f}, 0.0, 12, false},
        {"high above the top", {240.0f, 20.0f}, {0.0f, -1.0f}, 300.0, 40, true},
        {"out of the bottom", {240.0f, 260.0f}, {0.0f, 1.0f}, 0.0, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightRig rig;
        GrenadeProjectile* g = rig.launch(c.from, c.direction, c.gravity);
        float highest = c.from.y;
        for (int i = 0; i < c.steps; ++i) {
            rig.step();
            highest = std::min(highest, g->global_position().y);
        }
        EXPECT_EQ(Pools::is_active(g), c.still_flying);
        if (c.still_flying) {
            EXPECT_LT(highest, -16.0f);
        }
        rig.step();
        EXPECT_TRUE(rig.explosions.empty());
    }
}

}  // namespace
}  // namespace tarvik
