// Each arena boss woken beside a real soldier in a small level: its attacks kill the soldier,
// and shot through its real hurtboxes (guns first, then the core) it goes down to
// boss_defeated; a boss freed mid-fight leaves nothing running that could touch it, and one
// without a living player waits instead of attacking.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../level/level_rig.h"
#include "boss_rig.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/bosses/arena_boss.h"
#include "game/bosses/arena_boss_part.h"
#include "game/bosses/arena_boss_state.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/damage.h"
#include "game/core/state_machine.h"
#include "game/projectiles/launchable.h"
#include "game/projectiles/projectile.h"
#include "game/services/game_feel.h"
#include "game/services/poolable.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::LevelRig;

struct FightRig : LevelRig {
    static constexpr float SOLDIER_X = 180.0f;
    /// Shorter than any boss's pause between attacks.
    static constexpr int SHOTS_LANDING_STEPS = 30;
    ArenaBoss* boss = nullptr;

    explicit FightRig(const std::string& scene, float boss_x) {
        auto made = ResourceLoader::load_as<SceneAsset>(scene)->create();
        boss = dynamic_cast<ArenaBoss*>(made.get());
        made->set_name("Boss");
        boss->set_position({boss_x, FLOOR_Y});
        entities()->add_child(std::move(made));
        start();
        // The hit-stop ends on the real-time clock, which a test stepping physics outruns.
        Services::of(graph).game_feel()->hit_stop_time_scale = 1.0;
        place(player(), {180.0f, FLOOR_Y});
        events()->player_died.connect([this](Node*, int type) { deaths.insert(type); });
    }

    void step_standing() {
        graph.step_physics();
        if (Player* p = player(); p && p->is_alive()) place(p, {SOLDIER_X, FLOOR_Y});
    }

    /// Ends every hostile shot, shell, blast and ground wave still out. A shell or a wave of
    /// an earlier attack may land just before the attack under test would, which then finds
    /// the soldier rising again, out of its reach; which of them do depends on the boss's
    /// random draws.
    void clear_hazards() {
        std::vector<Node*> out;
        const auto visit = [&](const auto& self, Node* node) -> void {
            const auto* hit = dynamic_cast<HitboxComponent*>(node);
            const bool thrown = dynamic_cast<Launchable*>(node) || dynamic_cast<Poolable*>(node);
            if (hit && thrown && hit->active && hit->team == Damage::Team::ENEMY) {
                out.push_back(node);
            }
            for (size_t i = 0; i < node->child_count(); ++i) self(self, node->child(i));
        };
        visit(visit, graph.root());
        for (Node* node : out) {
            if (auto* shot = dynamic_cast<Projectile*>(node)) {
                shot->vanish();
            } else {
                Pools::give_back(node);
            }
        }
    }

    /// Once the boss stands in Idle and the soldier can be hurt again, clears what is still
    /// out and starts `attack` in `phase`; the damage types of the soldier's deaths until the
    /// boss is back in Idle and its last shots have landed.
    std::set<int> deaths_by(const std::string& attack, int phase) {
        StateMachine* m = boss->machine();
        for (int i = 0; i < 60 * 20; ++i) {
            const Player* p = player();
            if (m->is_in("Idle") && p && p->is_alive() && !p->is_invincible) break;
            step_standing();
        }
        clear_hazards();
        boss->set_phase(phase);
        deaths.clear();
        m->transition_to(attack);
        for (int i = 0; i < 60 * 10 && !m->is_in("Idle"); ++i) step_standing();
        for (int i = 0; i < SHOTS_LANDING_STEPS; ++i) step_standing();
        return deaths;
    }

    std::set<int> deaths;

    /// Shoots every enabled hurtbox of the boss, its guns before its core, until defeat.
    bool shoot_down(int max_steps) {
        for (int i = 0; i < max_steps && !boss->is_defeated(); ++i) {
            HurtboxComponent* target = nullptr;
            for (ArenaBossPart* part : boss->living_parts()) {
                if (part->hurtbox()->enabled()) target = part->hurtbox();
            }
            if (!target) {
                for (HurtboxComponent* core : boss->core_hurtbox_nodes()) {
                    if (core->enabled()) target = core;
                }
            }
            if (target) {
                target->receive_hit(
                    HitData::create({.amount = 4, .team = Damage::Team::PLAYER, .owner_slot = 0}));
            }
            graph.step_physics();
        }
        return boss->is_defeated();
    }

