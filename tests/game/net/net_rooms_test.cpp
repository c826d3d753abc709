// Net's room operations: the gateway's addresses, room creation against a loopback gateway
// (one request at a time, the answers that count, leaving while it is asked), joining by code,
// the lobby state of each client phase, the host's messages and the room's bounds.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/variant_json.h"
#include "engine/net/net_poll.h"
#include "game/net/net_client.h"
#include "game/net/net_control.h"
#include "game/wire/net_protocol.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// The key expected when a creation got no HTTP answer or when a room socket ended before any
// login. It is not taken from NetProtocol like the other errors, so a change of the key has to be
// made here too.
constexpr const char* UNREACHABLE = "NET_ERROR_UNREACHABLE";

// Builds argv the way main gets it, with the program name first, so options start at index 1. The
// entries point into `args`, which this function owns by value, so they stay valid while
// CommandLine is constructed.
CommandLine command_line(std::vector<std::string> args) {
    std::vector<const char*> argv{"tarvik"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return CommandLine(static_cast<int>(argv.size()), argv.data());
}

// A gateway stand-in on 127.0.0.1: answers every request with one fixed answer, on its own
// thread, and notes the request lines. With `hold` set it keeps each request waiting until
// released.
class LoopbackGateway {
public:
    // Binds and listens before the thread starts, so the port is known once the constructor
    // returns and an early connection waits in the backlog until _serve accepts it.
    LoopbackGateway(int status, std::string body, bool hold = false)
        : _status(status), _body(std::move(body)), _hold(hold) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so gateways in tests running side by side
        // don't collide. getsockname below reads the choice back.
        address.sin_port = 0;
        EXPECT_EQ(::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(_listener, 8), 0);
        socklen_t size = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { _serve(); });
    }
    // The order matters: the flag ends both the accept loop and a request still held, join waits
    // for the thread, and only then is the listener closed. Closing it first would leave the
    // thread polling a descriptor number that may already belong to another socket.
    ~LoopbackGateway() {
        _stop = true;
        _thread.join();
        ::close(_listener);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int port() const { return _port; }
    // Lets the waiting request go on and leaves holding off for good, so later requests are
    // answered at once.
    void release() { _hold = false; }
    /// How many room creations arrived (other requests, such as a client's socket, aside).
    int creations() const {
        std::lock_guard lock(_mutex);
        // The space after the path is part of the match, so a longer path such as /api/rooms/x is
        // not counted, nor is a GET of /ws from a client that joined.
        return static_cast<int>(std::count_if(
            _requests.begin(), _requests.end(),
            [](const std::string& line) { return line.starts_with("POST /api/rooms "); }));
    }
    std::vector<std::string> requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }

private:
    void _serve() {
        while (!_stop) {
            pollfd waiting{_listener, POLLIN, 0};
            // The 10 ms timeout brings the loop back to `_stop`; a plain blocking accept would
            // hang the join in the destructor when no further request comes.
            if (::poll(&waiting, 1, 10) <= 0) continue;
            const int peer = ::accept(_listener, nullptr, nullptr);
            if (peer < 0) continue;
            const std::string request = _read_request(peer);
            {
                std::lock_guard lock(_mutex);
                // The request line is noted before the hold below, so a test can see that a
                // creation has arrived while its answer is still kept back.
                _requests.push_back(request.substr(0, request.find("\r\n")));
            }
            while (_hold && !_stop) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Content-Length is computed from the body, so an empty body gives a complete answer
            // too. Connection: close matches what happens next, as each connection gets one answer
            // and is then closed.
            const std::string answer = "HTTP/1.1 " + std::to_string(_status) +
                                       " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                       std::to_string(_body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + _body;
            (void)!::write(peer, answer.data(), answer.size());
            ::close(peer);
        }
    }

    // The head, then as many body bytes as Content-Length says (or what comes within 1 s).
    std::string _read_request(int peer) {
        std::string data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < deadline) {
            // Searches the whole of `data` again after each read, since a read may end in the
            // middle of the head or of the blank line that ends it.
            const size_t head_end = data.find("\r\n\r\n");
            if (head_end != std::string::npos) {
                const size_t length_at = data.find("Content-Length: ");
                // A missing length, or one found only past the head and so inside the body, counts
                // as 0. The 16 skips "Content-Length: " itself, and stoul stops at the line end
                // after the digits.
                const size_t length = length_at == std::string::npos || length_at > head_end
                                          ? 0
                                          : std::stoul(data.substr(length_at + 16));
                // The 4 is the blank line's "\r\n\r\n". With "POST /api/rooms HTTP/1.1", a
                // Content-Length of 2 and the body {}, head_end is 43 and the request is complete
                // at 43 + 4 + 2 = 49 bytes.
                if (data.size() >= head_end + 4 + length) break;
            }
            pollfd readable{peer, POLLIN, 0};
            if (::poll(&readable, 1, 10) <= 0) continue;
            char buffer[1024];
            const ssize_t got = ::read(peer, buffer, sizeof buffer);
            // The other side closed or the read failed. What has come so far is returned, possibly
            // without a complete head.
            if (got <= 0) break;
            data.append(buffer, static_cast<size_t>(got));
        }
        return data;
    }

    int _listener = -1;
    int _port = 0;
    // The status and the body are set before the thread starts and not changed after, so _serve
    // reads them without the lock.
    int _status;
    std::string _body;
    // Written by the test's thread and read by the gateway's, as is `_stop`, hence atomic.
    std::atomic<bool> _hold;
    std::atomic<bool> _stop{false};
    // Guards `_requests`, which the gateway's thread appends to while a test counts. Mutable so
    // that the const readers can lock it.
    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
    std::thread _thread;
};

