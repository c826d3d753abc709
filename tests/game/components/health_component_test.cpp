// HealthComponent: what each operation emits, in order, and the state it leaves.
#include "game/components/health_component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

using Trace = std::vector<std::string>;

// Only the amount varies between tests; type and team are filled in to make a complete record.
HitRef hit_of(int amount) {
    return HitData::create(
        {.amount = amount, .type = Damage::Type::BULLET, .team = Damage::Team::PLAYER});
}

// A ready component of `max` hit points whose emissions go to `trace`.
struct Rig {
    // The maximum is set before add_child() because the component fills its health from it on
    // becoming ready. The handlers capture `this`, so a Rig must stay where it was built and not
    // be copied or moved.
    explicit Rig(int max, bool invincible = false) {
        auto node = std::make_unique<HealthComponent>();
        node->max_health = max;
        node->invincible = invincible;
        health = graph.root()->add_child(std::move(node));
        health->damaged.connect(
            [this](const HitRef& h) { trace.push_back("damaged " + std::to_string(h->amount)); });
        health->health_changed.connect([this](int current, int maximum) {
            trace.push_back("health_changed " + std::to_string(current) + "/" +
                            std::to_string(maximum));
        });
        health->died.connect(
            [this](const HitRef& h) { trace.push_back("died " + std::to_string(h->amount)); });
    }
    SceneGraph graph;
    // Owned by `graph`; valid as long as the rig is.
    HealthComponent* health = nullptr;
    Trace trace;
};

TEST(HealthComponent, BecomesFullWhenReadyWithoutASignal) {
    Rig rig(5);
    EXPECT_EQ(rig.health->current(), 5);
    EXPECT_TRUE(rig.trace.empty());
    // Never added to a graph, so never ready: its health is still 0 and it counts as dead though
    // nothing killed it.
    HealthComponent outside;
    EXPECT_EQ(outside.current(), 0);
    EXPECT_TRUE(outside.is_dead());
}

