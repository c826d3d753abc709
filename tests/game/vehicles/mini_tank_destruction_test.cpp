// MiniTank health and destruction: the world bar and tint at the damaged ratio, an empty tank
// that takes no hits but dies to a kill, and the wreck that ejects its driver at once and
// explodes above its origin after the delay, credited to that driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/color_rect.h"
#include "engine/render/transformable.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/state_machine.h"
#include "game/data/vehicle_data.h"
#include "game/vehicles/mini_tank.h"
#include "game/vehicles/vehicle_destroyed.h"
#include "tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

// Leaves the owner slot unset. Passed to take_damage() the hit acts on the health directly; passed
// to receive_hit() the hurtbox may still refuse it.
HitRef enemy_hit(int amount) {
    return HitData::create(
        {.amount = amount, .type = Damage::Type::BULLET, .team = Damage::Team::ENEMY});
}

// The hit's values are copied when it lands, so the tests can compare them after the blast has
// freed the tank. The box tells which target was struck.
struct TakenHit {
    const HurtboxComponent* box;
    int amount;
    int owner_slot;
};

// The zero mask means the box looks for nothing itself; a blast has to find it through its
// ENEMY_HURTBOX layer. The lambda holds `hits` by reference, so the vector must live as long as
// the box can be hit.
HurtboxComponent* add_target(TankRig& rig, Vector2 at, std::vector<TakenHit>& hits) {
    auto* box = rig.graph.root()->add_new_child<HurtboxComponent>();
    box->team = Damage::Team::ENEMY;
    box->set_collision_layer(Layers::ENEMY_HURTBOX);
    box->set_collision_mask(0);
    box->set_position(at);
    box->add_new_child<Collider>(ShapeDef::rectangle({4.0f, 4.0f}));
    box->hurt.connect(
        [&hits, box](const HitRef& hit) {
            hits.push_back({box, hit->amount, hit->owner_slot});
        },
        box);
    return box;
}

TEST(MiniTankHealth, TheBarAndTintTurnAtTheDamagedRatioAndShowOnlyWhileDriven) {
    struct Case {
        int health;
        float width;
        Color bar;
        Color tint;
    };
    const Color green(0.4f, 0.9f, 0.35f);
    const Color red(0.95f, 0.3f, 0.2f);
    const Color white(1.0f, 1.0f, 1.0f);
    const Color damaged(1.0f, 0.6f, 0.55f);
    // The full bar is 28 px for 14 health, so each point is 2 px wide: 5 gives 10 px and 4 gives 8
    // px. The last two rows sit on either side of the damaged ratio, one point apart.
    const Case cases[] = {
        {14, 28.0f, green, white},
        {5, 10.0f, green, white},  // 5 of 14 is about 0.357
        {4, 8.0f, red, damaged},   // 4 of 14 is about 0.286
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        TankRig rig;
        MiniTank* tank = rig.add_tank();
        Player* p = rig.add_player(0, {0.0f, -30.0f});
        tank->board(p);
        // The full-health row takes no hit at all, so its width and colours must already be right
        // from boarding alone.
        if (c.health < 14) tank->health->take_damage(enemy_hit(14 - c.health));
        EXPECT_EQ(tank->bar_fill->size.x, c.width);
        EXPECT_EQ(tank->bar_fill->color, c.bar);
        EXPECT_EQ(tank->visual->modulate(), c.tint);
        EXPECT_TRUE(tank->health_bar->is_visible());
        tank->exit_vehicle();
        EXPECT_FALSE(tank->health_bar->is_visible());
    }
}

TEST(MiniTankHealth, AnEmptyTankTakesNoHitsButAKillDestroysItAndItStillExplodes) {
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    rig.step();
    // A hit of 20 would more than empty the 14 health, so an unchanged value shows that the hit
    // was refused and not merely reduced. The kill() below does not depend on the hurtbox
    // accepting anything.
    EXPECT_FALSE(tank->hurtbox->receive_hit(enemy_hit(20)));
    EXPECT_EQ(tank->health->current(), 14);
    EXPECT_FALSE(tank->is_destroyed);
    tank->kill(Damage::Type::FALL);
    EXPECT_TRUE(tank->is_destroyed);
    EXPECT_FALSE(tank->is_alive());
    EXPECT_EQ(tank->machine->current_name(), "Destroyed");
    // 70 steps are about 1.17 s, just past the 1.1 s delay. The blast frees the tank, so from here
    // on only the rig is asked, not the tank pointer.
    rig.step(70);
    EXPECT_EQ(rig.event_count("vehicle_destroyed"), 1);
    EXPECT_EQ(rig.sound_count("tank_explode"), 1);
}

