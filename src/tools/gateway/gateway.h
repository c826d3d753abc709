// Gateway: creates rooms and forwards the players' connections to them. `POST /api/rooms`
// starts a room server process on a free local port and answers its code once the room
// listens; `GET /ws?code=XXXX&v=2` is handed, bytes unchanged, to that room's process; every
// other GET is a file of the web root. It supervises its rooms (ready line, heartbeat, exit)
// and runs on the transport's polled io_context, on one thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvik {

struct GatewayRoom;
class GatewayCore;

struct GatewaySettings {
    std::string listen_address = "127.0.0.1";
    int listen_port = 8080;
    /// Static files served at "/"; empty: none.
    std::string web_root;
    /// PEM certificate chain and unencrypted key: with both, every connection is TLS (https://
    /// and wss://); with neither, plain.
    std::string tls_cert_file;
    std::string tls_key_file;
    /// The room server program; started with `--server --headless --port=N --room=CODE`.
    std::string room_program;
    /// Arguments put before those.
    std::vector<std::string> room_program_args;
    /// The protocol version of the players' "v=" (the room's own version).
    int protocol_version = 2;
    int max_rooms = 32;
    int max_rooms_per_address = 4;
    int max_connections_per_address = 16;
    /// Start attempts of one room when its port turns out taken (exit code 1).
    int max_start_attempts = 5;
    double ready_timeout_seconds = 15.0;
    /// A room silent this long is taken for hung (it beats every 5 seconds).
    double heartbeat_timeout_seconds = 20.0;
    /// After SIGTERM a room gets this long before SIGKILL.
    double stop_grace_seconds = 5.0;
    /// A tunnel that nothing has come through, one way or the other, for this long is closed.
    /// Both ends ping every second and drop a peer silent for 6 s, so a live tunnel never
    /// waits this long, and the ends' own drop, which says why, normally comes first.
    double tunnel_silence_seconds = 7.0;
    /// Chooses a free local port; the default asks the system. Tests replace it.
    std::function<int()> pick_port;
};

class Gateway {
public:
    explicit Gateway(GatewaySettings settings);
    ~Gateway();

    /// Listens; false with the reason in `error` (also for a TLS certificate or key it cannot
    /// use).
    bool start(std::string* error);
    int port() const;
    /// Runs ready network work (waiting up to `max_seconds` for it) and supervises the rooms.
    void poll(double max_seconds);
    /// Stops listening, ends every room (SIGTERM, then SIGKILL after the grace) and waits for
    /// them.
    void shutdown();

    /// The codes of the rooms that are up, sorted.
    std::vector<std::string> room_codes() const;
    /// The process id of a room, or -1.
    int room_pid(const std::string& code) const;

    /// The process to start when none is set: the dedicated room server "tarvik-server" next
    /// to `self` when it is built, else the game "tarvik" (both take --server --headless).
    static std::string default_room_program(const std::string& self);

private:
    std::shared_ptr<GatewayCore> _core;
};

}  // namespace tarvik
