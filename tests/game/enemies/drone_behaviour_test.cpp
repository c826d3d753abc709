// The drone: its station above the player on its own side, the lock, the dive that speeds up
// and detonates at the player as a self-destruction, a lock with nobody left, a dive into a
// wall, and the way home when the player is out of sight.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "enemy_rig.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/enemies/drone_data.h"
#include "game/enemies/drone_dive.h"
#include "game/enemies/enemy.h"
#include "game/services/events.h"

namespace tarvik {
namespace {

using testing::EnemyRig;
using testing::StandInPlayer;

constexpr const char* DRONE = "scenes/enemies/drone/drone";

// The attack range is left to the caller because it picks the behaviour: 200 lets the drone lock
// from its starting place, 50 keeps it hovering at its station, and 0 serves the tests that begin
// in the dive.
std::shared_ptr<DroneData> drone_record(double attack_range) {
    auto d = std::make_shared<DroneData>();
    d->id = "drone";
    d->score_value = 150;
    d->move_speed = 70;
    d->run_speed = 200;
    d->detection_range = 220;
    d->detection_height = 160;
    d->attack_range = attack_range;
    d->explosion_scene = ResourceLoader::load_as<SceneAsset>("scenes/explosives/enemy_explosion");
    return d;
}

// Skips Hover and Lock. It has to run before the machine enters its first state, so it is called
// from the spawn callback.
void start_in_dive(Enemy& e) {
    auto* machine = e.get_node_as<StateMachine>("StateMachine");
    machine->set_initial_state(e.get_node_as<State>("StateMachine/Dive"));
}

struct DroneRig : EnemyRig {
    Enemy* drone(const std::shared_ptr<EnemyData>& d, Vector2 at) {
        return spawn(DRONE, at, -1, [&](Enemy& e) { e.data = d; });
    }
};

TEST(DroneBehaviour, TakesStationAboveThePlayerOnItsOwnSide) {
    struct Case {
        const char* name;
        Vector2 start;
        Vector2 station;
    };
    // The station lies 40 px to the drone's own side and 80 px above the player, about 89 px away,
    // which is why a range of 50 never starts a lock here.
    const Case cases[] = {
        {"from the right", {100, -40}, {40, -80}},
        {"from the left", {-100, -40}, {-40, -80}},
    };
    for (const Case& c : cases) {
        DroneRig rig;
        rig.add_player({0, 0});
        Enemy* drone = rig.drone(drone_record(50), c.start);  // the station lies beyond reach
        ASSERT_NE(drone, nullptr);
        // Five seconds: the way is about 72 px, roughly one second at 70 px/s, so the drone has
        // long settled when it is measured.
        rig.graph.step_physics(300);
        EXPECT_TRUE(drone->machine->is_in("Hover")) << c.name;
        EXPECT_NEAR(drone->position().x, c.station.x, 2.0f) << c.name;
        EXPECT_NEAR(drone->position().y, c.station.y, 4.0f) << c.name;  // the bob
    }
}

TEST(DroneBehaviour, LocksDivesAndDetonatesAtThePlayerWithoutScore) {
    DroneRig rig;
    rig.add_player({0, 0});
    // Points start at -1, so the 0 expected later must have come with the signal. The record is
    // worth 150, so that 0 isn't just an unset score value either.
    int kills = 0, points = -1;
    std::string id;
    rig.events->enemy_killed.connect([&](Node*, const std::string& kind, int, int paid) {
        ++kills;
        id = kind;
        points = paid;
    });
    int blasts = 0;
    rig.events->explosion.connect([&](Vector2, float, int) { ++blasts; });
    Enemy* drone = rig.drone(drone_record(200), {60, -60});
    ASSERT_NE(drone, nullptr);
    // The drone is freed during the last steps of this test, after which the raw pointer must not
    // be used. The Ref can still be asked whether the node exists.
    const Ref<Enemy> alive(drone);
    ASSERT_TRUE(rig.step_until([&] { return drone->machine->is_in("Lock"); }, 3));
    EXPECT_TRUE(drone->telegraph->is_visible());
    const float y_at_lock = drone->position().y;
    rig.graph.step_physics(20);
    // The y axis points down, so a smaller y is higher.
    EXPECT_LT(drone->position().y, y_at_lock);  // it rises while it locks
    ASSERT_TRUE(rig.step_until([&] { return drone->machine->is_in("Dive"); }, 20));
    EXPECT_FALSE(drone->telegraph->is_visible());
    ASSERT_TRUE(rig.step_until([&] { return drone->is_dead; }, 120));
    // The dive aims 24 px above the player's origin, not at the origin itself.
    const Vector2 aim{0.0f, -24.0f};
    EXPECT_LE((drone->position() - aim).length(), 20.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(id, "drone");
    EXPECT_EQ(points, 0);
    EXPECT_EQ(rig.state->run_state(0)->score, 0);
    // A dead drone leaves the enemy group while its node still exists, so group lookups no longer
    // find it.
    EXPECT_FALSE(drone->is_in_group(Enemy::GROUP));
    EXPECT_FALSE(drone->visual->is_visible());  // it vanishes at once
    rig.graph.step_physics(6);
    EXPECT_GE(blasts, 1);
    EXPECT_FALSE(alive.is_valid());
}

TEST(DroneBehaviour, ADiveFromRestSpeedsUpToItsCap) {
    DroneRig rig;
    rig.add_player({0, 400});  // far below: the dive runs long
    Enemy* drone = rig.spawn(DRONE, {0, -200}, 1, [](Enemy& e) {
        e.data = drone_record(0);
        start_in_dive(e);
    });
    ASSERT_NE(drone, nullptr);
    ASSERT_TRUE(drone->machine->is_in("Dive"));
    // Entered at rest: 40 px/s, then 520 px/s² a step at a time.
    EXPECT_NEAR(drone->velocity().length(), 40.0f, 0.05f);
    rig.graph.step_physics(10);
    EXPECT_NEAR(drone->velocity().length(), 40.0f + 10 * 520.0f / 60.0f, 0.1f);
    rig.graph.step_physics(20);
    // Thirty steps would reach 40 + 30 × 8.67 = 300 px/s, so the speed must have been held at the
    // record's run_speed of 200.
    EXPECT_NEAR(drone->velocity().length(), 200.0f, 0.01f);
}

TEST(DroneBehaviour, ADiveTurnsTowardThePlayerAtItsRateWhateverTheRatesSign) {
    // Only the size of the rate may matter: a negative one must not turn the drone away from the
    // player.
    for (const double rate : {1.6, -1.6}) {
        DroneRig rig;
        StandInPlayer* player = rig.add_player({0, 0});
        Enemy* drone = rig.spawn(DRONE, {0, -200}, 1, [rate](Enemy& e) {
            auto record = drone_record(0);
            record->dive_turn_rate = rate;
            e.data = record;
            start_in_dive(e);
        });
        ASSERT_NE(drone, nullptr);
        // The dive began with the player straight below. The new place asks for a turn of about 1
        // rad, far more than ten steps allow, so the rate limit alone sets the result.
        player->set_position({300, 0});
        rig.graph.step_physics(10);
        auto* dive = dynamic_cast<DroneDive*>(drone->machine->state("Dive"));
        // Ten steps of at most 1.6 rad/s: 0.267 rad off straight down, toward the player.
        EXPECT_NEAR(std::atan2(dive->heading().x, dive->heading().y), 10 * 1.6 / 60, 1e-3) << rate;
    }
}

TEST(DroneBehaviour, ALockWithNobodyLeftHoversThroughItsCooldown) {
    DroneRig rig;
    StandInPlayer* player = rig.add_player({0, 0});
    auto record = drone_record(200);
    record->attack_cooldown = 1.0;
    Enemy* drone = rig.drone(record, {60, -60});
    ASSERT_NE(drone, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return drone->machine->is_in("Lock"); }, 3));
    player->alive = false;
    ASSERT_TRUE(rig.step_until([&] { return drone->machine->is_in("Hover"); }, 40));
    EXPECT_FALSE(drone->telegraph->is_visible());
    EXPECT_FLOAT_EQ(drone->visual->position().x, 0.0f);  // the shiver is over
    // The player is back as soon as Hover begins, so what keeps the drone from locking again is
    // the cooldown alone, and the loop counts its length: 1 s is 60 steps. The limit of 120 ends
    // the loop if no lock comes, and the next check then fails.
    player->alive = true;
    int steps = 0;
    while (drone->machine->is_in("Hover") && steps < 120) {
        rig.graph.step_physics(1);
        ++steps;
    }
    EXPECT_TRUE(drone->machine->is_in("Lock"));
    EXPECT_NEAR(steps, 60, 2);
}

TEST(DroneBehaviour, ADiveThatMeetsAWallDetonatesThere) {
    DroneRig rig;
    // The player stands behind the wall at nearly the drone's height, so the dive starts almost
    // level and meets the wall's side.
    StandInPlayer* player = rig.add_player({200, -40});
    rig.add_wall({100, -60}, {10, 120});
    Enemy* drone = rig.spawn(DRONE, {0, -60}, 1, [](Enemy& e) {
        e.data = drone_record(0);
        start_in_dive(e);
    });
    ASSERT_NE(drone, nullptr);
    player->alive = false;  // it keeps its heading
    ASSERT_TRUE(rig.step_until([&] { return drone->is_dead; }, 150));
    // The wall is 10 px wide around x = 100, so its near face is at 95, and the drone's centre
    // stops half a body, 6 px, before it.
    EXPECT_NEAR(drone->position().x, 95.0f - 6.0f, 1.5f);
}

TEST(DroneBehaviour, GoesHomeWhenThePlayerLeavesItsSight) {
    DroneRig rig;
    StandInPlayer* player = rig.add_player({0, 0});
    Enemy* drone = rig.drone(drone_record(50), {100, -40});
    ASSERT_NE(drone, nullptr);
    rig.graph.step_physics(120);
    // First the drone has to have left home for its station at x = 40, or the return below would
    // prove nothing.
    EXPECT_LT(drone->position().x, 60.0f);
    // Far beyond the detection range of 220, though the player is still alive: losing sight is
    // enough to send the drone home.
    player->set_position({-2000, 0});
    rig.graph.step_physics(300);
    EXPECT_NEAR(drone->position().x, 100.0f, 2.0f);
    EXPECT_NEAR(drone->position().y, -40.0f, 4.0f);
}

}  // namespace
}  // namespace tarvik