TEST(MiniTankDestruction, TheDriverIsEjectedAtOnceAndTheBlastComesAfterTheDelay) {
    TankRig rig;
    MiniTank* tank = rig.add_tank({200.0f, 0.0f}, 1);
    Player* p = rig.add_player(1, {200.0f, -30.0f});
    std::vector<TakenHit> hits;
    // The blast centre is 28 px above the origin; 56 px of reach.
    HurtboxComponent* near = add_target(rig, {200.0f, -28.0f - 50.0f}, hits);
    // 62 px to the side of the centre, against a reach of 56: even the near edge of the 4 px box
    // lies outside.
    add_target(rig, {200.0f + 62.0f, -28.0f}, hits);  // out of reach
    // A frame of no length starts the player's state machine without moving any timer, so the
    // ejection below finds it running.
    rig.graph.step_frame(0.0);
    tank->board(p);
    rig.log->clear();
    // The handle reads null once the tank is freed, which the raw pointer cannot tell.
    Ref<MiniTank> handle(tank);

    // Exactly the full health, so this one hit destroys the tank and the ejection happens inside
    // the call, before any step runs.
    tank->health->take_damage(enemy_hit(14));
    EXPECT_EQ(tank->driver(), nullptr);
    // Stronger than an ordinary exit, which launches at (-40, -280) with 0.6 s of invincibility.
    // The 2 s outlast the 1.1 s until the blast.
    EXPECT_EQ(p->velocity(), Vector2(-90.0f, -330.0f));
    EXPECT_DOUBLE_EQ(p->life.invincible_timer(), 2.0);
    EXPECT_EQ(rig.event_count("vehicle_exited"), 1);
    EXPECT_EQ(rig.sound_count("tank_alarm"), 1);
    EXPECT_FALSE(tank->hurtbox->enabled());
    EXPECT_EQ(tank->visual->modulate(), Color(0.45f, 0.4f, 0.38f));

    rig.step(64);  // 1.07 s of the 1.1 s delay
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(rig.event_count("vehicle_destroyed"), 0);
    // 68 steps in all are about 1.13 s, so the blast falls within these four.
    rig.step(4);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].box, near);
    EXPECT_EQ(hits[0].amount, 6);
    // The seat has been empty since the ejection, so the tank must have remembered the slot of its
    // last driver for the credit.
    EXPECT_EQ(hits[0].owner_slot, 1);
    const std::vector<std::string> order =
        rig.events_named({"vehicle_exited", "explosion", "hit_stop", "vehicle_destroyed"});
    ASSERT_EQ(order.size(), 4u);
    // rfind() from position 0 tests only how the line begins, which leaves the remaining arguments
    // open.
    EXPECT_EQ(order[0].rfind("vehicle_exited(1", 0), 0u);
    EXPECT_EQ(order[1], "explosion(" + Variant(Vector2(200.0f, -28.0f)).to_string() + ", 56, 0)");
    EXPECT_EQ(order[2].rfind("hit_stop(", 0), 0u);
    EXPECT_EQ(order[3].rfind("vehicle_destroyed(", 0), 0u);
    EXPECT_EQ(handle.get(), nullptr);  // freed at the end of the blast's frame
}

TEST(MiniTankDestruction, TheWreckBlinksFasterAsTheBlastNears) {
    struct Case {
        double countdown;
        double interval;
    };
    // The interval is 0.08 s times the share of the delay still left, and that share does not go
    // below 0.35. At 0.55 of 1.1 s the share is 0.5, giving 0.04; at 0.385 it is exactly 0.35,
    // giving 0.028, and 0.1 stays there.
    const Case cases[] = {{1.1, 0.08}, {0.55, 0.04}, {0.385, 0.028}, {0.1, 0.028}};
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    auto* wreck = dynamic_cast<VehicleDestroyed*>(tank->machine->state("Destroyed"));
    ASSERT_NE(wreck, nullptr);
    for (const Case& c : cases) {
        EXPECT_NEAR(wreck->blink_interval_at(c.countdown), c.interval, 1e-9) << c.countdown;
    }
    // A zero delay in a broken record must not divide by zero.
    auto broken = std::make_shared<VehicleData>();
    broken->explode_delay = 0.0;
    // A new record is put on this tank instead of changing the old one, which other tanks share.
    tank->data = broken;
    EXPECT_NEAR(wreck->blink_interval_at(0.0), 0.08 * 0.35, 1e-9);
}

}  // namespace
}  // namespace tarvik
