// RoomRig: a room-server world (the game's services, hosting on a port the system chose, with
// a clock the test moves) and TestPeer, a player's end made of a bare WebSocket that logs in
// and keeps every message the room sends it, decoded. Frames step the world and poll the
// network, as the frame loop does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/temp_user_dir.h"
#include "engine/core/log.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/game_services.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/net/net_event_list.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"
#include "game/wire/net_input_packet.h"
#include "game/wire/net_login.h"
#include "game/wire/net_snapshot.h"

namespace tarvik::testing {

/// What a player's end received, in order of arrival.
struct Received {
    enum Kind { CONTROL, EVENTS, SNAPSHOT };
    Kind kind = CONTROL;
    /// The first byte and the size of an event list's or a snapshot's payload as it came.
    uint8_t packing = 0;
    size_t packed_size = 0;
    Array control;
    Array events;
    NetSnapshot snapshot;
};

class TestPeer {
public:
    explicit TestPeer(const std::string& url, WebSocketLimits limits = WebSocketLimits::client())
        : ws(WebSocketClient::connect(url, 5.0, limits)) {}

    void login(const std::string& room = "TEST", const std::string& token = "",
               double width = 480.0, int version = 2) {
        if (version == 2) {
            NetLogin::Request request;
            request.room = room;
            request.token = token;
            request.width = width;
            request.reads_dictionary_packing = dictionary_packing;
            send(NetSession::Endpoint::LOGIN, NetLogin::write_request(request));
        } else {
            send(NetSession::Endpoint::LOGIN,
                 NetProtocol::serialize(Dictionary{{"v", version}, {"room", room}}));
        }
    }
    void send(NetSession::Endpoint endpoint, const Bytes& payload) {
        ws->send(NetSession::frame(endpoint, payload));
    }
    void control(const Array& message) {
        send(NetSession::Endpoint::C_CONTROL, NetControl::encode(message));
    }
    void inputs(uint32_t first_tick, const std::vector<uint32_t>& frames) {
        send(NetSession::Endpoint::C_INPUTS, NetInputPacket::write(first_tick, frames));
    }

    /// Takes what arrived (unless the peer plays one that never reads).
    void pump() {
        if (!reading) return;
        Bytes message;
        while (ws->receive(message)) {
            NetSession::Endpoint endpoint{};
            const uint8_t* payload = nullptr;
            size_t size = 0;
            if (!NetSession::unframe(message, endpoint, payload, size)) continue;
            Received r;
            if (size > 0) r.packing = payload[0];
            r.packed_size = size;
            if (endpoint == NetSession::Endpoint::LOGIN) {
                reply = NetLogin::read_reply(payload, size);
                continue;
            }
            if (endpoint == NetSession::Endpoint::S_CONTROL) {
                r.kind = Received::CONTROL;
                r.control = NetControl::decode(payload, size);
            } else if (endpoint == NetSession::Endpoint::S_EVENTS) {
                r.kind = Received::EVENTS;
                std::string error;
                EXPECT_TRUE(NetEventList::read(payload, size, r.events, &error)) << error;
            } else if (endpoint == NetSession::Endpoint::S_SNAPSHOT) {
                r.kind = Received::SNAPSHOT;
                std::string error;
                Bytes plain;
                EXPECT_TRUE(NetProtocol::unpack(payload, size, plain, &error, &reference)) << error;
                EXPECT_TRUE(NetSnapshot::read(plain, r.snapshot, &error)) << error;
                reference = std::move(plain);
            } else {
                continue;
            }
            received.push_back(std::move(r));
        }
    }

    bool accepted() const { return reply && reply->ok; }
    /// Control arrays of this opcode received so far.
    std::vector<Array> controls(NetProtocol::Ctrl code) const {
        std::vector<Array> out;
        for (const Received& r : received) {
            if (r.kind == Received::CONTROL && NetControl::opcode(r.control) == code) {
                out.push_back(r.control);
            }
        }
        return out;
    }
    std::vector<const NetSnapshot*> snapshots() const {
        std::vector<const NetSnapshot*> out;
        for (const Received& r : received) {
            if (r.kind == Received::SNAPSHOT) out.push_back(&r.snapshot);
        }
        return out;
    }
    /// The index in `received` of the first item of this kind (and opcode), or -1.
    int first(Received::Kind kind, std::optional<NetProtocol::Ctrl> code = std::nullopt) const {
        for (size_t i = 0; i < received.size(); ++i) {
            if (received[i].kind != kind) continue;
            if (code && NetControl::opcode(received[i].control) != code) continue;
            return static_cast<int>(i);
        }
        return -1;
    }

    std::shared_ptr<WebSocketConnection> ws;
    std::optional<NetLogin::Reply> reply;
    std::vector<Received> received;
    bool reading = true;
    /// Logs in as a client that reads payloads deflated against the dictionary.
    bool dictionary_packing = false;
    /// The last snapshot, unpacked.
    Bytes reference;
};

class RoomRig {
public:
    explicit RoomRig(int max_players = 2) {
        register_engine_classes();
        register_game_classes();
        graph.set_clock([this] { return clock_usec; });
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        if (AudioManager* audio = Services::of(graph).audio_manager()) audio->set_silent(true);
        net = Net::of(graph);
        std::string error;
        EXPECT_TRUE(net->host(0, "test", max_players, &error)) << error;
        server = net->server();
        graph.step_physics();
    }

    std::string url() const {
        return "ws://127.0.0.1:" + std::to_string(server->port()) + "/ws?code=TEST&v=2";
    }
    TestPeer& peer(WebSocketLimits limits = WebSocketLimits::client()) {
        peers.push_back(std::make_unique<TestPeer>(url(), limits));
        return *peers.back();
    }

    /// One frame of `seconds` on the room's clock (at most one physics step of real work).
    void frame(double seconds = 1.0 / 60.0) {
        clock_usec += static_cast<uint64_t>(seconds * 1e6);
        graph.step_frame(seconds);
        NetPoll::wait(0.001);
        // Every handler that is ready, so what was sent in this frame has arrived.
        for (int i = 0; i < 64 && NetPoll::poll() > 0; ++i) {
        }
        for (auto& p : peers) p->pump();
    }
    /// Runs the network alone (no frame) until `done`, for what is still on its way.
    bool settle(const std::function<bool()>& done, int max_rounds = 1000) {
        for (int i = 0; i < max_rounds && !done(); ++i) {
            NetPoll::wait(0.002);
            for (auto& p : peers) p->pump();
        }
        return done();
    }
    bool run_until(const std::function<bool()>& done, int max_frames = 2000) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    /// A peer that logged in and was accepted.
    TestPeer& joined(const std::string& token = "") {
        TestPeer& p = peer();
        EXPECT_TRUE(run_until([&] { return p.ws->is_open(); }));
        p.login("TEST", token);
        EXPECT_TRUE(run_until([&] { return p.reply.has_value(); }));
        EXPECT_TRUE(p.accepted());
        return p;
    }
    NetSlot& slot(int index) { return server->slots[static_cast<size_t>(index)]; }

    TempUserDir user;
    LogCapture log;
    uint64_t clock_usec = 1'000'000;
    SceneGraph graph;
    Net* net = nullptr;
    NetServer* server = nullptr;
    std::vector<std::unique_ptr<TestPeer>> peers;
};

}  // namespace tarvik::testing
