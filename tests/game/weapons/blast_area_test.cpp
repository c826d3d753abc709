// BlastArea: setup takes the side and an amount or, for a negative one, the scene's own damage
// even on a reused node; its layers follow its side; it announces explosion, shake and
// hit-stop in that order with its sound; it hits each other-side hurtbox in its radius once,
// through walls, only while active, and goes back to the pools at the end of its lifetime.
#include "game/weapons/blast_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arsenal_rig.h"
#include "engine/physics/collider.h"
#include "game/core/layers.h"
#include "game/services/events.h"

namespace tarvik {
namespace {

using testing::ArsenalRig;

constexpr const char* BLAST_SCENE = "scenes/weapons/grenade_blast";  // damage 6, radius 32

BlastArea* spawn(ArsenalRig& rig, Vector2 at, Damage::Team team, int damage = -1,
                 const char* scene = BLAST_SCENE) {
    auto* blast = dynamic_cast<BlastArea*>(rig.pools->spawn(scene, at));
    EXPECT_NE(blast, nullptr);
    if (blast != nullptr) blast->setup(team, damage);
    return blast;
}

TEST(BlastArea, SetupWithoutAnAmountGivesTheScenesDamageEvenAfterAnotherAmount) {
    struct Case {
        std::vector<int> amounts;  ///< one use of the same pooled node each
        int damage;
    };
    const Case cases[] = {
        {{-1}, 6}, {{5}, 5}, {{5, -1}, 6}, {{0, 9, -3}, 6}, {{-1, 2}, 2},
    };
    for (const Case& c : cases) {
        ArsenalRig rig;
        rig.pools->prewarm(BLAST_SCENE, 1);  // the node is ready before its first setup
        BlastArea* blast = nullptr;
        for (int amount : c.amounts) {
            blast = spawn(rig, {}, Damage::Team::PLAYER, amount);
            blast->owner_slot = 1;
            rig.step(0, 30);  // used up and given back
        }
        EXPECT_EQ(rig.pools->free_count(BLAST_SCENE), 1u);
        blast = spawn(rig, {}, Damage::Team::PLAYER, c.amounts.back());
        EXPECT_EQ(blast->damage, c.damage);
        EXPECT_EQ(blast->owner_slot, -1);
    }
    ArsenalRig fresh;  // a node made by the spawn is set up before it is ever ready
    BlastArea* blast = spawn(fresh, {}, Damage::Team::PLAYER, 5);
    fresh.step(0, 30);
    EXPECT_EQ(spawn(fresh, {}, Damage::Team::PLAYER, -1), blast);
    EXPECT_EQ(blast->damage, 6);
}

TEST(BlastArea, LayersFollowTheSideAndNeverLookAtTheWorld) {
    struct Case {
        Damage::Team team;
        uint32_t layer;
        uint32_t mask;
    };
    const Case cases[] = {
        {Damage::Team::PLAYER, Layers::PLAYER_PROJECTILE, Layers::PLAYER_ATTACK_TARGETS},
        {Damage::Team::ENEMY, Layers::ENEMY_PROJECTILE, Layers::ENEMY_ATTACK_TARGETS},
        {Damage::Team::NEUTRAL, Layers::ENEMY_PROJECTILE, Layers::ENEMY_ATTACK_TARGETS},
    };
    for (const Case& c : cases) {
        ArsenalRig rig;
        BlastArea* blast = spawn(rig, {}, c.team);
        blast->damage_type = Damage::Type::BULLET;
        blast->radius = 20.0;
        rig.step();
        EXPECT_EQ(blast->collision_layer(), c.layer);
        EXPECT_EQ(blast->collision_mask(), c.mask);
        EXPECT_EQ(blast->damage_type, Damage::Type::EXPLOSION);
        ASSERT_EQ(blast->colliders().size(), 1u);
        EXPECT_FLOAT_EQ(blast->colliders()[0]->radius(), 20.0f);
    }
}

TEST(BlastArea, AnnouncesExplosionThenShakeThenHitStopAndPlaysItsSound) {
    struct Case {
        double shake;
        double hit_stop;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {4.0, 0.04, {"explosion", "screen_shake", "hit_stop"}},
        {0.0, 0.04, {"explosion", "hit_stop"}},
        {4.0, 0.0, {"explosion", "screen_shake"}},
    };
    for (const Case& c : cases) {
        ArsenalRig rig;
        BlastArea* blast = spawn(rig, {40.0f, 50.0f}, Damage::Team::ENEMY);
        blast->shake_intensity = c.shake;
        blast->hit_stop_duration = c.hit_stop;
        rig.log->clear();
        rig.step();
        std::vector<std::string> names;
        for (const std::string& line : rig.log->lines)
            names.push_back(line.substr(0, line.find('(')));
        EXPECT_EQ(names, c.lines);
        ASSERT_FALSE(rig.log->lines.empty());
        EXPECT_EQ(rig.log->lines[0], "explosion((40, 50), 32, 1)");
        if (c.shake > 0.0) {
            EXPECT_EQ(rig.log->lines[1], "screen_shake(4, 0.25)");
        }
        EXPECT_EQ(rig.count("explosion"), 1);
    }
}

TEST(BlastArea, HitsEachOtherSideHurtboxInItsRadiusOnceThroughWallsWhileActive) {
    ArsenalRig rig;
    const Vector2 centre{200.0f, 150.0f};
    rig.add_wall({220.0f, 150.0f}, {4.0f, 80.0f});  // between the blast and the far box
    struct Target {
        Vector2 offset;
        Damage::Team team;
        uint32_t layer;
        int hits;
    };
    const Target targets[] = {
        {{10.0f, 0.0f}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX, 1},
        {{-30.0f, 0.0f}, Damage::Team::NEUTRAL, Layers::DESTRUCTIBLE, 1},  // edge overlaps
        {{34.0f, 0.0f}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX, 1},    // behind the wall
        {{60.0f, 0.0f}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX, 0},    // out of reach
        {{0.0f, 10.0f}, Damage::Team::PLAYER, Layers::ENEMY_HURTBOX, 0},   // own side
        {{0.0f, -10.0f}, Damage::Team::PLAYER, Layers::PLAYER_HURTBOX, 0},
    };
    std::vector<HurtboxComponent*> boxes;
    for (const Target& t : targets)
        boxes.push_back(rig.add_hurtbox(centre + t.offset, t.team, t.layer));
    HurtboxComponent* late =
        rig.add_hurtbox(centre + Vector2(200.0f, 0.0f), Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
    BlastArea* blast = spawn(rig, centre, Damage::Team::PLAYER, 4);
    blast->owner_slot = 1;
    rig.step(0, 8);  // past the active time (0.1 s)
    late->set_position(centre);
    rig.step(0, 15);  // 22 steps (0.37 s) since the blast came
    EXPECT_TRUE(Pools::is_active(blast));
    rig.step(0, 3);  // 0.42 s
    EXPECT_FALSE(Pools::is_active(blast));

    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rig.hits_on(boxes[i]), targets[i].hits);
    }
    EXPECT_EQ(rig.hits_on(late), 0);
    for (const auto& hit : rig.hits) {
        EXPECT_EQ(hit.data.amount, 4);
        EXPECT_EQ(hit.data.type, Damage::Type::EXPLOSION);
        EXPECT_EQ(hit.data.owner_slot, 1);
    }
}

TEST(BlastArea, DrawsItsPlaceholderOnlyWhenAsked) {
    for (bool asked : {false, true}) {
        ArsenalRig rig;
        BlastArea* blast = spawn(rig, {}, Damage::Team::PLAYER);
        blast->draw_placeholder = asked;
        rig.step(0, 3);
        DrawList list;
        Canvas canvas(list, Transform2D(), Color(), 0, BlastArea::DRAW_ORDER, 0, FlashMaterial{});
        blast->_draw(canvas);
        EXPECT_EQ(list.commands.empty(), !asked);
    }
}

}  // namespace
}  // namespace tarvik
