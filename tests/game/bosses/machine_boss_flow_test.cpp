// The machine boss's state flow: each stage's length by phase, the weighted draw and its
// no-repeat rule, fallbacks, a required part that breaks mid-act, death during an attack, and
// a boss freed while what it scheduled is still under way.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "game/bosses/machine_boss_attack.h"
#include "machine_boss_rig.h"

namespace tarvik {
namespace {

using testing::MachineBossRig;

/// Counts its stage hooks; its act lasts act_steps steps.
class ProbeAttack : public MachineBossAttack {
public:
    // The default act of 3 steps is what the stage-length test steps through; other tests pass 1
    // or 1000 to make the act as short or as long as they need.
    explicit ProbeAttack(const std::string& name, int act_length = 3) : act_steps(act_length) {
        set_name(name);
    }
    int act_steps;
    int telegraph_ticks = 0, act_ticks = 0, recover_ticks = 0, entered = 0, ended = 0;
    double telegraph_length = 0.0;

protected:
    // Tick counts restart with each run, so they describe the latest attack only, while entered
    // and ended add up over the probe's whole life.
    void _on_telegraph(double duration) override {
        ++entered;
        telegraph_ticks = act_ticks = recover_ticks = 0;
        telegraph_length = duration;
    }
    void _telegraph_tick(double) override { ++telegraph_ticks; }
    // Returning true ends the act. The count rises before the comparison, so act_steps = 3 gives
    // false, false, true and the act takes exactly three ticks.
    bool _act_tick(double) override { return ++act_ticks >= act_steps; }
    void _recover_tick(double) override { ++recover_ticks; }
    void _on_end() override { ++ended; }
};

// Adds one probe per name, in argument order, and returns them in that order. The machine owns the
// probes, so the pointers last only as long as it does. At least one name is needed, since an
// empty pack leaves the loop nothing to deduce a type from.
template <class... Names>
std::vector<ProbeAttack*> add_probes(StateMachine& machine, Names... names) {
    std::vector<ProbeAttack*> made;
    for (const char* n : {names...})
        made.push_back(machine.add_child(std::make_unique<ProbeAttack>(n)));
    return made;
}

TEST(MachineBossAttack, StagesFollowThePhaseSpeed) {
    struct Case {
        int phase;
        int telegraph, recover, idle;  ///< steps
    };
    // Steps are 1/60 s. Phase 2 divides phase 1's lengths by 1.15 and rounds up to whole steps: 48
    // / 1.15 = 41.7 gives 42, 42 / 1.15 = 36.5 gives 37, and 54 / 1.15 = 46.96 gives 47.
    const Case cases[] = {{1, 48, 42, 54}, {2, 42, 37, 47}, {3, 36, 32, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        MachineBossRig rig;
        ProbeAttack* probe = nullptr;
        MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss&, Node&, StateMachine& m) {
            probe = add_probes(m, "Probe")[0];
        });
        boss->phase = c.phase;
        rig.wake(*boss);
        // wake() returns on the step that entered Idle, so the count starts with the first full
        // idle step. The limit of 200 keeps a boss that never attacks from hanging the test.
        int idle = 0;
        while (probe->entered == 0 && idle < 200) {
            rig.graph.step_physics(1);
            ++idle;
        }
        EXPECT_EQ(idle, c.idle);
        // Stopping one step short and then taking the last one pins the change to an exact step; a
        // single jump would also accept a telegraph that ended early.
        rig.graph.step_physics(c.telegraph - 1);
        EXPECT_EQ(probe->stage, MachineBossAttack::Stage::TELEGRAPH);
        rig.graph.step_physics(1);
        EXPECT_EQ(probe->stage, MachineBossAttack::Stage::ACT);
        EXPECT_EQ(probe->telegraph_ticks, c.telegraph);
        EXPECT_EQ(probe->act_ticks, 0);  // the act's first step is the next one
        rig.graph.step_physics(3);
        EXPECT_EQ(probe->stage, MachineBossAttack::Stage::RECOVER);
        rig.graph.step_physics(c.recover - 1);
        EXPECT_TRUE(boss->machine()->is_in("Probe"));
        rig.graph.step_physics(1);
        EXPECT_TRUE(boss->machine()->is_in("Idle"));
        EXPECT_EQ(probe->recover_ticks, c.recover);
        EXPECT_EQ(probe->ended, 1);
    }
}

TEST(MachineBossIdle, DrawsByWeightFromASeededGenerator) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double weights[3];
        double shares[3];  ///< all 0: nothing is ever drawn
    };
    // A share is the weight over the sum of the usable weights: 3 / (1 + 3) = 0.75. Negative and
    // NaN weights count as 0, so {-2, 1, 1} splits evenly between B and C.
    const Case cases[] = {
        {{1.0, 3.0, 0.0}, {0.25, 0.75, 0.0}}, {{2.0, 1.0, 1.0}, {0.5, 0.25, 0.25}},
        {{-2.0, 1.0, 1.0}, {0.0, 0.5, 0.5}},  {{nan, 1.0, 0.0}, {0.0, 1.0, 0.0}},
        {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
    };
    constexpr int DRAWS = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.weights[0]) + " " + std::to_string(c.weights[1]));
        MachineBossRig rig;
        std::vector<ProbeAttack*> probes;
        MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss&, Node&, StateMachine& m) {
            probes = add_probes(m, "A", "B", "C");
        });
        for (int i = 0; i < 3; ++i) probes[i]->weight = c.weights[i];
        boss->rng.set_seed(77);
        // The draws are made directly on a boss that was never woken, so no attack runs between
        // them and the no-repeat rule stays out of it; under that rule B could not reach 0.75.
        auto* idle = boss->machine()->get_node_as<MachineBossIdleState>("Idle");
        std::map<std::string, int> drawn;
        for (int i = 0; i < DRAWS; ++i) {
            if (MachineBossAttack* a = idle->draw_attack()) ++drawn[a->name()];
        }
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            // Dividing by DRAWS, not by the successful draws, makes the all-zero row demand null
            // every time. For a share of 0.5 the standard deviation is about 0.008, so 0.03 leaves
            // nearly four of them.
            EXPECT_NEAR(drawn[names[i]] / static_cast<double>(DRAWS), c.shares[i], 0.03)
                << names[i];
        }
    }
}

