// Two worlds in one process: a room server and a lone player each have their own services and
// role, and nothing emitted in one reaches the other.
#include "game/services/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "../support/temp_user_dir.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/scene/scene_graph.h"
#include "game/core/role.h"
#include "game/game_services.h"
#include "game/net/net.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_feel.h"
#include "game/services/game_state.h"
#include "game/services/haptic_manager.h"
#include "game/services/pools.h"
#include "game/services/save_manager.h"
#include "game/services/scene_loader.h"

namespace tarvik {
namespace {

// One independent game: a graph with the full set of services installed and a record of the points
// its own event bus reported. Connected handlers keep a pointer to the World, so it must stay at
// the same address while they can fire.
struct World {
    World() { install_game_services(graph, CommandLine()); }
    const Services& services() { return Services::of(graph); }
    SceneGraph graph;
    std::vector<int> points_heard;
};

/// The world's service of type T; the network service is registered by its face.
template <class T>
T* service_of(World& world) {
    // The choice is made at compile time, so for Net the generic get<T>() lookup is not even
    // instantiated.
    if constexpr (std::is_same_v<T, Net>) {
        return Net::of(world.graph);
    } else {
        return world.services().get<T>();
    }
}

// A failed ASSERT leaves only this helper, so the test goes on to the remaining services. The
// trace adds the class name to the message, since the template's lines are the same for every
// type.
template <class T>
void expect_own(World& a, World& b) {
    SCOPED_TRACE(T::static_class_name());
    ASSERT_NE(service_of<T>(a), nullptr);
    ASSERT_NE(service_of<T>(b), nullptr);
    EXPECT_NE(service_of<T>(a), service_of<T>(b));
    EXPECT_EQ(service_of<T>(a)->graph(), &a.graph);
}

TEST(Services, TwoWorldsInOneProcessKeepTheirOwnServicesRoleAndEvents) {
    // Declared before both worlds and so destroyed after them, which keeps the temporary folder in
    // place while their services shut down.
    testing::TempUserDir user;
    register_engine_classes();
    register_game_classes();
    World server;
    World alone;
    // Only one world is configured. The other keeps its defaults, so a role shared between them
    // would show up in the checks on alone_role.
    Net::of(server.graph)->set_mode(Net::Mode::SERVER);
    Net::of(server.graph)->set_local_slot(-1);

    expect_own<Events>(server, alone);
    expect_own<SaveManager>(server, alone);
    expect_own<Net>(server, alone);
    expect_own<AudioManager>(server, alone);
    expect_own<GameState>(server, alone);
    expect_own<Pools>(server, alone);
    expect_own<SceneLoader>(server, alone);
    expect_own<GameFeel>(server, alone);
    expect_own<HapticManager>(server, alone);

    const Role server_role = Role::of(server.graph);
    const Role alone_role = Role::of(alone.graph);
    EXPECT_TRUE(server_role.is_authority());
    EXPECT_FALSE(server_role.renders());
    EXPECT_EQ(server_role.local_slot, -1);
    EXPECT_FALSE(alone_role.is_online());
    EXPECT_TRUE(alone_role.renders());
    EXPECT_EQ(alone_role.local_slot, 0);

    for (World* world : {&server, &alone}) {
        world->services().events()->score_added.connect(
            [world](int, int points, Vector2) { world->points_heard.push_back(points); });
    }
    // The two worlds take different routes. The server's score goes through its game state, which
    // raises the event, while the other world emits directly on its bus. That is why the second
    // hears 7 points yet its stored score stays 0.
    server.services().game_state()->add_score(100, {}, 0);
    alone.services().events()->score_added.emit(0, 7, Vector2());
    // Stepping both worlds in turn gives a deferred delivery time to reach the wrong listener
    // before the lists are compared.
    for (int i = 0; i < 30; ++i) {
        server.graph.step_physics(1);
        alone.graph.step_physics(1);
    }
    EXPECT_EQ(server.points_heard, std::vector<int>{100});
    EXPECT_EQ(alone.points_heard, std::vector<int>{7});
    EXPECT_EQ(server.services().game_state()->run_state(0)->score, 100);
    EXPECT_EQ(alone.services().game_state()->run_state(0)->score, 0);
}

TEST(Services, ANodeOutsideAnyGraphFindsNoServiceAndPlaysAlone) {
    Node loose;
    // The lookup on a node without a graph still returns an object that can be asked for services;
    // each answer is then null.
    EXPECT_EQ(Services::of(loose).events(), nullptr);
    EXPECT_EQ(Net::of(loose), nullptr);
    EXPECT_TRUE(Role::of(&loose).is_authority());
    EXPECT_TRUE(Role::of(&loose).renders());
}

TEST(Services, AWorldWhoseNetLeavesPlaysAloneAgain) {
    testing::TempUserDir user;
    register_game_classes();
    SceneGraph graph;
    auto* net = graph.root()->add_child(std::make_unique<Net>());
    net->set_mode(Net::Mode::CLIENT);
    net->set_local_slot(1);
    EXPECT_FALSE(Role::of(graph).is_authority());
    EXPECT_EQ(Role::of(graph).local_slot, 1);
    // Holding the returned pointer keeps the Net alive, so the role falls back to authority and
    // slot 0 because the node left the graph, not because it was destroyed.
    std::unique_ptr<Node> gone = graph.root()->remove_child(net);
    EXPECT_TRUE(Role::of(graph).is_authority());
    EXPECT_EQ(Role::of(graph).local_slot, 0);
}

}  // namespace
}  // namespace tarvik
