/*
 * Keeps new WebSocket connections in one vector, in order of admission, and turns their first
 * messages into accepted or refused logins. accept_new() hands each finished upgrade to admit(),
 * take_arrivals() moves out the connections whose message has come, and decide() answers them one
 * at a time. An entry is silent until its message is set, and only silent entries count against
 * the cap per source or make way. decide() reads the seats but changes none, so the caller has to
 * mark a seat taken before it decides the next arrival, or both could be given the same one.
 */
#include "game/net/net_login_gate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "engine/core/crypto_random.h"
#include "engine/core/log.h"
#include "engine/net/websocket.h"
#include "game/net/net.h"
#include "game/net/net_session.h"
#include "game/net/net_slot.h"
#include "game/wire/net_login.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

// An address as text, IPv4 or IPv6 (the gateway may pass an IPv6 network as "prefix::/64").
constexpr size_t MAX_SOURCE_LENGTH = 64;

bool is_address_text(const std::string& text) {
    // Only length and characters are tested, not whether the text forms an address: "a/b" passes,
    // while an empty text or one with a space does not. The value serves as a key that connections
    // are counted under.
    if (text.empty() || text.size() > MAX_SOURCE_LENGTH) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        // isxdigit is undefined for negative values, which a plain char above 0x7f can have, hence
        // the cast.
        return std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '/';
    });
}

// Only a gateway on this machine may say where a connection came from: a peer that reaches the
// room from elsewhere must not choose the source its connections are counted against.
bool is_loopback(const std::string& address) {
    // The last form is an IPv4 loopback address mapped into IPv6.
    return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
}

}  // namespace

NetLoginGate::NetLoginGate(std::string room_code) : _room_code(std::move(room_code)) {}

// Defined here because the header only declares WebSocketServer, and deleting it through the
// unique_ptr needs the complete type.
NetLoginGate::~NetLoginGate() = default;

bool NetLoginGate::listen(int port, std::string* error) {
    std::unique_ptr<WebSocketServer> socket = WebSocketServer::create(WebSocketLimits::server());
    std::string reason;
    if (!socket->listen("127.0.0.1", port, &reason)) {
        if (error != nullptr) *error = reason;
        return false;
    }
    // The server is kept only once it listens, so a failed call leaves _socket as it was.
    _socket = std::move(socket);
    return true;
}

int NetLoginGate::port() const {
    return _socket ? _socket->port() : 0;
}

void NetLoginGate::accept_new(double timeout) {
    if (!_socket) return;
    while (std::shared_ptr<WebSocketConnection> connection = _socket->accept()) {
        admit(std::move(connection), timeout);
    }
}

std::string NetLoginGate::source_of(const WebSocketConnection& connection) {
    const std::string& target = connection.request_target();
    const size_t query = target.find('?');
    if (query != std::string::npos && is_loopback(connection.remote_address())) {
        const std::string key = std::string(SOURCE_QUERY_KEY) + "=";
        size_t at = query + 1;
        // Walks the pairs between "&" signs. For "/ws?x=1&from=ab:1" the first pair spans 4 to 7
        // and does not match; the second starts at 8, its value at 13, which gives "ab:1".
        while (at < target.size()) {
            size_t end = target.find('&', at);
            if (end == std::string::npos) end = target.size();
            if (target.compare(at, key.size(), key) == 0 && at + key.size() <= end) {
                const std::string value = target.substr(at + key.size(), end - at - key.size());
                // A value that fails the test is passed over and a later pair may still match;
                // with none left the socket's own address counts.
                if (is_address_text(value)) return value;
            }
            at = end + 1;
        }
    }
    return connection.remote_address();
}

