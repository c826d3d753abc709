// RoomServerEntry: the room server's options, its first line, its automatic start, and the
// line and exit code of a room that cannot open. A stand-in room-server node "listens", so
// the entry is tested whatever the room itself does.
#include "game/net/room_server_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/log.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Runs a RoomServerEntry against made-up command lines without opening a socket. The options go to
// Net, a StandInEntry becomes the current scene, and one physics step later it has either called
// _host or asked the graph to quit. _host places a StandInServer in Net, so the outcome can be
// read from the server's fields, the captured log and the graph's exit code. EntryRun packs that
// sequence; the test of a room that cannot listen spells it out, because its log has to outlive
// its rig.
CommandLine command_line(const std::vector<std::string>& args) {
    // The first argument stands for the program's name, so args holds options alone: one option
    // gives a count of 2.
    std::vector<const char*> argv{"tarvik"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return CommandLine(static_cast<int>(argv.size()), argv.data());
}

// A room that opens (or fails to) without a socket.
class StandInServer : public NetServer {
public:
    StandInServer(NetSession* session, const std::string& code, int max_players, bool opens)
        : NetServer(session, code, max_players), _opens(opens) {}
    // Notes the port before deciding the result, so a refused port can still be read. The error is
    // written only on failure, and the pointer must then be valid.
    bool listen(int port, std::string* error) override {
        listened_on = port;
        if (!_opens) *error = "address already in use";
        return _opens;
    }
    Dictionary stats() const override { return Dictionary{{"room", room_code()}}; }
    // Stays 0 until listen is called.
    int listened_on = 0;

private:
    bool _opens;
};

// Replaces just the hosting step: the option checks, the clamping and the printed lines are
// RoomServerEntry's own.
class StandInEntry : public RoomServerEntry {
public:
    explicit StandInEntry(bool opens) : _opens(opens) {}
    // Tells a refused option (0) from a room that was tried and could not open (1).
    int hosted = 0;
    std::string code;
    int max_players = 0;

protected:
    // Records the values as the entry passes them, after its checks and clamping, and returns what
    // listen returns.
    bool _host(Net& net, int port, const std::string& room, int players,
               std::string* error) override {
        ++hosted;
        code = room;
        max_players = players;
        // Leaves Net in server mode with no local player, as Net::host does, except that the code
        // keeps the case it was typed in.
        net.set_mode(Net::Mode::SERVER);
        net.set_local_slot(-1);
        net.room_code = room;
        // Net owns the server before listen is tried. When listen fails the room is therefore
        // already in Net, and the entry has to take it out again.
        NetServer* server =
            net.adopt_server(std::make_unique<StandInServer>(net.session(), room, players, _opens));
        return server->listen(port, error);
    }

private:
    bool _opens;
};

// Takes an entry through its first physics step. The graph owns the entry, so the raw pointer is
// good only while the rig lives.
struct EntryRun {
    EntryRun(const std::vector<std::string>& args, bool opens = true) {
        // The options are handed over here and nowhere else, so this comes before the entry enters
        // the graph.
        rig.net->start(command_line(args));
        auto owned = std::make_unique<StandInEntry>(opens);
        // Taken before the move, which leaves owned empty.
        entry = owned.get();
        rig.graph.change_scene_to_node(std::move(owned));
        rig.graph.step_physics(1);
    }
    LogCapture log;  // before the rig, so it still hears the rig's exit
    ServiceRig rig;
    StandInEntry* entry = nullptr;
};

TEST(RoomServerEntry, OpensTheRoomAndSaysSo) {
    struct Case {
        std::vector<std::string> args;
        int port;
        const char* code;
        int slots;
        const char* line;
    };
    // The printed line repeats the count asked for, while the room gets the clamped one: 3 prints
    // "max 3" and opens 2 slots, 0 prints "max 0" and opens 1.
    const Case cases[] = {
        {{}, 7777, "TEST", 2, "room TEST listening on 7777 (max 2 players)"},
        {{"--port=7001", "--room=abcd"},
         7001,
         "abcd",
         2,
         "room abcd listening on 7001 (max 2 players)"},
        {{"--max-players=1", "--port=65535"},
         65535,
         "TEST",
         1,
         "room TEST listening on 65535 (max 1 players)"},
        {{"--max-players=3"}, 7777, "TEST", 2, "room TEST listening on 7777 (max 3 players)"},
        {{"--max-players=0"}, 7777, "TEST", 1, "room TEST listening on 7777 (max 0 players)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EntryRun run(c.args);
        EXPECT_EQ(run.entry->hosted, 1);
        EXPECT_EQ(run.entry->code, c.code) << "as typed; Net keeps it upper case";
        EXPECT_EQ(run.entry->max_players, c.slots);
        // The cast holds because _host adopts nothing but a StandInServer.
        auto* server = static_cast<StandInServer*>(run.rig.net->server());
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->listened_on, c.port);
        EXPECT_EQ(server->slots.size(), static_cast<size_t>(c.slots));
        EXPECT_TRUE(run.log.contains(c.line));
        EXPECT_FALSE(run.rig.graph.quit_requested());
        EXPECT_TRUE(server->auto_start_level.empty()) << "no --level, no automatic start";
    }
}

TEST(RoomServerEntry, PlayerCountsOutsideTheRoomAreClampedWithAWarning) {
    EntryRun three({"--max-players=3"});
    EXPECT_TRUE(three.log.contains("WARNING: RoomServerEntry: --max-players=3 is outside 1..2"));
    // 2 is the upper bound itself, so it passes without a warning.
    EntryRun two({"--max-players=2"});
    EXPECT_FALSE(two.log.contains("WARNING"));
    // A word is not clamped but dropped, which leaves the default of 2.
    EntryRun words({"--max-players=lots"});
    EXPECT_TRUE(words.log.contains("--max-players=lots is not a number"));
    EXPECT_EQ(words.entry->max_players, 2);
}

TEST(RoomServerEntry, ALevelStartsByItselfOnceEnoughPlayersAreIn) {
    struct Case {
        std::vector<std::string> args;
        int players;
    };
    // Without a usable --min-players the start waits for the --max-players figure before clamping,
    // or for 2 if neither is given. A readable --min-players wins: 1 beats 3.
    const Case cases[] = {
        {{"--level=level1"}, 2},
        {{"--level=level1", "--max-players=3"}, 3},  // waits for 3, which a room of 2 never has
        {{"--level=level1", "--max-players=3", "--min-players=1"}, 1},
        {{"--level=level1", "--min-players=x"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        EntryRun run(c.args);
        ASSERT_NE(run.rig.net->server(), nullptr);
        EXPECT_EQ(run.rig.net->server()->auto_start_level, "level1");
        EXPECT_EQ(run.rig.net->server()->auto_start_players, c.players);
    }
}

TEST(RoomServerEntry, BadPortsAndRoomCodesEndTheProgram) {
    struct Case {
        const char* arg;
        const char* line;
    };
    // The ports sit just outside 1..65535, carry a stray letter, are empty or overflow an integer.
    // The escape byte has to be logged as the visible text \x1b, not sent out raw.
    const Case cases[] = {
        {"--port=0", "--port=0 is not a port"},
        {"--port=65536", "--port=65536 is not a port"},
        {"--port=-1", "--port=-1 is not a port"},
        {"--port=77x", "--port=77x is not a port"},
        {"--port=", "--port= is not a port"},
        {"--port=99999999999999999999", "--port=99999999999999999999 is not a port"},
        {"--room=ab/d", "--room=ab/d is not a room code"},
        {"--room=ABCDE", "--room=ABCDE is not a room code"},
        {"--room=\x1b[2J", "--room=\\x1b[2J is not a room code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        EntryRun run({c.arg});
        // The options are checked before _host is called, so a bad one never reaches it.
        EXPECT_EQ(run.entry->hosted, 0) << "nothing is opened";
        EXPECT_TRUE(run.log.contains(std::string("ERROR: RoomServerEntry: ") + c.line));
        EXPECT_TRUE(run.rig.graph.quit_requested());
        EXPECT_EQ(run.rig.graph.exit_code(), 1);
        EXPECT_FALSE(run.log.contains("listening"));
    }
}

TEST(RoomServerEntry, ARoomThatCannotListenPrintsOneLineAndExitsWithOne) {
    // Declared outside the block so that it also records what the rig logs while being destroyed.
    LogCapture log;
    {
        ServiceRig rig;
        rig.net->start(command_line({"--room=abcd", "--port=7002"}));
        rig.graph.change_scene_to_node(std::make_unique<StandInEntry>(/*opens=*/false));
        rig.graph.step_physics(1);
        EXPECT_TRUE(rig.graph.quit_requested());
        EXPECT_EQ(rig.graph.exit_code(), 1);
        EXPECT_EQ(rig.net->server(), nullptr) << "the room that never opened is gone";
    }
    // Compares the whole log, so one extra line from any service fails the test.
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{"room abcd: cannot listen on 7002 (address already in use)"}))
        << "nothing else, not even statistics at exit";
}

TEST(RoomServerEntry, NetHostsTheRoomUnderItsUpperCaseCode) {
    ServiceRig rig;
    std::string error;
    rig.net->host(7003, "abcd", 2, &error);
    EXPECT_EQ(rig.net->mode(), Net::Mode::SERVER);
    EXPECT_EQ(rig.net->local_slot(), -1);
    EXPECT_EQ(rig.net->room_code, "ABCD");
    ASSERT_NE(rig.net->server(), nullptr);
    EXPECT_EQ(rig.net->server()->room_code(), "ABCD");
    EXPECT_EQ(rig.net->session()->server.get(), rig.net->server());
}

// One leading sign is allowed and digits must fill the rest. Ranges are left to the caller: -1 is
// a whole number, yet --port=-1 is refused.
TEST(RoomServerEntry, WholeNumbers) {
    EXPECT_EQ(RoomServerEntry::whole_number("7777"), 7777);
    EXPECT_EQ(RoomServerEntry::whole_number("+12"), 12);
    EXPECT_EQ(RoomServerEntry::whole_number("-3"), -3);
    for (const char* bad : {"", "+", "1.5", "12 ", " 12", "0x10", "1e3", "++1"}) {
        EXPECT_FALSE(RoomServerEntry::whole_number(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace tarvik
