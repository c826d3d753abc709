// Net: the answers of each role, the tick counted first in every step, the start-up role
// switch from the command line, entity spawning, relays and the exit line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/net/net_client.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Puts a program name in front of the options so that they start at index 1, as in a real argv.
// The vector is taken by value, so the insertion leaves the caller's table of cases as it was.
CommandLine command_line(std::vector<const char*> args) {
    args.insert(args.begin(), "tarvik");
    return CommandLine(static_cast<int>(args.size()), args.data());
}

// A room-server node that records what Net asks of it.
class RecordingServer : public NetServer {
public:
    RecordingServer() : NetServer(nullptr, "ABCD", 2) {}
    // Does not call the base method, so a step only notes the number that Net passes in and runs
    // nothing of the real server's tick.
    void tick_begin(int64_t tick) override { ticks.push_back(tick); }
    void queue_audio(const std::string& method, const Array& args, int slot_tag) override {
        // One call becomes one string, so a single comparison checks method, arguments, slot and
        // order together. The method play_sfx with "jump" and -2.0 for slot 1 reads: play_sfx
        // ["jump",-2.0] tag 1.
        audio.push_back(method + " " + to_json(Variant(args)) + " tag " + std::to_string(slot_tag));
    }
    void queue_custom(const std::string& kind, const Array& args) override {
        custom.push_back(kind + " " + to_json(Variant(args)));
    }
    // Fixed figures for the exit line. The text expected there has "entities" before "room", the
    // reverse of the order written here, so changing a key or value means changing that string
    // too.
    Dictionary stats() const override { return Dictionary{{"room", "ABCD"}, {"entities", 3}}; }

    std::vector<int64_t> ticks;
    std::vector<std::string> audio;
    std::vector<std::string> custom;
};

class RecordingClient : public NetClient {
public:
    void tick_begin(int64_t tick) override { ticks.push_back(tick); }
    std::vector<int64_t> ticks;
};

// A body that notes the tick it sees in its own physics step.
class TickReader : public Node {
    TARVIK_CLASS(TickReader, Node)

public:
    // The priority decides on which side of Net's own step this node runs. Lower numbers run
    // first: -2000 comes before Net has counted the tick, 0 comes after.
    TickReader(Net* net, int priority) : _net(net) {
        set_physics_process_priority(priority);
        set_physics_process(true);
    }
    std::vector<int64_t> seen;

protected:
    // Reads the live counter at the moment of the call, which is what makes the order of the nodes
    // within one step visible.
    void _physics_process(double) override { seen.push_back(_net->tick); }

private:
    Net* _net;
};

