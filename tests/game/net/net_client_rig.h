// NetClientRig: a client world (the game's services, a hand-driven clock, the Net service in
// the client role) and a fake room server on loopback that speaks the protocol through the
// game's own message writers and readers, so a test can play the server's side line by line.
#pragma once

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/event_log.h"
#include "../support/temp_user_dir.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/net/beast/net_reactor.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/game_services.h"
#include "game/level/level.h"
#include "game/net/net.h"
#include "game/net/net_client.h"
#include "game/net/net_control.h"
#include "game/net/net_event_list.h"
#include "game/net/net_session.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/wire/net_input_packet.h"
#include "game/wire/net_login.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"

namespace tarvik::testing {

inline constexpr const char* TEST_TOKEN = "0123456789abcdef01234567";
inline constexpr const char* TEST_LEVEL = "scenes/test/level_sandbox";

/// The room server's side of one connection, played by the test.
class FakeRoomServer {
public:
    FakeRoomServer() : _server(WebSocketServer::create(WebSocketLimits::server())) {
        std::string error;
        EXPECT_TRUE(_server->listen("127.0.0.1", 0, &error)) << error;
    }

    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port()) + "/ws"; }
    int port() const { return _server->port(); }

    /// Takes a new connection and everything that arrived.
    void pump() {
        if (auto accepted = _server->accept()) {
            peer = accepted;
            ++connections;
        }
        Bytes message;
        while (peer && peer->receive(message)) {
            NetSession::Endpoint endpoint{};
            const uint8_t* payload = nullptr;
            size_t size = 0;
            if (!NetSession::unframe(message, endpoint, payload, size)) continue;
            if (endpoint == NetSession::Endpoint::LOGIN) {
                NetLogin::Request request;
                const std::string refusal =
                    NetLogin::read_request(payload, size, Net::SLOT_OPTIONS, request);
                EXPECT_EQ(refusal, "");
                logins.push_back(request);
            } else if (endpoint == NetSession::Endpoint::C_CONTROL) {
                controls.push_back(NetControl::decode(payload, size));
            } else if (endpoint == NetSession::Endpoint::C_INPUTS) {
                NetInputPacket::Packet packet;
                if (NetInputPacket::read(payload, size, packet)) inputs.push_back(packet);
            }
        }
    }

    void accept_login(int slot) {
        NetLogin::Reply reply;
        reply.ok = true;
        reply.slot = slot;
        reply.token = TEST_TOKEN;
        reply.room = "ABCD";
        send(NetSession::Endpoint::LOGIN, NetLogin::write_reply(reply));
    }
    void refuse_login(const std::string& key) {
        NetLogin::Reply reply;
        reply.error = key;
        send(NetSession::Endpoint::LOGIN, NetLogin::write_reply(reply));
    }
    void control(const Array& message) {
        send(NetSession::Endpoint::S_CONTROL, NetControl::encode(message));
    }
    void lobby(std::vector<bool> slots, bool playing) {
        control(NetControl::lobby({"ABCD", std::move(slots), "test", playing}));
    }
    void load_level(const std::string& scene, bool fresh_run, int slots = 1) {
        control(NetControl::load_level({scene, slots, 480.0, fresh_run}));
    }
    void snapshot(const NetSnapshot& s) {
        send(NetSession::Endpoint::S_SNAPSHOT, NetProtocol::pack(NetSnapshot::write(s)));
    }
    void events(const Array& messages) {
        send(NetSession::Endpoint::S_EVENTS, NetEventList::write(messages));
    }
    bool received(NetProtocol::Ctrl code) const {
        for (const Array& c : controls) {
            if (NetControl::opcode(c) == code) return true;
        }
        return false;
    }
    void drop() {
        if (peer) peer->close("dropped by the test");
    }
    void stop() { _server->stop(); }

    std::shared_ptr<WebSocketConnection> peer;
    int connections = 0;
    std::vector<NetLogin::Request> logins;
    std::vector<Array> controls;
    std::vector<NetInputPacket::Packet> inputs;

private:
    void send(NetSession::Endpoint endpoint, const Bytes& payload) {
        ASSERT_TRUE(peer);
        ASSERT_TRUE(peer->send(NetSession::frame(endpoint, payload)));
    }

    std::unique_ptr<WebSocketServer> _server;
};

