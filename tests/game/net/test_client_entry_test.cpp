// TestClientEntry and NetAutopilot: the test client joins its room, prints each lobby state,
// starts its level as host once every slot is in, drops its connection once at --drop-at, and
// its autopilot runs right, fires and jumps on its period.
#include "game/net/test_client_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "game/net/net_autopilot.h"
#include "game/net/net_client.h"
#include "game/net/net_control.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

CommandLine command_line(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"tarvik"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return CommandLine(static_cast<int>(argv.size()), argv.data());
}

// Stands in for the client node once the entry has joined: records what is sent and dropped.
class StandInClient : public NetClient {
public:
    // Kept as JSON text, so a whole message can be compared with one string.
    void send_control(const Array& message) override { sent.push_back(to_json(Variant(message))); }
    // Counts without changing the phase, so a second drop would show up as 2.
    void simulate_drop() override { ++drops; }
    std::vector<std::string> sent;
    int drops = 0;
};

// The log is built before the rig and destroyed after it, so it hears the services start and stop.
// The graph owns the entry.
struct ClientRun {
    explicit ClientRun(std::vector<std::string> args) {
        // args is a copy, so the address can be put in front without changing the caller's list.
        args.insert(args.begin(), "--connect=ws://127.0.0.1:7777");
        rig.net->start(command_line(args));
        auto owned = std::make_unique<TestClientEntry>();
        entry = owned.get();
        rig.graph.change_scene_to_node(std::move(owned));
        rig.graph.step_physics(1);
    }
    // Puts a stand-in client in the room in `slot` with the lobby's slots.
    StandInClient* in_room(int slot, Array slots, NetClient::Phase phase = NetClient::Phase::ROOM) {
        // Net takes ownership and hands back a base pointer; the cast holds because the object
        // passed in is a StandInClient.
        auto* client =
            static_cast<StandInClient*>(rig.net->adopt_client(std::make_unique<StandInClient>()));
        // The fields are set without any signal, so the entry learns of this lobby when the test
        // emits lobby_changed.
        client->phase = phase;
        client->room = "ABCD";
        client->lobby = Dictionary{{"code", "ABCD"}, {"slots", slots}, {"level_id", ""}};
        rig.net->set_local_slot(slot);
        return client;
    }
    size_t lobby_lines() const {
        size_t n = 0;
        // starts_with gives a bool, which adds 1 for a match and 0 otherwise.
        for (const std::string& line : log.lines()) n += line.starts_with("lobby {");
        return n;
    }
    LogCapture log;
    ServiceRig rig;
    TestClientEntry* entry = nullptr;
};

TEST(TestClientEntry, JoinsTheRoomOptionAndPrintsTheLobby) {
    ClientRun run({"--room=abcd"});
    ASSERT_NE(run.rig.net->client(), nullptr);
    EXPECT_EQ(run.rig.net->client()->url, "ws://127.0.0.1:7777");
    EXPECT_EQ(run.rig.net->room_code, "ABCD");
    // A lower bound, because joining may print more than one state.
    ASSERT_GE(run.lobby_lines(), 1u);
    // Stops right after the quote that opens the phase, so any phase matches.
    const std::string prefix = R"(lobby {"phase":")";
    EXPECT_TRUE(run.log.contains(prefix)) << "the state as JSON";
    EXPECT_TRUE(run.log.contains(R"("code":"ABCD")"));

    // A refused code leaves no client at all, yet the state is still printed, with the error in
    // it.
    ClientRun refused({"--room=no!"});
    EXPECT_EQ(refused.rig.net->client(), nullptr);
    EXPECT_TRUE(refused.log.contains(
        R"(lobby {"phase":"error","code":"","slots":[],"level_id":"","error":"NET_ERROR_ROOM_NOT_FOUND"})"));
}

TEST(TestClientEntry, StartsItsLevelOnceWhenEverySlotIsIn) {
    ClientRun run({"--start=level2"});
    // Slot 0 is the host; true marks a slot that is taken.
    StandInClient* client = run.in_room(0, Array{true, false});
    run.rig.net->lobby_changed.emit();
    EXPECT_TRUE(client->sent.empty()) << "slot 1 is still empty";
    client->lobby.set("slots", Array{true, true});
    // The first signal sends the start. The second finds the same full lobby and must send
    // nothing, or the host would start the level twice.
    run.rig.net->lobby_changed.emit();
    run.rig.net->lobby_changed.emit();
    EXPECT_EQ(client->sent,
              (std::vector<std::string>{to_json(Variant(NetControl::host_start("level2", true)))}));
    EXPECT_TRUE(run.entry->started);
}

TEST(TestClientEntry, StartsNothingUnlessItIsTheHostInTheLobby) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int slot;
        Array slots;
        NetClient::Phase phase;
    };
    // Each case breaks one condition and meets the rest. An empty slot list needs its own case,
    // because "all slots are taken" holds trivially for a list with nothing in it.
    const Case cases[] = {
        {"no --start", {}, 0, Array{true, true}, NetClient::Phase::ROOM},
        {"slot 1", {"--start=level1"}, 1, Array{true, true}, NetClient::Phase::ROOM},
        {"no slots yet", {"--start=level1"}, 0, Array{}, NetClient::Phase::ROOM},
        {"loading", {"--start=level1"}, 0, Array{true, true}, NetClient::Phase::LOADING},
        {"refused", {"--start=level1"}, 0, Array{true, true}, NetClient::Phase::ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientRun run(c.args);
        StandInClient* client = run.in_room(c.slot, c.slots, c.phase);
        run.rig.net->lobby_changed.emit();
        EXPECT_TRUE(client->sent.empty());
        EXPECT_GE(run.lobby_lines(), 1u) << "the lobby is printed all the same";
    }
}

