// HitFlash: a flash material shared down the tree through use_parent_material, a strength set
// by the effects factor, and a fade on real time that a new flash replaces.
#include "game/fx/hit_flash.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/service_rig.h"
#include "engine/render/material.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/core/hit_data.h"
#include "game/services/game_feel.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Builds a named node that the caller still owns. add_child() takes over the unique_ptr and hands
// back a raw pointer of the same type, which is how the rig keeps typed handles without a cast.
template <class T>
std::unique_ptr<T> named(const char* name) {
    auto node = std::make_unique<T>();
    node->set_name(name);
    return node;
}

// The tree has one case per branch: "Body" hangs directly under the root, "Arm" sits below the
// plain node "Parts", and "Glow" brings its own material. The graph owns all of them, so the raw
// pointers last as long as the rig keeps the nodes in the tree.
struct FlashRig : ServiceRig {
    FlashRig() {
        graph.root()->add_child(std::make_unique<GameFeel>());
        root = graph.root()->add_child(named<Transformable>("Visual"));
        body = root->add_child(named<Transformable>("Body"));
        group = root->add_child(std::make_unique<Node>("Parts"));
        arm = group->add_child(named<Transformable>("Arm"));
        own = root->add_child(named<Transformable>("Glow"));
        own->set_material(std::make_shared<Material>());
    }
    // A root without a material reads as -1, so a flash that never started can't be mistaken for
    // one that has faded to 0.
    float amount() const { return root->material() ? root->material()->flash_amount : -1.0f; }
    Transformable* root = nullptr;
    Transformable* body = nullptr;
    Node* group = nullptr;
    Transformable* arm = nullptr;
    Transformable* own = nullptr;
};

TEST(HitFlash, TheRootsDrawablesShareOneFlashMaterial) {
    FlashRig rig;
    HitFlash::apply(rig.root, 0.08, Color(1.0f, 0.0f, 0.0f, 1.0f));
    Material* material = rig.root->material().get();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->flash_color, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(material->flash_amount, 1.0f);
    EXPECT_EQ(rig.body->effective_material(), material);
    EXPECT_EQ(rig.arm->effective_material(), material) << "through plain nodes too";
    EXPECT_NE(rig.own->effective_material(), material) << "an own material is kept";

    // The repeat leaves out duration and colour. What matters is that the material pointer stays
    // the same, because the children drew through it after the first flash.
    HitFlash::apply(rig.root);
    EXPECT_EQ(rig.root->material().get(), material) << "later flashes reuse it";
}

TEST(HitFlash, StrengthFollowsTheEffectsFactor) {
    struct Case {
        bool reduce_effects;
        float strength;
    };
    // A fresh rig per case keeps the first material out of the second. The option is set before
    // apply() and the amount is read without a step, so the strength is fixed at the moment of the
    // call.
    for (const Case& c : {Case{false, 1.0f}, Case{true, 0.525f}}) {
        SCOPED_TRACE(c.reduce_effects);
        FlashRig rig;
        rig.save->set_option("reduce_effects", c.reduce_effects, false);
        HitFlash::apply(rig.root);
        EXPECT_FLOAT_EQ(rig.amount(), c.strength);
    }
}

// Ten steps are about 0.167 s of real time but at scale 0.05 only about 0.008 s of game time. A
// fade of 0.1 s that ran on game time would hardly have begun by the last sample.
TEST(HitFlash, TheFadeHoldsOneFrameThenRunsOnRealTime) {
    FlashRig rig;
    rig.graph.set_time_scale(0.05);  // hit-stop
    HitFlash::apply(rig.root, 0.1);
    std::vector<float> amounts;
    for (int frame = 0; frame < 10; ++frame) {
        rig.graph.step_physics(1);
        amounts.push_back(rig.amount());
    }
    EXPECT_FLOAT_EQ(amounts[0], 1.0f) << "held for 1/60 s";
    for (size_t i = 2; i < amounts.size(); ++i) EXPECT_LE(amounts[i], amounts[i - 1]);
    // Four steps have run by this sample, 4/60 s. Less the held 1/60 s that leaves 0.05 s of a 0.1
    // s fade, so half the strength is left. At index 7 the fade has had 7/60 s, about 0.117 s, and
    // is over.
    EXPECT_NEAR(amounts[3], 0.5f, 0.02f) << "linear over 0.1 s of real time";
    EXPECT_FLOAT_EQ(amounts[7], 0.0f);
}

