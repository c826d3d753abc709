// HitboxComponent driven through real physics steps: one hit per entry, re-hits every
// hit_interval while a hurtbox stays inside, the countdowns across inactive steps, the record it
// builds, and nothing at all on an online client.
#include "game/components/hitbox_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/net/net.h"

namespace tarvik {
namespace {

// Centres 5 px apart overlap with the shapes below, while 500 px apart they are far out of reach,
// so moving the hurtbox between the two is a clean entry or exit.
constexpr Vector2 INSIDE{5.0f, 0.0f};
constexpr Vector2 AWAY{500.0f, 0.0f};

// A player-side hitbox at the origin and an enemy hurtbox, away at first; every hit the
// hurtbox accepts is noted with the number of the physics step it came in.
struct Rig {
    Rig() {
        hitbox = graph.root()->add_child(std::make_unique<HitboxComponent>());
        hitbox->add_new_child<Collider>(ShapeDef::rectangle({20.0f, 20.0f}));
        hitbox->set_collision_layer(Layers::PLAYER_PROJECTILE);
        // Detection runs one way: the hitbox's mask looks for the hurtbox's layer, and the hurtbox
        // looks for nothing.
        hitbox->set_collision_mask(Layers::PLAYER_ATTACK_TARGETS);
        hurtbox = graph.root()->add_child(std::make_unique<HurtboxComponent>());
        hurtbox->add_new_child<Collider>(ShapeDef::rectangle({10.0f, 10.0f}));
        hurtbox->set_collision_layer(Layers::ENEMY_HURTBOX);
        hurtbox->set_collision_mask(0);
        hurtbox->set_position(AWAY);
        // `hurt` is the receiving side's signal and `hit_landed` the hitbox's own; tests compare
        // the two to see that both sides agree on what was accepted.
        hurtbox->hurt.connect([this](const HitRef& hit) {
            hit_steps.push_back(step);
            hits.push_back(hit);
        });
        hitbox->hit_landed.connect([this](HurtboxComponent*) { ++landed; });
    }
    // The number goes up before the physics runs, so a hit during the first step is noted as 1.
    void run_step() {
        ++step;
        graph.step_physics(1);
    }
    SceneGraph graph;
    // Both nodes are owned by `graph`; these pointers only borrow them.
    HitboxComponent* hitbox = nullptr;
    HurtboxComponent* hurtbox = nullptr;
    int step = 0;
    int landed = 0;
    std::vector<int> hit_steps;
    std::vector<HitRef> hits;
};

// A hit restarts the full interval and drops the overrun: from step 1 the hits come at 8, 15, 22
// and 29. Carrying the 0.7 step over would bring the third to 14.
TEST(HitboxComponent, RehitsFollowTheIntervalWhileInside) {
    enum class Do { ENTER, LEAVE, ACTIVATE, DEACTIVATE };
    struct Action {
        // The action is applied just before this step runs, so an ENTER at 1 can hit in step 1.
        int before_step;
        Do what;
    };
    struct Case {
        const char* name;
        double interval;
        bool active_at_start;
        std::vector<Action> script;
        // All hits within the 30 steps run, so a stray extra hit fails too.
        std::vector<int> expected_hit_steps;
    };
    // 0.105 s is 6.3 steps: the countdown runs out on the 7th step after a hit, far from any
    // rounding edge.
    const Case cases[] = {
        {"interval 0 hits once per entry",
         0.0,
         true,
         {{1, Do::ENTER}, {10, Do::LEAVE}, {15, Do::ENTER}},
         {1, 15}},
        {"an interval hits again while inside", 0.105, true, {{1, Do::ENTER}}, {1, 8, 15, 22, 29}},
        {"re-entering hits at once and starts a new countdown",
         0.105,
         true,
         {{1, Do::ENTER}, {10, Do::LEAVE}, {13, Do::ENTER}},
         {1, 8, 13, 20, 27}},
        {"leaving forgets the countdown",
         0.105,
         true,
         {{1, Do::ENTER},
          {10, Do::LEAVE},
          {12, Do::DEACTIVATE},
          {13, Do::ENTER},
          {20, Do::ACTIVATE}},
         {1, 8, 20, 27}},
        {"with an interval, a hurtbox inside when the hitbox turns active is hit at once",
         0.105,
         false,
         {{1, Do::ENTER}, {5, Do::ACTIVATE}},
         {5, 12, 19, 26}},
        {"without one, it is never hit by the hitbox alone",
         0.0,
         false,
         {{1, Do::ENTER}, {5, Do::ACTIVATE}},
         {}},
        {"inactive steps keep the countdowns where they stood",
         0.105,
         true,
         {{1, Do::ENTER}, {4, Do::DEACTIVATE}, {20, Do::ACTIVATE}},
         {1, 24}},
    };
    // In the last case the hit at 1 is followed by active steps 2 and 3, then a pause from 4 to
    // 19. The countdown goes on at 20 and its 7th active step is 24. In the "leaving forgets" case
    // the countdown was dropped at 10, so activation at 20 hits at once, and again at 27.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.hitbox->hit_interval = c.interval;
        rig.hitbox->active = c.active_at_start;
        while (rig.step < 30) {
            for (const Action& a : c.script) {
                // `step` still holds the last finished step here, so the coming one is step + 1.
                if (a.before_step != rig.step + 1) continue;
                if (a.what == Do::ENTER) rig.hurtbox->set_position(INSIDE);
                if (a.what == Do::LEAVE) rig.hurtbox->set_position(AWAY);
                if (a.what == Do::ACTIVATE) rig.hitbox->active = true;
                if (a.what == Do::DEACTIVATE) rig.hitbox->active = false;
            }
            rig.run_step();
        }
        EXPECT_EQ(rig.hit_steps, c.expected_hit_steps);
        EXPECT_EQ(rig.landed, static_cast<int>(c.expected_hit_steps.size()));
    }
}

// The offset from (0, 3) to (0, 8) is (0, 5), normalized to (0, 1). The team is not set here, so
// the PLAYER expected below is the hitbox's default.
TEST(HitboxComponent, BuildsTheHitFromItsSettings) {
    Rig rig;
    rig.hitbox->damage = 4;
    rig.hitbox->damage_type = Damage::Type::LASER;
    rig.hitbox->knockback = 120.0f;
    rig.hitbox->owner_slot = 1;
    rig.hitbox->set_position({0.0f, 3.0f});
    rig.hurtbox->set_position({0.0f, 8.0f});
    rig.run_step();
    ASSERT_EQ(rig.hits.size(), 1u);
    const HitData& hit = *rig.hits[0];
    EXPECT_EQ(hit.amount, 4);
    EXPECT_EQ(hit.type, Damage::Type::LASER);
    EXPECT_EQ(hit.team, Damage::Team::PLAYER);
    EXPECT_EQ(hit.source_position, Vector2(0.0f, 3.0f));
    EXPECT_EQ(hit.direction, Vector2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(hit.knockback, 120.0f);
    EXPECT_EQ(hit.source.get(), rig.hitbox);
    EXPECT_EQ(hit.owner_slot, 1);
}

// The offset is zero and has no direction, so the record falls back to a unit vector to the right
// and knockback still has somewhere to push.
TEST(HitboxComponent, PointsRightWhenBothStandOnTheSameSpot) {
    Rig rig;
    rig.hurtbox->set_position({0.0f, 0.0f});
    rig.run_step();
    ASSERT_EQ(rig.hits.size(), 1u);
    EXPECT_EQ(rig.hits[0]->direction, Vector2(1.0f, 0.0f));
}

TEST(HitboxComponent, ARefusedHitLandsNothing) {
    Rig rig;
    // Same team as the hitbox, so the hurtbox turns the hit down. `hit_landed` must stay silent as
    // well, since it reports accepted hits and not mere contact.
    rig.hurtbox->team = Damage::Team::PLAYER;
    rig.hurtbox->set_position(INSIDE);
    rig.run_step();
    EXPECT_TRUE(rig.hits.empty());
    EXPECT_EQ(rig.landed, 0);
}

TEST(HitboxComponent, DeliversNothingOnAnOnlineClient) {
    Rig rig;
    Net* net = rig.graph.root()->add_child(std::make_unique<Net>());
    net->set_mode(Net::Mode::CLIENT);
    // 0.05 s is 3 steps, so the ten steps below offer the entry and several re-hits, all of which
    // must be held back.
    rig.hitbox->hit_interval = 0.05;
    rig.hurtbox->set_position(INSIDE);
    for (int i = 0; i < 10; ++i) rig.run_step();
    // This call skips overlap and countdown, so the client check has to sit in apply_hit() itself
    // and not only in the stepping.
    rig.hitbox->apply_hit(rig.hurtbox);  // called directly, as blasts and the knife do
    EXPECT_TRUE(rig.hits.empty());
    EXPECT_EQ(rig.landed, 0);

    // The same hitbox delivers as soon as the mode changes, so the mode is looked up at the time
    // of the hit. No step runs in between, so the one landing comes from the direct call.
    net->set_mode(Net::Mode::SERVER);  // the room server decides hits
    rig.hitbox->apply_hit(rig.hurtbox);
    EXPECT_EQ(rig.landed, 1);
}

}  // namespace
}  // namespace tarvik
