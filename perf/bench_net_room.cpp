// Cost of one room-server tick of the third level with two players connected over loopback:
// the simulation, the input jitter buffer, the event lists and, every third tick, the world
// capture and both clients' snapshots. The counters p50_us and p99_us are the percentiles of
// the ticks alone; the benchmark's own time also holds the clients' reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_input.h"
#include "game/game_services.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"
#include "game/wire/net_input_packet.h"
#include "game/wire/net_login.h"

namespace tarvik {
namespace {

struct BenchPeer {
    std::shared_ptr<WebSocketConnection> ws;
    bool accepted = false;
    bool started = false;
    uint64_t bytes = 0;

    void drain() {
        Bytes message;
        while (ws && ws->receive(message)) {
            bytes += message.size();
            if (message.empty()) continue;
            const auto endpoint = static_cast<NetSession::Endpoint>(message[0]);
            if (endpoint == NetSession::Endpoint::LOGIN) accepted = true;
            if (endpoint == NetSession::Endpoint::S_CONTROL) {
                const Array control = NetControl::decode(message.data() + 1, message.size() - 1);
                if (NetControl::opcode(control) == NetProtocol::Ctrl::START) started = true;
            }
        }
    }
};

// `dictionary`: the clients read payloads deflated against the preset dictionary and their last
// snapshot, as this release's do; without, they are older clients, whose payloads are deflated
// each on its own.
void room_tick(benchmark::State& state, bool dictionary) {
    register_engine_classes();
    register_game_classes();
    SceneGraph graph;
    DefaultInputMap::install(Input::of(graph));
    install_scene_loader(graph);
    install_game_services(graph, CommandLine());
    if (AudioManager* audio = Services::of(graph).audio_manager()) audio->set_silent(true);
    Net* net = Net::of(graph);
    std::string error;
    if (!net->host(0, "BENCH", 2, &error)) {
        state.SkipWithError(("cannot listen: " + error).c_str());
        return;
    }
    NetServer* server = net->server();
    const std::string url = "ws://127.0.0.1:" + std::to_string(server->port()) + "/ws";
    std::vector<BenchPeer> peers(2);
    const auto pump = [&](int frames, auto&& done) {
        for (int i = 0; i < frames && !done(); ++i) {
            graph.step_frame(SceneGraph::PHYSICS_DELTA);
            NetPoll::wait(0.001);
            for (BenchPeer& p : peers) p.drain();
        }
        return done();
    };
    for (BenchPeer& p : peers) {
        p.ws = WebSocketClient::connect(url, 5.0);
        pump(2000, [&] { return p.ws->is_open(); });
        NetLogin::Request request;
        request.room = "BENCH";
        request.width = 480.0;
        request.reads_dictionary_packing = dictionary;
        p.ws->send(
            NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_request(request)));
        if (!pump(2000, [&] { return p.accepted; })) {
            state.SkipWithError("a login was not accepted");
            return;
        }
    }
    server->start_level("level3", true);
    if (!pump(20000, [&] { return server->level() != nullptr; })) {
        state.SkipWithError("the third level did not load");
        return;
    }
    for (BenchPeer& p : peers) {
        p.ws->send(NetSession::frame(NetSession::Endpoint::C_CONTROL,
                                     NetControl::encode(NetControl::level_ready())));
    }
    if (!pump(2000, [&] { return peers[0].started && peers[1].started; })) {
        state.SkipWithError("the run did not start");
        return;
    }

    uint32_t client_tick = 1;
    uint64_t step = 0;
    const auto feed = [&] {
        // Run right and back, firing half the time, two frames a packet as clients send them.
        if (step % 2 == 0) {
            const float axis = (step / 240) % 2 == 0 ? 1.0f : -1.0f;
            const uint32_t buttons = step % 8 < 4 ? uint32_t{PlayerInput::FIRE} : 0u;
            const uint32_t frame = PlayerInput::encode(buttons, axis, 0.0f);
            const Bytes packet =
                NetInputPacket::write(client_tick, std::vector<uint32_t>{frame, frame});
            for (const NetSlot& slot : server->slots) {
                server->on_inputs(slot.peer, packet.data(), packet.size());
            }
            client_tick += 2;
        }
        ++step;
    };
    for (int i = 0; i < 180; ++i) {
        feed();
        graph.step_physics();
        NetPoll::poll();
        for (BenchPeer& p : peers) p.drain();
    }
    std::vector<double> ticks;
    ticks.reserve(1 << 16);
    const uint64_t bytes_before = peers[0].bytes;
    for (auto _ : state) {
        feed();
        const uint64_t start = Clock::ticks_usec();
        graph.step_physics();
        ticks.push_back(static_cast<double>(Clock::ticks_usec() - start));
        NetPoll::poll();
        for (BenchPeer& p : peers) p.drain();
    }
    std::sort(ticks.begin(), ticks.end());
    const auto at = [&](double p) {
        return ticks.empty()
                   ? 0.0
                   : ticks[std::min(ticks.size() - 1,
                                    static_cast<size_t>(p * static_cast<double>(ticks.size())))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["entities"] = static_cast<double>(server->registry().size());
    // Bytes one client receives per second of play (60 ticks).
    state.counters["client_Bps"] = ticks.empty()
                                       ? 0.0
                                       : static_cast<double>(peers[0].bytes - bytes_before) * 60.0 /
                                             static_cast<double>(ticks.size());
}
void BM_RoomTick(benchmark::State& state) {
    room_tick(state, true);
}
BENCHMARK(BM_RoomTick)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_RoomTickOlderClients(benchmark::State& state) {
    room_tick(state, false);
}
BENCHMARK(BM_RoomTickOlderClients)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace tarvik