/// What the gateway does for a room it does not know: every WebSocket upgrade on `port` is
/// answered with one plain HTTP answer and the connection closed.
class RefusingGateway {
public:
    RefusingGateway(int port, int status, std::string body)
        : _acceptor(NetReactor::context(),
                    boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                                   static_cast<unsigned short>(port))),
          _answer("HTTP/1.1 " + std::to_string(status) +
                  " Refused\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: "
                  "close\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n" + body) {
        _accept();
    }
    ~RefusingGateway() {
        boost::system::error_code ignored;
        _acceptor.close(ignored);
        if (_peer) _peer->close(ignored);
    }

    /// Upgrades answered so far.
    int answered = 0;

private:
    void _accept() {
        _acceptor.async_accept([this](boost::system::error_code ec,
                                      boost::asio::ip::tcp::socket s) {
            if (ec) return;
            _peer = std::make_unique<boost::asio::ip::tcp::socket>(std::move(s));
            _request.consume(_request.size());
            // The whole request is read first, so closing does not reset what the client sent.
            boost::asio::async_read_until(
                *_peer, _request, "\r\n\r\n", [this](boost::system::error_code read_ec, size_t) {
                    if (read_ec) return _accept();
                    boost::asio::async_write(
                        *_peer, boost::asio::buffer(_answer),
                        [this](boost::system::error_code, size_t) {
                            ++answered;
                            boost::system::error_code ignored;
                            _peer->shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
                            _accept();
                        });
                });
        });
    }

    boost::asio::ip::tcp::acceptor _acceptor;
    std::unique_ptr<boost::asio::ip::tcp::socket> _peer;
    boost::asio::streambuf _request;
    std::string _answer;
};

/// A player's world whose clock moves only with its frames (1/60 s each, or by hand).
class NetClientRig {
public:
    NetClientRig() {
        register_engine_classes();
        register_game_classes();
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        graph.set_clock([this] { return usec; });
        usec = 1'000'000;  // the clock starts past 0, as a program's does
        install_game_services(graph, CommandLine());
        if (AudioManager* audio = Services::of(graph).audio_manager()) audio->set_silent(true);
        net = Net::of(graph);
        state = Services::of(graph).game_state();
        log.emplace(*Services::of(graph).events());
        Services::of(graph).events()->net_status.connect(
            [this](const std::string& key) { statuses.push_back(key); });
    }

    /// Joins a room at `url` (a fake server), as the co-op page does.
    NetClient* join(const std::string& url) {
        net->join(url, "abcd");
        return net->client();
    }
    /// A client that never connects, for handing it messages directly.
    NetClient* offline_client() {
        net->set_mode(Net::Mode::CLIENT);
        client = net->adopt_client(std::make_unique<NetClient>(net->session()));
        client->slot = 0;
        client->phase = NetClient::Phase::ROOM;
        net->set_local_slot(0);
        return client;
    }

    /// One frame of one physics step, then the network.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            usec += 16'667;
            graph.step_physics(1);
            NetPoll::poll();
            if (server) server->pump();
        }
    }
    /// Frames until `done` holds (false when it never does).
    bool run_until(const std::function<bool()>& done, int max_frames = 600) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frame();
            NetPoll::wait(0.002);
            if (server) server->pump();
        }
        return done();
    }
    /// Loads the test level through LOAD_LEVEL and START, with a client that is not connected.
    Level* play_offline(bool fresh_run = true) {
        client->on_control(NetControl::load_level({TEST_LEVEL, 1, 480.0, fresh_run}));
        EXPECT_TRUE(run_until([&] { return client->level() != nullptr; }));
        client->on_control(NetControl::start(0, client->registry().checksum()));
        frame();
        return client->level();
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    TempUserDir user;
    std::optional<EventLog> log;  // before the graph, so it outlives every emitter
    uint64_t usec = 0;
    SceneGraph graph;
    Net* net = nullptr;
    GameState* state = nullptr;
    NetClient* client = nullptr;
    FakeRoomServer* server = nullptr;
    std::vector<std::string> statuses;
};

}  // namespace tarvik::testing
