// PlayerStances: a taller stance needs headroom under WORLD (never under a one-way floor); each
// stance enables only its own body shape at once and its hurt shape at the end of the frame,
// and places the torso where its setting says and the shield where the stance wants it.
#include "game/player/player_stances.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/transformable.h"
#include "game/components/hurtbox_component.h"
#include "game/player/armor_shield.h"
#include "player_movement_rig.h"

namespace tarvik {
namespace {

using testing::PlayerMovementRig;
using testing::ServiceRig;
using Stance = Player::Stance;

constexpr const char* SHAPES[] = {"StandingShape", "CrouchShape", "ProneShape"};

/// Whether each of the three body shapes, and each of the hurtbox's, is enabled.
void expect_shapes(Player& p, Stance body, Stance hurt) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(!p.get_node_as<Collider>(SHAPES[i])->disabled(), i == static_cast<int>(body))
            << SHAPES[i];
        EXPECT_EQ(!p.hurtbox->get_node_as<Collider>(SHAPES[i])->disabled(),
                  i == static_cast<int>(hurt))
            << "Hurtbox/" << SHAPES[i];
    }
}

void expect_only_shape_of(Player& p, Stance stance) {
    expect_shapes(p, stance, stance);
}

TEST(PlayerStances, ATallerStanceIsRefusedWhereItWouldHitWorld) {
    struct Case {
        Vector2 feet;
        Stance from;
        Stance to;
        bool fits;
    };
    const Vector2 under{-105.0f, 0.0f};
    const Vector2 open{0.0f, 0.0f};
    const Vector2 under_ledge{200.0f, 0.0f};  // one-way floors never block standing up
    const Case cases[] = {
        {under, Stance::PRONE, Stance::CROUCHING, true},
        {under, Stance::PRONE, Stance::STANDING, false},
        {under, Stance::CROUCHING, Stance::STANDING, false},
        {under, Stance::CROUCHING, Stance::PRONE, true},
        {open, Stance::PRONE, Stance::STANDING, true},
        {under_ledge, Stance::PRONE, Stance::STANDING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.feet.x << " " << static_cast<int>(c.from) << "->"
                                          << static_cast<int>(c.to));
        PlayerMovementRig r({40.0f, 0.0f});
        r.player->set_physics_process(false);
        r.player->stances.apply(c.from);
        r.player->set_global_position(c.feet);
        EXPECT_EQ(r.player->set_stance(c.to), c.fits);
        EXPECT_EQ(r.player->stance, c.fits ? c.to : c.from);
        r.step();  // the hurt shapes follow at the end of the frame
        expect_only_shape_of(*r.player, r.player->stance);
    }
}

TEST(PlayerStances, EachStancePlacesItsShapesTorsoAndShield) {
    struct Case {
        Stance stance;
        Vector2 body_size;  ///< the packaged scene's rectangle
        const char* torso_setting;
        Vector2 shield_at;
    };
    const Case cases[] = {
        {Stance::CROUCHING, {14.0f, 24.0f}, "torso_offset_crouching", {0.0f, -15.0f}},
        {Stance::PRONE, {30.0f, 10.0f}, "torso_offset_prone", {0.0f, -8.0f}},
        {Stance::STANDING, {14.0f, 36.0f}, "torso_offset_standing", {0.0f, -22.0f}},
    };
    // Torso places of our own, set by name as a scene would.
    const Dictionary settings{{"torso_offset_standing", Vector2(1.0f, -30.0f)},
                              {"torso_offset_crouching", Vector2(2.0f, -20.0f)},
                              {"torso_offset_prone", Vector2(9.0f, 2.0f)}};
    PlayerMovementRig r({0.0f, 0.0f}, settings);
    Player& p = *r.player;
    p.set_physics_process(false);
    Stance before = p.stance;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stance));
        EXPECT_EQ(p.stances.body_size(c.stance), c.body_size);
        p.stances.apply(c.stance);
        EXPECT_EQ(p.stance, c.stance);
        // The physics step may be reporting the hurtbox's overlaps: its shape follows later.
        expect_shapes(p, c.stance, before);
        r.step();
        expect_only_shape_of(p, c.stance);
        EXPECT_EQ(p.sprites.torso->position(), settings.get(c.torso_setting).to_vector2());
        EXPECT_EQ(p.life.shield->position(), c.shield_at);
        before = c.stance;
    }
}

TEST(PlayerStances, ABodyWithoutShapesHasNoSizeAndAlwaysFits) {
    ServiceRig rig;
    auto* p = rig.graph.root()->add_new_child<Player>();
    rig.graph.step_physics(1);
    EXPECT_EQ(p->stances.body_size(Stance::STANDING), Vector2());
    EXPECT_TRUE(p->stances.can_take(Stance::STANDING));
    EXPECT_TRUE(p->set_stance(Stance::PRONE));
    EXPECT_EQ(p->stance, Stance::PRONE);
}

}  // namespace
}  // namespace tarvik
