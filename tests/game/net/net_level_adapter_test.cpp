// NetLevelAdapter: what of a level keeps running on an online client once it is puppeted.
// Scenery and the interface stay, the level's other scripted nodes and areas stop and lose
// their bus connections, and every entity becomes a puppet whose display items still animate
// while none of its shapes collides.
#include "game/net/net_level_adapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../level/level_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/overlap_area.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_layer.h"
#include "game/components/health_component.h"
#include "game/net/net_registry.h"

namespace tarvik {
namespace {

// Returns a plain pointer; the parent owns the node.
template <class T>
T* add(Node& parent, const std::string& name) {
    T* made = parent.add_new_child<T>();
    made->set_name(name);
    return made;
}

// The shape gives the body or area something to collide with, so is_in_space() can tell whether it
// still takes part in physics.
template <class T>
T* add_shaped(Node& parent, const std::string& name) {
    T* made = add<T>(parent, name);
    // The template keyword is needed because the type of made depends on T.
    made->template add_new_child<Collider>(ShapeDef::rectangle({8.0f, 8.0f}));
    return made;
}

/// An entity whose root is `T`, with a "Visual" 2D node holding one sprite.
template <class T>
T* add_entity(Node& parent, const std::string& name) {
    T* root = add_shaped<T>(parent, name);
    // The registry recognises an entity by a child of this name.
    auto* visual = add<Transformable>(*root, "Visual");
    add<Sprite>(*visual, "Sprite");
    return root;
}

bool runs(const Node* node) {
    return !node->is_disabled();
}

// Goes through every signal in the table, not just the one the fixture connects, so a connection
// left on another signal would show as well.
size_t connections_into(Events& events, const Node* node) {
    size_t n = 0;
    for (const SignalInfo& info : events.table().signals()) {
        for (const ListenerInfo& l : events.table().listeners(info.name)) {
            if (l.owner() == node) ++n;
        }
    }
    return n;
}

// Builds a level with one node for each case the adapter tells apart, then puppets it once in
// SetUp; the tests only look at the result.
struct PuppetFixture : ::testing::Test {
    void SetUp() override {
        // The triggers node is a plain container, so what lies in it is reached only if the walk
        // goes down into it.
        Node& triggers = *rig.triggers();
        trigger = add<HealthComponent>(triggers, "Trigger");
        kept = add<HealthComponent>(*rig.level, "Kept");
        // Membership in this group is what keeps a scripted node of the level running on a client.
        kept->add_to_group(NetLevelAdapter::CLIENT_GROUP);
        scripted = add<HealthComponent>(*rig.level, "Scripted");
        // Carries the same group as Kept but lies below a node that is stopped, where the group no
        // longer helps.
        buried = add<HealthComponent>(*scripted, "Buried");
        buried->add_to_group(NetLevelAdapter::CLIENT_GROUP);
        zone = add_shaped<OverlapArea>(triggers, "Zone");

        // The wall itself has no code, but its children do or do not, so each of them has to be
        // judged by itself: the sprite stays, the script and the area stop.
        wall = add_shaped<StaticBody>(*rig.level, "Wall");
        wall_sprite = add<Sprite>(*wall, "Decor");
        wall_script = add<HealthComponent>(*wall, "Script");
        wall_area = add_shaped<OverlapArea>(*wall, "Area");

        Node& entities = *rig.entities();
        crate = add_entity<StaticBody>(entities, "Crate");
        walker = add_entity<KinematicBody>(entities, "Walker");
        display = walker->get_node("Visual")->get_node_as<Sprite>("Sprite");
        // An area below a display item that keeps running: the walk has to go on below the sprite
        // to take this shape out of collisions.
        hurt = add_shaped<OverlapArea>(*display, "Hurt");
        tiles = add<TileLayer>(*rig.level, "Tiles");

        hud = add<HealthComponent>(*rig.level, "Hud");
        // The interface is recognised by its scene path, which has to match an entry in the
        // level's ui_scenes.
        hud->set_scene_file_path("scenes/ui/test_hud");
        // The empty entry must be left out of the paths; the first test expects only the other
        // one.
        rig.level->ui_scenes = {"", "scenes/ui/test_hud"};

        rig.start();
        Events& events = *rig.events();
        // One connection for each node, two of which should keep it (hud, kept) and two lose it
        // (trigger, buried).
        for (Node* listener : {static_cast<Node*>(hud), static_cast<Node*>(trigger),
                               static_cast<Node*>(buried), static_cast<Node*>(kept)}) {
            events.explosion.connect([](Vector2, float, int) {}, listener);
        }
        events.explosion.connect([](Vector2, float, int) {});  // a listener that is no node
        // Counted before puppeting, because the rig may have listeners of its own without a node;
        // the test compares with this count and not with a fixed number.
        anonymous_before = anonymous_listeners();

        // The scan comes first, since puppet_level takes the registry to know which nodes are
        // entities.
        registry.scan(*rig.level, {rig.player()}, NetLevelAdapter::ui_scene_paths(*rig.level));
        NetLevelAdapter::puppet_level(*rig.level, registry, rig.player());
    }

