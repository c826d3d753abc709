// The wave spawner: the pace of releases (full field, emptied field, no limit), markers in
// turn, the screen's edges, the hold on a linked go zone until the last release, the clear,
// and spawn lists whose entries are checked before they name a file.
#include "game/enemies/enemy_spawn_zone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemy_rig.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/render/viewport.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/players.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/services/events.h"

namespace tarvik {
namespace {

using testing::EnemyRig;
using Zone = EnemySpawnZone;

struct ZoneRig : EnemyRig {
    ZoneRig() { add_player({0, 0}); }
    Zone* zone(std::vector<std::string> scenes, Vector2 at = {0, 0}) {
        auto* z = level->add_new_child<Zone>();
        z->scenes = std::move(scenes);
        z->set_position(at);
        // The release is noted while the signal is being emitted, so it carries the number of the
        // step in progress.
        z->enemy_spawned.connect([this](Node* node) {
            released.push_back({steps, dynamic_cast<Enemy*>(node)});
        });
        z->cleared.connect([this] { ++clears; });
        return z;
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the graph moves, so a release in the very first step is recorded as
            // step 1, and one in the latest step equals steps.
            ++steps;
            graph.step_physics(1);
        }
    }
    struct Release {
        int step;
        // Null if the released node is no Enemy. The pointer does not own the enemy and goes stale
        // once a killed one's body is freed.
        Enemy* enemy;
    };
    std::vector<Release> released;
    int steps = 0;
    int clears = 0;
};

TEST(EnemySpawnZone, ReleasesAtTheirPace) {
    struct Case {
        const char* name;
        int max_alive;
        bool kill_at_once;
        std::vector<int> gaps;  ///< steps between releases
    };
    // At 60 steps a second the default interval is 60 steps. Without a limit, releases fall at
    // steps 1, 61, 121 and 181; 300 steps have room for another at 241, so the expected four also
    // show the zone's default total.
    const Case cases[] = {
        {"a full field waits", 2, false, {60}},
        {"an emptied field calls the next after half an interval", 2, true, {30, 30, 30}},
        {"no limit: every interval", 0, false, {60, 60, 60}},
    };
    for (const Case& c : cases) {
        ZoneRig rig;
        Zone* zone = rig.zone({"turret"});
        zone->max_alive = c.max_alive;
        if (c.kill_at_once) {
            // The enemy dies inside its own release signal, so the field is empty again at once
            // and the next one comes after 30 steps, not 60.
            zone->enemy_spawned.connect([](Node* node) { dynamic_cast<Enemy*>(node)->kill(); });
        }
        zone->start();
        rig.run(300);
        ASSERT_EQ(rig.released.size(), c.gaps.size() + 1) << c.name;
        EXPECT_EQ(rig.released[0].step, 1) << c.name;
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            EXPECT_EQ(rig.released[i + 1].step - rig.released[i].step, c.gaps[i]) << c.name;
        }
    }
}

TEST(EnemySpawnZone, AFreedPlaceIsFilledInTheStepItFrees) {
    ZoneRig rig;
    Zone* zone = rig.zone({"turret"});
    zone->start();
    // The defaults release two turrets, at steps 1 and 61, and then the full field holds the third
    // back. By step 200 its interval has long passed, so only a free place is missing.
    rig.run(200);
    ASSERT_EQ(rig.released.size(), 2u);
    EXPECT_EQ(zone->alive_count(), 2);
    rig.released[0].enemy->kill();
    rig.run(1);
    ASSERT_EQ(rig.released.size(), 3u);
    // Equality with the current step shows that the kill alone lets the waiting release go, with
    // no fresh interval.
    EXPECT_EQ(rig.released[2].step, rig.steps);
}

TEST(EnemySpawnZone, UsesItsMarkersInTurnWithTheAwarenessItGives) {
    ZoneRig rig;
    Zone* zone = rig.zone({"turret", "scenes/enemies/tank/tank"}, {100, 0});
    zone->max_alive = 0;
    zone->total_count = 3;
    // Marker positions are relative to the zone at x 100, so they lie at 300 and 400 in the world.
    // Scenes and markers each wrap after two: the third release is a turret at 300 again.
    for (float x : {200.0f, 300.0f}) zone->add_new_child<Transformable>()->set_position({x, 0});
    zone->start();
    // Three releases at steps 1, 61 and 121 fit well within 200 steps.
    rig.run(200);
    ASSERT_EQ(rig.released.size(), 3u);
    const float xs[] = {300, 400, 300};
    const char* ids[] = {"turret", "tank", "turret"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rig.released[i].enemy->global_position().x, xs[i]);
        EXPECT_EQ(rig.released[i].enemy->data->id, ids[i]);
        EXPECT_DOUBLE_EQ(rig.released[i].enemy->awareness_range, 360.0);
        EXPECT_EQ(rig.released[i].enemy->facing, -1);  // toward the player at 0
    }
}

