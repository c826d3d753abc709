// Explosion: its damage lands only where this process is the authority, once per hurtbox even
// when the circle finds it twice, each hurtbox scaling a record of its own; a muted blast only
// looks.
#include "game/fx/explosion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/physics/collider.h"
#include "engine/register_engine_classes.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/fx/fx.h"
#include "game/services/game_feel.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

struct BlastRig : ServiceRig {
    BlastRig() {
        register_engine_classes();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        feel = graph.root()->add_child(std::make_unique<GameFeel>());
        pools->start(CommandLine());
        feel->start(CommandLine());
    }
    /// A target with health 100 whose hurtbox sits at `at` with `shapes` overlapping colliders.
    HealthComponent* target(Vector2 at, uint32_t layer, double multiplier, int shapes = 1) {
        auto* health = graph.root()->add_child(std::make_unique<HealthComponent>());
        health->max_health = 100;
        health->reset();
        auto* hurtbox = graph.root()->add_child(std::make_unique<HurtboxComponent>());
        for (int i = 0; i < shapes; ++i) hurtbox->add_new_child<Collider>(ShapeDef::circle(6.0f));
        hurtbox->set_collision_layer(layer);
        hurtbox->team =
            layer == Layers::PLAYER_HURTBOX ? Damage::Team::PLAYER : Damage::Team::ENEMY;
        hurtbox->damage_multiplier = multiplier;
        hurtbox->set_health_component(health);
        hurtbox->set_position(at);
        return health;
    }
    /// Sets off a damaging blast at the origin and lets it reach its damage step.
    Explosion* blast(int damage, Damage::Team team) {
        Explosion* boom = Fx::explosion({}, Fx::Size::MEDIUM, damage, team);
        graph.step_physics(1);  // attached, started
        graph.step_physics(1);  // damage step
        return boom;
    }
    Pools* pools = nullptr;
    GameFeel* feel = nullptr;
};

TEST(Explosion, DamageLandsOnlyWhereThisProcessIsTheAuthority) {
    struct Case {
        Net::Mode mode;
        int health_left;
        int explosion_events;
    };
    for (const Case& c : {Case{Net::Mode::SOLO, 90, 1}, Case{Net::Mode::SERVER, 90, 1},
                          Case{Net::Mode::CLIENT, 100, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        BlastRig rig;
        rig.net->mode = c.mode;
        HealthComponent* health = rig.target({5.0f, 0.0f}, Layers::ENEMY_HURTBOX, 1.0);
        int events = 0;
        rig.events->explosion.connect([&events](Vector2, float, int) { ++events; });
        ASSERT_NE(rig.blast(10, Damage::Team::PLAYER), nullptr);
        EXPECT_EQ(health->current(), c.health_left);
        EXPECT_EQ(events, c.explosion_events);
    }
}

TEST(Explosion, EveryHurtboxIsHitOnceWithARecordOfItsOwn) {
    BlastRig rig;
    // Listed so that a shared record would carry 2x into the 0.5x box (10 instead of 5), and a
    // box found by two of its shapes would be hit twice.
    struct Target {
        Vector2 at;
        uint32_t layer;
        double multiplier;
        int shapes;
        int health_left;
    };
    const std::vector<Target> targets = {
        {{4.0f, 0.0f}, Layers::ENEMY_HURTBOX, 2.0, 1, 80},
        {{-4.0f, 0.0f}, Layers::ENEMY_HURTBOX, 0.5, 1, 95},
        {{0.0f, 4.0f}, Layers::DESTRUCTIBLE, 1.0, 2, 90},
        {{0.0f, -4.0f}, Layers::PLAYER_HURTBOX, 1.0, 1, 100},  // its own side
        {{300.0f, 0.0f}, Layers::ENEMY_HURTBOX, 1.0, 1, 100},  // out of reach
    };
    std::vector<HealthComponent*> healths;
    for (const Target& t : targets)
        healths.push_back(rig.target(t.at, t.layer, t.multiplier, t.shapes));
    std::vector<int> owners;
    for (HealthComponent* h : healths) {
        h->damaged.connect([&owners](const HitRef& hit) { owners.push_back(hit->owner_slot); });
    }
    rig.blast(10, Damage::Team::PLAYER);
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(healths[i]->current(), targets[i].health_left) << "target " << i;
    }
    EXPECT_EQ(owners, (std::vector<int>{-1, -1, -1}));
}

TEST(Explosion, AVisualBlastAsksForNothingAndDealsNoDamage) {
    BlastRig rig;
    HealthComponent* health = rig.target({0.0f, 0.0f}, Layers::ENEMY_HURTBOX, 1.0);
    rig.log->clear();
    Explosion* boom = Fx::blast_visual({}, 44.0);
    ASSERT_NE(boom, nullptr);
    boom->set_damage(10, Damage::Team::PLAYER);  // ignored: a muted blast never deals damage
    rig.graph.step_physics(2);
    EXPECT_EQ(health->current(), 100);
    EXPECT_TRUE(rig.log->lines.empty()) << rig.log->lines.front();
}

}  // namespace
}  // namespace tarvik
