// VehicleSpawn: at once without an activation distance (placed above the marker by the drop
// height, facing as set), or in the first step a living player comes within reach in x on
// either side, and never again; never on an online client.
#include "game/vehicles/vehicle_spawn.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/scene/scene_graph.h"
#include "game/vehicles/mini_tank.h"
#include "tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

VehicleSpawn* add_marker(TankRig& rig, Vector2 at, double distance) {
    auto marker = std::make_unique<VehicleSpawn>();
    marker->vehicle_scene = ResourceLoader::load_as<SceneAsset>("scenes/vehicles/mini_tank");
    marker->activation_distance = distance;
    marker->set_position(at);
    return rig.graph.root()->add_child(std::move(marker));
}

size_t tank_count(const TankRig& rig) {
    return rig.graph.nodes_in_group(MiniTank::GROUP).size();
}

TEST(VehicleSpawn, WithoutADistanceSpawnsAtOnceAboveTheMarkerFacingAsSet) {
    TankRig rig;
    std::unique_ptr<Node> node = TankRig::instance("scenes/vehicles/vehicle_spawn");
    auto* spawn = dynamic_cast<VehicleSpawn*>(node.get());
    ASSERT_NE(spawn, nullptr);
    spawn->drop_height = 40.0;
    spawn->start_facing = -1;
    spawn->set_position({500.0f, 0.0f});
    rig.graph.root()->add_child(std::move(node));
    EXPECT_EQ(spawn->vehicle(), nullptr);  // at the end of the frame
    rig.graph.step_frame(0.0);
    auto* tank = dynamic_cast<MiniTank*>(spawn->vehicle());
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->global_position(), Vector2(500.0f, -40.0f));
    EXPECT_EQ(tank->facing, -1);
    EXPECT_EQ(tank->parent(), spawn->parent());
}

TEST(VehicleSpawn, SpawnsOnceWhenALivingPlayerFirstComesWithinReach) {
    struct Step {
        float player_x;
        size_t tanks;
    };
    const Step steps[] = {
        {700.0f, 0},   // 300 px away
        {799.0f, 0},   // 201 px away
        {1200.0f, 1},  // 200 px on the other side
        {1000.0f, 1},  // never again
    };
    TankRig rig;
    VehicleSpawn* marker = add_marker(rig, {1000.0f, 0.0f}, 200.0);
    Player* p = rig.add_player(0, {0.0f, 0.0f});
    for (const Step& s : steps) {
        SCOPED_TRACE(s.player_x);
        p->set_position({s.player_x, 0.0f});
        rig.step();
        EXPECT_EQ(tank_count(rig), s.tanks);
    }
    EXPECT_NE(marker->vehicle(), nullptr);
}

TEST(VehicleSpawn, ADeadPlayerOrAnOnlineClientSpawnsNothing) {
    struct Case {
        const char* name;
        bool client;
        bool dead;
    };
    for (const Case& c : {Case{"dead player", false, true}, Case{"client", true, false}}) {
        SCOPED_TRACE(c.name);
        TankRig rig;
        if (c.client) rig.net->set_mode(Net::Mode::CLIENT);
        Player* p = rig.add_player(0, {1000.0f, 0.0f});
        if (c.dead)
            p->health->kill(HitData::create(
                {.amount = 1, .type = Damage::Type::FALL, .team = Damage::Team::ENEMY}));
        add_marker(rig, {1000.0f, 0.0f}, 200.0);
        if (c.client) add_marker(rig, {1000.0f, 0.0f}, 0.0);
        rig.step(5);
        EXPECT_EQ(tank_count(rig), 0u);
        rig.net->set_mode(Net::Mode::SERVER);
    }
}

}  // namespace
}  // namespace tarvik
