// Cost of one room-server tick of the third level with two players connected over loopback:
// the simulation, the input jitter buffer, the event lists and, every third tick, the world
// capture and both clients' snapshots. The counters p50_us and p99_us are the percentiles of
// the ticks alone; the benchmark's own time also holds the clients' reading.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_socket_client.h"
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
#include "game/net/net_snapshot_stream.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"
#include "game/wire/net_input_packet.h"
#include "game/wire/net_login.h"

namespace tarvik {
namespace {

struct BenchPeer {
    // Read through the game's own sockets in the room's thread, or by a client of its own on
    // another thread.
    std::shared_ptr<WebSocketConnection> ws;
    std::unique_ptr<BenchSocketClient> threaded;
    bool accepted = false;
    bool started = false;
    uint64_t bytes = 0;

    bool send(const Bytes& message) {
        return threaded ? threaded->send(message) : ws->send(message);
    }

    void drain() {
        if (threaded) {
            for (const Bytes& message : threaded->take_kept()) read(message);
            return;
        }
        Bytes message;
        while (ws && ws->receive(message)) {
            bytes += message.size();
            read(message);
        }
    }

    void read(const Bytes& message) {
        if (message.empty()) return;
        const auto endpoint = static_cast<NetSession::Endpoint>(message[0]);
        if (endpoint == NetSession::Endpoint::LOGIN) accepted = true;
        if (endpoint == NetSession::Endpoint::S_CONTROL) {
            const Array control = NetControl::decode(message.data() + 1, message.size() - 1);
            if (NetControl::opcode(control) == NetProtocol::Ctrl::START) started = true;
        }
    }
};

// A room of the third level with two clients over loopback, started and played for three
// seconds, and the inputs both players send: run right and back, firing half the time.
struct BenchRoom {
    SceneGraph graph;
    NetServer* server = nullptr;
    std::vector<BenchPeer> peers = std::vector<BenchPeer>(2);
    uint32_t client_tick = 1;
    uint64_t step = 0;
    // The clients read payloads deflated against the preset dictionary and their last snapshot,
    // as this release's do; without, they are older clients, whose payloads are deflated each on
    // its own.
    bool dictionary = true;
    // The clients read on threads of their own, not in the room's polls.
    bool threaded_clients = false;

    // The reason it could not start, or empty.
    std::string open() {
        register_engine_classes();
        register_game_classes();
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        if (AudioManager* audio = Services::of(graph).audio_manager()) audio->set_silent(true);
        Net* net = Net::of(graph);
        std::string error;
        if (!net->host(0, "BENCH", 2, &error)) return "cannot listen: " + error;
        server = net->server();
        const std::string url = "ws://127.0.0.1:" + std::to_string(server->port()) + "/ws";
        for (BenchPeer& p : peers) {
            if (threaded_clients) {
                p.threaded = std::make_unique<BenchSocketClient>();
                // The upgrade is answered by the room's polls, so they run meanwhile.
                std::string why;
                bool opened = false;
                std::atomic<bool> finished{false};
                std::thread opener([&] {
                    opened =
                        p.threaded->open(static_cast<uint16_t>(server->port()), "/ws",
                                         {static_cast<uint8_t>(NetSession::Endpoint::LOGIN),
                                          static_cast<uint8_t>(NetSession::Endpoint::S_CONTROL)},
                                         5.0, &why);
                    finished = true;
                });
                pump(6000, [&] { return finished.load(); });
                opener.join();
                if (!opened) return "a client could not connect: " + why;
            } else {
                p.ws = WebSocketClient::connect(url, 5.0);
                pump(2000, [&] { return p.ws->is_open(); });
            }
            NetLogin::Request request;
            request.room = "BENCH";
            request.width = 480.0;
            request.reads_dictionary_packing = dictionary;
            p.send(
                NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_request(request)));
            if (!pump(2000, [&] { return p.accepted; })) return "a login was not accepted";
        }
        server->start_level("level3", true);
        if (!pump(20000, [&] { return server->level() != nullptr; }))
            return "the third level did not load";
        for (BenchPeer& p : peers) {
            p.send(NetSession::frame(NetSession::Endpoint::C_CONTROL,
                                     NetControl::encode(NetControl::level_ready())));
        }
        if (!pump(2000, [&] { return peers[0].started && peers[1].started; }))
            return "the run did not start";
        for (int i = 0; i < 180; ++i) {
            feed();
            graph.step_physics();
            exchange();
        }
        return {};
    }

