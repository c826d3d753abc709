// VehicleExplosion: one full-damage hit per hurtbox in reach on the side the team may hurt,
// an upward push at the centre, the exclude list, and no hits at all where damage is not
// decided (a client, no damage, a context outside the scene) while the blast is still
// announced.
#include "game/explosives/vehicle_explosion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../support/service_rig.h"
#include "engine/physics/collider.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Keeps the hits, shakes and number of announcements a detonation causes. No test here steps the
// physics: detonate() does its work before it returns, so the lists can be read right after the
// call.
struct VehicleRig : ServiceRig {
    VehicleRig() {
        register_engine_classes();
        // Stands for whoever sets off the blast and ties it to this graph's world. It is never
        // moved to the blast point; reach and direction are measured from `at`.
        context = graph.root()->add_child(std::make_unique<Transformable>());
        events->explosion.connect([this](Vector2, float, int) { ++announced; });
        events->screen_shake.connect([this](float strength, float) { shakes.push_back(strength); });
    }
    // More than one shape puts several overlapping circles on the same hurtbox, giving a search by
    // shape the chance to find it twice.
    HurtboxComponent* target(Vector2 at, Damage::Team side, int shapes = 1) {
        auto* hurtbox = graph.root()->add_child(std::make_unique<HurtboxComponent>());
        for (int i = 0; i < shapes; ++i) hurtbox->add_new_child<Collider>(ShapeDef::circle(5.0f));
        hurtbox->team = side;
        // The layer follows the side, so a target the team may not hurt is already off the blast's
        // mask.
        hurtbox->set_collision_layer(side == Damage::Team::PLAYER ? Layers::PLAYER_HURTBOX
                                                                  : Layers::ENEMY_HURTBOX);
        hurtbox->set_collision_mask(0);
        hurtbox->set_position(at);
        hurtbox->hurt.connect([this, hurtbox](const HitRef& hit) {
            hits.push_back({hurtbox, hit});
        });
        return hurtbox;
    }
    struct Hit {
        HurtboxComponent* hurtbox;
        HitRef hit;
    };
    Transformable* context = nullptr;
    int announced = 0;
    std::vector<float> shakes;
    std::vector<Hit> hits;
};

TEST(VehicleExplosion, HitsEachHurtboxInReachOnceWithFullDamage) {
    VehicleRig rig;
    // Exactly on the blast point, where there is no direction from centre to target; the expected
    // push is then straight up, (0, -1).
    HurtboxComponent* centre = rig.target({100, 50}, Damage::Team::ENEMY);
    // Two shapes but one expected hit. It lies 20 px to the right, and its push is the unit vector
    // (1, 0), not the offset.
    HurtboxComponent* right = rig.target({120, 50}, Damage::Team::ENEMY, 2);
    // Also 20 px away and on the side that gets hurt, so only the exclude list can spare it.
    HurtboxComponent* excluded = rig.target({80, 50}, Damage::Team::ENEMY);
    rig.target({100, 20}, Damage::Team::PLAYER);  // the player's side is not on the mask
    rig.target({200, 50}, Damage::Team::ENEMY);   // out of reach
    // The fields are named in the order the struct declares them, as C++ requires of designated
    // initializers.
    const int count = VehicleExplosion::detonate(rig.context, {.at = {100, 50},
                                                               .radius = 30.0,
                                                               .damage = 4,
                                                               .team = Damage::Team::PLAYER,
                                                               .shake = 5.0,
                                                               .owner_slot = 1,
                                                               .exclude = {excluded}});
    // Two of the five targets. The return value counts hurtboxes, so the one with two shapes adds
    // 1.
    EXPECT_EQ(count, 2);
    // Stops the test here if a hit is missing, since the lines below index the list.
    ASSERT_EQ(rig.hits.size(), 2u);
    EXPECT_EQ(rig.hits[0].hurtbox, centre);
    EXPECT_EQ(rig.hits[0].hit->direction, Vector2(0, -1));
    EXPECT_EQ(rig.hits[1].hurtbox, right);
    EXPECT_EQ(rig.hits[1].hit->direction, Vector2(1, 0));
    for (const auto& h : rig.hits) {
        EXPECT_EQ(h.hit->amount, 4);
        EXPECT_EQ(h.hit->type, Damage::Type::EXPLOSION);
        EXPECT_EQ(h.hit->team, Damage::Team::PLAYER);
        EXPECT_EQ(h.hit->source_position, Vector2(100, 50));
        // The push travels as a direction only; the knockback strength stays 0.
        EXPECT_EQ(h.hit->knockback, 0.0f);
        EXPECT_EQ(h.hit->source.get(), rig.context);
        EXPECT_EQ(h.hit->owner_slot, 1);
    }
    EXPECT_EQ(rig.announced, 1);
    // The strength is passed on as given, not worked out from the radius as it is for
    // EnemyExplosion.
    EXPECT_EQ(rig.shakes, std::vector<float>{5.0f});
}