    // Listeners connected without an owner have the owner id 0.
    size_t anonymous_listeners() {
        size_t n = 0;
        for (const ListenerInfo& l : rig.events()->table().listeners("explosion")) {
            n += l.owner_id == 0 ? 1 : 0;
        }
        return n;
    }

    testing::LevelRig rig;
    NetRegistry registry;
    size_t anonymous_before = 0;
    // These point into the rig's tree, which owns the nodes; they are valid only while the rig
    // lives.
    Node* trigger = nullptr;
    Node* kept = nullptr;
    Node* scripted = nullptr;
    Node* buried = nullptr;
    OverlapArea* zone = nullptr;
    StaticBody* wall = nullptr;
    Node* wall_sprite = nullptr;
    Node* wall_script = nullptr;
    OverlapArea* wall_area = nullptr;
    StaticBody* crate = nullptr;
    KinematicBody* walker = nullptr;
    Sprite* display = nullptr;
    OverlapArea* hurt = nullptr;
    Node* tiles = nullptr;
    Node* hud = nullptr;
};

TEST_F(PuppetFixture, KeepsTheSceneryTheInterfaceAndTheLocalPlayerRunning) {
    EXPECT_EQ(NetLevelAdapter::ui_scene_paths(*rig.level),
              std::vector<std::string>{"scenes/ui/test_hud"});
    const std::vector<const Node*> running = {
        rig.player(), rig.frame(), rig.level->get_node("ForwardCamera"), tiles, hud,
        kept,         wall_sprite};
    for (const Node* node : running) {
        SCOPED_TRACE(node->name());
        EXPECT_TRUE(runs(node));
    }
    // A static body without code is scenery: it stays solid.
    EXPECT_TRUE(runs(wall));
    // Running and colliding are separate states, so the wall is checked for both.
    EXPECT_TRUE(wall->is_in_space());
}

TEST_F(PuppetFixture, StopsEveryOtherScriptedNodeAndAreaWhereverTheWalkFindsThem) {
    struct Case {
        const char* what;
        const Node* node;
    };
    for (const Case& c :
         {Case{"trigger inside a plain container", trigger}, Case{"overlap area", zone},
          Case{"scripted node", scripted}, Case{"client-group node below a scripted one", buried},
          Case{"scripted child of a static body", wall_script},
          Case{"area child of a static body", wall_area}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(runs(c.node));
    }
    // Disabling alone is not enough for an area: it also has to leave the physics space to stop
    // overlapping.
    EXPECT_FALSE(zone->is_in_space());
    EXPECT_FALSE(wall_area->is_in_space());
}

TEST_F(PuppetFixture, MakesEveryEntityAPuppetWhoseDisplayAnimatesWithoutColliding) {
    for (const Node* root : std::vector<const Node*>{crate, walker}) {
        SCOPED_TRACE(root->name());
        // The root is disabled although the display below it runs, so the adapter has to set the
        // two separately.
        EXPECT_FALSE(runs(root));
    }
    EXPECT_TRUE(crate->is_in_space()) << "a static entity stays solid";
    EXPECT_FALSE(walker->is_in_space()) << "a moving entity leaves collisions";
    EXPECT_TRUE(runs(display)) << "the display item keeps animating";
    EXPECT_FALSE(hurt->is_in_space()) << "a shape below a display item never collides";
}

TEST_F(PuppetFixture, OnlyTheInterfaceAndTheKeptNodesKeepTheirBusConnections) {
    Events& events = *rig.events();
    EXPECT_EQ(connections_into(events, hud), 1u);
    EXPECT_EQ(connections_into(events, kept), 1u);
    EXPECT_EQ(connections_into(events, trigger), 0u);
    // Being in the client group does not save the connection either when the node above was
    // stopped.
    EXPECT_EQ(connections_into(events, buried), 0u);
    EXPECT_EQ(anonymous_listeners(), anonymous_before) << "connections into no node stay";
}

TEST(NetLevelAdapter, DisconnectsOnlyTheRootUnlessAskedForEverythingBelow) {
    SignalTable bus;
    Signal<int> ping;
    bus.declare("ping", ping);
    Node root;
    Node* child = root.add_new_child<Node>();
    ping.connect([](int) {}, &root);
    ping.connect([](int) {}, child);
    // Without the last flag only connections owned by the given node go, so the child's remains.
    NetLevelAdapter::disconnect_events(bus, root, false);
    EXPECT_EQ(bus.listeners("ping").size(), 1u);
    // With the flag the walk covers the nodes below as well; a root that has no connection left
    // does no harm.
    NetLevelAdapter::disconnect_events(bus, root, true);
    EXPECT_TRUE(bus.listeners("ping").empty());
}

}  // namespace
}  // namespace tarvik