void NetLoginGate::admit(std::shared_ptr<WebSocketConnection> connection, double timeout) {
    if (!connection) return;
    // A login that has arrived already is taken in first, so it is never the one that makes way.
    _collect();
    // Must be read before the connection is moved into the vector below.
    std::string source = source_of(*connection);
    // A source with 4 silent connections gives up its own oldest, even when the gate is nearly
    // empty. Below that, a newcomer gets in freely while fewer than 32 wait, and otherwise
    // displaces one of the heaviest source. If all 32 have sent their message nobody can make way,
    // and the newcomer is closed.
    const bool placed = _silent_of(source) < MAX_PENDING_PER_SOURCE
                            ? _waiting.size() < MAX_PENDING_LOGINS || _make_way(nullptr)
                            : _make_way(&source);
    if (!placed) {
        connection->close(CLOSE_MADE_WAY);
        return;
    }
    // The connection runs its own timer. The gate notices an expiry when _collect() finds the
    // connection closed, and decide() cancels the timer on acceptance.
    connection->expire_after(timeout, CLOSE_LOGIN_TIMEOUT);
    _waiting.push_back(Waiting{std::move(connection), std::move(source), std::nullopt});
}

size_t NetLoginGate::_silent_of(const std::string& source) const {
    return static_cast<size_t>(std::count_if(
        _waiting.begin(), _waiting.end(),
        [&](const Waiting& waiting) { return !waiting.message && waiting.source == source; }));
}