TEST(VehicleExplosion, AnEnemySideBlastHitsOnlyPlayers) {
    VehicleRig rig;
    // On the very centre, nearer than the player, so being spared is a matter of side and not of
    // distance.
    rig.target({100, 50}, Damage::Team::ENEMY);
    HurtboxComponent* player = rig.target({105, 50}, Damage::Team::PLAYER);
    EXPECT_EQ(VehicleExplosion::detonate(
                  rig.context,
                  {.at = {100, 50}, .radius = 30.0, .damage = 1, .team = Damage::Team::ENEMY}),
              1);
    ASSERT_EQ(rig.hits.size(), 1u);
    EXPECT_EQ(rig.hits[0].hurtbox, player);
    // No shake was asked for, so no event is sent at all, not even one of strength 0.
    EXPECT_TRUE(rig.shakes.empty());
}

TEST(VehicleExplosion, HitsNothingWhereDamageIsNotDecidedButStillAnnouncesInItsWorld) {
    enum class Why { CLIENT, NO_DAMAGE, CONTEXT_OUTSIDE };
    struct Case {
        const char* name;
        Why why;
    };
    const Case cases[] = {{"online client", Why::CLIENT},
                          {"no damage", Why::NO_DAMAGE},
                          {"context outside the scene", Why::CONTEXT_OUTSIDE}};
    for (const Case& c : cases) {
        VehicleRig rig;
        // On the centre and on the side a player's blast hurts, so each zero below comes from the
        // row's own reason.
        rig.target({100, 50}, Damage::Team::ENEMY);
        // Never added to the graph. It lives on the stack until the end of this pass, so it
        // outlasts the call that uses it.
        Transformable outside;
        Node* context = c.why == Why::CONTEXT_OUTSIDE ? &outside : rig.context;
        if (c.why == Why::CLIENT) rig.net->set_mode(Net::Mode::CLIENT);
        const int damage = c.why == Why::NO_DAMAGE ? 0 : 3;
        EXPECT_EQ(VehicleExplosion::detonate(context, {.at = {100, 50},
                                                       .radius = 30.0,
                                                       .damage = damage,
                                                       .team = Damage::Team::PLAYER,
                                                       .shake = 2.0,
                                                       .owner_slot = 0}),
                  0)
            << c.name;
        EXPECT_TRUE(rig.hits.empty()) << c.name;
        // A context outside any graph belongs to no world, so there is no bus to tell.
        const bool told = c.why != Why::CONTEXT_OUTSIDE;
        // Announcing does not depend on dealing damage: the client and the zero-damage blast are
        // both still heard and felt, once each.
        EXPECT_EQ(rig.announced, told ? 1 : 0) << c.name;
        EXPECT_EQ(rig.shakes, told ? std::vector<float>{2.0f} : std::vector<float>{}) << c.name;
    }
}

}  // namespace
}  // namespace tarvik