TEST(EnemySpawnZone, ReleasesAtTheScreensEdges) {
    struct Case {
        const char* name;
        Zone::SpawnFrom from;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {"right", Zone::SpawnFrom::SCREEN_RIGHT, {520, 520}},
        {"left", Zone::SpawnFrom::SCREEN_LEFT, {80, 80}},
        {"both, starting on the left", Zone::SpawnFrom::SCREEN_BOTH, {80, 520, 80, 520}},
    };
    for (const Case& c : cases) {
        ZoneRig rig;
        auto* frame = rig.level->add_new_child<CameraFrame>();
        // The frame spans x 100 to 500. Releases come 20 px outside it, at 80 and 520, so they
        // appear out of sight.
        frame->set_rect({{100, -200}, {400, 240}});
        Zone* zone = rig.zone({"turret"}, {0, -10});
        zone->spawn_from = c.from;
        zone->max_alive = 0;
        zone->total_count = static_cast<int>(c.xs.size());
        // Added to the zone's own y: -10 + 5 gives the -5 checked below. The frame sets only x for
        // side releases.
        zone->ground_offset = 5;
        zone->start();
        rig.run(300);
        ASSERT_EQ(rig.released.size(), c.xs.size()) << c.name;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(rig.released[i].enemy->global_position().x, c.xs[i]) << c.name;
            EXPECT_FLOAT_EQ(rig.released[i].enemy->global_position().y, -5.0f) << c.name;
        }
    }
}

TEST(EnemySpawnZone, WithoutACameraFrameTheViewAtTheOriginIsTheScreen) {
    ZoneRig rig;
    // The view runs from x 0 to 480, and the 20 px margin puts the release at 500.
    rig.graph.extension<Viewport>().set_view_size({480, 270});
    Zone* zone = rig.zone({"turret"});
    zone->spawn_from = Zone::SpawnFrom::SCREEN_RIGHT;
    zone->start();
    rig.run(2);
    ASSERT_EQ(rig.released.size(), 1u);
    EXPECT_FLOAT_EQ(rig.released[0].enemy->global_position().x, 500.0f);
}

TEST(EnemySpawnZone, FromTheTopWithinItsSpread) {
    ZoneRig rig;
    auto* frame = rig.level->add_new_child<CameraFrame>();
    frame->set_rect({{100, -200}, {400, 240}});
    Zone* zone = rig.zone({"drone"});
    zone->spawn_from = Zone::SpawnFrom::SCREEN_TOP;
    zone->max_alive = 0;
    zone->total_count = 5;
    zone->start();
    rig.run(10);
    ASSERT_FALSE(rig.released.empty());
    const Vector2 at = rig.released[0].enemy->global_position();
    // The x may fall anywhere within 140 px of the frame's centre at 300, so the test checks the
    // range 160 to 440 and no exact value.
    EXPECT_GE(at.x, 300.0f - 140.0f);
    EXPECT_LE(at.x, 300.0f + 140.0f);
    EXPECT_NEAR(at.y, -220.0f, 2.0f);  // 20 px above the frame (it may have moved a step)
}