TEST(MachineBossIdle, NeverRepeatsWhileAnotherAttackIsPossible) {
    struct Case {
        int attacks;
        bool alternate;  ///< two attacks take turns strictly
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.attacks);
        MachineBossRig rig;
        MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss&, Node&, StateMachine& m) {
            const char* names[] = {"A", "B", "C"};
            for (int i = 0; i < c.attacks; ++i) {
                auto* a = m.add_child(std::make_unique<ProbeAttack>(names[i], 1));
                // With no telegraph, recovery or idle time and a one-step act, the 400 steps below
                // hold many attacks.
                a->telegraph_time = a->recover_time = 0.0;
            }
        });
        boss->machine()->get_node_as<MachineBossIdleState>("Idle")->idle_time = 0.0;
        rig.wake(*boss);
        // Drops the Intro and Idle entries that waking recorded.
        rig.states.clear();
        rig.graph.step_physics(400);
        std::vector<std::string> attacks;
        for (const std::string& s : rig.states) {
            if (s != "Idle") attacks.push_back(s);
        }
        // Without enough attacks the comparisons below would pass without checking anything.
        ASSERT_GT(attacks.size(), 20u);
        for (size_t i = 1; i < attacks.size(); ++i) {
            if (c.attacks == 1) {
                EXPECT_EQ(attacks[i], "A");
            } else {
                EXPECT_NE(attacks[i], attacks[i - 1]) << i;
            }
            // Two attacks that never repeat can only go A, B, A, B, so each equals the one two
            // places back.
            if (c.alternate && i >= 2) {
                EXPECT_EQ(attacks[i], attacks[i - 2]);
            }
        }
    }
}

TEST(MachineBossIdle, FallsBackOrKeepsIdling) {
    MachineBossRig rig;
    std::vector<ProbeAttack*> probes;
    MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss&, Node& visual, StateMachine& m) {
        MachineBossRig::add_part(visual, "Gun", 1);
        probes = add_probes(m, "Late", "Backup", "Gunless");
    });
    // The boss stays in phase 1 throughout, so min_phase = 3 shuts out all three probes and only
    // the fallback flag can bring one back.
    probes[0]->min_phase = 3;
    probes[1]->min_phase = 3;
    probes[1]->fallback = true;
    probes[2]->required_part = "Gun";
    probes[2]->min_phase = 3;
    probes[2]->fallback = true;
    auto* idle = boss->machine()->get_node_as<MachineBossIdleState>("Idle");
    rig.wake(*boss);
    // Outside their phase window only the fallbacks are offered, each with its part alive.
    for (int i = 0; i < 50; ++i) {
        const MachineBossAttack* a = idle->draw_attack();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->name() == "Backup" || a->name() == "Gunless") << a->name();
    }
    // The Gun has one health point, so this hit breaks it and Gunless loses its required part.
    ASSERT_TRUE(MachineBossRig::hit(boss->get_part("Gun")->hurtbox(), 1));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(idle->draw_attack()->name(), "Backup");
    // Nothing at all: it idles at home and looks again every 0.3 s.
    probes[1]->fallback = false;
    EXPECT_EQ(idle->draw_attack(), nullptr);
    // Moved 20 px off its home at 600, the boss has to come back by itself while idling.
    boss->set_position({620, 0});
    rig.states.clear();
    // 5 s covers the 54-step idle and more than a dozen further looks of 18 steps each. No
    // recorded change means Idle is not even entered again.
    rig.graph.step_physics(300);
    EXPECT_TRUE(rig.states.empty());
    EXPECT_EQ(boss->position(), Vector2(600, 0));
}

