// The soldier: patrol, warning, burst and cooldown, and the way back to patrol; the panic roll
// once per sighting; the grenade band and its lob; approach and ledges; the optional states.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemy_rig.h"
#include "engine/physics/ray_cast.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_state.h"
#include "game/enemies/soldier_alert.h"
#include "game/enemies/soldier_data.h"
#include "game/explosives/enemy_grenade.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::EnemyRig;
using testing::StandInPlayer;

constexpr const char* SOLDIER = "scenes/enemies/soldier/soldier";

std::shared_ptr<SoldierData> record() {
    auto d = std::make_shared<SoldierData>();
    d->weapon = ResourceLoader::load_record<WeaponData>("resources/weapons/elite_rifle");
    d->grenade_chance = 0.0;
    d->flee_chance = 0.0;
    return d;
}

struct SoldierRig : EnemyRig {
    Enemy* soldier(const std::shared_ptr<SoldierData>& d, Vector2 at = {0, 0}, int facing = -1,
                   const char* drop_state = nullptr) {
        Enemy* e = spawn(SOLDIER, at, facing, [&](Enemy& enemy) {
            enemy.data = d;
            if (drop_state) {
                Node* machine = enemy.get_node("StateMachine");
                machine->remove_child(machine->get_node(drop_state));
            }
        });
        if (e != nullptr && e->weapon_handler != nullptr) {
            e->weapon_handler->fired.connect([this](WeaponData*, Vector2, Vector2 direction) {
                shots.push_back(direction);
                shot_ticks.push_back(net->tick);
            });
        }
        return e;
    }
    /// Puts the ground from x `left` to `left` + 200 in place of the floor, with pits beside it.
    void ground_only(float left) {
        floor->queue_free();
        graph.step_physics(1);
        add_wall({left + 100.0f, 20}, {200, 40});
    }
    /// Steps `steps` times; the lowest and highest x that `e` reached on the way.
    std::pair<float, float> walked_span(const Enemy& e, int steps) {
        float lo = 0, hi = 0;
        for (int i = 0; i < steps; ++i) {
            graph.step_physics(1);
            lo = std::min(lo, e.position().x);
            hi = std::max(hi, e.position().x);
        }
        return {lo, hi};
    }
    int grenades() const {
        int n = 0;
        for (const auto& node : pools->children()) {
            const auto* g = dynamic_cast<const EnemyGrenade*>(node.get());
            n += g != nullptr && g->is_armed() ? 1 : 0;
        }
        return n;
    }
    std::vector<Vector2> shots;
    std::vector<int64_t> shot_ticks;
};

TEST(SoldierBehaviour, WarnsFiresABurstAndCoolsDown) {
    SoldierRig rig;
    auto d = record();
    d->burst_count = 3;
    d->burst_interval = 0.15;
    StandInPlayer* player = rig.add_player({100, 0});
    Enemy* s = rig.soldier(d);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return s->machine->is_in("Alert"); }, 3));
    EXPECT_TRUE(s->telegraph->is_visible());
    EXPECT_EQ(s->facing, 1);
    EXPECT_EQ(rig.sounds->keys.back(), "enemy_alert");
    const int64_t warned = rig.net->tick;
    ASSERT_TRUE(rig.step_until([&] { return s->machine->is_in("Attack"); }, 40));
    EXPECT_FALSE(s->telegraph->is_visible());
    EXPECT_EQ(rig.net->tick - warned, 27);  // 0.45 s
    ASSERT_TRUE(rig.step_until([&] { return rig.shots.size() == 3; }, 40));
    // 0, 0.15 and 0.30 s after the warning, straight ahead.
    EXPECT_EQ(rig.shot_ticks[1] - rig.shot_ticks[0], 9);
    EXPECT_EQ(rig.shot_ticks[2] - rig.shot_ticks[1], 9);
    for (const Vector2& shot : rig.shots) EXPECT_EQ(shot, Vector2(1, 0));
    // The cooldown, then a new warning while the player is still there.
    ASSERT_TRUE(rig.step_until([&] { return !s->machine->is_in("Attack"); }, 120));
    EXPECT_EQ(rig.net->tick - rig.shot_ticks[2], 84);  // 1.4 s
    EXPECT_TRUE(s->machine->is_in("Alert"));
    // The player dies during the warning: back to patrol without a shot.
    player->alive = false;
    ASSERT_TRUE(rig.step_until([&] { return !s->machine->is_in("Alert"); }, 40));
    EXPECT_TRUE(s->machine->is_in("Patrol"));
    EXPECT_EQ(rig.shots.size(), 3u);
}

