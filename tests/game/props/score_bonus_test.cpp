// ScoreBonus: a placed bonus bobs by at most its amplitude and waits; a dropped one hops, never
// bobs, blinks near its end and expires; the first player body to touch it, dead or alive,
// collects it once for its slot.
#include "game/props/score_bonus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../vehicles/tank_rig.h"
#include "engine/render/transformable.h"
#include "game/services/game_state.h"

namespace tarvik {
namespace {

using testing::TankRig;

// Builds a bonus from the fruit scene and hands it to the graph root, which then owns it. The
// returned pointer is borrowed and dangles once the bonus is removed; it is null if the scene's
// root is not a ScoreBonus.
ScoreBonus* add_bonus(TankRig& rig, Vector2 at, bool dropped) {
    std::unique_ptr<Node> node = TankRig::instance("scenes/props/fruit");
    auto* bonus = dynamic_cast<ScoreBonus*>(node.get());
    EXPECT_NE(bonus, nullptr);
    if (bonus == nullptr) return nullptr;
    // Set before add_child, so the node has its kind and place when it enters the graph.
    bonus->hop_on_spawn = dropped;
    bonus->set_position(at);
    rig.graph.root()->add_child(std::move(node));
    return bonus;
}

TEST(ScoreBonus, APlacedBonusBobsAndWaitsADroppedOneHopsBlinksAndExpires) {
    TankRig rig(1);
    ScoreBonus* placed = add_bonus(rig, {-300.0f, TankRig::FLOOR_Y}, false);
    ScoreBonus* dropped = add_bonus(rig, {300.0f, TankRig::FLOOR_Y}, true);
    Ref<ScoreBonus> placed_ref(placed), dropped_ref(dropped);
    auto* placed_visual = placed->get_node_as<Transformable>("Visual");
    auto* dropped_visual = dropped->get_node_as<Transformable>("Visual");
    float lowest_hop = 0.0f;
    float widest_bob = 0.0f;
    bool blinked_early = false, blinked_late = false;
    // 482 steps at 60 a second: the 8 s of life plus two spare. The second check, after the step,
    // is needed because that step may free the bonus and its visual with it.
    for (int i = 1; i <= 60 * 8 + 2 && dropped_ref; ++i) {
        rig.step();
        if (!dropped_ref) break;
        widest_bob = std::max(widest_bob, std::abs(placed_visual->position().y));
        lowest_hop = std::min(lowest_hop, dropped_visual->position().y);
        const double t = i / 60.0;
        // The conditional picks which flag to set: hidden at step 389 (6.48 s) counts as early, at
        // step 390 (6.5 s) as late.
        if (!dropped_visual->is_visible()) (t < 6.5 ? blinked_early : blinked_late) = true;
        if (t > 0.5 && t < 6.4) {
            EXPECT_EQ(dropped_visual->position().y, 0.0f);  // no bobbing
        }
    }
    EXPECT_NEAR(lowest_hop, -14.0f, 1.0f);
    // The bob is rounded to whole units, so an amplitude of 1.5 shows as 1: a product just under
    // 1.5 rounds down.
    EXPECT_LE(widest_bob, 1.5f);
    EXPECT_GE(widest_bob, 1.0f);
    EXPECT_FALSE(blinked_early);
    EXPECT_TRUE(blinked_late);
    EXPECT_FALSE(dropped_ref);  // gone at 8 s
    EXPECT_TRUE(placed_ref);
}

TEST(ScoreBonus, TheBobIsTheRoundedSineOnEveryFrameWhateverItsSettings) {
    struct Case {
        const char* name;
        double amplitude, speed;
        double later_amplitude, later_speed;  ///< set half way
    };
    // A speed of 0 holds the sine at 0, so the fourth case can move only after frame 300.
    const Case cases[] = {
        {"the fruit's own", 1.5, 3.0, 1.5, 3.0},    {"wide and fast", 4.0, 20.0, 4.0, 20.0},
        {"a backward phase", 2.5, -7.0, 2.5, -7.0}, {"still, then bobbing", 3.0, 0.0, 3.0, 5.0},
        {"wider half way", 0.6, 2.0, 6.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TankRig rig(1);
        ScoreBonus* bonus = add_bonus(rig, {-300.0f, TankRig::FLOOR_Y}, false);
        ASSERT_NE(bonus, nullptr);
        auto* visual = bonus->get_node_as<Transformable>("Visual");
        bonus->bob_amplitude = c.amplitude;
        bonus->bob_speed = c.speed;
        int changes = 0;
        float last = visual->position().y;
        for (int i = 0; i < 600; ++i) {
            if (i == 300) {
                bonus->bob_amplitude = c.later_amplitude;
                bonus->bob_speed = c.later_speed;
            }
            rig.step();
            // The phase is the whole clock times the current speed, not a running sum, so a speed
            // changed at frame 300 already shows in that frame's step.
            const double expected =
                std::round(std::sin(bonus->bob_clock() * bonus->bob_speed) * bonus->bob_amplitude);
            ASSERT_EQ(visual->position().y, static_cast<float>(expected)) << "frame " << i;
            changes += visual->position().y != last ? 1 : 0;
            last = visual->position().y;
        }
        // If the clock stood still, a motionless visual would match the formula on every frame;
        // counting the changes rules that out.
        EXPECT_GT(changes, 4) << "it bobbed";
    }
}

TEST(ScoreBonus, TheFirstPlayerBodyCollectsItOnceDeadOrAlive) {
    TankRig rig(2);
    Player* fallen = rig.add_player(1, {-500.0f, TankRig::FLOOR_Y}, true);
    // Killed before the bonus exists, so the body that touches it is already dead.
    fallen->kill(Damage::Type::BULLET);
    rig.step(2);
    ScoreBonus* bonus = add_bonus(rig, {-500.0f, TankRig::FLOOR_Y}, false);
    Ref<ScoreBonus> ref(bonus);
    rig.step(2);
    EXPECT_TRUE(bonus->is_collected());
    EXPECT_EQ(rig.state->run_state(1)->score, 100);
    EXPECT_EQ(rig.event_count("pickup_collected"), 1);
    EXPECT_EQ(rig.sound_count("pickup_score"), 1);
    // The second player arrives on the same spot after the collection and must gain nothing, even
    // while the bonus is still being removed.
    rig.add_player(0, {-500.0f, TankRig::FLOOR_Y}, true);
    rig.step(20);
    EXPECT_EQ(rig.state->run_state(0)->score, 0);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace tarvik
