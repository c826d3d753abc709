// A stand-in for the room server, for the gateway's tests: it takes the room program's command
// line, listens on 127.0.0.1 like a room, prints the room's lines (ready, heartbeat, the
// statistics at the end) and echoes every WebSocket message back unchanged, except "target?",
// which it answers with the path and query of the connection's upgrade request.
//   --heartbeat=<seconds>  time between heartbeats (default 5)
//   --beats=<n>            stop beating after n heartbeats, as a hung room would (0: never)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"
#include "engine/platform/quit_signals.h"

int main(int argc, char** argv) {
    using namespace tarvik;
    int port = 7777;
    std::string room = "TEST";
    double heartbeat = 5.0;
    long beats_left = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--port=", 0) == 0) port = std::atoi(argv[i] + 7);
        if (arg.rfind("--room=", 0) == 0) room = std::string(arg.substr(7));
        if (arg.rfind("--heartbeat=", 0) == 0) heartbeat = std::atof(argv[i] + 12);
        if (arg.rfind("--beats=", 0) == 0) beats_left = std::atol(argv[i] + 8);
    }
    if (beats_left == 0) beats_left = -1;
    QuitSignals::install();
    auto server = WebSocketServer::create();
    std::string error;
    if (!server->listen("127.0.0.1", port, &error)) {
        std::fprintf(stderr, "room %s: cannot listen on %d (%s)\n", room.c_str(), port,
                     error.c_str());
        return 1;
    }
    std::printf("room %s listening on %d (max 2 players)\n", room.c_str(), port);
    std::fflush(stdout);
    std::vector<std::shared_ptr<WebSocketConnection>> peers;
    double next_beat = 0.0;
    const double start = static_cast<double>(Clock::ticks_usec()) / 1e6;
    while (!QuitSignals::quit_requested()) {
        NetPoll::wait(0.02);
        while (auto peer = server->accept()) peers.push_back(std::move(peer));
        Bytes message;
        for (auto& peer : peers) {
            while (peer->receive(message)) {
                if (message == Bytes{'t', 'a', 'r', 'g', 'e', 't', '?'}) {
                    const std::string& target = peer->request_target();
                    peer->send(Bytes(target.begin(), target.end()));
                    continue;
                }
                peer->send(message);
            }
        }
        std::erase_if(peers, [](const auto& peer) { return peer->is_closed(); });
        const double now = static_cast<double>(Clock::ticks_usec()) / 1e6 - start;
        if (beats_left != 0 && now >= next_beat) {
            std::printf("heartbeat\n");
            std::fflush(stdout);
            next_beat = now + heartbeat;
            if (beats_left > 0) --beats_left;
        }
    }
    for (auto& peer : peers) peer->close("room closing");
    for (int i = 0; i < 20; ++i) NetPoll::wait(0.01);
    std::printf("net_stats {\"bytes_in\": %llu}\n",
                static_cast<unsigned long long>(server->bytes_received()));
    std::fflush(stdout);
    return 0;
}
