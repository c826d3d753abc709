// EnemyExplosion: announces itself once whether harmful or not, with a shake that follows its
// radius; hits each hurtbox at most once within its damage window (late arrivals and refused
// hurtboxes get nothing more); hits the sides its team may hurt; sizes only its own shape; and
// comes back from the pool with its scene's values when nobody configures it.
#include "game/explosives/enemy_explosion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/physics/collider.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/enemies/enemy.h"
#include "game/explosives/explosion_config.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Names the scene to load and also, through free_count(), the pool its instances go back to.
constexpr const char* SCENE = "scenes/explosives/enemy_explosion";
// About 1414 px from the origin, so a hurtbox parked here is out of reach of a 22 px blast until
// the test moves it in.
constexpr Vector2 FAR{1000.0f, 1000.0f};

struct Announcement {
    Vector2 position;
    float radius;
    int team;
};

// Records what a blast tells the event bus and which hits the targets accept. The listeners
// capture this rig's address, so it has to stay where it was built; the tests build a fresh one
// per case, which starts every list empty.
struct BlastRig : ServiceRig {
    BlastRig() {
        register_engine_classes();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
        scene = ResourceLoader::load_as<SceneAsset>(SCENE);
        // Connected before any blast exists: the announcement comes once, on attaching, and a
        // later listener would miss it.
        events->explosion.connect([this](Vector2 at, float r, int t) {
            announced.push_back({at, r, t});
        });
        events->screen_shake.connect([this](float strength, float) { shakes.push_back(strength); });
    }
    /// A hurtbox of `side` on `layer`, noting the hits it accepts.
    HurtboxComponent* target(Vector2 at, Damage::Team side, uint32_t layer) {
        auto* hurtbox = graph.root()->add_child(std::make_unique<HurtboxComponent>());
        hurtbox->add_new_child<Collider>(ShapeDef::circle(5.0f));
        hurtbox->team = side;
        hurtbox->set_collision_layer(layer);
        // With an empty mask the hurtbox looks for nothing itself, so an overlap has to be found
        // through the blast's own mask.
        hurtbox->set_collision_mask(0);
        hurtbox->set_position(at);
        hurtbox->hurt.connect([this, hurtbox](const HitRef& hit) {
            hits.push_back({hurtbox, hit});
        });
        return hurtbox;
    }
    HurtboxComponent* player(Vector2 at) {
        return target(at, Damage::Team::PLAYER, Layers::PLAYER_HURTBOX);
    }
    /// Spawned and attached (announced), before its first physics step.
    EnemyExplosion* blast(Vector2 at, double radius, int damage, Damage::Team team, bool harmful) {
        auto* node = dynamic_cast<EnemyExplosion*>(
            ExplosionConfig::spawn(graph.root(), scene, at, radius, damage, team, harmful));
        EXPECT_NE(node, nullptr);
        // Attaches the node and sets off its announcement. Step counts in the tests start after
        // this one, which leaves room to change the blast before it looks for targets.
        graph.step_physics(1);
        return node;
    }
    int hits_on(const HurtboxComponent* hurtbox) const {
        int n = 0;
        for (const auto& h : hits) n += h.hurtbox == hurtbox ? 1 : 0;
        return n;
    }
    struct Hit {
        HurtboxComponent* hurtbox;
        HitRef hit;
    };
    // Owned by the graph, which took the unique_ptr; this is only a way to reach it.
    Pools* pools = nullptr;
    std::shared_ptr<SceneAsset> scene;
    std::vector<Announcement> announced;
    std::vector<float> shakes;
    std::vector<Hit> hits;
};

TEST(EnemyExplosion, AHarmlessBlastHitsNothingButStillAnnouncesItself) {
    BlastRig rig;
    // On the centre, and on a layer a neutral blast does hurt, so neither distance nor mask can
    // explain the zero below; the harmful flag has to.
    HurtboxComponent* soldier = rig.player({0, 0});
    rig.blast({0, 0}, 22.0, 3, Damage::Team::NEUTRAL, false);
    rig.graph.step_physics(10);
    EXPECT_EQ(rig.hits_on(soldier), 0);
    ASSERT_EQ(rig.announced.size(), 1u);
    EXPECT_EQ(rig.announced[0].position, Vector2(0, 0));
    EXPECT_FLOAT_EQ(rig.announced[0].radius, 22.0f);
    EXPECT_EQ(rig.announced[0].team, static_cast<int>(Damage::Team::NEUTRAL));
    EXPECT_EQ(rig.shakes, std::vector<float>{3.0f});
}

