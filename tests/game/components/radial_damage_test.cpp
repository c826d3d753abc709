// RadialDamage: the sides each team hurts, one hit per hurtbox however many of its shapes are
// in reach, and a hit whose listener frees another target mid-blast.
#include "game/components/radial_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"

namespace tarvik {
namespace {

// Logs one pointer per `hurt` emission, so a hurtbox struck twice by one blast would appear twice
// in `hits`.
struct Rig {
    HurtboxComponent* target(Vector2 at, Damage::Team side, uint32_t layer, int shapes = 1) {
        auto* hurtbox = graph.root()->add_child(std::make_unique<HurtboxComponent>());
        // The circles all sit on the hurtbox's own centre, so a blast that reaches one of them
        // reaches them all.
        for (int i = 0; i < shapes; ++i) hurtbox->add_new_child<Collider>(ShapeDef::circle(4.0f));
        hurtbox->team = side;
        hurtbox->set_collision_layer(layer);
        // With an empty mask the target looks for nothing itself; the blast finds it by its layer.
        hurtbox->set_collision_mask(0);
        hurtbox->set_position(at);
        hurtbox->hurt.connect([this, hurtbox](const HitRef&) { hits.push_back(hurtbox); });
        return hurtbox;
    }
    int hits_on(const HurtboxComponent* hurtbox) const {
        return static_cast<int>(std::count(hits.begin(), hits.end(), hurtbox));
    }
    // No centre is passed, so the targets are laid out around the origin: those up to 8 px away
    // are within the radius of 20. The result is the number of hits that were accepted.
    int blast(Damage::Team team) {
        return RadialDamage::deal(graph, {.radius = 20.0, .amount = 2, .team = team});
    }
    SceneGraph graph;
    std::vector<const HurtboxComponent*> hits;
};

TEST(RadialDamage, TheTeamChoosesWhoIsHurt) {
    struct Case {
        Damage::Team team;
        bool player, enemy, hostage, prop;
    };
    // An ENEMY blast spares hostages and props, while a PLAYER blast hurts both.
    const Case cases[] = {
        {Damage::Team::PLAYER, false, true, true, true},
        {Damage::Team::ENEMY, true, false, false, false},
        {Damage::Team::NEUTRAL, true, true, true, true},  // nobody's side: everyone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.team));
        Rig rig;
        // Every target is of a side other than the blast's own, so only the team rule decides.
        const Damage::Team other =
            c.team == Damage::Team::PLAYER ? Damage::Team::ENEMY : Damage::Team::PLAYER;
        auto* player = rig.target({-8, 0}, Damage::Team::PLAYER, Layers::PLAYER_HURTBOX);
        auto* enemy = rig.target({8, 0}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
        // Hostage and prop take `other` so that the hurtbox's own team check cannot be what spares
        // them. In the ENEMY blast they are of team PLAYER and still go unhurt, which leaves their
        // layers as the reason.
        auto* hostage = rig.target({0, -8}, other, Layers::HOSTAGE);
        auto* prop = rig.target({0, 8}, other, Layers::DESTRUCTIBLE);
        // On both hurtbox layers, so distance alone keeps it out of the blast.
        rig.target({200, 0}, other, Layers::ENEMY_HURTBOX | Layers::PLAYER_HURTBOX);  // far
        const int accepted = rig.blast(c.team);
        EXPECT_EQ(rig.hits_on(player), c.player ? 1 : 0);
        EXPECT_EQ(rig.hits_on(enemy), c.enemy ? 1 : 0);
        EXPECT_EQ(rig.hits_on(hostage), c.hostage ? 1 : 0);
        EXPECT_EQ(rig.hits_on(prop), c.prop ? 1 : 0);
        EXPECT_EQ(accepted, static_cast<int>(rig.hits.size()));
    }
}

TEST(RadialDamage, AHurtboxFoundByManyShapesIsHitOnce) {
    Rig rig;
    auto* many = rig.target({3, 0}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX, 3);
    auto* one = rig.target({-3, 0}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
    // Counts hurtboxes, not shapes: the four circles in reach give 2.
    EXPECT_EQ(rig.blast(Damage::Team::PLAYER), 2);
    EXPECT_EQ(rig.hits_on(many), 1);
    EXPECT_EQ(rig.hits_on(one), 1);
}

TEST(RadialDamage, AHitThatFreesAnotherTargetSkipsIt) {
    Rig rig;
    auto* first = rig.target({-3, 0}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
    auto* second = rig.target({3, 0}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
    // Whichever is hit first frees the other at once, as a dying enemy may take its parts.
    const Ref<HurtboxComponent> refs[] = {Ref<HurtboxComponent>(first),
                                          Ref<HurtboxComponent>(second)};
    // Both targets get the listener, so the test does not depend on which one the blast reaches
    // first.
    for (int i = 0; i < 2; ++i) {
        // Holds the other target through a Ref, which reads as null once that node is gone, where
        // a raw pointer would dangle.
        refs[i]->hurt.connect([&rig, other = refs[1 - i]](const HitRef&) {
            if (HurtboxComponent* doomed = other.get()) {
                // remove_child() hands back ownership and reset() destroys the node right here,
                // while the blast is still working through its targets.
                rig.graph.root()->remove_child(doomed).reset();
            }
        });
    }
    EXPECT_EQ(rig.blast(Damage::Team::PLAYER), 1);
    ASSERT_EQ(rig.hits.size(), 1u);
    // Exactly one Ref is still valid: the target that was hit survives and the one it freed was
    // passed over.
    EXPECT_EQ(refs[0].is_valid() + refs[1].is_valid(), 1);
}

}  // namespace
}  // namespace tarvik