// The roles differ in more than one answer: alone and the room server both have authority, but
// only the server does not render. configure_room(5, 640) is ignored alone, which stays at 1 slot
// and 480 wide; the other two take the width and cut 5 slots down to 2.
TEST(Net, EachRoleAnswersTheThreeQuestions) {
    struct Case {
        const char* name;
        Net::Mode mode;
        bool authority;
        bool online;
        bool renders;
        int slots_after_configure;
        float width_after_configure;
    };
    const Case cases[] = {
        {"alone", Net::Mode::SOLO, true, false, true, 1, 480.0f},
        {"room server", Net::Mode::SERVER, true, true, false, 2, 640.0f},
        {"online client", Net::Mode::CLIENT, false, true, true, 2, 640.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceRig rig;
        // Only the mode is set and no server or client node is adopted, so the answers have to
        // come from the mode itself.
        rig.net->set_mode(c.mode);
        EXPECT_EQ(rig.net->is_authority(), c.authority);
        EXPECT_EQ(rig.net->is_online(), c.online);
        EXPECT_EQ(rig.net->renders(), c.renders);
        EXPECT_EQ(rig.net->slot_count(), 1) << "one slot until the room is configured";
        rig.net->configure_room(5, 640.0f);
        EXPECT_EQ(rig.net->slot_count(), c.slots_after_configure);
        EXPECT_FLOAT_EQ(rig.net->frame_width(), c.width_after_configure);
    }
}

// The lower bounds, next to the upper one checked above: 0 and -3 slots both become 1, and a width
// of 0 or -20 falls back to 480. The client role matters here, because a game alone ignores room
// settings and would give the same numbers without any bound.
TEST(Net, RoomSettingsAreBoundedAndAnUnsetWidthIsTheLocalView) {
    ServiceRig rig;
    rig.net->set_mode(Net::Mode::CLIENT);
    rig.net->configure_room(0, 0.0f);
    EXPECT_EQ(rig.net->slot_count(), 1);
    EXPECT_FLOAT_EQ(rig.net->frame_width(), 480.0f);
    rig.net->configure_room(-3, -20.0f);
    EXPECT_EQ(rig.net->slot_count(), 1);
    EXPECT_FLOAT_EQ(rig.net->frame_width(), 480.0f);
}

TEST(Net, TickIsCountedBeforeAnyBodyMovesAndStandsStillWhilePaused) {
    ServiceRig rig;
    auto* server = rig.net->adopt_server(std::make_unique<RecordingServer>());
    // The adopting call hands back a base pointer while Net keeps the object. The static cast is
    // valid only because the object made in the line before is a RecordingServer.
    auto* recording = static_cast<RecordingServer*>(server);
    auto* autopilot = rig.graph.root()->add_child(std::make_unique<TickReader>(rig.net, -2000));
    auto* body = rig.graph.root()->add_child(std::make_unique<TickReader>(rig.net, 0));
    // Later numbers are compared with this reading, so the test does not depend on the tick at
    // which the rig begins. With a start of 0, the body sees 1, 2, 3 and the autopilot 0, 1, 2.
    const int64_t start = rig.net->tick;

    rig.graph.step_physics(3);
    EXPECT_EQ(body->seen, (std::vector<int64_t>{start + 1, start + 2, start + 3}))
        << "a body sees the number of the step in progress";
    EXPECT_EQ(autopilot->seen, (std::vector<int64_t>{start, start + 1, start + 2}))
        << "only the autopilot runs before Net";
    EXPECT_EQ(recording->ticks, (std::vector<int64_t>{start + 1, start + 2, start + 3}));

    // Five steps are asked for during the pause and none may count. The step after it must
    // therefore give start + 4, not start + 9.
    rig.graph.set_paused(true);
    rig.graph.step_physics(5);
    EXPECT_EQ(rig.net->tick, start + 3);
    rig.graph.set_paused(false);
    rig.graph.step_physics(1);
    EXPECT_EQ(rig.net->tick, start + 4);
}

TEST(Net, AClientNodeIsDrivenWhenThereIsNoServer) {
    ServiceRig rig;
    auto* client =
        static_cast<RecordingClient*>(rig.net->adopt_client(std::make_unique<RecordingClient>()));
    rig.graph.step_physics(2);
    EXPECT_EQ(client->ticks.size(), 2u);
    // The client must be handed the number already raised for this step. If it were told before
    // the count, its last entry would be one behind.
    EXPECT_EQ(client->ticks.back(), rig.net->tick);
}

// The second adoption wins: the server slot is empty again, and the session's owning pointer and
// client() name the same object. Code that holds a server pointer must not expect it to survive
// the adoption of a client.
TEST(Net, AtMostOneOfServerAndClientExists) {
    ServiceRig rig;
    rig.net->start(CommandLine());
    rig.net->adopt_server(std::make_unique<RecordingServer>());
    rig.net->adopt_client(std::make_unique<RecordingClient>());
    EXPECT_EQ(rig.net->server(), nullptr);
    ASSERT_NE(rig.net->client(), nullptr);
    ASSERT_NE(rig.net->session(), nullptr);
    EXPECT_EQ(rig.net->session()->client.get(), rig.net->client());
    EXPECT_EQ(rig.net->session()->name(), "NetSession");
}

// "--server" counts only as a bare flag, so "--server=1" starts alone, while "--connect" needs a
// non-empty value. With both given, the server wins. A bare "--" does not end the options.
// Connecting leaves the mode at SOLO with slot 0 and only changes the scene; a server has local
// slot -1.
TEST(Net, StartUpRoleFollowsTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        Net::Mode mode;
        int local_slot;
        const char* scene_after_one_frame;
    };
    const Case cases[] = {
        {{}, Net::Mode::SOLO, 0, "Main"},
        {{"--server"}, Net::Mode::SERVER, -1, "ServerMain"},
        {{"--", "--server"}, Net::Mode::SERVER, -1, "ServerMain"},
        {{"--server=1"}, Net::Mode::SOLO, 0, "Main"},
        {{"--connect=ws://127.0.0.1:7777"}, Net::Mode::SOLO, 0, "ClientMain"},
        {{"--connect"}, Net::Mode::SOLO, 0, "Main"},
        {{"--connect="}, Net::Mode::SOLO, 0, "Main"},
        {{"--server", "--connect=ws://x"}, Net::Mode::SERVER, -1, "ServerMain"},
    };
    register_engine_classes();
    register_game_classes();  // the role scenes' roots
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        SceneGraph graph;
        install_scene_loader(graph);
        graph.change_scene_to_node(std::make_unique<Node>("Main"));
        // A scene change takes effect in a later step, so one step is needed to make Main the
        // current scene before Net starts. Without it the check for "Main" below would have no
        // settled scene to look at.
        graph.step_physics(1);
        Net* net = graph.root()->add_child(std::make_unique<Net>());
        net->start(command_line(c.args));
        EXPECT_EQ(net->mode(), c.mode);
        EXPECT_EQ(net->local_slot(), c.local_slot);
        EXPECT_EQ(graph.current_scene()->name(), "Main") << "the switch waits for the next frame";
        graph.step_physics(1);
        // The test client's root stays below the root as a node of its own, no longer the
        // current scene.
        EXPECT_NE(graph.root()->find_child(c.scene_after_one_frame, false), nullptr);
    }
}