// The first fade would reach 0 within the eight steps that follow the second flash. The second has
// then spent 7/60 s of its 0.5 s and still stands near 0.77, so a value above 0.5 shows that the
// old tween no longer writes to the material.
TEST(HitFlash, ANewFlashReplacesTheRunningFade) {
    FlashRig rig;
    HitFlash::apply(rig.root, 0.1);
    rig.graph.step_physics(4);
    ASSERT_LT(rig.amount(), 1.0f);
    HitFlash::apply(rig.root, 0.5);
    EXPECT_FLOAT_EQ(rig.amount(), 1.0f);
    EXPECT_EQ(rig.graph.tweens_of(rig.root).size(), 1u);
    rig.graph.step_physics(8);
    EXPECT_GT(rig.amount(), 0.5f) << "only the slower fade runs";
}

// Neither a node outside a graph nor a null pointer may crash the call, and the loose node must
// come out without a material or the meta entry.
TEST(HitFlash, ANodeOutsideTheSceneIsNotTouched) {
    Transformable loose;
    HitFlash::apply(&loose);
    HitFlash::apply(nullptr);
    EXPECT_EQ(loose.material(), nullptr);
    EXPECT_FALSE(loose.has_meta(HitFlash::MATERIAL_META));
}

TEST(HitFlash, DirectChildrenAddedLaterFlashWithTheirSubtree) {
    FlashRig rig;
    HitFlash::apply(rig.root);
    // The barrel is attached before the gun enters the tree, so the whole subtree arrives under
    // the root in one add_child().
    auto gun = named<Transformable>("Gun");
    Transformable* barrel = gun->add_child(named<Transformable>("Barrel"));
    Transformable* gun_node = rig.root->add_child(std::move(gun));
    Transformable* late = rig.body->add_child(named<Transformable>("Late"));
    Material* material = rig.root->material().get();
    EXPECT_EQ(gun_node->effective_material(), material);
    EXPECT_EQ(barrel->effective_material(), material);
    EXPECT_FALSE(late->use_parent_material()) << "deeper additions are not treated";
}

// The target is given through the named property here, while the next test uses set_target(); both
// ways have to lead to the same flash.
TEST(HitFlash, TheComponentFlashesItsTarget) {
    FlashRig rig;
    auto* component = rig.graph.root()->add_child(std::make_unique<HitFlash>());
    component->flash();  // no target: nothing
    EXPECT_EQ(rig.root->material(), nullptr);
    component->set("target", Variant(static_cast<const Object*>(rig.root)));
    component->color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    component->flash();
    ASSERT_NE(rig.root->material(), nullptr);
    EXPECT_EQ(rig.root->material()->flash_color, Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST(HitFlash, EveryDamageOfTheHealthComponentFlashesTheTarget) {
    FlashRig rig;
    auto* health = rig.graph.root()->add_child(std::make_unique<HealthComponent>());
    health->max_health = 3;
    health->reset();
    auto component = std::make_unique<HitFlash>();
    // Target and health component are both set while the test still owns the node, since the move
    // into the graph leaves `component` empty.
    component->set_target(rig.root);
    component->set_health_component(health);
    rig.graph.root()->add_child(std::move(component));
    // Wiring alone must not create a material; it appears with the first damage. The amount is
    // then read without a step, so the flash starts inside take_damage().
    EXPECT_EQ(rig.root->material(), nullptr);
    health->take_damage(
        HitData::create({.amount = 1, .type = Damage::Type::BULLET, .team = Damage::Team::PLAYER}));
    EXPECT_FLOAT_EQ(rig.amount(), 1.0f);
}

}  // namespace
}  // namespace tarvik