TEST(EnemySpawnZone, HoldsItsGoZoneUntilTheLastReleaseAndClearsWhenAllAreDead) {
    ZoneRig rig;
    // A plain node is enough: the zone only compares it with the node that the lock signal
    // carries.
    Node* go_zone = rig.level->add_new_child<Node>("GoZone");
    Zone* zone = rig.zone({"turret"});
    zone->trigger_on_enter = false;
    zone->set_go_zone(go_zone);
    zone->total_count = 3;
    zone->max_alive = 1;
    rig.run(1);  // ready: it listens for the lock now
    EXPECT_FALSE(zone->holds(go_zone));
    rig.events->go_zone_locked.emit(rig.level, 300.0f);  // another zone's lock
    EXPECT_FALSE(zone->is_running);
    rig.events->go_zone_locked.emit(go_zone, 300.0f);
    EXPECT_TRUE(zone->is_running);
    EXPECT_TRUE(zone->holds(go_zone));
    EXPECT_FALSE(zone->holds(rig.level));
    // One at a time, each killed a while after it came: held while releases are left, even
    // when nobody is on the field.
    while (rig.released.size() < 3 && rig.steps < 600) {
        rig.run(1);
        EXPECT_TRUE(zone->holds(go_zone));
        // Killing every 90 steps leaves each enemy alive past the 60-step interval, so with a
        // limit of one it is the kill that makes room for the next.
        if (rig.steps % 90 == 0 && !rig.released.empty()) rig.released.back().enemy->kill();
    }
    ASSERT_EQ(rig.released.size(), 3u);
    // The hold outlasts the last release by a step: the loop still expects it in the step of the
    // third release, and it is gone only after this one.
    rig.run(1);
    EXPECT_FALSE(zone->holds(go_zone));  // the last is out, though it lives
    EXPECT_FALSE(zone->is_in_group(Zone::PENDING_GROUP));
    EXPECT_TRUE(zone->is_running);
    EXPECT_EQ(rig.clears, 0);
    // The clear needs both no releases left and nobody alive, so it comes only now, and just once.
    rig.released.back().enemy->kill();
    rig.run(1);
    EXPECT_EQ(rig.clears, 1);
    EXPECT_FALSE(zone->is_running);
    // One shot: it never runs again.
    zone->start();
    EXPECT_FALSE(zone->is_running);
}

TEST(EnemySpawnZone, EntriesThatAreNoEnemyNameNoFile) {
    // The last entry would lead to a real kind if its path were resolved, yet it is refused like
    // the others.
    const char* bad[] = {"../menus/main", "scenes/menus/main_menu", "ghost", "soldier/../dog"};
    for (const char* entry : bad) {
        ZoneRig rig;
        // Made after the rig, which has a capture of its own, so this one is destroyed first.
        LogCapture log;
        Zone* zone = rig.zone({entry});
        zone->start();
        rig.run(3);
        EXPECT_TRUE(rig.released.empty()) << entry;
        // A refused entry must not stay pending: the remaining count drops to 0, or a linked go
        // zone could wait forever for a release that cannot come.
        EXPECT_EQ(zone->remaining, 0) << entry;
        EXPECT_TRUE(log.contains("EnemyKinds:")) << entry;
        EXPECT_FALSE(zone->is_pending()) << entry;
    }
}

TEST(EnemySpawnZone, StartsWhenAPlayerWalksInAndStopsWhenTheLastLeaves) {
    ZoneRig rig;
    Zone* zone = rig.zone({"turret"}, {500, -20});
    zone->add_new_child<Collider>(ShapeDef::rectangle({40, 40}));
    zone->stop_when_player_leaves = true;
    // Ten releases without a limit outlast the few steps of this test, so a remaining count of 0
    // at the end can only come from the stop.
    zone->total_count = 10;
    zone->max_alive = 0;
    // Two bodies in the players' group, outside the zone at first.
    StaticBody* bodies[2];
    for (StaticBody*& body : bodies) {
        body = rig.add_wall({300, -20}, {10, 10}, Layers::PLAYER);
        body->add_to_group(Players::GROUP);
    }
    rig.run(3);
    EXPECT_FALSE(zone->is_running);
    for (StaticBody* body : bodies) body->set_position({500, -20});
    // Two steps after each move give the physics time to notice the changed overlap.
    rig.run(2);
    ASSERT_TRUE(zone->is_running);
    bodies[0]->set_position({300, -20});
    rig.run(2);
    EXPECT_GT(zone->remaining, 0);  // one is still inside
    bodies[1]->set_position({300, -20});
    rig.run(2);
    EXPECT_EQ(zone->remaining, 0);
    EXPECT_FALSE(zone->is_pending());
}

TEST(EnemySpawnZone, AnEmptyListNeverStarts) {
    ZoneRig rig;
    Zone* zone = rig.zone({});
    int starts = 0;
    zone->started.connect([&] { ++starts; });
    // With nothing to release, start() returns without running or emitting started, so listeners
    // never wait for a clear.
    zone->start();
    EXPECT_FALSE(zone->is_running);
    EXPECT_EQ(starts, 0);
}

}  // namespace
}  // namespace tarvik