    template <class F>
    bool pump(int frames, F&& done) {
        for (int i = 0; i < frames && !done(); ++i) {
            graph.step_frame(SceneGraph::PHYSICS_DELTA);
            NetPoll::wait(0.001);
            for (BenchPeer& p : peers) p.drain();
        }
        return done();
    }

    // Two frames a packet, as clients send them.
    void feed() {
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
    }

    void exchange() {
        NetPoll::poll();
        for (BenchPeer& p : peers) p.drain();
    }
};

double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(p * static_cast<double>(values.size())))];
}

void room_tick(benchmark::State& state, bool dictionary) {
    BenchRoom room;
    room.dictionary = dictionary;
    if (const std::string error = room.open(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ticks;
    ticks.reserve(1 << 16);
    const uint64_t bytes_before = room.peers[0].bytes;
    for (auto _ : state) {
        room.feed();
        const uint64_t start = Clock::ticks_usec();
        room.graph.step_physics();
        ticks.push_back(static_cast<double>(Clock::ticks_usec() - start));
        room.exchange();
    }
    const size_t count = ticks.size();
    state.counters["p50_us"] = percentile(ticks, 0.5);
    state.counters["p99_us"] = percentile(ticks, 0.99);
    state.counters["entities"] = static_cast<double>(room.server->registry().size());
    // Bytes one client receives per second of play (60 ticks).
    state.counters["client_Bps"] = count == 0
                                       ? 0.0
                                       : static_cast<double>(room.peers[0].bytes - bytes_before) *
                                             60.0 / static_cast<double>(count);
}
void BM_RoomTick(benchmark::State& state) {
    room_tick(state, true);
}
BENCHMARK(BM_RoomTick)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_RoomTickOlderClients(benchmark::State& state) {
    room_tick(state, false);
}
BENCHMARK(BM_RoomTickOlderClients)->Unit(benchmark::kMicrosecond)->Iterations(3000);

double thread_cpu_usec() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// The same room as a room server runs it: one tick every 1/60 s of wall time, idle between
// ticks, so each tick starts with whatever the rest of the machine left in the caches. The
// counters are the thread's CPU time per tick (the simulation and the server's socket work,
// with the kernel's loopback delivery to the clients); the clients read on threads of their
// own, as remote players would, and the ticks that carry snapshots are also counted apart.
// Five seconds of play.
void BM_RoomTickPaced(benchmark::State& state) {
    BenchRoom room;
    room.threaded_clients = true;
    if (const std::string error = room.open(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    using Wall = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(16'667);
    std::vector<double> ticks;
    ticks.reserve(1 << 12);
    // The ticks that sent the first client a snapshot, and the others, apart.
    double snapshot_total = 0.0;
    double other_total = 0.0;
    size_t snapshot_count = 0;
    const NetSnapshotStream& first = room.server->slots[0].stream;
    auto next = Wall::now();
    for (auto _ : state) {
        room.feed();
        const int64_t sent = first.snapshots_sent();
        const double start = thread_cpu_usec();
        room.graph.step_physics();
        NetPoll::poll();
        const double spent = thread_cpu_usec() - start;
        ticks.push_back(spent);
        if (first.snapshots_sent() != sent) {
            snapshot_total += spent;
            ++snapshot_count;
        } else {
            other_total += spent;
        }
        for (BenchPeer& p : room.peers) p.drain();
        next += period;
        std::this_thread::sleep_until(next);
    }
    const auto mean = [](double total, size_t count) {
        return count == 0 ? 0.0 : total / static_cast<double>(count);
    };
    state.counters["cpu_us_mean"] = mean(snapshot_total + other_total, ticks.size());
    state.counters["cpu_us_p50"] = percentile(ticks, 0.5);
    state.counters["cpu_us_p99"] = percentile(ticks, 0.99);
    state.counters["cpu_us_snapshot_ticks"] = mean(snapshot_total, snapshot_count);
    state.counters["cpu_us_other_ticks"] = mean(other_total, ticks.size() - snapshot_count);
}
BENCHMARK(BM_RoomTickPaced)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime();

}  // namespace
}  // namespace tarvik
