#include "tools/gateway/gateway.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/beast/net_reactor.h"
#include "engine/net/http_client.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"
#include "tools/gateway/gateway_code_throttle.h"
#include "tools/gateway/gateway_request.h"
#include "tools/gateway/room_process.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Port 0 lets the system choose a free port, so tests do not collide with each other or with a
// running gateway; the real number comes from port() after the start.
GatewaySettings test_settings() {
    GatewaySettings settings;
    settings.listen_port = 0;
    settings.room_program = TARVIK_STAND_IN_ROOM;
    return settings;
}

/// A gateway on a free port, driven by hand.
struct GatewayFixture {
    Gateway gateway;

    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // start is recorded and the test carries on.
    explicit GatewayFixture(GatewaySettings settings = test_settings())
        : gateway(std::move(settings)) {
        std::string error;
        EXPECT_TRUE(gateway.start(&error)) << error;
    }
    std::string base() const { return "127.0.0.1:" + std::to_string(gateway.port()); }

    // Polls the gateway until done() holds, at most 2000 times. The condition is tried once more
    // after the last poll, so progress made by that poll still counts.
    bool pump_until(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            gateway.poll(0.005);
        }
        return done();
    }
    // On a timeout the request comes back still pending with a failure recorded, so callers that
    // depend on the answer check its state or status.
    std::shared_ptr<HttpRequest> finished(std::shared_ptr<HttpRequest> request) {
        EXPECT_TRUE(pump_until([&] { return request->state() != HttpRequest::State::PENDING; }));
        return request;
    }
    /// Asks for a room; its code, or "" with a failed expectation.
    std::string create_room() {
        auto answer = finished(
            HttpClient::post("http://" + base() + "/api/rooms", "application/json", "{}", 10.0));
        EXPECT_EQ(answer->state(), HttpRequest::State::DONE) << answer->error();
        EXPECT_EQ(answer->status(), 201) << answer->body();
        // With exceptions turned off, a body that is not JSON parses to a discarded value. That is
        // no object, so the result is "" and nothing is thrown.
        const auto json = nlohmann::json::parse(answer->body(), nullptr, false);
        if (!json.is_object() || !json.contains("code") || !json["code"].is_string()) return "";
        return json["code"].get<std::string>();
    }
    // Waits until the connection is either open or closed. A refused join is returned like an
    // accepted one, and the caller tells them apart by is_open or close_reason.
    std::shared_ptr<WebSocketConnection> join(const std::string& query) {
        auto client = WebSocketClient::connect("ws://" + base() + "/ws?" + query, 5.0);
        EXPECT_TRUE(pump_until([&] { return !client->is_open() ? client->is_closed() : true; }));
        return client;
    }
};

TEST(Gateway, CreatesARoomAndForwardsItsConnectionsBothWaysUnchanged) {
    GatewayFixture fixture;
    const std::string code = fixture.create_room();
    ASSERT_TRUE(GatewayRequest::is_room_code(code)) << code;
    // The list holds exactly the new room, so the request did not leave a second one behind.
    EXPECT_EQ(fixture.gateway.room_codes(), std::vector<std::string>{code});

    auto player = fixture.join("code=" + code + "&v=2");
    ASSERT_TRUE(player->is_open()) << player->close_reason();
    // The bytes follow a pattern that wraps at 256: index 19 gives 247 and index 20 gives 260,
    // stored as 4. Lost, repeated or shifted bytes would show in the comparison.
    Bytes message(5000);
    for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 13);
    ASSERT_TRUE(player->send(message));
    Bytes echoed;
    ASSERT_TRUE(fixture.pump_until([&] { return player->receive(echoed); }));
    EXPECT_EQ(echoed, message);
}