TEST(HealthComponent, OperationsEmitTheirSignalsInOrder) {
    using Ops = std::function<void(HealthComponent&)>;
    // Each case runs its operations on a fresh rig, then compares the whole trace, so an extra,
    // missing or reordered signal fails just as a wrong number does.
    struct Case {
        const char* name;
        int max;
        bool invincible;
        Ops ops;
        Trace expected;
        int current_after;
        int max_after;
    };
    const Case cases[] = {
        {"a hit below current",
         3,
         false,
         [](HealthComponent& h) { h.take_damage(hit_of(1)); },
         {"damaged 1", "health_changed 2/3"},
         2,
         3},
        {"a hit at or above current ends at 0 and dies once",
         3,
         false,
         [](HealthComponent& h) {
             // The signals carry the hit's own amount, 5, not the 3 points it really took. The
             // second hit finds the component dead and emits nothing, which keeps `died` to once
             // per life.
             h.take_damage(hit_of(5));
             h.take_damage(hit_of(1));
         },
         {"damaged 5", "health_changed 0/3", "died 5"},
         0,
         3},
        {"invincible ignores hits",
         3,
         true,
         [](HealthComponent& h) { h.take_damage(hit_of(2)); },
         {},
         3,
         3},
        {"kill ignores invincible and emits no damaged",
         3,
         true,
         [](HealthComponent& h) { h.kill(hit_of(9999)); },
         {"health_changed 0/3", "died 9999"},
         0,
         3},
        {"kill on a dead component does nothing",
         1,
         false,
         [](HealthComponent& h) {
             h.take_damage(hit_of(1));
             // Death by damage also blocks kill(), so `died` cannot come a second time by the
             // other route.
             h.kill(hit_of(9999));
         },
         {"damaged 1", "health_changed 0/1", "died 1"},
         0,
         1},
        {"heal on a dead component does nothing",
         1,
         false,
         [](HealthComponent& h) {
             h.kill(hit_of(1));
             // Healing is no way back from 0; only reset() revives.
             h.heal(1);
         },
         {"health_changed 0/1", "died 1"},
         0,
         1},
        {"heal beyond the maximum stops there and still emits",
         4,
         false,
         [](HealthComponent& h) {
             h.take_damage(hit_of(1));
             // 3 + 10 stops at 4. The next heal changes nothing yet still emits 4/4, so listeners
             // must accept a repeated value.
             h.heal(10);
             h.heal(1);
         },
         {"damaged 1", "health_changed 3/4", "health_changed 4/4", "health_changed 4/4"},
         4,
         4},
        {"a negative hit or heal keeps health between 0 and the maximum",
         4,
         false,
         [](HealthComponent& h) {
             h.take_damage(hit_of(1));
             // 3 - (-10) would be 13 and is held at 4, while `damaged` still reports -10. The
             // negative heal that follows changes nothing and emits nothing.
             h.take_damage(hit_of(-10));
             h.heal(-10);
         },
         {"damaged 1", "health_changed 3/4", "damaged -10", "health_changed 4/4"},
         4,
         4},
        {"reset with 0 or less keeps the maximum and always emits",
         4,
         false,
         [](HealthComponent& h) {
             // 0 and negative values mean "refill to the present maximum", and each call emits
             // even at full health.
             h.reset(0);
             h.reset(-5);
         },
         {"health_changed 4/4", "health_changed 4/4"},
         4,
         4},
        {"reset with a new maximum revives",
         4,
         false,
         [](HealthComponent& h) {
             // The amount is 1 against 4 points, yet health goes to 0: kill() does not subtract.
             h.kill(hit_of(1));
             // Sets both maximum and current to 7 and ends the dead state, so the hit of 2 counts
             // again and leaves 5.
             h.reset(7);
             h.take_damage(hit_of(2));
         },
         {"health_changed 0/4", "died 1", "health_changed 7/7", "damaged 2", "health_changed 5/7"},
         5,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.max, c.invincible);
        c.ops(*rig.health);
        EXPECT_EQ(rig.trace, c.expected);
        EXPECT_EQ(rig.health->current(), c.current_after);
        EXPECT_EQ(rig.health->max_health, c.max_after);
        // Death is exactly health at 0 or below, so the expectation is derived instead of listed
        // per case.
        EXPECT_EQ(rig.health->is_dead(), c.current_after <= 0);
    }
}

// Compares addresses, not contents: listeners must get the sender's own record, not a copy. A hit
// of 3 on 1 point brings both `damaged` and `died` from one call; health_changed carries two
// numbers and no record.
TEST(HealthComponent, EverySignalCarriesTheSameRecord) {
    Rig rig(1);
    const HitRef hit = hit_of(3);
    std::vector<const HitData*> seen;
    rig.health->damaged.connect([&](const HitRef& h) { seen.push_back(h.get()); });
    rig.health->died.connect([&](const HitRef& h) { seen.push_back(h.get()); });
    rig.health->take_damage(hit);
    EXPECT_EQ(seen, (std::vector<const HitData*>{hit.get(), hit.get()}));
}

TEST(HealthComponent, RatioDividesByAtLeastOne) {
    Rig rig(4);
    rig.health->take_damage(hit_of(1));
    EXPECT_DOUBLE_EQ(rig.health->ratio(), 0.75);
    // Writing the field directly leaves current at 3. The divisor is then 1 instead of 0, giving 3
    // / 1 = 3.0, so a ratio above 1 is possible.
    rig.health->max_health = 0;
    EXPECT_DOUBLE_EQ(rig.health->ratio(), 3.0);
}

TEST(HealthComponent, ExtremeAmountsStayInRange) {
    Rig rig(3);
    // A record gone wrong must neither wrap around nor lift health past the maximum.
    rig.health->take_damage(hit_of(INT32_MIN));
    // 3 - INT32_MIN does not fit in 32 bits, so the subtraction needs a wider type or a check
    // beforehand; the result is then held at the maximum.
    EXPECT_EQ(rig.health->current(), 3);
    rig.health->take_damage(hit_of(INT32_MAX));
    // 3 - INT32_MAX is -2147483644, which does fit, and is raised to 0.
    EXPECT_EQ(rig.health->current(), 0);
}

}  // namespace
}  // namespace tarvik