TEST(SoldierBehaviour, PatrolsAroundItsSpawnAndApproachesOrNot) {
    struct Case {
        const char* name;
        bool approach;
        bool player;
        float min_x, max_x;  ///< where it walks within two seconds
    };
    const Case cases[] = {
        {"alone it patrols both ways", true, false, -49, 49},
        {"a seen player outside the attack box is approached", true, true, 0, 92},
        {"without approach it keeps patrolling", false, true, -49, 49},
    };
    for (const Case& c : cases) {
        SoldierRig rig;
        auto d = record();
        d->approach_player = c.approach;
        d->attack_range = 100.0;
        if (c.player) rig.add_player({190, 0});
        Enemy* s = rig.soldier(d, {0, 0}, 1);
        ASSERT_NE(s, nullptr);
        const auto [lo, hi] = rig.walked_span(*s, 240);
        EXPECT_EQ(s->machine->is_in("Patrol"), !(c.approach && c.player)) << c.name;
        EXPECT_GE(lo, c.min_x - 1.0f) << c.name;
        EXPECT_LE(hi, c.max_x + 1.0f) << c.name;
        if (c.approach && c.player) {
            EXPECT_GT(hi, 50.0f) << c.name;
        } else {
            EXPECT_LT(lo, -40.0f) << c.name;
        }
    }
}

TEST(SoldierBehaviour, AnApproachStopsAtTheLedge) {
    SoldierRig rig;
    auto d = record();
    d->attack_range = 100.0;
    // A short ledge ends at x 60 over a pit; the player stands on the far side.
    rig.ground_only(-140);
    rig.add_player({190, 0});
    Enemy* s = rig.soldier(d, {0, 0}, 1);
    ASSERT_NE(s, nullptr);
    rig.graph.step_physics(240);
    EXPECT_TRUE(s->is_on_floor());
    EXPECT_LT(s->position().x, 62.0f);
    EXPECT_EQ(s->facing, 1);
    EXPECT_TRUE(s->machine->is_in("Patrol"));
}

// The patrol keeps the ledge ray it found, but only while it is the one the path leads to: a
// ray put in its place is the one that turns it.
TEST(SoldierBehaviour, APatrolTurnsAtLedgesWithTheRayItHasNow) {
    SoldierRig rig;
    auto d = record();
    d->patrol_range = 1000.0;  // only the ledges turn it
    rig.ground_only(-140);     // ground from x -140 to 60
    Enemy* s = rig.soldier(d, {0, 0}, 1);
    ASSERT_NE(s, nullptr);
    const auto [lo, hi] = rig.walked_span(*s, 600);
    ASSERT_TRUE(s->is_on_floor());
    EXPECT_LT(hi, 62.0f);
    EXPECT_GT(lo, -142.0f);
    EXPECT_GT(hi - lo, 150.0f) << "it walked to both ledges";

    // A ray of no length finds no ground anywhere: every step is at a ledge.
    Node* ray = s->get_node(EnemyState::LEDGE_RAY_PATH);
    ASSERT_NE(ray, nullptr);
    Node* visual = ray->parent();
    std::unique_ptr<Node> held = visual->remove_child(ray);
    auto* blind = visual->add_new_child<RayCast>();
    blind->set_name(EnemyState::LEDGE_RAY_NAME);
    blind->set_target_position({0, 0});
    int turns = 0;
    for (int i = 0; i < 20; ++i) {
        const int facing = s->facing;
        rig.graph.step_physics(1);
        turns += s->facing != facing ? 1 : 0;
    }
    EXPECT_EQ(turns, 20) << "the new ray turns it about at every step";
}