// "--room" has no value, so the caller's default is returned; without a default the result is an
// empty string. An option after the bare "--" is read like the others, so "max-players" gives 1
// and not the default 2.
TEST(Net, ArgReadsOnlyOptionsWithAValue) {
    ServiceRig rig;
    rig.net->start(command_line({"--port=7001", "--room", "--", "--max-players=1"}));
    const Node& here = *rig.graph.root();
    EXPECT_EQ(Net::arg(here, "port"), "7001");
    EXPECT_EQ(Net::arg(here, "max-players", "2"), "1");
    EXPECT_EQ(Net::arg(here, "room", "TEST"), "TEST");
    EXPECT_EQ(Net::arg(here, "missing"), "");
    // The lookup goes through the graph of the node passed in. This second graph has no started
    // Net, so even "port", which the first one knows, gives the default.
    SceneGraph elsewhere;
    EXPECT_EQ(Net::arg(*elsewhere.root(), "port", "none"), "none") << "another world's options";
}

// A spawnable entity that notes what it saw of its spawn properties when it became ready.
class Grunt : public Transformable {
    TARVIK_CLASS(Grunt, Transformable)

public:
    // start_facing can be written by a spawn, while facing_at_ready has only a getter. The spawn
    // tests need one of each, to tell a property that is set from one that is refused.
    static void bind(ClassBuilder<Grunt>& b) {
        b.property("start_facing", &Grunt::start_facing)
            .read_only("facing_at_ready", &Grunt::facing_seen);
    }
    // The two defaults keep the outcomes apart when a spawn sends -1. A facing_at_ready of -1
    // means the property came before _ready, 1 means it came too late, and 0 means _ready never
    // ran.
    int start_facing = 1;
    int facing_at_ready = 0;
    int facing_seen() const { return facing_at_ready; }

protected:
    void _ready() override { facing_at_ready = start_facing; }
};