TEST(TestClientEntry, DropsTheConnectionOnceAtItsTime) {
    struct Case {
        const char* drop_at;
        int drops;
    };
    // Only a number above zero arms the timer. A word, nan, zero or a negative value leaves the
    // connection alone.
    const Case cases[] = {{"--drop-at=2", 1},
                          {"--drop-at=0", 0},
                          {"--drop-at=-3", 0},
                          {"--drop-at=soon", 0},
                          {"--drop-at=nan", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop_at);
        ClientRun run({c.drop_at});
        StandInClient* client = run.in_room(0, Array{true});
        // The room's level replaces the scene; the entry and its timer stay.
        run.rig.graph.change_scene_to_node(std::make_unique<Node>("Level"));
        run.rig.graph.set_paused(true);  // the timer runs while paused too
        // 110 frames are 1.83 s, just short of the 2 s asked for.
        for (int i = 0; i < 110; ++i) run.rig.graph.step_frame(1.0 / 60.0);
        EXPECT_EQ(client->drops, 0) << "not before its time";
        // Now at 410 frames, or 6.83 s. A timer that repeated would have fired at 2, 4 and 6 s and
        // given 3 drops instead of 1.
        for (int i = 0; i < 300; ++i) run.rig.graph.step_frame(1.0 / 60.0);
        EXPECT_EQ(client->drops, c.drops);
    }
}

TEST(TestClientEntry, AddsTheAutopilotAtTheEndOfTheFrame) {
    ClientRun without({});
    EXPECT_EQ(without.rig.graph.root()->find_child("NetAutopilot", false), nullptr);
    // The single physics step inside ClientRun is enough for the autopilot to be in the tree.
    ClientRun with({"--autopilot"});
    EXPECT_NE(with.rig.graph.root()->find_child("NetAutopilot", false), nullptr);
}

TEST(NetAutopilot, RunsFiresAndJumpsOncePerPeriod) {
    ServiceRig rig;
    Input& input = Input::of(rig.graph);
    // Installed before the pilot joins, so the actions are there for its first step.
    DefaultInputMap::install(input);
    auto* pilot = rig.graph.root()->add_child(std::make_unique<NetAutopilot>());
    std::vector<int> jump_starts;
    bool was_held = false;
    for (int step = 1; step <= 60 * 4; ++step) {
        rig.graph.step_physics(1);
        EXPECT_TRUE(input.is_action_pressed("move_right"));
        EXPECT_TRUE(input.is_action_pressed("fire"));
        const bool held = input.is_action_pressed("jump");
        // Counts the change from released to held, not the held steps. was_held begins as false,
        // so a jump held from step 1 counts as well.
        if (held && !was_held) jump_starts.push_back(step);
        was_held = held;
    }
    // Held for the first quarter second of every 1.3 s (78 steps): one jump per period.
    // Periods begin at 0, 1.3, 2.6 and 3.9 s.
    ASSERT_EQ(jump_starts.size(), 4u);
    // Steps count from 1, so period k begins near step 78k + 1: 79, 157, 235. The tolerance of one
    // step allows for rounding where the summed time meets a period's edge.
    EXPECT_EQ(jump_starts[0], 1);
    EXPECT_NEAR(jump_starts[1], 79, 1);
    EXPECT_NEAR(jump_starts[2], 157, 1);
    EXPECT_NEAR(jump_starts[3], 235, 1);
    // Either side of the 0.25 s limit, then 0.01 s into the second period.
    EXPECT_TRUE(pilot->holds_jump_at(0.24));
    EXPECT_FALSE(pilot->holds_jump_at(0.26));
    EXPECT_TRUE(pilot->holds_jump_at(1.31));

    // Leaving the tree has to release the actions, otherwise they would stay pressed with nobody
    // left to let go. pilot is not used after this.
    rig.graph.root()->remove_child(pilot);
    rig.graph.step_physics(1);
    for (const char* action : {"move_right", "fire", "jump"}) {
        EXPECT_FALSE(input.is_action_pressed(action)) << action << " is let go when it leaves";
    }
}

TEST(NetAutopilot, RunsWhilePausedAndBeforeNet) {
    ServiceRig rig;
    auto* pilot = rig.graph.root()->add_child(std::make_unique<NetAutopilot>());
    // A lower priority runs earlier, so the pilot's presses are in place when Net takes its turn
    // in the same step.
    EXPECT_LT(pilot->physics_process_priority(), Net::PHYSICS_PRIORITY);
    rig.graph.set_paused(true);
    rig.graph.step_physics(6);
    // Six steps of 1/60 s make 0.1 s, all of them while paused.
    EXPECT_NEAR(pilot->elapsed, 0.1, 1e-9);
}

}  // namespace
}  // namespace tarvik
