// DestructibleProp and PropExplosion: every hit flashes, jolts and sounds; the last bursts the
// prop, scores for the destroying slot and reports it; drops follow their chance exactly at 0
// and 1 and never pick a missing scene; a barrel blows up a moment later and a row of barrels
// goes off link by link, every score to the slot that shot the first; a blast hurts by side
// and only for a moment.
#include "game/props/destructible_prop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../weapons/arsenal_rig.h"
#include "engine/core/rng.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/props/prop_explosion.h"
#include "game/props/score_bonus.h"
#include "game/services/game_state.h"

namespace tarvik {
namespace {

using testing::ArsenalRig;

/// Two slots, so credit to the second player shows.
struct PropRig : ArsenalRig {
    PropRig() { go_online(2); }
};

constexpr const char* CRATE = "scenes/props/crate";
constexpr const char* BARREL = "scenes/props/explosive_barrel";

DestructibleProp* add_prop(PropRig& rig, const char* scene, Vector2 at,
                           void (*configure)(DestructibleProp&) = nullptr) {
    std::unique_ptr<Node> node = ArsenalRig::instance(scene);
    auto* prop = dynamic_cast<DestructibleProp*>(node.get());
    EXPECT_NE(prop, nullptr) << scene;
    if (prop == nullptr) return nullptr;
    prop->set_position(at);
    if (configure != nullptr) configure(*prop);
    rig.graph.root()->add_child(std::move(node));
    return prop;
}

void hit(DestructibleProp* prop, int slot, int amount = 1) {
    auto* hurtbox = prop->get_node_as<HurtboxComponent>("Hurtbox");
    ASSERT_NE(hurtbox, nullptr);
    hurtbox->receive_hit(
        HitData::create({.amount = amount, .team = Damage::Team::PLAYER, .owner_slot = slot}));
}

int count_lines(const ArsenalRig& rig, const std::string& name) {
    int n = 0;
    for (const std::string& line : rig.log->lines) n += line.rfind(name + "(", 0) == 0 ? 1 : 0;
    return n;
}

std::vector<ScoreBonus*> bonuses(const ArsenalRig& rig) {
    std::vector<ScoreBonus*> out;
    for (const auto& child : rig.graph.root()->children()) {
        if (auto* bonus = dynamic_cast<ScoreBonus*>(child.get())) out.push_back(bonus);
    }
    return out;
}

TEST(DestructibleProp, ThreeHitsBreakACrateAndScoreForTheShooter) {
    PropRig rig;
    DestructibleProp* crate =
        add_prop(rig, CRATE, {100.0f, 100.0f}, [](DestructibleProp& p) { p.drop_chance = 0.0; });
    rig.step();
    Ref<DestructibleProp> ref(crate);
    for (int i = 0; i < 2; ++i) {
        hit(crate, 1);
        rig.step();
        EXPECT_FALSE(crate->is_destroyed());
    }
    EXPECT_EQ(rig.count("prop_hit"), 2);
    EXPECT_EQ(crate->collision_layer(), Layers::ONE_WAY);  // still something to stand on
    hit(crate, 1);
    EXPECT_TRUE(crate->is_destroyed());
    EXPECT_EQ(rig.count("prop_hit"), 3);
    EXPECT_EQ(rig.count("crate_break"), 1);
    EXPECT_EQ(rig.state->run_state(1)->score, 50);
    EXPECT_EQ(rig.state->run_state(0)->score, 0);
    EXPECT_EQ(count_lines(rig, "destructible_destroyed"), 1);
    // A second death changes nothing.
    crate->get_node_as<HealthComponent>("HealthComponent")
        ->died.emit(HitData::create({.amount = 1, .owner_slot = 0}));
    EXPECT_EQ(rig.state->run_state(0)->score, 0);
    EXPECT_EQ(count_lines(rig, "destructible_destroyed"), 1);
    rig.step();
    EXPECT_FALSE(ref);  // gone at the end of the frame: a crate has no blast to wait for
}

TEST(DestructibleProp, DropsFollowTheirChanceAndNeverPickAMissingScene) {
    struct Case {
        double chance;
        std::vector<std::string> paths;
        int drops;  ///< out of TRIES props
    };
    constexpr int TRIES = 40;
    const Case cases[] = {
        {0.0, {"scenes/props/fruit"}, 0},
        {1.0, {"scenes/props/fruit"}, TRIES},
        {1.0, {"scenes/props/no_such_bonus", "scenes/props/fruit"}, TRIES},
        {1.0, {"scenes/props/no_such_bonus"}, 0},
        {1.0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        PropRig rig;
        for (int i = 0; i < TRIES; ++i) {
            DestructibleProp* crate = add_prop(rig, CRATE, {20.0f * static_cast<float>(i), 100.0f});
            crate->drop_chance = c.chance;
            crate->drop_scene_paths = c.paths;
        }
        rig.step();
        std::vector<DestructibleProp*> crates;
        for (const auto& child : rig.graph.root()->children()) {
            if (auto* prop = dynamic_cast<DestructibleProp*>(child.get())) crates.push_back(prop);
        }
        for (DestructibleProp* crate : crates) hit(crate, 0, 3);
        rig.step();
        const std::vector<ScoreBonus*> dropped = bonuses(rig);
        EXPECT_EQ(static_cast<int>(dropped.size()), c.drops);
        for (const ScoreBonus* bonus : dropped) EXPECT_TRUE(bonus->hop_on_spawn);
    }
}

TEST(DestructibleProp, ARowOfBarrelsGoesOffLinkByLinkAllCreditedToTheFirstShooter) {
    PropRig rig;
    for (int i = 0; i < 3; ++i)
        add_prop(rig, BARREL, {100.0f + 24.0f * static_cast<float>(i), 100.0f});
    auto* bystander = rig.add_hurtbox({300.0f, 92.0f}, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
    rig.step();
    std::vector<DestructibleProp*> barrels;
    for (const auto& child : rig.graph.root()->children()) {
        if (auto* prop = dynamic_cast<DestructibleProp*>(child.get())) barrels.push_back(prop);
    }
    ASSERT_EQ(barrels.size(), 3u);
    hit(barrels[0], 1, 2);

    std::vector<int> blast_steps;
    for (int i = 1; i <= 90; ++i) {
        const int before = count_lines(rig, "explosion");
        rig.step();
        if (count_lines(rig, "explosion") > before) blast_steps.push_back(i);
    }
    ASSERT_EQ(blast_steps.size(), 3u);
    // 0.12 s between destruction and blast is 7 to 8 steps, plus the step the blast needs to
    // meet the next barrel.
    for (size_t i = 1; i < blast_steps.size(); ++i) {
        EXPECT_GE(blast_steps[i] - blast_steps[i - 1], 7);
        EXPECT_LE(blast_steps[i] - blast_steps[i - 1], 10);
    }
    EXPECT_EQ(rig.state->run_state(1)->score, 300);  // 3 x 100, every link to slot 1
    EXPECT_EQ(rig.state->run_state(0)->score, 0);
    EXPECT_EQ(rig.hits_on(bystander), 0);  // outside every blast
    for (const auto& line : rig.log->lines) {
        if (line.rfind("score_added(", 0) == 0) {
            EXPECT_EQ(line.rfind("score_added(1,", 0), 0u) << line;
        }
    }
}

TEST(PropExplosion, HurtsBySideAndOnlyWhileActive) {
    struct Case {
        Damage::Team team;
        bool enemy, player, hostage, prop;
    };
    const Case cases[] = {
        {Damage::Team::PLAYER, true, false, false, true},
        {Damage::Team::ENEMY, false, true, false, false},
        {Damage::Team::NEUTRAL, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.team));
        PropRig rig;
        const Vector2 at{200.0f, 100.0f};
        auto* enemy =
            rig.add_hurtbox(at + Vector2(10.0f, 0.0f), Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
        auto* player = rig.add_hurtbox(at - Vector2(10.0f, 0.0f), Damage::Team::PLAYER,
                                       Layers::PLAYER_HURTBOX);
        auto* hostage =
            rig.add_hurtbox(at + Vector2(0.0f, 10.0f), Damage::Team::ENEMY, Layers::HOSTAGE);
        auto* prop =
            rig.add_hurtbox(at - Vector2(0.0f, 10.0f), Damage::Team::ENEMY, Layers::DESTRUCTIBLE);
        rig.step();
        auto* blast =
            dynamic_cast<PropExplosion*>(rig.pools->spawn("scenes/props/barrel_explosion", at));
        ASSERT_NE(blast, nullptr);
        blast->setup(c.team, 2);
        rig.step(0, 3);
        EXPECT_EQ(rig.hits_on(enemy), c.enemy ? 1 : 0);
        EXPECT_EQ(rig.hits_on(player), c.player ? 1 : 0);
        EXPECT_EQ(rig.hits_on(hostage), c.hostage ? 1 : 0);
        EXPECT_EQ(rig.hits_on(prop), c.prop ? 1 : 0);

        // Past its active time, a body walking in takes nothing.
        rig.step(0, 4);
        auto* late = rig.add_hurtbox(at, Damage::Team::PLAYER, Layers::PLAYER_HURTBOX);
        rig.add_hurtbox(at, Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
        rig.step(0, 3);
        EXPECT_EQ(rig.hits_on(late), 0);
        const size_t before = rig.hits.size();
        rig.step(0, 20);
        EXPECT_EQ(rig.hits.size(), before);
        EXPECT_EQ(rig.pools->free_count("scenes/props/barrel_explosion"), 1u);  // back in the pool
        EXPECT_EQ(blast->team, Damage::Team::NEUTRAL);                          // as the scene says
        EXPECT_EQ(blast->owner_slot, -1);
    }
}

}  // namespace
}  // namespace tarvik
