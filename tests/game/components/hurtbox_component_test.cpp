// HurtboxComponent: team refusal, the multiplier's rounding written into the shared record,
// forwarding to the health component, and detectability following `enabled` at frame end.
#include "game/components/hurtbox_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"

namespace tarvik {
namespace {

using Team = Damage::Team;

// A fresh graph for each case, with the health component and the hurtbox as siblings under the
// root. The graph owns both nodes, so the raw pointers last only as long as it does. The listener
// captures `this`, so a Rig has to stay where it was built.
struct Rig {
    Rig() {
        health = graph.root()->add_child(std::make_unique<HealthComponent>());
        // The checks below count down from 100, so the maximum is in place before reset() fills
        // the health.
        health->max_health = 100;
        health->reset();
        hurtbox = graph.root()->add_child(std::make_unique<HurtboxComponent>());
        hurtbox->set_health_component(health);
        // Stores the amount as it stands when `hurt` is emitted, which shows whether the
        // multiplier was applied before the listeners ran.
        hurtbox->hurt.connect([this](const HitRef& hit) { hurt_amounts.push_back(hit->amount); });
    }
    SceneGraph graph;
    HealthComponent* health = nullptr;
    HurtboxComponent* hurtbox = nullptr;
    std::vector<int> hurt_amounts;
};

TEST(HurtboxComponent, RefusesHitsOfItsOwnTeamOnly) {
    struct Case {
        Team hit;
        Team hurtbox;
        bool accepted;
    };
    // Equality is the whole rule: NEUTRAL gets no exemption, so it is refused by a NEUTRAL hurtbox
    // and accepted by the other two sides.
    const Case cases[] = {
        {Team::PLAYER, Team::ENEMY, true},     {Team::ENEMY, Team::PLAYER, true},
        {Team::PLAYER, Team::PLAYER, false},   {Team::ENEMY, Team::ENEMY, false},
        {Team::NEUTRAL, Team::PLAYER, true},   {Team::NEUTRAL, Team::ENEMY, true},
        {Team::NEUTRAL, Team::NEUTRAL, false}, {Team::PLAYER, Team::NEUTRAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hit team " << static_cast<int>(c.hit)
                                        << ", hurtbox team " << static_cast<int>(c.hurtbox));
        Rig rig;
        rig.hurtbox->team = c.hurtbox;
        // A multiplier other than 1 makes acceptance visible in the record: 3 x 2 = 6 is written
        // and health drops to 94, while a refused hit keeps its 3.
        rig.hurtbox->damage_multiplier = 2.0;
        const HitRef hit =
            HitData::create({.amount = 3, .type = Damage::Type::BULLET, .team = c.hit});
        EXPECT_EQ(rig.hurtbox->receive_hit(hit), c.accepted);
        // A refused hit changes nothing at all, not even the record.
        EXPECT_EQ(hit->amount, c.accepted ? 6 : 3);
        EXPECT_EQ(rig.hurt_amounts, c.accepted ? std::vector<int>{6} : std::vector<int>{});
        EXPECT_EQ(rig.health->current(), c.accepted ? 94 : 100);
    }
}

TEST(HurtboxComponent, MultiplierRoundsHalvesAwayFromZeroAndNeverBelowOne) {
    struct Case {
        int amount;
        double multiplier;
        int expected;
    };
    const Case cases[] = {
        {1, 0.5, 1},       // 0.5 rounds away from zero
        {3, 0.1, 1},       // 0.3 would round to 0: never below 1
        {1, 2.5, 3},       // 2.5 rounds up
        {10, 0.25, 3},     // 2.5 again
        {3, 1.5, 5},       // 4.5
        {4, 1.5, 6},       //
        {7, 0.0, 1},       // a zero multiplier still takes one point
        {5, 1.0, 5},       //
        {0, 1.0, 0},       // exactly 1 leaves even 0 alone
        {0, 1.000001, 0},  // within the tolerance counts as 1
        {0, 1.001, 1},     // beyond it the floor of 1 applies
        {2, 1.0001, 2},    // 2.0002
    };
    // The hurtbox keeps its default team here, so these PLAYER hits get through only while that
    // default is another side.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " x " << c.multiplier);
        Rig rig;
        rig.hurtbox->damage_multiplier = c.multiplier;
        const HitRef hit =
            HitData::create({.amount = c.amount, .type = Damage::Type::FIRE, .team = Team::PLAYER});
        ASSERT_TRUE(rig.hurtbox->receive_hit(hit));
        // The listeners, the health component and the attacker's own reference agree.
        EXPECT_EQ(rig.hurt_amounts, std::vector<int>{c.expected});
        // The caller's reference is const, yet the amount behind it changes: receive_hit() writes
        // into the one record that all holders share.
        EXPECT_EQ(hit->amount, c.expected);
        EXPECT_EQ(rig.health->current(), 100 - c.expected);
    }
}

// The return value tells whether the hurtbox took the hit, not whether any health was lost.
TEST(HurtboxComponent, AcceptsHitsThatTheHealthComponentIgnores) {
    Rig rig;
    rig.health->invincible = true;
    EXPECT_TRUE(rig.hurtbox->receive_hit(
        HitData::create({.amount = 5, .type = Damage::Type::BULLET, .team = Team::PLAYER})));
    // Lifted before the kill, so that the second hit meets a component that is dead and no longer
    // invincible.
    rig.health->invincible = false;
    rig.health->kill(
        HitData::create({.amount = 1, .type = Damage::Type::FALL, .team = Team::NEUTRAL}));
    EXPECT_TRUE(rig.hurtbox->receive_hit(
        HitData::create({.amount = 5, .type = Damage::Type::BULLET, .team = Team::PLAYER})));
    EXPECT_EQ(rig.hurt_amounts, (std::vector<int>{5, 5}));
}

TEST(HurtboxComponent, WithoutAHealthComponentItOnlyAnnounces) {
    Rig rig;
    // The health node stays in the graph and is only unlinked, so its untouched 100 shows that
    // nothing was forwarded.
    rig.hurtbox->set_health_component(nullptr);
    EXPECT_TRUE(rig.hurtbox->receive_hit(
        HitData::create({.amount = 5, .type = Damage::Type::BULLET, .team = Team::PLAYER})));
    EXPECT_EQ(rig.hurt_amounts, std::vector<int>{5});
    EXPECT_EQ(rig.health->current(), 100);
}

TEST(HurtboxComponent, DetectsNothingAndIsDetectableWhileEnabled) {
    Rig rig;
    EXPECT_FALSE(rig.hurtbox->monitoring());
    EXPECT_TRUE(rig.hurtbox->monitorable());
    auto disabled = std::make_unique<HurtboxComponent>();
    // Disabled before it joins the graph, and no step runs afterwards: the hurtbox must be
    // undetectable from the start, without waiting for a frame end.
    disabled->set_enabled(false);
    HurtboxComponent* added = rig.graph.root()->add_child(std::move(disabled));
    EXPECT_FALSE(added->monitorable());
}

TEST(HurtboxComponent, DisablingRefusesAtOnceAndHidesAtTheEndOfTheFrame) {
    Rig rig;
    rig.hurtbox->set_enabled(false);
    EXPECT_FALSE(rig.hurtbox->receive_hit(
        HitData::create({.amount = 5, .type = Damage::Type::BULLET, .team = Team::PLAYER})));
    EXPECT_TRUE(rig.hurt_amounts.empty());
    EXPECT_TRUE(rig.hurtbox->monitorable()) << "the physics step may be reporting overlaps";
    // Runs one frame to its end, where the postponed change of detectability takes effect.
    rig.graph.step_physics(1);
    EXPECT_FALSE(rig.hurtbox->monitorable());

    // Off and on again within one frame leaves it detectable.
    rig.hurtbox->set_enabled(true);
    rig.hurtbox->set_enabled(false);
    rig.hurtbox->set_enabled(true);
    // The hurtbox was hidden when this frame began, so the last of the three calls has to win,
    // whatever the earlier ones had queued.
    rig.graph.step_physics(1);
    EXPECT_TRUE(rig.hurtbox->monitorable());
    EXPECT_TRUE(rig.hurtbox->receive_hit(
        HitData::create({.amount = 5, .type = Damage::Type::BULLET, .team = Team::PLAYER})));
}

}  // namespace
}  // namespace tarvik