// The ledge ray is cast when the patrol asks, so ground taken away just ahead of a walking
// soldier turns it at the new edge, on whatever step that happens.
TEST(SoldierBehaviour, APatrolTurnsAtALedgeLeftByGroundTakenAwayAhead) {
    struct Case {
        const char* name;
        int steps_before;  ///< walked before the ground ahead goes
    };
    const Case cases[] = {{"at once", 1}, {"after a few steps", 20}, {"close to the seam", 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierRig rig;
        auto d = record();
        d->patrol_range = 1000.0;                                // only the ledges turn it
        rig.ground_only(-140);                                   // ground from x -140 to 60
        StaticBody* ahead = rig.add_wall({160, 20}, {200, 40});  // and on to 260
        Enemy* s = rig.soldier(d, {0, 0}, 1);
        ASSERT_NE(s, nullptr);
        rig.graph.step_physics(c.steps_before);
        ASSERT_EQ(s->facing, 1);
        ASSERT_LT(s->position().x, 50.0f);
        ahead->queue_free();
        const auto [lo, hi] = rig.walked_span(*s, 240);
        EXPECT_LT(hi, 62.0f) << "it turned at the new ledge";
        EXPECT_LT(lo, -20.0f) << "and walked back";
    }
}

TEST(SoldierBehaviour, PanicsOncePerSighting) {
    SoldierRig rig;
    auto d = record();
    d->flee_chance = 1.0;
    d->attack_range = 10.0;  // it only watches, so the walk-up decides
    d->approach_player = false;
    d->patrol_range = 0.0;
    StandInPlayer* player = rig.add_player({150, 0});
    Enemy* s = rig.soldier(d);
    ASSERT_NE(s, nullptr);
    rig.graph.step_physics(5);
    EXPECT_TRUE(s->machine->is_in("Patrol"));  // seen, but not close
    player->set_position({s->position().x + 60, 0});
    ASSERT_TRUE(rig.step_until([&] { return s->machine->is_in("Flee"); }, 3));
    EXPECT_EQ(s->facing, -1);  // away from the player
    EXPECT_TRUE(s->get_node_as<Transformable>("Visual/Panic")->is_visible());
    ASSERT_TRUE(rig.step_until([&] { return s->machine->is_in("Patrol"); }, 100));
    EXPECT_FALSE(s->get_node_as<Transformable>("Visual/Panic")->is_visible());
    // Still in sight and close: no second panic until every player was out of sight.
    player->set_position({s->position().x + 30, 0});
    rig.graph.step_physics(30);
    EXPECT_TRUE(s->machine->is_in("Patrol"));
    player->set_position({s->position().x + 500, 0});
    rig.graph.step_physics(31);  // long enough for a fresh target choice
    player->set_position({s->position().x + 30, 0});
    ASSERT_TRUE(rig.step_until([&] { return s->machine->is_in("Flee"); }, 40));
}

TEST(SoldierBehaviour, NeverPanicsWithoutChanceOrFleeState) {
    struct Case {
        const char* name;
        double chance;
        const char* dropped;
    };
    const Case cases[] = {{"no chance", 0.0, nullptr}, {"no Flee state", 1.0, "Flee"}};
    for (const Case& c : cases) {
        SoldierRig rig;
        auto d = record();
        d->flee_chance = c.chance;
        rig.add_player({30, 0});
        Enemy* s = rig.soldier(d, {0, 0}, -1, c.dropped);
        ASSERT_NE(s, nullptr);
        rig.graph.step_physics(200);
        for (const std::string& state : rig.states) EXPECT_NE(state, "Flee") << c.name;
        EXPECT_FALSE(rig.shots.empty()) << c.name;
    }
}

TEST(SoldierBehaviour, ThrowsGrenadesOnlyInsideItsBand) {
    struct Case {
        const char* name;
        float distance;
        const char* dropped;
        bool throws;
    };
    const Case cases[] = {
        {"in the band", 120, nullptr, true},
        {"too close", 40, nullptr, false},
        {"no Grenade state", 120, "Grenade", false},
    };
    for (const Case& c : cases) {
        SoldierRig rig;
        auto d = record();
        d->grenade_weapon =
            ResourceLoader::load_record<WeaponData>("resources/weapons/enemy_grenade");
        d->grenade_chance = 1.0;
        rig.add_player({c.distance, 0});
        Enemy* s = rig.soldier(d, {0, 0}, -1, c.dropped);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(rig.step_until([&] { return s->machine->is_in("Alert"); }, 3)) << c.name;
        auto* alert = dynamic_cast<SoldierAlert*>(s->machine->current());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->will_throw(), c.throws) << c.name;
        EXPECT_EQ(s->get_node_as<Transformable>("Visual/GrenadeHand")->is_visible(), c.throws)
            << c.name;
        rig.graph.step_physics(40);
        EXPECT_EQ(rig.grenades(), c.throws ? 1 : 0) << c.name;
        EXPECT_EQ(rig.shots.empty(), c.throws) << c.name;
    }
}

