// NetLoginGate: the room server's door. It listens for connections and holds each one until its
// login: a connection has a limited time to send its first message, which must be a LOGIN
// request for this room that finds a seat (the slot its token names, else the first free one,
// and a free one only in the lobby). An accepted login leaves the gate as an admission with its
// seat and token; a refused one is answered and left to expire, holding nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

class WebSocketConnection;
class WebSocketServer;
struct NetSlot;

class NetLoginGate {
public:
    /// A connection must send an acceptable login within this many seconds.
    static constexpr double LOGIN_TIMEOUT = 10.0;
    /// Connections waiting for their login at once; more are closed on arrival.
    static constexpr size_t MAX_PENDING_LOGINS = 32;
    /// Widest view a login may report.
    static constexpr double MAX_SLOT_WIDTH = 4096.0;
    static constexpr const char* CLOSE_LOGIN_TIMEOUT = "login timed out";

    /// The first message of a waiting connection, taken out of the gate.
    struct Arrival {
        std::shared_ptr<WebSocketConnection> connection;
        Bytes message;
    };
    /// A login accepted and answered: from now on the connection counts as established.
    struct Admission {
        std::shared_ptr<WebSocketConnection> connection;
        int slot = -1;
        /// The seat's token: the one it held, or a new one.
        std::string token;
        /// The reported view width, clamped to 0 .. MAX_SLOT_WIDTH.
        double width = 0.0;
        /// The player options of Net::SLOT_OPTIONS the request carried.
        Dictionary options;
        /// How the client reads its event lists and snapshots packed.
        NetProtocol::Packing packing = NetProtocol::Packing::DEFLATE;
    };

    /// `room_code` is the code a login must name, in upper case.
    explicit NetLoginGate(std::string room_code);
    ~NetLoginGate();

    const std::string& room_code() const { return _room_code; }
    /// Opens the WebSocket server on 127.0.0.1 and `port`; false with the reason in `error`.
    bool listen(int port, std::string* error);
    /// The port listened on (the system's choice when listen() was given 0); 0 before.
    int port() const;
    /// Admits every connection whose upgrade completed since the last call.
    void accept_new(double timeout);
    /// Holds `connection` until its login, for `timeout` seconds at most; closes it at once when
    /// MAX_PENDING_LOGINS already wait.
    void admit(std::shared_ptr<WebSocketConnection> connection, double timeout);
    /// The first message of every waiting connection that sent one, in order of arrival.
    /// Connections that closed are forgotten; what a refused one still sends is dropped.
    std::vector<Arrival> take_arrivals();
    /// Answers an arrival against the room's seats as they stand (`lobby`: no level started
    /// yet). Something other than a login closes the connection; a refusal is answered with its
    /// error key and held until it expires; an acceptance is answered with its seat and token.
    std::optional<Admission> decide(Arrival arrival, const std::vector<NetSlot>& slots, bool lobby);
    /// Connections that have not logged in yet, refused ones included.
    size_t waiting() const { return _waiting.size(); }

    /// Stops listening and closes every waiting connection with `reason`.
    void close(const std::string& reason);
    /// Every waiting connection has closed.
    bool all_closed() const;
    /// Forgets the waiting connections.
    void clear() { _waiting.clear(); }

    /// A new reconnect token: NetLogin::TOKEN_LENGTH lower-case hexadecimal digits from the
    /// system's secure random source; "" when there is none.
    static std::string new_token();

private:
    struct Waiting {
        std::shared_ptr<WebSocketConnection> connection;
        /// Answered with a refusal: waits for its expiry.
        bool refused = false;
    };

    static const NetSlot* _seat_for(const std::string& token, const std::vector<NetSlot>& slots);

    const std::string _room_code;
    std::unique_ptr<WebSocketServer> _socket;
    std::vector<Waiting> _waiting;
};

}  // namespace tarvik