// Each call builds a new asset, so two spawns from the same path share the path and not the
// object. The class is registered before the data is read because the node type "Grunt" is looked
// up by name; repeated calls register it again.
std::shared_ptr<SceneAsset> grunt_scene(const std::string& path = "scenes/test/grunt") {
    ClassDB::register_class<Grunt>(ClassKind::GAME);
    Variant data;
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(
        parse_json(R"({"format": 1, "nodes": [{"name": "Grunt", "type": "Grunt"}]})", data));
    auto scene = SceneAsset::from_data(data, path);
    scene->set_path(path);
    return scene;
}

// Counts lines, not occurrences. The fragment must be chosen with its surroundings: "has no
// property junk_" does not match a line about "more_junk_", because the text after "property "
// differs.
size_t lines_with(const LogCapture& log, std::string_view fragment) {
    return static_cast<size_t>(std::count_if(
        log.lines().begin(), log.lines().end(),
        [fragment](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

TEST(Net, SpawnedEntitiesGetTheirPropertiesBeforeTheyAreReady) {
    ServiceRig rig;
    auto* level = rig.graph.root()->add_child(std::make_unique<Transformable>());
    level->set_position({100.0f, 10.0f});
    LogCapture log;
    // The position is given in world coordinates. With the level at (100, 10), the point (150, 40)
    // becomes (50, 30) inside it.
    Node* node = rig.net->spawn_entity(
        grunt_scene(), level, {150.0f, 40.0f},
        Dictionary{{"start_facing", -1}, {"no_such", 3}, {"facing_at_ready", 7}});
    auto* grunt = dynamic_cast<Grunt*>(node);
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->parent(), level);
    EXPECT_EQ(grunt->facing_at_ready, -1);
    EXPECT_EQ(grunt->position(), Vector2(50.0f, 30.0f)) << "placed in the parent's frame";
    EXPECT_EQ(grunt->global_position(), Vector2(150.0f, 40.0f));
    EXPECT_TRUE(log.contains("Net: Grunt has no property no_such"));
    EXPECT_TRUE(log.contains("Net: Grunt has no property facing_at_ready"))
        << "read-only properties cannot be set from outside";
    EXPECT_FALSE(grunt->has_meta(Net::PROPS_META)) << "alone, nothing is kept for clients";
}

// A crate sends every drop "hop_on_spawn"; a pickup has no such setting and simply takes none.
TEST(Net, ASpawnPropertyTheGameSendsToAnyDropIsNoWarningWhereTheClassLacksIt) {
    ServiceRig rig;
    LogCapture log;
    Node* node = rig.net->spawn_entity(grunt_scene(), rig.graph.root(), {},
                                       Dictionary{{"hop_on_spawn", true}, {"no_such", 1}});
    ASSERT_NE(node, nullptr);
    // Grunt binds neither of the two names, so the difference between no line and one line comes
    // from the name alone.
    EXPECT_EQ(lines_with(log, "has no property hop_on_spawn"), 0u);
    EXPECT_EQ(lines_with(log, "has no property no_such"), 1u) << "a name the game never sends";
}

TEST(Net, AnUnknownSpawnPropertyIsReportedOncePerSceneAndName) {
    ServiceRig rig;
    rig.net->set_mode(Net::Mode::CLIENT);
    LogCapture log;
    const Dictionary props{{"start_facing", -1}, {"no_such", 3}, {"facing_at_ready", 7}};
    for (int i = 0; i < 5; ++i) {
        auto* grunt =
            dynamic_cast<Grunt*>(rig.net->spawn_entity(grunt_scene(), rig.graph.root(), {}, props));
        ASSERT_NE(grunt, nullptr);
        EXPECT_EQ(grunt->facing_at_ready, -1) << "the known property still lands";
    }
    // The five spawns above leave two lines, one for each bad name, although every one used a
    // fresh asset: the scene is told apart by its path. This other path adds two more, and the new
    // name on the first path adds one.
    rig.net->spawn_entity(grunt_scene("scenes/test/other_grunt"), rig.graph.root(), {}, props);
    rig.net->spawn_entity(grunt_scene(), rig.graph.root(), {}, Dictionary{{"other_name", 1}});
    EXPECT_EQ(lines_with(log, "has no property no_such"), 2u) << "one per scene";
    EXPECT_EQ(lines_with(log, "has no property facing_at_ready"), 2u);
    EXPECT_EQ(lines_with(log, "has no property other_name"), 1u);
}

// The table of reported names is limited, so a stream of new names cannot fill the log. Names up
// to the limit get a line each, the first one beyond it gets a single closing notice, and later
// ones are dropped silently.
TEST(Net, EverNewUnknownSpawnPropertiesStopBeingReported) {
    ServiceRig rig;
    LogCapture log;
    auto spawn_with = [&rig](const std::string& name) {
        rig.net->spawn_entity(grunt_scene(), rig.graph.root(), {}, Dictionary{{name, 1}});
    };
    for (size_t i = 0; i < Net::MAX_UNKNOWN_SPAWN_PROPERTIES; ++i) {
        spawn_with("junk_" + std::to_string(i));
    }
    spawn_with("junk_0");  // a full table still knows what it reported
    EXPECT_EQ(lines_with(log, "no longer reported"), 0u);
    // Twice the limit, so that the notice would show up again if it were tied to each refused name
    // or to another full table's worth of names.
    for (size_t i = 0; i < Net::MAX_UNKNOWN_SPAWN_PROPERTIES * 2; ++i) {
        spawn_with("more_junk_" + std::to_string(i));
    }
    EXPECT_EQ(lines_with(log, "has no property junk_"), Net::MAX_UNKNOWN_SPAWN_PROPERTIES);
    EXPECT_EQ(lines_with(log, "has no property more_junk_"), 0u);
    EXPECT_EQ(lines_with(log, "no longer reported"), 1u);
    // The total leaves room for nothing else: one line for each name up to the limit, plus the
    // notice.
    EXPECT_EQ(log.lines().size(), Net::MAX_UNKNOWN_SPAWN_PROPERTIES + 1);
}

// Two conditions must hold together: the role is the room server and the dictionary is not empty.
// An empty one leaves no meta at all, so a reader has to test for its presence first.
TEST(Net, OnlyTheRoomServerKeepsNonEmptySpawnProperties) {
    struct Case {
        Net::Mode mode;
        bool with_props;
        bool kept;
    };
    const Case cases[] = {
        {Net::Mode::SERVER, true, true},
        {Net::Mode::SERVER, false, false},
        {Net::Mode::SOLO, true, false},
        {Net::Mode::CLIENT, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << " props " << c.with_props);
        ServiceRig rig;
        rig.net->set_mode(c.mode);
        const Dictionary props = c.with_props ? Dictionary{{"start_facing", -1}} : Dictionary{};
        Node* node = rig.net->spawn_entity(grunt_scene(), rig.graph.root(), {}, props);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->has_meta(Net::PROPS_META), c.kept);
        if (c.kept) {
            EXPECT_EQ(node->get_meta(Net::PROPS_META), Variant(props));
        }
    }
}

TEST(Net, AnEntityUnderAPlainNodeTakesTheWorldPosition) {
    ServiceRig rig;
    Node* node = rig.net->spawn_entity(grunt_scene(), rig.graph.root(), {12.0f, 34.0f});
    ASSERT_NE(node, nullptr);
    // The root has no transform to undo, so the world position is stored unchanged as the local
    // one.
    EXPECT_EQ(static_cast<Grunt*>(node)->position(), Vector2(12.0f, 34.0f));
}

TEST(Net, SpawningWithoutASceneOrParentFailsCleanly) {
    ServiceRig rig;
    LogCapture log;
    // A scene can be named by path or passed as an asset, and both ways report failure with a null
    // pointer that the caller must check. The message for the missing parent names the scene by
    // the path set on the asset.
    EXPECT_EQ(rig.net->spawn_entity("scenes/test/no_such_scene", rig.graph.root(), {}), nullptr);
    EXPECT_EQ(rig.net->spawn_entity(grunt_scene(), nullptr, {}), nullptr);
    EXPECT_TRUE(log.contains("Net: cannot spawn scenes/test/grunt without a parent"));
}

TEST(Net, SoundsAndEventsAreRelayedOnlyByTheRoomServer) {
    ServiceRig rig;
    // With no server this call is dropped and not kept for later: the server adopted next records
    // only the two sounds sent after it.
    rig.net->relay_audio("play_sfx", Array{"shot"});  // alone: nowhere to go
    auto* server =
        static_cast<RecordingServer*>(rig.net->adopt_server(std::make_unique<RecordingServer>()));
    // The slot is not an argument but state on Net, read at the time of each relay. Whoever sets
    // it must put back -1 afterwards, or later sounds such as the music would carry tag 1 as well.
    rig.net->audio_slot = 1;
    rig.net->relay_audio("play_sfx", Array{"jump", -2.0});
    rig.net->audio_slot = -1;
    rig.net->relay_audio("play_music", Array{"level1"});
    rig.net->send_event("wave", Array{3});
    EXPECT_EQ(server->audio, (std::vector<std::string>{R"(play_sfx ["jump",-2.0] tag 1)",
                                                       R"(play_music ["level1"] tag -1)"}));
    EXPECT_EQ(server->custom, (std::vector<std::string>{"wave [3]"}));
}

TEST(Net, SlotOptionsFallBackToTheLocalOption) {
    ServiceRig rig;
    const Variant local = rig.save->get_option("screen_bomb_on_respawn");
    EXPECT_EQ(rig.net->slot_option(1, "screen_bomb_on_respawn"), local) << "no room server";
    auto* server = rig.net->adopt_server(std::make_unique<RecordingServer>());
    // The opposite of the local value, whatever that is, so a match on the next line can only have
    // come from slot 1.
    server->slots[1].options.set("screen_bomb_on_respawn", !local.to_bool());
    EXPECT_EQ(rig.net->slot_option(1, "screen_bomb_on_respawn"), Variant(!local.to_bool()));
    EXPECT_EQ(rig.net->slot_option(0, "screen_bomb_on_respawn"), local) << "slot 0 sent none";
    EXPECT_EQ(rig.net->slot_option(7, "screen_bomb_on_respawn"), local) << "no such slot";
    EXPECT_EQ(rig.net->slot_option(-1, "screen_bomb_on_respawn"), local);
    // When neither the slot nor the local options know the name, the result is nil and not an
    // error.
    EXPECT_TRUE(rig.net->slot_option(1, "no_such_option").is_nil());
}

TEST(Net, RequestPauseTogglesThePause) {
    ServiceRig rig;
    rig.net->request_pause();
    EXPECT_TRUE(rig.graph.is_paused());
    rig.net->request_pause();
    EXPECT_FALSE(rig.graph.is_paused());
}

TEST(Net, ExitLineIsPrintedOnceByARoomServerAndNeverAlone) {
    // The capture stands outside both inner scopes because the line is printed while a rig is
    // being destroyed, at the closing brace.
    LogCapture log;
    { ServiceRig alone; }
    EXPECT_FALSE(log.contains("net_stats"));
    {
        ServiceRig hosting;
        hosting.net->adopt_server(std::make_unique<RecordingServer>());
    }
    // Adds up exact matches, each comparison giving 0 or 1, so a line printed twice fails as
    // surely as one left out.
    size_t lines = 0;
    for (const std::string& line : log.lines())
        lines += line == R"(net_stats {"entities":3,"room":"ABCD"})";
    EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace tarvik