// Runs frames (polling the network after each, as the frame loop does) until `done` holds or
// about five seconds have passed.
bool run_until(SceneGraph& graph, const std::function<bool()>& done) {
    // 2500 rounds of a 2 ms sleep make the five seconds, plus what the frames themselves take. The
    // condition is checked before a frame runs, so one that already holds costs no frame.
    for (int i = 0; i < 2500; ++i) {
        if (done()) return true;
        graph.step_frame(1.0 / 60.0);
        NetPoll::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The loop checks only before each frame, so this last look covers what the final frame and
    // poll brought.
    return done();
}

// Runs frames for a while whatever happens, for what must not happen.
void run_frames(SceneGraph& graph, int frames) {
    // Each round is 1/60 s of game time but at least 2 ms of real time: 60 frames are one second
    // for the game and about 120 ms for a socket's answer to arrive.
    for (int i = 0; i < frames; ++i) {
        graph.step_frame(1.0 / 60.0);
        NetPoll::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A client node that records what Net sends and lets a test set its phase; it connects to
// nothing.
class RecordingClient : public NetClient {
public:
    // Reports success without touching `phase`, so the phase stays whatever the test sets.
    bool connect_to(const std::string& ws_url, const std::string& room_code) override {
        url = ws_url;
        room = room_code;
        return true;
    }
    // Kept as JSON text, so a test can compare messages with the ones NetControl builds, order and
    // arguments included.
    void send_control(const Array& message) override { sent.push_back(to_json(Variant(message))); }
    std::vector<std::string> sent;
};

// Net in a full service rig, started with the given options, with shortcuts to what a lobby page
// reads. The signal handler holds `this`, so a Rooms must stay where it was constructed.
struct Rooms {
    explicit Rooms(const std::vector<std::string>& args = {}) {
        rig.net->start(command_line(args));
        // Connected after start(), so `lobby_changes` counts only what the test itself causes.
        rig.net->lobby_changed.connect([this] { ++lobby_changes; });
    }
    std::string phase() const { return rig.net->lobby_state().get("phase").to_string(); }
    std::string error() const { return rig.net->lobby_state().get("error").to_string(); }
    // Looks for a whole log line, such as net_status(NET_ERROR_UNREACHABLE), at any point since
    // the log was last cleared.
    bool status_was(const std::string& key) const {
        const std::string line = "net_status(" + key + ")";
        return std::find(rig.log->lines.begin(), rig.log->lines.end(), line) !=
               rig.log->lines.end();
    }

    ServiceRig rig;
    int lobby_changes = 0;
};

TEST(NetRooms, GatewayAndRoomAddresses) {
    struct Case {
        std::vector<std::string> args;
        const char* gateway;
        const char* room_abcd;
    };
    // A trailing slash is dropped, https turns into wss and http into ws, and an address without a
    // scheme keeps none. An empty option counts like a missing one: both fall back to the default
    // server.
    const Case cases[] = {
        {{"--net-url=https://rooms.example.org/"},
         "https://rooms.example.org",
         "wss://rooms.example.org/ws?code=ABCD&v=2"},
        {{"--net-url=http://10.0.0.5:8080"},
         "http://10.0.0.5:8080",
         "ws://10.0.0.5:8080/ws?code=ABCD&v=2"},
        {{"--net-url=rooms.example.org:9000"},
         "rooms.example.org:9000",
         "rooms.example.org:9000/ws?code=ABCD&v=2"},
        {{"--net-url="}, Net::DEFAULT_SERVER_URL, "ws://127.0.0.1:8080/ws?code=ABCD&v=2"},
        {{}, Net::DEFAULT_SERVER_URL, "ws://127.0.0.1:8080/ws?code=ABCD&v=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gateway);
        Rooms rooms(c.args);
        EXPECT_EQ(rooms.rig.net->gateway_url(), c.gateway);
        // The code goes in as "abcd" and is expected as "ABCD", so making the URL also brings the
        // code to upper case.
        EXPECT_EQ(Net::room_socket_url(rooms.rig.net->gateway_url(), "abcd"), c.room_abcd);
    }
}

TEST(NetRooms, JoinCodesAreCheckedAgainstTheAlphabet) {
    struct Case {
        const char* code;
        bool valid;
    };
    // A code has four characters and lower case is accepted. 1 and O are refused although they are
    // a digit and a letter, and so are the space, slash and newline, which would change the
    // meaning of a URL or request line.
    const Case cases[] = {
        {"ABCD", true},   {"test", true},  {"Z2K9", true},   {"ABC", false},
        {"ABCDE", false}, {"AB1D", false}, {"ABOD", false},  {"AB D", false},
        {"AB/D", false},  {"", false},     {"AB\nD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Net::is_room_code(c.code), c.valid);
    }
    // Through the gateway and straight to a --connect URL alike, a bad code joins nothing.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--connect=ws://127.0.0.1:1"}}) {
        Rooms rooms(args);
        // "../X" has the right length of four, so only the check of its characters can refuse it.
        rooms.rig.net->join_room("../X");
        EXPECT_EQ(rooms.rig.net->client(), nullptr);
        EXPECT_EQ(rooms.rig.net->mode(), Net::Mode::SOLO);
        EXPECT_EQ(rooms.phase(), "error");
        EXPECT_EQ(rooms.error(), NetProtocol::ERROR_ROOM);
        EXPECT_TRUE(rooms.status_was(NetProtocol::ERROR_ROOM));
    }
}

TEST(NetRooms, ACreatedRoomIsJoinedThroughTheGateway) {
    // The gateway answers in lower case; the room code, the socket URL and the lobby state below
    // must all show WXYZ.
    LoopbackGateway gateway(201, R"({"code": "wxyz"})");
    Rooms rooms({"--net-url=" + gateway.url()});
    rooms.rig.net->create_room();
    rooms.rig.net->create_room();  // still waiting: asks nothing more
    // Holds before any frame has run: the creation is only under way, and its answer is taken up
    // in the frames and polls of run_until.
    EXPECT_EQ(rooms.phase(), "connecting");
    ASSERT_TRUE(run_until(rooms.rig.graph, [&] { return rooms.rig.net->client() != nullptr; }));
    // Checked once the answer has been used, so a second request from the repeated call would have
    // had time to show. The client's own socket goes to the same gateway but is not a creation.
    EXPECT_EQ(gateway.creations(), 1);
    EXPECT_EQ(rooms.rig.net->mode(), Net::Mode::CLIENT);
    EXPECT_EQ(rooms.rig.net->room_code, "WXYZ");
    EXPECT_EQ(rooms.rig.net->client()->url,
              "ws://127.0.0.1:" + std::to_string(gateway.port()) + "/ws?code=WXYZ&v=2");
    EXPECT_EQ(rooms.rig.net->lobby_state().get("code").to_string(), "WXYZ");
}

TEST(NetRooms, OnlyA201WithARoomCodeCounts) {
    struct Case {
        int status;
        const char* body;
    };
    // The first row has a good body and the wrong status, and the 201 rows have the right status
    // and a bad body, so each of the two checks is tested without help from the other.
    const Case cases[] = {
        {200, R"({"code": "ABCD"})"},     // a room, but not a created one
        {201, R"(["ABCD"])"},             // an array
        {201, R"({"room": "ABCD"})"},     // no code
        {201, R"({"code": 1234})"},       // not text
        {201, R"({"code": "../../x"})"},  // not a room code
        {201, "not json"},
        {500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        LoopbackGateway gateway(c.status, c.body);
        Rooms rooms({"--net-url=" + gateway.url()});
        rooms.rig.net->create_room();
        ASSERT_TRUE(run_until(rooms.rig.graph, [&] { return rooms.phase() != "connecting"; }));
        EXPECT_EQ(rooms.phase(), "error");
        EXPECT_EQ(rooms.error(), NetProtocol::ERROR_SERVER);
        EXPECT_TRUE(rooms.status_was(NetProtocol::ERROR_SERVER));
        EXPECT_EQ(rooms.rig.net->client(), nullptr);
        // No client was ever made here, so leaving has only the failed creation to clear.
        rooms.rig.net->leave_room();
        EXPECT_EQ(rooms.phase(), "idle") << "leaving clears the error";
    }
}

// Nothing answers: the player is told the server could not be reached, not that a connection
// was lost, since none was ever made.
TEST(NetRooms, NoGatewayIsAServerThatCannotBeReached) {
    // A port that was just free: nothing listens there.
    int port = 0;
    { port = LoopbackGateway(201, "").port(); }
    // The gateway above was a temporary, gone at the end of its statement with its listener
    // closed, so a connection to this port is refused.
    Rooms rooms({"--net-url=http://127.0.0.1:" + std::to_string(port)});
    rooms.rig.net->create_room();
    ASSERT_TRUE(run_until(rooms.rig.graph, [&] { return rooms.phase() != "connecting"; }));
    EXPECT_EQ(rooms.error(), UNREACHABLE);
    EXPECT_TRUE(rooms.status_was(UNREACHABLE));

    Rooms unreachable({"--net-url=wss://rooms.example.org"});  // not a request we can start
    unreachable.rig.net->create_room();
    ASSERT_TRUE(
        run_until(unreachable.rig.graph, [&] { return unreachable.phase() != "connecting"; }));
    EXPECT_EQ(unreachable.error(), UNREACHABLE);
}

// A room socket that closes before the room took the login never reached the room; one that
// closes after it lost its connection.
TEST(NetRooms, AConnectionEndedBeforeTheLoginIsAServerNeverReached) {
    struct Case {
        const char* token;
        const char* error;
        const char* shown;
    };
    // An empty token means the room never took a login. Only a lost connection is then shown as an
    // unreachable server; a full room is a real answer from the other side and keeps its own
    // error, even without a token.
    const Case cases[] = {
        {"", NetProtocol::ERROR_CONNECTION, UNREACHABLE},
        {"0123456789abcdef0123456789abcdef", NetProtocol::ERROR_CONNECTION,
         NetProtocol::ERROR_CONNECTION},
        {"", NetProtocol::ERROR_FULL, NetProtocol::ERROR_FULL},
    };
    Rooms rooms;
    rooms.rig.net->set_mode(Net::Mode::CLIENT);
    auto* client = rooms.rig.net->adopt_client(std::make_unique<RecordingClient>());
    // The lobby state shows a client's error only in this phase.
    client->phase = NetClient::Phase::ERROR;
    // One client serves all rows: the state is worked out from its current fields at each call, so
    // changing them is enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.error) + (*c.token ? " after a login" : " before any login"));
        client->token = c.token;
        client->error = c.error;
        EXPECT_EQ(rooms.error(), c.shown);
    }
}

TEST(NetRooms, LeavingCancelsACreationStillWaiting) {
    LoopbackGateway gateway(201, R"({"code": "ABCD"})", /*hold=*/true);
    Rooms rooms({"--net-url=" + gateway.url()});
    rooms.rig.net->create_room();
    // Waits until the request is at the gateway, so that leaving cancels a creation really in
    // flight and not one that has yet to be sent.
    ASSERT_TRUE(run_until(rooms.rig.graph, [&] { return gateway.creations() == 1; }));
    int notices = 0;
    // Connected only now, so the notices of the creation itself are not counted.
    rooms.rig.net->lobby_changed.connect([&] { ++notices; });
    rooms.rig.net->leave_room();
    EXPECT_EQ(rooms.phase(), "idle");
    EXPECT_EQ(notices, 1) << "the lobby page hears that it is no longer connecting";
    gateway.release();
    // Gives the released answer time to come in; without these frames the checks below would pass
    // even if a late answer still joined the room.
    run_frames(rooms.rig.graph, 60);
    EXPECT_EQ(rooms.rig.net->client(), nullptr) << "the answer after leaving joins nothing";
    EXPECT_EQ(rooms.rig.net->mode(), Net::Mode::SOLO);
    EXPECT_EQ(rooms.phase(), "idle");

    // And a new creation after that is a creation of its own.
    rooms.rig.net->create_room();
    ASSERT_TRUE(run_until(rooms.rig.graph, [&] { return rooms.rig.net->client() != nullptr; }));
    // The cancelled creation and the new one. A leave that left the first one marked as waiting
    // would have kept the second from being sent.
    EXPECT_EQ(gateway.creations(), 2);
}

TEST(NetRooms, WithConnectCreatingJoinsTheRoomOptionDirectly) {
    Rooms rooms({"--connect=ws://127.0.0.1:7777", "--room=wxyz"});
    rooms.rig.net->create_room();
    // No frame has run yet: with --connect there is no gateway to wait for, so the client exists
    // as soon as the call returns.
    ASSERT_NE(rooms.rig.net->client(), nullptr);
    EXPECT_EQ(rooms.rig.net->client()->url, "ws://127.0.0.1:7777") << "used unchanged";
    EXPECT_EQ(rooms.rig.net->room_code, "WXYZ");

    Rooms defaults({"--connect=ws://127.0.0.1:7777"});
    defaults.rig.net->create_room();
    EXPECT_EQ(defaults.rig.net->room_code, "TEST") << "the default room is a room like any other";
}

TEST(NetRooms, LobbyStateFollowsTheClientPhase) {
    struct Case {
        NetClient::Phase phase;
        const char* shown;
        const char* error;
    };
    // A lobby page knows fewer states than the client: reconnecting looks like connecting, playing
    // still shows as loading, and a closed client is idle.
    const Case cases[] = {
        {NetClient::Phase::CONNECTING, "connecting", ""},
        {NetClient::Phase::RECONNECTING, "connecting", ""},
        {NetClient::Phase::ROOM, "room", ""},
        {NetClient::Phase::LOADING, "loading", ""},
        {NetClient::Phase::PLAYING, "loading", ""},
        {NetClient::Phase::ERROR, "error", NetProtocol::ERROR_FULL},
        {NetClient::Phase::CLOSED, "idle", ""},
    };
    Rooms rooms;
    EXPECT_EQ(to_json(Variant(rooms.rig.net->lobby_state())),
              R"({"phase":"idle","code":"","slots":[],"level_id":"","error":""})");
    rooms.rig.net->set_mode(Net::Mode::CLIENT);
    rooms.rig.net->room_code = "ABCD";
    auto* client = rooms.rig.net->adopt_client(std::make_unique<RecordingClient>());
    client->room = "ABCD";
    // Set for every row, though only the ERROR row expects to see it: in the other phases the
    // error must stay hidden.
    client->error = NetProtocol::ERROR_FULL;
    client->lobby = Dictionary{{"code", "ABCD"},
                               {"slots", Array{true, false}},
                               {"level_id", "level2"},
                               {"playing", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        client->phase = c.phase;
        const Dictionary state = rooms.rig.net->lobby_state();
        EXPECT_EQ(state.get("phase").to_string(), c.shown);
        EXPECT_EQ(state.get("error").to_string(), c.error);
        // The code, slots and level are expected in each phase, the error and closed ones
        // included.
        EXPECT_EQ(state.get("code").to_string(), "ABCD");
        EXPECT_EQ(to_json(state.get("slots")), "[true,false]");
        EXPECT_EQ(state.get("level_id").to_string(), "level2");
    }
}

TEST(NetRooms, HostMessagesNeedAClient) {
    Rooms rooms;
    // Gives the solo player a run in which a continue can be spent. The signals of the new game
    // are then cleared, so that the log shows only what the host messages cause.
    rooms.rig.state->new_game();
    rooms.rig.log->clear();
    rooms.rig.net->select_level("level1");
    rooms.rig.net->host_start("level1", true);
    EXPECT_TRUE(rooms.rig.log->lines.empty()) << "alone they do nothing";
    EXPECT_EQ(rooms.lobby_changes, 0);

    rooms.rig.net->request_continue(0);
    EXPECT_NE(
        std::find(rooms.rig.log->lines.begin(), rooms.rig.log->lines.end(), "continue_used(0)"),
        rooms.rig.log->lines.end())
        << "alone a continue is spent at once";

    rooms.rig.net->set_mode(Net::Mode::CLIENT);
    auto* client = static_cast<RecordingClient*>(
        rooms.rig.net->adopt_client(std::make_unique<RecordingClient>()));
    // Drops the continue_used line of the solo part, which would otherwise fail the last check.
    rooms.rig.log->clear();
    rooms.rig.net->select_level("level2");
    rooms.rig.net->host_start("level3", false);
    rooms.rig.net->request_continue(1);
    EXPECT_EQ(client->sent,
              (std::vector<std::string>{to_json(Variant(NetControl::select_level("level2"))),
                                        to_json(Variant(NetControl::host_start("level3", false))),
                                        to_json(Variant(NetControl::continue_run(1)))}));
    EXPECT_TRUE(rooms.rig.log->lines.empty()) << "online the continue waits for the server";
}

TEST(NetRooms, RoomSlotsAndFrameWidthAreBounded) {
    struct Case {
        int count;
        float width;
        int slots;
        float frame_width;  // 480: unset, the local view's width
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The count is held to 1..2, so 5 gives 2 and -4 gives 1. A finite width other than 0 is held
    // between the minimum and maximum, while 0, NaN and both infinities count as unset and are not
    // clamped.
    const Case cases[] = {
        {5, 640.0f, 2, 640.0f},
        {2, 100.0f, 2, Net::MIN_FRAME_WIDTH},
        {1, 1.0e9f, 1, Net::MAX_FRAME_WIDTH},
        {0, inf, 1, 480.0f},
        {-4, -inf, 1, 480.0f},
        {2, std::nanf(""), 2, 480.0f},
        {2, 0.0f, 2, 480.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " " << c.width);
        // A new Net for each row, so a width set by an earlier row can't pass for the unset one.
        Rooms rooms;
        rooms.rig.net->set_mode(Net::Mode::SERVER);
        rooms.rig.net->configure_room(c.count, c.width);
        EXPECT_EQ(rooms.rig.net->slot_count(), c.slots);
        EXPECT_FLOAT_EQ(rooms.rig.net->frame_width(), c.frame_width);
    }
}

TEST(NetRooms, LeavingAloneEmitsNothing) {
    Rooms rooms;
    rooms.rig.net->leave_room();
    EXPECT_EQ(rooms.lobby_changes, 0);
    EXPECT_EQ(rooms.rig.net->mode(), Net::Mode::SOLO);

    rooms.rig.net->set_mode(Net::Mode::CLIENT);
    // Slot 1 and a room of two differ from the solo values, so the checks below can tell that
    // leaving really resets them to 0 and 1.
    rooms.rig.net->set_local_slot(1);
    rooms.rig.net->configure_room(2, 600.0f);
    rooms.rig.net->adopt_client(std::make_unique<RecordingClient>());
    rooms.rig.net->leave_room();
    // Leaving a room with a client is announced once, unlike leaving alone above, which changed
    // nothing.
    EXPECT_EQ(rooms.lobby_changes, 1);
    EXPECT_EQ(rooms.rig.net->client(), nullptr);
    EXPECT_EQ(rooms.rig.net->mode(), Net::Mode::SOLO);
    EXPECT_EQ(rooms.rig.net->local_slot(), 0);
    EXPECT_EQ(rooms.rig.net->slot_count(), 1);
}

}  // namespace
}  // namespace tarvik
