// GatewayCore: the gateway's state shared by its HTTP sessions, tunnels and rooms (internal to
// the gateway; see gateway.h). The sessions hold it by shared pointer so their handlers can
// run after the Gateway object is gone.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/gateway/gateway.h"
#include "tools/gateway/gateway_code_throttle.h"
#include "tools/gateway/gateway_static_files.h"
#include "tools/gateway/room_process.h"

namespace tarvik {

/// One answer of the gateway's HTTP side.
struct GatewayAnswer {
    int status = 200;
    std::string content_type = "text/plain; charset=utf-8";
    std::string body;
};

struct GatewayRoom {
    enum class Phase { STARTING, READY };

    std::string code;
    std::string owner_address;
    int port = 0;
    int attempts = 0;
    Phase phase = Phase::STARTING;
    std::unique_ptr<RoomProcess> process;
    double started_at = 0.0;
    double last_heartbeat = 0.0;
    /// Creators waiting for the room's code.
    std::vector<std::function<void(const GatewayAnswer&)>> waiting;
};

class GatewayCore : public std::enable_shared_from_this<GatewayCore> {
public:
    explicit GatewayCore(GatewaySettings settings_);
    ~GatewayCore();

    double now() const;
    // Rooms (gateway.cpp).
    void create_room(const std::string& address, std::function<void(const GatewayAnswer&)> reply);
    void supervise();
    void end_all_rooms();
    std::shared_ptr<GatewayRoom> find_room(const std::string& code) const;
    // HTTP (gateway_http.cpp).
    void accept_next();
    /// Out of file descriptors: refuses what waits to be accepted and accepts again later.
    void shed_and_pause();

    /// Counted per address while a session or tunnel of it is open.
    bool admit(const std::string& address);
    void release(const std::string& address);

    GatewaySettings settings;
    boost::asio::ip::tcp::acceptor acceptor;
    bool listening = false;
    /// Null: plain connections.
    std::unique_ptr<boost::asio::ssl::context> tls;
    GatewayStaticFiles static_files;
    /// Held open so that, with every other descriptor taken, one is left to refuse with.
    int spare_descriptor = -1;
    double last_shed_log = -1e9;
    boost::asio::steady_timer accept_pause;
    std::map<std::string, std::shared_ptr<GatewayRoom>> rooms;
    /// Processes of rooms taken off the table that are still ending.
    struct Ending {
        std::string code;
        std::unique_ptr<RoomProcess> process;
        double since = 0.0;
    };
    std::vector<Ending> ending;
    std::map<std::string, int> connections_by_address;
    GatewayCodeThrottle code_throttle;

private:
    bool _launch(GatewayRoom& room);
    void _remove(const std::string& code, const char* why, const GatewayAnswer* answer);
    std::string _new_code();
    std::chrono::steady_clock::time_point _epoch = std::chrono::steady_clock::now();
};

}  // namespace tarvik