TEST(EnemyExplosion, TheShakeFollowsTheRadius) {
    struct Case {
        double radius;
        float shake;
    };
    // The rows fit 3.0 x radius / 22, held between 1.5 and 6.0. 33 gives 4.5; 5 would give about
    // 0.7 and is raised to 1.5; 90 would give about 12.3 and is cut to 6.0. The limits take over
    // at 11 and 44.
    const Case cases[] = {{5.0, 1.5f},  {11.0, 1.5f}, {22.0, 3.0f},
                          {33.0, 4.5f}, {44.0, 6.0f}, {90.0, 6.0f}};
    for (const Case& c : cases) {
        BlastRig rig;
        rig.blast({0, 0}, c.radius, 1, Damage::Team::ENEMY, true);
        ASSERT_EQ(rig.shakes.size(), 1u) << c.radius;
        EXPECT_FLOAT_EQ(rig.shakes[0], c.shake) << c.radius;
    }
}

TEST(EnemyExplosion, EachHurtboxIsHitOnceAndOnlyWithinTheWindow) {
    struct Case {
        const char* name;
        int arrive_after_steps;  // 0: inside from the start
        double hit_interval;
        int hits;
    };
    // At 60 steps a second, 3 steps are 0.05 s, inside the 0.1 s window, and 8 steps are about
    // 0.13 s, past it. An interval of 0.01 s is shorter than one step, so a repeat would be due on
    // every step, yet one hit is still the limit.
    const Case cases[] = {
        {"inside for the whole window", 0, 0.0, 1},
        {"inside with re-hits asked every step", 0, 0.01, 1},
        {"arrives within the window", 3, 0.0, 1},
        {"arrives after 0.1 s", 8, 0.0, 0},
    };
    for (const Case& c : cases) {
        BlastRig rig;
        HurtboxComponent* soldier = rig.player(c.arrive_after_steps == 0 ? Vector2(0, 0) : FAR);
        EnemyExplosion* blast = rig.blast({0, 0}, 22.0, 2, Damage::Team::ENEMY, true);
        blast->hit_interval = c.hit_interval;
        if (c.arrive_after_steps > 0) {
            rig.graph.step_physics(c.arrive_after_steps);
            // Inside the 22 px radius and straight to the right of the centre, so the direction
            // check of (1, 0) holds for this row too.
            soldier->set_position({10, 0});
        }
        // A third of a second, well past the window, so a second hit would have had time to show.
        rig.graph.step_physics(20);
        EXPECT_EQ(rig.hits_on(soldier), c.hits) << c.name;
        // No hit was recorded for this row, so hits[0] would not exist.
        if (c.hits == 0) continue;
        const HitRef& hit = rig.hits[0].hit;
        EXPECT_EQ(hit->amount, 2) << c.name;
        EXPECT_EQ(hit->type, Damage::Type::EXPLOSION) << c.name;
        EXPECT_EQ(hit->team, Damage::Team::ENEMY) << c.name;
        EXPECT_EQ(hit->owner_slot, -1) << c.name;
        // Right on the centre the push points right.
        EXPECT_EQ(hit->direction, Vector2(1, 0)) << c.name;
    }
}

TEST(EnemyExplosion, AHurtboxThatRefusedIsNotOfferedAnotherHit) {
    enum class Refusal { OWN_SIDE, DISABLED };
    for (Refusal refusal : {Refusal::OWN_SIDE, Refusal::DISABLED}) {
        BlastRig rig;
        HurtboxComponent* soldier = rig.player({0, 0});
        HurtboxComponent* control = rig.player(FAR);
        // Only the side changes. The layer stays PLAYER_HURTBOX, so the blast still finds the
        // hurtbox and it is the team that makes it refuse.
        if (refusal == Refusal::OWN_SIDE) soldier->team = Damage::Team::ENEMY;
        EnemyExplosion* blast = rig.blast({0, 0}, 22.0, 1, Damage::Team::ENEMY, true);
        if (refusal == Refusal::DISABLED) {
            soldier->set_enabled(false);
            // Offered by hand while disabled, so the refusal is certain to happen before the
            // blast's own first look.
            blast->apply_hit(soldier);
            soldier->set_enabled(true);  // detectable all along: the flags settle at frame end
        }
        rig.graph.step_physics(2);
        // From here on the soldier would accept a hit, so only the blast's memory of the earlier
        // refusal keeps its count at 0.
        soldier->team = Damage::Team::PLAYER;
        // Arrives after the same two steps and does get hit, which proves the window was still
        // open when the soldier became hittable again.
        control->set_position({5, 0});
        rig.graph.step_physics(10);
        EXPECT_EQ(rig.hits_on(soldier), 0) << static_cast<int>(refusal);
        EXPECT_EQ(rig.hits_on(control), 1) << static_cast<int>(refusal);
    }
}