/// The gateway's answer to a request for "/ws?`query`" sent from the local address `from`, as
/// "STATUS-LINE|BODY" (the head alone for a 101, whose connection stays open); "" for none.
std::string answer_to(GatewayFixture& fixture, const std::string& query,
                      const std::string& from = "127.0.0.1", bool upgrade = true) {
    namespace asio = boost::asio;
    // A raw socket with its own io_context is used because the local address must be chosen and
    // the answer seen byte for byte. The connect may block here: the kernel completes it for a
    // listening socket before the gateway accepts.
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    boost::system::error_code ec;
    socket.open(asio::ip::tcp::v4(), ec);
    // Binding to another 127.0.0.x address makes the gateway see a different source, and port 0
    // leaves the local port to the system.
    if (!ec) socket.bind({asio::ip::make_address(from), 0}, ec);
    if (!ec) {
        socket.connect({asio::ip::make_address("127.0.0.1"),
                        static_cast<unsigned short>(fixture.gateway.port())},
                       ec);
    }
    if (ec) return "";
    std::string request = "GET /ws?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Without these headers the request is an ordinary GET to the websocket path, which is one of
    // the faults the callers want to provoke.
    if (upgrade) {
        request +=
            "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    }
    request += "\r\n";
    asio::write(socket, asio::buffer(request), ec);
    // From here on reads must not block, since this same thread has to poll the gateway that
    // produces the answer.
    socket.non_blocking(true, ec);
    std::string got;
    fixture.pump_until([&] {
        char chunk[4096];
        boost::system::error_code read_ec;
        const size_t size = socket.read_some(asio::buffer(chunk), read_ec);
        if (!read_ec) got.append(chunk, size);
        // An accepted upgrade keeps the connection open, so the end of the head has to stop the
        // wait. Other answers are read until the gateway closes the connection.
        if (got.rfind("HTTP/1.1 101", 0) == 0 && got.find("\r\n\r\n") != std::string::npos)
            return true;
        // Having nothing to read yet is no end; another error, the end of the stream included, is.
        return read_ec && read_ec != asio::error::would_block && read_ec != asio::error::try_again;
    });
    // The headers between the status line and the blank line are dropped, so two answers can be
    // compared as plain strings. An answer without a complete head gives "".
    const size_t head_end = got.find("\r\n\r\n");
    if (head_end == std::string::npos) return "";
    return got.substr(0, got.find("\r\n")) + "|" + got.substr(head_end + 4);
}

TEST(Gateway, RefusesAJoinItCannotForwardWithAClearAnswer) {
    GatewayFixture fixture;
    const std::string code = fixture.create_room();
    ASSERT_FALSE(code.empty());
    // The room's code is random as far as the test knows, so a second well-formed code stands
    // ready in case it happens to be ZZZZ. It must be well formed, or the answer would be 400
    // instead of 404.
    const std::string unknown = code == "ZZZZ" ? "YYYY" : "ZZZZ";
    // A well-formed code that names no room gives 404. A wrong or missing version, a missing code
    // and a lower-case code are faults of the request itself and give 400, even when the room
    // exists.
    const struct Case {
        std::string query;
        const char* answer;
    } cases[] = {
        {"code=" + unknown + "&v=2", "HTTP 404"},
        {"code=" + code + "&v=1", "HTTP 400"},
        {"code=" + code, "HTTP 400"},
        {"v=2", "HTTP 400"},
        {"code=abcd&v=2", "HTTP 400"},
    };
    for (const Case& c : cases) {
        auto refused = fixture.join(c.query);
        ASSERT_TRUE(refused->is_closed()) << c.query;
        EXPECT_NE(refused->close_reason().find(c.answer), std::string::npos)
            << c.query << ": " << refused->close_reason();
    }
}

TEST(Gateway, LeavesTheSeatsToTheRoomAndTellsItWhereEachPlayerCameFrom) {
    GatewayFixture fixture;
    const std::string code = fixture.create_room();
    ASSERT_FALSE(code.empty());
    // Connections that have not logged in hold no seat here: the room decides who plays.
    std::vector<std::shared_ptr<WebSocketConnection>> players;
    for (int i = 0; i < 4; ++i) {
        // The client adds a from value of its own, posing as another address. The gateway must not
        // let it reach the room.
        players.push_back(fixture.join("code=" + code + "&v=2&from=198.51.100.7"));
        ASSERT_TRUE(players.back()->is_open()) << i << ": " << players.back()->close_reason();
    }
    const std::string ask = "target?";
    ASSERT_TRUE(players[0]->send(Bytes(ask.begin(), ask.end())));
    Bytes target;
    ASSERT_TRUE(fixture.pump_until([&] { return players[0]->receive(target); }));
    const std::string seen(target.begin(), target.end());
    // The room sees the address the connection really came from, and the forged one appears
    // nowhere in the target.
    EXPECT_NE(seen.find("from=127.0.0.1"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("198.51.100.7"), std::string::npos) << seen;
}

TEST(Gateway, WhetherARoomExistsShowsOnlyInTheAnswerOfAThrottledLookUp) {
    GatewayFixture fixture;
    const std::string code = fixture.create_room();
    ASSERT_FALSE(code.empty());
    const std::string unknown = code == "ZZZZ" ? "YYYY" : "ZZZZ";
    // Checks that do not depend on the code answer the same for a room and for none.
    for (const char* version : {"2", "1"}) {
        SCOPED_TRACE(version);
        const std::string query = std::string("&v=") + version;
        const bool upgrade = std::string(version) == "1";
        // The requests use different loopback addresses for the separate steps, so misses counted
        // against one source cannot disturb the next step.
        const std::string room = answer_to(fixture, "code=" + code + query, "127.0.0.2", upgrade);
        EXPECT_EQ(room.rfind("HTTP/1.1 400", 0), 0u) << room;
        // The whole answer is compared, body included, since a difference in wording would reveal
        // the room as surely as a different status.
        EXPECT_EQ(answer_to(fixture, "code=" + unknown + query, "127.0.0.2", upgrade), room);
    }

    // A source that tried codes in vain may look up none, a room's own included, for a while.
    const int free_misses = static_cast<int>(GatewayCodeThrottle::FREE_MISSES);
    for (int i = 0; i < free_misses; ++i) {
        const std::string answer = answer_to(fixture, "code=" + unknown + "&v=2", "127.0.0.3");
        EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << i << ": " << answer;
    }
    const std::string held = answer_to(fixture, "code=" + unknown + "&v=2", "127.0.0.3");
    EXPECT_EQ(held.rfind("HTTP/1.1 429", 0), 0u) << held;
    const std::string held_room = answer_to(fixture, "code=" + code + "&v=2", "127.0.0.3");
    EXPECT_EQ(held_room.rfind("HTTP/1.1 429", 0), 0u) << held_room;
    // The bodies are compared up to " in " because the text after it may differ from one answer to
    // the next. Up to there, a real room and an unknown code must read alike.
    EXPECT_EQ(held_room.substr(0, held_room.find(" in ")), held.substr(0, held.find(" in ")));
    // Another source is not held back.
    const std::string other = answer_to(fixture, "code=" + code + "&v=2", "127.0.0.4");
    EXPECT_EQ(other.rfind("HTTP/1.1 101", 0), 0u) << other;
}

TEST(Gateway, ARoomWhoseProcessDiesOrFallsSilentIsRemoved) {
    GatewayFixture dying;
    const std::string code = dying.create_room();
    ASSERT_FALSE(code.empty());
    // The pid is checked before it is used because kill treats 0 and negative numbers as groups of
    // processes, which could include the test itself.
    ASSERT_GT(dying.gateway.room_pid(code), 0);
    ::kill(dying.gateway.room_pid(code), SIGKILL);
    // The gateway notices the death while it is polled, so the room disappears some rounds after
    // the kill, not at once.
    ASSERT_TRUE(dying.pump_until([&] { return dying.gateway.room_codes().empty(); }));
    auto late = dying.join("code=" + code + "&v=2");
    EXPECT_NE(late->close_reason().find("HTTP 404"), std::string::npos) << late->close_reason();

    GatewaySettings settings = test_settings();
    // The room beats twice, 0.05 seconds apart, and then stays alive but silent. With a timeout of
    // 0.5 seconds the gateway has to give it up from the missing beats alone, as no process has
    // exited.
    settings.heartbeat_timeout_seconds = 0.5;
    settings.room_program_args = {"--heartbeat=0.05", "--beats=2"};
    GatewayFixture silent(settings);
    const std::string hung = silent.create_room();
    ASSERT_FALSE(hung.empty());
    // The pid is taken while the room is still listed, because it is needed after the code is
    // gone. Signal 0 delivers nothing and still succeeds for a zombie, so the last wait ends only
    // when the process has been collected as well.
    const int pid = silent.gateway.room_pid(hung);
    ASSERT_TRUE(silent.pump_until([&] { return silent.gateway.room_codes().empty(); }));
    // The hung process is ended too, not left behind.
    ASSERT_TRUE(silent.pump_until([&] { return ::kill(pid, 0) != 0; }));
}

TEST(Gateway, APortClashIsRetriedOnAnotherPort) {
    namespace asio = boost::asio;
    // Holding this acceptor open keeps its port in use, so a room told to listen there must fail.
    asio::ip::tcp::acceptor taken(NetReactor::context(),
                                  asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const int taken_port = taken.local_endpoint().port();
    GatewaySettings settings = test_settings();
    int picks = 0;
    // The first two calls see 0 and 1 and return the taken port; the third sees 2 and returns 0.
    // The lambda refers to picks and taken_port, so both must outlive the gateway, which they do
    // by being declared before the fixture.
    settings.pick_port = [&] { return picks++ < 2 ? taken_port : 0; };
    GatewayFixture fixture(settings);
    const std::string code = fixture.create_room();
    ASSERT_FALSE(code.empty());
    // Two clashes and one success: the gateway asks for a new port each time and stops asking once
    // the room is up.
    EXPECT_EQ(picks, 3);
    auto player = fixture.join("code=" + code + "&v=2");
    EXPECT_TRUE(player->is_open()) << player->close_reason();
}

TEST(Gateway, LimitsTheRoomsAndConnectionsOfOneAddress) {
    GatewaySettings settings = test_settings();
    // With both limits at 1, the second request of each kind from this address is already one too
    // many.
    settings.max_rooms_per_address = 1;
    settings.max_connections_per_address = 1;
    GatewayFixture fixture(settings);
    const std::string code = fixture.create_room();
    ASSERT_FALSE(code.empty());
    auto second_room = fixture.finished(
        HttpClient::post("http://" + fixture.base() + "/api/rooms", "application/json", "{}", 5.0));
    EXPECT_EQ(second_room->status(), 429);

    auto player = fixture.join("code=" + code + "&v=2");
    ASSERT_TRUE(player->is_open());
    // The open connection is this address's one; the next is refused until it closes.
    auto refused = fixture.finished(HttpClient::get("http://" + fixture.base() + "/", 5.0));
    EXPECT_EQ(refused->status(), 429);
    player->close("bye");
    // The gateway learns of the close only while polling, so the request is repeated until it is
    // let in. No web root is set, so 404 is the ordinary answer to "/" and shows that the limit no
    // longer applies.
    ASSERT_TRUE(fixture.pump_until([&] {
        return fixture.finished(HttpClient::get("http://" + fixture.base() + "/", 5.0))->status() ==
               404;
    }));
}

// A link that goes dark leaves no tunnel open: here the player has upgraded and says nothing
// more, and the room has stopped, so nothing comes through either way.
TEST(Gateway, ATunnelNothingComesThroughIsClosed) {
    GatewaySettings settings = test_settings();
    // Short enough to keep the test quick, yet the handshake must finish within it for the tunnel
    // to open at all.
    settings.tunnel_silence_seconds = 0.3;
    GatewayFixture fixture(settings);
    const std::string code = fixture.create_room();
    ASSERT_FALSE(code.empty());
    const int pid = fixture.gateway.room_pid(code);
    ASSERT_GT(pid, 0);

    namespace asio = boost::asio;
    // A bare socket sends nothing after the handshake, whereas a websocket client might answer
    // pings by itself and keep the tunnel busy.
    asio::io_context io;
    asio::ip::tcp::socket player(io);
    player.connect(
        {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(fixture.gateway.port())});
    const std::string upgrade = "GET /ws?code=" + code +
                                "&v=2 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                "Connection: Upgrade\r\nSec-WebSocket-Key: "
                                "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    asio::write(player, asio::buffer(upgrade));
    player.non_blocking(true);
    std::string answer;
    bool ended = false;
    // Having no data yet is normal on this non-blocking socket; another error means the connection
    // is over. A failed read reports size 0, so the append then adds nothing.
    const auto read_some = [&] {
        char buffer[4096];
        boost::system::error_code ec;
        const size_t size = player.read_some(asio::buffer(buffer), ec);
        if (ec && ec != asio::error::would_block) ended = true;
        answer.append(buffer, size);
    };
    // The wait also stops on ended, so a refused upgrade fails at the next check instead of using
    // up all the rounds.
    ASSERT_TRUE(fixture.pump_until([&] {
        read_some();
        return answer.find("\r\n\r\n") != std::string::npos || ended;
    }));
    ASSERT_EQ(answer.rfind("HTTP/1.1 101", 0), 0u) << answer;
    ::kill(pid, SIGSTOP);
    // SIGSTOP freezes the room but does not close its sockets, so the end must come from the
    // silence limit. The result is kept in a variable so that the room is woken before the check.
    const bool closed = fixture.pump_until([&] {
        read_some();
        return ended;
    });
    ::kill(pid, SIGCONT);
    EXPECT_TRUE(closed) << "the tunnel stayed open";
}

TEST(Gateway, ServesTheWebRootAndNothingOutsideIt) {
    const fs::path base =
        fs::temp_directory_path() / ("tarvik_gateway_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "www" / "sub");
    std::ofstream(base / "www" / "index.html") << "<p>tarvik</p>";
    std::ofstream(base / "www" / "sub" / "game.js") << "start();";
    std::ofstream(base / "secret.txt") << "secret";
    // The link lies inside the web root but leads to the secret beside it, so its path looks
    // harmless and only the resolved file gives it away.
    fs::create_symlink(base / "secret.txt", base / "www" / "link.txt");

    GatewaySettings settings = test_settings();
    settings.web_root = (base / "www").string();
    GatewayFixture fixture(settings);
    // The %2e%2e case shows that dots are judged after decoding. /api/rooms is answered as a route
    // and not as a file: a GET there is the wrong method, 405, rather than a missing page.
    const struct Case {
        std::string path;
        int status;
        const char* body;  // nullptr: not checked
    } cases[] = {
        {"/", 200, "<p>tarvik</p>"},
        {"/sub/game.js", 200, "start();"},
        {"/missing.html", 404, nullptr},
        {"/../secret.txt", 403, nullptr},
        {"/sub/%2e%2e/%2e%2e/secret.txt", 403, nullptr},
        {"/link.txt", 403, nullptr},
        {"/api/rooms", 405, nullptr},
    };
    for (const Case& c : cases) {
        auto answer = fixture.finished(HttpClient::get("http://" + fixture.base() + c.path, 5.0));
        ASSERT_EQ(answer->state(), HttpRequest::State::DONE) << c.path << " " << answer->error();
        EXPECT_EQ(answer->status(), c.status) << c.path;
        if (c.body) {
            EXPECT_EQ(answer->body(), c.body) << c.path;
        }
    }
    fs::remove_all(base);
}

TEST(Gateway, SigtermEndsTheGatewayAndItsRooms) {
    // RoomProcess serves here as a general child process runner. The gateway has to be a program
    // of its own, since a SIGTERM to this process would hit the test.
    RoomProcess gateway;
    std::string error;
    ASSERT_TRUE(gateway.start(
        TARVIK_GATEWAY_PROGRAM,
        {"--listen=127.0.0.1:0", std::string("--room-program=") + TARVIK_STAND_IN_ROOM}, &error))
        << error;
    std::vector<std::string> output;
    // Another process does the work here; this one only has its HTTP request to run.
    const auto settle = [] {
        NetPoll::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // Lines passed over on the way are kept in output, because the pid is searched for there
    // later.
    const auto read_until =
        [&](const std::function<bool(const std::string&)>& wanted) -> std::string {
        for (int i = 0; i < 2000; ++i) {
            for (std::string& line : gateway.read_lines()) {
                output.push_back(line);
                if (wanted(line)) return line;
            }
            settle();
        }
        return "";
    };
    // The gateway was given port 0, so its printed line is the one place to learn the real port.
    // It also shows that the gateway is ready for requests.
    const std::string listening = read_until(
        [](const std::string& line) { return line.rfind("gateway listening on", 0) == 0; });
    ASSERT_FALSE(listening.empty());
    // "gateway listening on http://127.0.0.1:<port> (rooms: ...)"
    const size_t url_start = listening.find("http://");
    // The search for the closing space starts at the URL, which skips the spaces in "gateway
    // listening on" and cuts before " (rooms".
    const std::string url = listening.substr(url_start, listening.find(' ', url_start) - url_start);
    auto created = HttpClient::post(url + "/api/rooms", "application/json", "{}", 10.0);
    for (int i = 0; i < 2000 && created->state() == HttpRequest::State::PENDING; ++i) {
        settle();
        // Output is collected while the request is pending, since the line with the room's pid is
        // printed during that time.
        for (std::string& line : gateway.read_lines()) output.push_back(line);
    }
    ASSERT_EQ(created->status(), 201) << created->error();
    int room_pid = -1;
    for (const std::string& line : output) {
        const size_t at = line.find("(pid ");
        // The text "(pid " is five characters long, so atoi starts on the first digit and stops at
        // the first character that is no digit: "(pid 4242)" gives 4242.
        if (at != std::string::npos) room_pid = std::atoi(line.c_str() + at + 5);
    }
    ASSERT_GT(room_pid, 0);

    gateway.terminate();
    // The room was told: it ends through its own shutdown, which prints its statistics.
    EXPECT_FALSE(read_until([](const std::string& line) {
                     return line.find("net_stats") != std::string::npos;
                 }).empty());
    // Each round sleeps 5 ms, so the gateway has at least ten seconds to finish its rooms and
    // exit.
    for (int i = 0; i < 2000 && !gateway.poll_exit(); ++i) settle();
    ASSERT_TRUE(gateway.exited());
    // Code 0 means that the gateway handled the signal and left in its own way; a process killed
    // by the signal would not have returned normally.
    EXPECT_EQ(gateway.exit_code(), 0);
    EXPECT_NE(::kill(room_pid, 0), 0);  // ended and collected, not orphaned
}

TEST(Gateway, RefusesToStartWhereItCannotListen) {
    // A running gateway serves as the owner of a port in use, and later as proof that the failed
    // starts did not disturb it.
    GatewayFixture holder;
    struct Case {
        std::string address;
        int port;
        std::string error;  // "" when the system's own reason is expected
    };
    // Each case has one fault: a port in use, text that is no address, and a port above 65535. The
    // wording for the busy port comes from the system, so there it need only be present.
    const Case cases[] = {
        {"127.0.0.1", holder.gateway.port(), ""},
        {"not an address", 0, "bad address not an address"},
        {"127.0.0.1", 70000, "bad port"},
    };
    for (const Case& c : cases) {
        GatewaySettings settings = test_settings();
        settings.listen_address = c.address;
        settings.listen_port = c.port;
        // The fixture is not used because its constructor expects the start to succeed.
        Gateway gateway(settings);
        std::string error;
        EXPECT_FALSE(gateway.start(&error)) << c.address << ":" << c.port;
        if (c.error.empty()) {
            EXPECT_FALSE(error.empty()) << c.port;
        } else {
            EXPECT_EQ(error, c.error);
        }
        // After a failed start the port reads 0, even where a fixed one was asked for.
        EXPECT_EQ(gateway.port(), 0) << c.address << ":" << c.port;
    }
    // The refused gateways left the first one alone.
    EXPECT_FALSE(holder.create_room().empty());
}

}  // namespace
}  // namespace tarvik