TEST(SoldierBehaviour, AGrenadeIsLobbedAtThePlayersFeet) {
    SoldierRig rig;
    auto d = record();
    d->grenade_weapon = ResourceLoader::load_record<WeaponData>("resources/weapons/enemy_grenade");
    d->grenade_chance = 1.0;
    rig.add_player({70, 0});
    Enemy* s = rig.soldier(d);
    ASSERT_NE(s, nullptr);
    EnemyGrenade* grenade = nullptr;
    ASSERT_TRUE(rig.step_until(
        [&] {
            for (const auto& node : rig.pools->children()) {
                auto* g = dynamic_cast<EnemyGrenade*>(node.get());
                if (g != nullptr && g->is_armed()) grenade = g;
            }
            return grenade != nullptr;
        },
        60));
    EXPECT_EQ(grenade->team, Damage::Team::ENEMY);
    EXPECT_GT(grenade->velocity.x, 0.0f);
    EXPECT_LT(grenade->velocity.y, 0.0f);
    EXPECT_EQ(rig.sounds->keys.back(), "grenade_throw");
    // Flying on, it comes down at the player's feet (the point lies within its reach).
    float landed_x = 0;
    rig.step_until(
        [&] {
            landed_x = grenade->position().x;
            return grenade->position().y > -2.0f && grenade->velocity.y > 0.0f;
        },
        120);
    EXPECT_NEAR(landed_x, 70.0f, 6.0f);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(SoldierBehaviour, AThrowWhoseTargetIsGoneIsDroppedButTheCooldownRuns) {
    SoldierRig rig;
    auto d = record();
    d->grenade_weapon = ResourceLoader::load_record<WeaponData>("resources/weapons/enemy_grenade");
    d->grenade_chance = 1.0;
    StandInPlayer* player = rig.add_player({80, 0});
    Enemy* s = rig.soldier(d);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return s->machine->is_in("Grenade"); }, 40));
    player->alive = false;
    const int64_t entered = rig.net->tick;
    ASSERT_TRUE(rig.step_until([&] { return !s->machine->is_in("Grenade"); }, 120));
    EXPECT_EQ(rig.grenades(), 0);
    EXPECT_TRUE(s->machine->is_in("Patrol"));
    EXPECT_GE(rig.net->tick - entered, 7 + 84);  // the release delay, then 1.4 s
}

TEST(SoldierBehaviour, AFleeingSoldierTurnsAboutAtTheLedge) {
    SoldierRig rig;
    auto d = record();
    d->flee_chance = 1.0;
    d->flee_time = 3.0;
    d->attack_range = 10.0;
    d->patrol_range = 0.0;
    // Ground from x -60 to 140 only; the player walks up from the right.
    rig.ground_only(-60);
    rig.add_player({40, 0});
    Enemy* s = rig.soldier(d, {0, 0}, 1);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return s->machine->is_in("Flee"); }, 5));
    float lowest_x = s->position().x;
    for (int i = 0; i < 150 && s->machine->is_in("Flee"); ++i) {
        rig.graph.step_physics(1);
        lowest_x = std::min(lowest_x, s->position().x);
        ASSERT_TRUE(s->is_on_floor() || s->velocity().y <= 0.0f);
    }
    EXPECT_GT(lowest_x, -62.0f);           // it never ran off the edge
    EXPECT_GT(s->position().x, lowest_x);  // and came back
}

}  // namespace
}  // namespace tarvik