TEST(MachineBossAttack, ABrokenPartEndsTheActAndDeathEndsTheAttack) {
    MachineBossRig rig;
    ProbeAttack* probe = nullptr;
    MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss& b, Node& visual, StateMachine& m) {
        // Phase 1 then takes core damage in full, so the 500-point hit below is sure to kill.
        b.core_damage_multiplier = {1.0f};
        MachineBossRig::add_part(visual, "Gun", 5);
        // An act of 1000 steps cannot run out here, so only the broken part can end it.
        probe = m.add_child(std::make_unique<ProbeAttack>("Probe", 1000));
        probe->required_part = "Gun";
    });
    rig.wake(*boss);
    ASSERT_TRUE(rig.step_until([&] { return probe->stage == MachineBossAttack::Stage::ACT; }, 200));
    rig.graph.step_physics(10);
    ASSERT_EQ(probe->act_ticks, 10);
    ASSERT_TRUE(MachineBossRig::hit(boss->get_part("Gun")->hurtbox(), 5));
    rig.graph.step_physics(1);
    EXPECT_EQ(probe->stage, MachineBossAttack::Stage::RECOVER);
    // Still 10: the part is checked before the act's tick, so the step that notices the break does
    // no more acting.
    EXPECT_EQ(probe->act_ticks, 10);
    // Killed during the recovery: the attack ends before the death starts.
    ASSERT_TRUE(MachineBossRig::hit(boss->hurtbox(), 500));
    // No step runs between the hit and these checks, so the attack's end and the change to Dead
    // both happen within the hit itself.
    EXPECT_EQ(probe->ended, 1);
    EXPECT_TRUE(boss->machine()->is_in("Dead"));
}

TEST(MachineBoss, FreedWhileItsAttacksAndDeathAreUnderWay) {
    // What the boss scheduled is its states' own; what it gave the pools keeps no handle on it.
    enum class When { VOLLEY, DYING, RESTART };
    for (const When when : {When::VOLLEY, When::DYING, When::RESTART}) {
        SCOPED_TRACE(static_cast<int>(when));
        MachineBossRig rig;
        rig.add_player({400, 0});
        ProbeAttack* probe = nullptr;
        MachineBoss* boss =
            rig.make_boss({600, 0}, [&](MachineBoss& b, Node& visual, StateMachine& m) {
                b.core_damage_multiplier = {1.0f};
                MachineBossRig::add_part(visual, "Gun", 5);
                probe = m.add_child(std::make_unique<ProbeAttack>("Probe", 1000));
            });
        rig.wake(*boss);
        ASSERT_TRUE(rig.step_until([&] { return probe->entered > 0; }, 200));
        // The warning and the markers are set for 2 s, so they are still running when the boss is
        // freed.
        boss->get_part("Gun")->warn(2.0);
        for (int i = 0; i < 4; ++i) boss->show_marker({400.0f + 20.0f * i, 0.0f}, 2.0);
        boss->blast({500, -10}, 20.0);
        // VOLLEY frees the boss during the attack's telegraph. The other two kill it first and go
        // 30 steps into the 168-step death sequence.
        if (when != When::VOLLEY) {
            ASSERT_TRUE(MachineBossRig::hit(boss->hurtbox(), 500));
            rig.graph.step_physics(30);
        }
        if (when == When::RESTART) {
            // The restart hands the pooled nodes back before the level, with the boss in it, is
            // freed.
            rig.pools->release_all();
            rig.level->queue_free();
        } else {
            boss->queue_free();
        }
        // 240 steps outlast both the markers' 120 and the 138 left of the death sequence, so a
        // late callback would have run by now.
        rig.graph.step_physics(240);
        // The defeat is reported only at the end of the death sequence, which a freed boss never
        // reaches.
        EXPECT_EQ(rig.count("boss_defeated("), 0);
        EXPECT_EQ(rig.active_count(testing::MARKER_SCENE), 0);
    }
}

}  // namespace
}  // namespace tarvik