    bool run_until_defeated(int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (count("boss_defeated(") > 0) return true;
            graph.step_physics();
        }
        return count("boss_defeated(") > 0;
    }
};

struct Attack {
    const char* state;
    int phase;
    Damage::Type kills_by;
};

void expect_every_attack_kills(FightRig& rig, std::initializer_list<Attack> attacks) {
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.state);
        const std::set<int> deaths = rig.deaths_by(a.state, a.phase);
        EXPECT_TRUE(deaths.count(static_cast<int>(a.kills_by))) << "the soldier lived";
    }
}

TEST(BossFight, TheSwampCreatureKillsTheSoldierAndFallsToItsHurtbox) {
    FightRig rig("scenes/bosses/swamp_creature/swamp_creature", 400.0f);
    rig.boss->activate();
    EXPECT_EQ(rig.count("boss_started("), 1);
    // The lunge last: the creature then stays where the soldier stood.
    expect_every_attack_kills(rig, {{"Spit", 1, Damage::Type::FIRE},
                                    {"Spit", 2, Damage::Type::FIRE},
                                    {"Lunge", 2, Damage::Type::MELEE}});
    ASSERT_TRUE(rig.shoot_down(60 * 60));
    EXPECT_TRUE(rig.run_until_defeated(60 * 10));
    EXPECT_EQ(rig.count("boss_defeated("), 1);
}

TEST(BossFight, TheBogCrawlerKillsTheSoldierAndFallsToItsHurtboxes) {
    FightRig rig("scenes/bosses/level1_boss/level1_boss", 400.0f);
    rig.boss->activate();
    expect_every_attack_kills(rig, {{"Gatling", 1, Damage::Type::BULLET},
                                    {"Mortar", 1, Damage::Type::EXPLOSION},
                                    {"Stomp", 2, Damage::Type::EXPLOSION},
                                    {"Charge", 2, Damage::Type::CRUSH}});
    ASSERT_TRUE(rig.shoot_down(60 * 120));
    EXPECT_EQ(rig.boss->living_parts().size(), 0u);
    EXPECT_EQ(rig.count("boss_part_destroyed("), 2);
    EXPECT_EQ(rig.count("announce(BOSS_CORE_EXPOSED)"), 1);
    EXPECT_TRUE(rig.run_until_defeated(60 * 10));
}

TEST(BossFight, ABossFreedMidFightLeavesNothingBehind) {
    for (const char* scene :
         {"scenes/bosses/swamp_creature/swamp_creature", "scenes/bosses/level1_boss/level1_boss"}) {
        SCOPED_TRACE(scene);
        FightRig rig(scene, 400.0f);
        rig.boss->activate();
        // Deep into the fight, volleys in the air, then a scene change frees everything.
        for (int i = 0; i < 60 * 12; ++i) rig.graph.step_physics();
        rig.boss->queue_free();
        rig.graph.step_physics(120);
        rig.graph.change_scene_to_node(std::make_unique<Node>());
        rig.graph.step_physics(60);
        EXPECT_EQ(rig.count("boss_defeated("), 0);
    }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(BossFight, WithNoLivingPlayerABossWaitsInsteadOfAttacking) {
    for (const char* scene :
         {"scenes/bosses/swamp_creature/swamp_creature", "scenes/bosses/level1_boss/level1_boss"}) {
        SCOPED_TRACE(scene);
        testing::BossRig rig;
        testing::StandInPlayer* player = rig.add_player({200.0f, 0.0f});
        auto* boss = rig.spawn<ArenaBoss>(scene, {500.0f, 0.0f});
        boss->activate();
        ASSERT_TRUE(rig.run_until_in(boss, "Idle", 600));
        player->alive = false;
        const size_t entered = rig.entered.size();
        rig.run(60 * 10);
        EXPECT_EQ(rig.entered.size(), entered) << rig.entered.back().state;
        EXPECT_TRUE(boss->machine()->is_in("Idle"));
        player->alive = true;
        rig.run(60);
        EXPECT_GT(rig.entered.size(), entered);  // back to its attacks within a retry
    }
}

}  // namespace
}  // namespace tarvik
