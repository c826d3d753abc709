// PooledEffect: a spawned effect restarts its emitters at their authored amounts times the
// effects factor, plays its sound unless muted, and goes back to its pool once it is
// `lifetime` old.
#include "game/fx/pooled_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/service_rig.h"
#include "engine/core/variant_json.h"
#include "engine/register_engine_classes.h"
#include "engine/render/particles.h"
#include "engine/resource/scene_asset.h"
#include "game/services/game_feel.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// The pool files the released node under this path, so the scene's own path and the key given to
// free_count() have to be the same string.
constexpr const char* PUFF_PATH = "scenes/test/puff";

// One emitter is a direct child and the other sits below a plain node, so finding them takes a
// walk through the whole subtree. Their amounts, 10 and 1, show the rounding and the lower bound
// of one.
std::shared_ptr<SceneAsset> puff_scene() {
    Variant data;
    EXPECT_TRUE(parse_json(R"({"format": 1, "nodes": [
        {"name": "Puff", "type": "PooledEffect", "properties": {"lifetime": 0.5}},
        {"name": "Many", "parent": ".", "type": "Particles", "properties": {"amount": 10}},
        {"name": "Group", "parent": ".", "type": "Node"},
        {"name": "One", "parent": "Group", "type": "Particles", "properties": {"amount": 1}}]})",
                           data));
    auto scene = SceneAsset::from_data(data, PUFF_PATH);
    if (scene) scene->set_path(PUFF_PATH);
    return scene;
}

struct EffectRig : ServiceRig {
    EffectRig() {
        // The scene names engine classes, so they are registered before it is read.
        register_engine_classes();
        scene = puff_scene();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        feel = graph.root()->add_child(std::make_unique<GameFeel>());
        pools->start(CommandLine());
        feel->start(CommandLine());
    }
    // Gives null when the spawned root is not a PooledEffect, which is why the tests check the
    // result before using it.
    PooledEffect* spawn() { return dynamic_cast<PooledEffect*>(pools->spawn(scene)); }
    Pools* pools = nullptr;
    GameFeel* feel = nullptr;
    std::shared_ptr<SceneAsset> scene;
};

TEST(PooledEffect, EmitterAmountsFollowTheEffectsFactor) {
    struct Case {
        bool reduce_effects;
        bool scale_with_effects;
        int many;
        int one;
    };
    for (const Case& c :
         {Case{false, true, 10, 1}, Case{true, true, 4, 1}, Case{true, false, 10, 1}}) {
        SCOPED_TRACE(std::to_string(c.reduce_effects) + "/" + std::to_string(c.scale_with_effects));
        EffectRig rig;
        rig.save->set_option(GameFeel::REDUCE_EFFECTS_OPTION, c.reduce_effects, false);
        PooledEffect* puff = rig.spawn();
        ASSERT_NE(puff, nullptr);
        // The flag changes after the spawn and still decides between 4 and 10, so the amounts
        // depend on its value after spawn() has returned. The step comes before they are read.
        puff->scale_with_effects = c.scale_with_effects;
        rig.graph.step_physics(1);
        EXPECT_EQ(puff->get_node_as<Particles>("Many")->amount(), c.many);
        EXPECT_EQ(puff->get_node_as<Particles>("Group/One")->amount(), c.one);
        EXPECT_TRUE(puff->get_node_as<Particles>("Many")->is_emitting());
    }
}

TEST(PooledEffect, ReleasesItselfOnceItsLifetimeHasPassedAndComesBackFresh) {
    EffectRig rig;
    PooledEffect* puff = rig.spawn();
    ASSERT_NE(puff, nullptr);
    puff->set_rotation(1.0f);  // a spawner turned it
    rig.graph.step_physics(1);
    // A lifetime of 0.5 s: still alive at 0.45 s, given back by 0.55 s.
    rig.graph.step_physics(27);
    EXPECT_TRUE(Pools::is_active(puff));
    EXPECT_LT(puff->progress(), 1.0);
    // These six bring the count to 33 steps after the first one, 0.55 s. The pointer stays usable
    // after the release because the pool keeps the node instead of destroying it.
    rig.graph.step_physics(6);
    EXPECT_FALSE(Pools::is_active(puff));
    EXPECT_EQ(rig.pools->free_count(PUFF_PATH), 1u);
    EXPECT_FLOAT_EQ(puff->rotation(), 0.0f) << "the rest rotation comes back on release";

    // One node is free, so the spawn has to return that one. Its age must start again from zero:
    // with the old age it would already be past its lifetime and go back to the pool at once.
    PooledEffect* again = rig.spawn();
    EXPECT_EQ(again, puff) << "the pool reuses the node";
    rig.graph.step_physics(1);
    EXPECT_TRUE(Pools::is_active(again));
    EXPECT_LT(again->age(), 0.1);
}

// The products are 3.5, 2.5, 0.35 and 0. The second tells the rounding apart from
// round-half-to-even, which would give 2; the last two would vanish without the minimum of one.
TEST(PooledEffect, ScaledAmountRoundsHalvesAwayAndKeepsAtLeastOne) {
    EXPECT_EQ(PooledEffect::scaled_amount(10, 0.35), 4);
    EXPECT_EQ(PooledEffect::scaled_amount(10, 0.25), 3);
    EXPECT_EQ(PooledEffect::scaled_amount(1, 0.35), 1);
    EXPECT_EQ(PooledEffect::scaled_amount(2, 0.0), 1);
}

}  // namespace
}  // namespace tarvik