bool NetLoginGate::_make_way(const std::string* source) {
    std::string from = source != nullptr ? *source : "";
    if (source == nullptr) {
        // The source holding the most silent connections; the first such in age order.
        size_t most = 0;
        for (const Waiting& waiting : _waiting) {
            if (waiting.message) continue;
            const size_t count = _silent_of(waiting.source);
            // Strictly greater, so a tie goes to the source met first: with silent entries A, B,
            // B, A both count 2 and A is chosen.
            if (count > most) {
                most = count;
                from = waiting.source;
            }
        }
        if (most == 0) return false;
    }
    // The vector keeps the order of admission: the first silent one of the source is the oldest.
    for (size_t i = 0; i < _waiting.size(); ++i) {
        Waiting& waiting = _waiting[i];
        if (waiting.message || waiting.source != from) continue;
        waiting.connection->close(CLOSE_MADE_WAY);
        // Erasing in place keeps the others in order of age, which the search for the oldest
        // relies on.
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void NetLoginGate::_collect() {
    for (size_t i = 0; i < _waiting.size();) {
        Waiting& waiting = _waiting[i];
        // A closed connection is dropped even if its login had come: there is nobody left to
        // answer. The index stays, as the next entry has moved into its place.
        if (waiting.connection->is_closed()) {
            _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Bytes message;
        // Only the first message is taken; whatever follows stays unread in the connection for
        // whoever takes it over.
        if (!waiting.message && waiting.connection->receive(message)) {
            waiting.message = std::move(message);
        }
        ++i;
    }
}

std::vector<NetLoginGate::Arrival> NetLoginGate::take_arrivals() {
    _collect();
    std::vector<Arrival> arrivals;
    for (size_t i = 0; i < _waiting.size();) {
        Waiting& waiting = _waiting[i];
        if (!waiting.message) {
            ++i;
            continue;
        }
        // The results come in order of admission, not in the order the messages came in. The entry
        // is erased at once because its connection and message have been moved out.
        arrivals.push_back(Arrival{std::move(waiting.connection), std::move(*waiting.message)});
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return arrivals;
}

// The seat a token names, else the first free one.
const NetSlot* NetLoginGate::_seat_for(const std::string& token,
                                       const std::vector<NetSlot>& slots) {
    // Without this test an empty token would match a slot whose token is empty too.
    if (!token.empty()) {
        for (const NetSlot& slot : slots) {
            // A taken slot matches as well, which is how a returning player gets its seat back. A
            // token that matches nothing is not an error: the login is treated like one without a
            // token.
            if (slot.token == token) return &slot;
        }
    }
    for (const NetSlot& slot : slots) {
        if (!slot.taken()) return &slot;
    }
    return nullptr;
}

std::optional<NetLoginGate::Admission> NetLoginGate::decide(Arrival arrival,
                                                            const std::vector<NetSlot>& slots,
                                                            bool lobby) {
    WebSocketConnection& connection = *arrival.connection;
    const uint32_t peer = connection.peer_id();
    NetSession::Endpoint endpoint{};
    const uint8_t* payload = nullptr;
    size_t size = 0;
    if (!NetSession::unframe(arrival.message, endpoint, payload, size) ||
        endpoint != NetSession::Endpoint::LOGIN) {
        connection.close("a login was expected");
        return std::nullopt;
    }
    NetLogin::Request request;
    std::string error = NetLogin::read_request(payload, size, Net::SLOT_OPTIONS, request);
    const NetSlot* slot = nullptr;
    // The first error found is kept, so a login for another room is refused before the seats are
    // looked at and learns nothing about them.
    if (error.empty() && request.room != _room_code) error = NetProtocol::ERROR_ROOM;
    if (error.empty()) {
        slot = _seat_for(request.token, slots);
        if (slot == nullptr) {
            error = NetProtocol::ERROR_FULL;
        } else if (!slot->taken() && !lobby) {
            // Reached when a run is on and the seat found is free. A taken seat found by its token
            // passes at any time, and with no free seat and no matching token the answer is
            // ERROR_FULL instead.
            error = NetProtocol::ERROR_IN_GAME;
        }
    }
    NetLogin::Reply reply;
    if (!error.empty()) {
        reply.error = error;
        connection.send(
            NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_reply(reply)));
        Log::print("peer %u refused: %s", peer, error.c_str());
        // The reply leaves before the close: the peer learns why, and holds no place meanwhile.
        connection.close(CLOSE_REFUSED);
        return std::nullopt;
    }
    // A returning player keeps its token and can reconnect with it again; a free seat gets a new
    // one, even if the request's token matched it.
    std::string token = slot->taken() ? slot->token : new_token();
    if (token.empty()) {
        connection.close("no token could be made");
        return std::nullopt;
    }
    reply.ok = true;
    reply.slot = slot->index;
    reply.token = token;
    reply.room = _room_code;
    // A login whose reply cannot even be sent takes nothing.
    if (!connection.send(
            NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_reply(reply)))) {
        return std::nullopt;
    }
    // Without this the timer set in admit() would close an accepted player's connection.
    connection.cancel_expiry();
    Admission admission;
    admission.connection = std::move(arrival.connection);
    admission.slot = slot->index;
    admission.token = std::move(token);
    // A reported -5 becomes 0 and 9000 becomes 4096.
    admission.width = std::clamp(request.width, 0.0, MAX_SLOT_WIDTH);
    admission.options = std::move(request.options);
    admission.packing = request.reads_dictionary_packing ? NetProtocol::Packing::DICTIONARY
                                                         : NetProtocol::Packing::DEFLATE;
    return admission;
}

void NetLoginGate::close(const std::string& reason) {
    // Listening stops before the waiting connections are closed. Their entries remain, so that
    // all_closed() can watch them finish until clear() drops them.
    if (_socket) _socket->stop();
    for (Waiting& waiting : _waiting) {
        if (waiting.connection) waiting.connection->close(reason);
    }
}

bool NetLoginGate::all_closed() const {
    // Connections already handed out by take_arrivals() are not covered, and with none waiting the
    // answer is true.
    return std::all_of(_waiting.begin(), _waiting.end(), [](const Waiting& waiting) {
        return !waiting.connection || waiting.connection->is_closed();
    });
}

std::string NetLoginGate::new_token() {
    // Each byte becomes two hexadecimal digits, so half the token's length is enough.
    uint8_t bytes[NetLogin::TOKEN_LENGTH / 2];
    if (!crypto_random_bytes(bytes, sizeof bytes)) {
        Log::error("NetLoginGate: no secure random source for a reconnect token");
        return "";
    }
    std::string token;
    // Two digits and the terminating zero that snprintf writes.
    char hex[3];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        token += hex;
    }
    return token;
}

}  // namespace tarvik
