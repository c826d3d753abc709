// NetLoginGate: the room server's door. It listens for connections and holds each one until its
// login: a connection has a limited time to send its first message, which must be a LOGIN
// request for this room that finds a seat (the slot its token names, else the first free one,
// and a free one only in the lobby). An accepted login leaves the gate as an admission with its
// seat and token; a refused one is answered and closed.
//
// Strangers who never log in must not keep a player out: each source address has a few places
// of its own among the waiting connections, and a newcomer past a cap takes the place of the
// oldest silent connection (its source's own, else one of the source holding the most), so a
// returning player always gets a turn to send its login. A connection whose login has arrived
// is never the one that makes way.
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
    /// Connections waiting for their login at once; past it a newcomer takes a silent one's place.
    static constexpr size_t MAX_PENDING_LOGINS = 32;
    /// Connections of one source address waiting at once (two players behind one router, each
    /// with a reconnect under way); past it the source's oldest silent one makes way.
    static constexpr size_t MAX_PENDING_PER_SOURCE = 4;
    static constexpr const char* CLOSE_MADE_WAY = "too many logins at once";
    static constexpr const char* CLOSE_REFUSED = "login refused";
    /// The query key with which the gateway passes on the address a tunnelled player came from.
    static constexpr const char* SOURCE_QUERY_KEY = "from";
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
    /// Holds `connection` until its login, for `timeout` seconds at most. Past a cap the oldest
    /// silent connection of its source, else of the source holding the most, is closed for it.
    void admit(std::shared_ptr<WebSocketConnection> connection, double timeout);
    /// The first message of every waiting connection that sent one, in order of arrival.
    /// Connections that closed are forgotten.
    std::vector<Arrival> take_arrivals();
    /// Answers an arrival against the room's seats as they stand (`lobby`: no level started
    /// yet). Something other than a login closes the connection; a refusal is answered with its
    /// error key, then closed; an acceptance is answered with its seat and token.
    std::optional<Admission> decide(Arrival arrival, const std::vector<NetSlot>& slots, bool lobby);
    /// Connections that have not logged in yet.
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
    /// Whom a connection counts against: the address the gateway passed on in the upgrade's
    /// query (SOURCE_QUERY_KEY), else the socket's own peer address. The room listens on the
    /// loopback address only, so every socket it sees comes from this machine: a tunnelled one
    /// from the gateway, which alone knows the player's address.
    static std::string source_of(const WebSocketConnection& connection);

private:
    struct Waiting {
        std::shared_ptr<WebSocketConnection> connection;
        std::string source;
        /// The first message, once it came: the connection no longer makes way.
        std::optional<Bytes> message;
    };

    /// Forgets the closed connections and takes in the first message of the others.
    void _collect();
    /// Closes the oldest silent connection of `source` (null: of the source holding the most);
    /// false when there is none.
    bool _make_way(const std::string* source);
    size_t _silent_of(const std::string& source) const;

    static const NetSlot* _seat_for(const std::string& token, const std::vector<NetSlot>& slots);

    const std::string _room_code;
    std::unique_ptr<WebSocketServer> _socket;
    std::vector<Waiting> _waiting;
};

}  // namespace tarvik
