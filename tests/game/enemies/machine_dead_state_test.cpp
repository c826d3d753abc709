// The machines' death: the chain of small blasts and the final one by damage type, the shake,
// the wreck's tint, its fade and its end; a fall that ends in the final blast on landing (or
// at the latest after its time); a self-destruction that only vanishes.
#include "game/enemies/machine_dead_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "enemy_rig.h"
#include "engine/physics/collider.h"
#include "engine/render/transformable.h"
#include "game/components/health_component.h"
#include "game/core/layers.h"
#include "game/core/state.h"
#include "game/enemies/enemy.h"

namespace tarvik {
namespace {

using testing::EnemyRig;

struct MachineRig : EnemyRig {
    MachineRig() {
        events->explosion.connect([this](Vector2, float radius, int) {
            blasts.push_back({static_cast<int64_t>(net->tick), radius});
        });
        // The blasts shake by their own radius; the final one adds the death's 0.3 s shake.
        events->screen_shake.connect([this](float intensity, float duration) {
            if (intensity == 4.0f && duration == 0.3f) ++shakes;
        });
    }
    /// A bare machine with a stand-by state and the death state, at `at`.
    Enemy* machine(Vector2 at, bool falls) {
        auto body = std::make_unique<Enemy>();
        body->set_collision_layer(Layers::ENEMY);
        body->set_collision_mask(Layers::SOLID);
        body->set_position(at);
        body->add_new_child<Collider>(ShapeDef::rectangle({20.0f, 16.0f}))
            ->set_position({0.0f, -8.0f});
        body->add_new_child<Transformable>()->set_name("Visual");
        body->add_new_child<HealthComponent>()->set_name("HealthComponent");
        auto* stepper = body->add_new_child<StateMachine>();
        stepper->set_name("StateMachine");
        stepper->add_new_child<State>()->set_name("Hover");
        dead = stepper->add_new_child<MachineDeadState>();
        dead->set_name("Dead");
        dead->falls = falls;
        dead->explosion_scene =
            ResourceLoader::load_as<SceneAsset>("scenes/explosives/enemy_explosion");
        Enemy* e = level->add_child(std::move(body));
        graph.step_physics(1);
        return e;
    }
    int small_blasts() const {
        int n = 0;
        for (const auto& b : blasts) n += b.radius < 10.0f ? 1 : 0;
        return n;
    }
    struct Blast {
        int64_t tick;
        float radius;
    };
    std::vector<Blast> blasts;
    int shakes = 0;
    MachineDeadState* dead = nullptr;
};

TEST(MachineDeadState, BlastsByDamageTypeThenAWreckThatFades) {
    struct Case {
        Damage::Type type;
        int small;       ///< small blasts
        int final_step;  ///< steps after the death until the final blast shows
        bool hidden;     ///< the machine is gone after the final blast
        Color tint;
        int freed_by;  ///< steps after the death
    };
    const Color wreck{0.22f, 0.2f, 0.2f, 1.0f};
    const Color burnt{0.12f, 0.08f, 0.06f, 1.0f};
    const Case cases[] = {
        {Damage::Type::BULLET, 3, 19, false, wreck, 19 + 96 + 31},
        {Damage::Type::FIRE, 5, 1 + 4 * 15, false, burnt, 61 + 96 + 31},
        {Damage::Type::LASER, 1, 1, true, {0.6f, 1.0f, 1.0f, 1.0f}, 1 + 6 + 31},
        {Damage::Type::EXPLOSION, 0, 0, false, wreck, 96 + 31},
    };
    for (const Case& c : cases) {
        const std::string name = Damage::type_name(c.type);
        MachineRig rig;
        Enemy* e = rig.machine({0, 0}, false);
        ASSERT_NE(e, nullptr);
        const Ref<Enemy> body(e);
        const int64_t died = rig.net->tick;
        e->kill(c.type);
        EXPECT_TRUE(rig.sounds->keys.back() == "enemy_death_explode") << name;
        rig.graph.step_physics(c.final_step + 1);
        ASSERT_FALSE(rig.blasts.empty()) << name;
        EXPECT_FLOAT_EQ(rig.blasts.back().radius, 26.0f) << name;
        EXPECT_EQ(rig.small_blasts(), c.small) << name;
        EXPECT_LE(rig.blasts.back().tick - died, c.final_step + 1) << name;
        EXPECT_EQ(rig.shakes, 1) << name;
        EXPECT_EQ(!e->visual->is_visible(), c.hidden) << name;
        EXPECT_EQ(e->visual->modulate(), c.tint) << name;
        rig.graph.step_physics(c.freed_by - c.final_step - 1 - 8);
        EXPECT_TRUE(body.is_valid()) << name;
        rig.graph.step_physics(12);
        EXPECT_FALSE(body.is_valid()) << name;
    }
}

TEST(MachineDeadState, AFallingWreckBlowsUpWhenItLands) {
    struct Case {
        const char* name;
        float start_y;
        bool floor;
        int by_step;
    };
    const Case cases[] = {
        {"lands on the floor", -60, true, 30},
        {"never lands: at the latest after 3 s", -60, false, 181},
    };
    for (const Case& c : cases) {
        MachineRig rig;
        if (!c.floor) rig.floor->queue_free();
        Enemy* e = rig.machine({0, c.start_y}, true);
        ASSERT_NE(e, nullptr);
        e->kill(Damage::Type::BULLET);
        ASSERT_TRUE(rig.step_until([&] { return rig.dead->final_blast_done(); }, 400)) << c.name;
        EXPECT_LE(rig.net->tick, c.by_step + 3) << c.name;
        EXPECT_NE(e->visual->rotation(), 0.0f) << c.name;  // it spun as it fell
        EXPECT_EQ(rig.small_blasts(), 3) << c.name;
        if (c.floor) {
            EXPECT_TRUE(e->is_on_floor()) << c.name;
        }
    }
}

TEST(MachineDeadState, ASelfDestructionVanishesWithoutABlast) {
    MachineRig rig;
    Enemy* e = rig.machine({0, 0}, true);
    ASSERT_NE(e, nullptr);
    const Ref<Enemy> body(e);
    const size_t sounds = rig.sounds->keys.size();
    e->self_destruct();
    EXPECT_TRUE(rig.dead->is_vanishing());
    EXPECT_FALSE(e->visual->is_visible());
    rig.graph.step_physics(4);
    EXPECT_FALSE(body.is_valid());
    EXPECT_TRUE(rig.blasts.empty());
    EXPECT_EQ(rig.shakes, 0);
    EXPECT_EQ(rig.sounds->keys.size(), sounds);
}

}  // namespace
}  // namespace tarvik