TEST(EnemyExplosion, TheTeamChoosesTheSidesItHurts) {
    struct Case {
        Damage::Team team;
        uint32_t layer;
        bool player, enemy, hostage, prop;
    };
    const Case cases[] = {
        {Damage::Team::NEUTRAL, Layers::ENEMY_PROJECTILE, true, true, true, true},
        {Damage::Team::PLAYER, Layers::PLAYER_PROJECTILE, false, true, true, true},
        {Damage::Team::ENEMY, Layers::ENEMY_PROJECTILE, true, false, false, false},
    };
    for (const Case& c : cases) {
        BlastRig rig;
        // Every target is of a side other than the blast's own, so only the mask decides.
        const Damage::Team other =
            c.team == Damage::Team::PLAYER ? Damage::Team::ENEMY : Damage::Team::PLAYER;
        // All four targets sit 8 px from the centre, well within 22 px, so distance decides
        // nothing here.
        auto* player = rig.target({-8, 0}, Damage::Team::PLAYER, Layers::PLAYER_HURTBOX);
        auto* enemy = rig.target({8, 0}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
        auto* hostage = rig.target({0, -8}, other, Layers::HOSTAGE);
        auto* prop = rig.target({0, 8}, other, Layers::DESTRUCTIBLE);
        EnemyExplosion* blast = rig.blast({0, 0}, 22.0, 1, c.team, true);
        rig.graph.step_physics(3);
        const int t = static_cast<int>(c.team);
        EXPECT_EQ(blast->collision_layer(), c.layer) << t;
        EXPECT_EQ(rig.hits_on(player), c.player ? 1 : 0) << t;
        EXPECT_EQ(rig.hits_on(enemy), c.enemy ? 1 : 0) << t;
        EXPECT_EQ(rig.hits_on(hostage), c.hostage ? 1 : 0) << t;
        EXPECT_EQ(rig.hits_on(prop), c.prop ? 1 : 0) << t;
    }
}

TEST(EnemyExplosion, ARadiusResizesOnlyItsOwnShape) {
    BlastRig rig;
    // Each target is 30 px from its own blast. With its 5 px circle it starts at 25 px: inside a
    // radius of 40, outside one of 10. A shape shared by both blasts would give them the same
    // reach and break one of the two expectations.
    HurtboxComponent* near_big = rig.player({0, 30});
    HurtboxComponent* near_small = rig.player({200, 30});
    rig.blast({0, 0}, 40.0, 1, Damage::Team::ENEMY, true);
    rig.blast({200, 0}, 10.0, 1, Damage::Team::ENEMY, true);
    rig.graph.step_physics(3);
    EXPECT_EQ(rig.hits_on(near_big), 1);
    EXPECT_EQ(rig.hits_on(near_small), 0);
}

TEST(EnemyExplosion, ASpawnWithoutConfigureHasTheScenesValues) {
    BlastRig rig;
    // Radius, damage, team and harmful all differ from the scene's values checked below, so
    // anything left over from this life would show.
    EnemyExplosion* first = rig.blast({0, 0}, 40.0, 9, Damage::Team::PLAYER, false);
    rig.graph.step_physics(30);  // past its lifetime: back in the pool
    EXPECT_EQ(rig.pools->free_count(SCENE), 1u);
    // Goes straight to the pool instead of through ExplosionConfig::spawn, so nothing sets the
    // values for this life.
    auto* again = dynamic_cast<EnemyExplosion*>(rig.pools->spawn(rig.scene, {0, 0}));
    // The same object has to come back, or the checks below would only describe a new instance.
    ASSERT_EQ(again, first);
    // Its circle starts at 25 px, so the old radius of 40 would still reach it.
    HurtboxComponent* soldier = rig.player({0, 30});  // beyond 22 px
    HurtboxComponent* close = rig.player({0, -15});
    rig.graph.step_physics(4);
    EXPECT_DOUBLE_EQ(again->radius, 22.0);
    EXPECT_EQ(again->damage, 2);
    EXPECT_EQ(again->team, Damage::Team::ENEMY);
    EXPECT_TRUE(again->harmful);
    EXPECT_EQ(rig.hits_on(soldier), 0);
    EXPECT_EQ(rig.hits_on(close), 1);
    // One announcement per life: the reused blast speaks again, and entry 1 is its second life.
    ASSERT_EQ(rig.announced.size(), 2u);
    EXPECT_FLOAT_EQ(rig.announced[1].radius, 22.0f);
}

}  // namespace
}  // namespace tarvik
