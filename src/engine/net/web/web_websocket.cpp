// The browser's WebSocketClient, on emscripten's WebSocket API. The browser owns the socket
// and its buffers, so three caps take the browser's shape: what waits to go out is the
// socket's bufferedAmount, the handshake has no HTTP answer to report (a refused upgrade reads
// as a connection that failed), and a page cannot stop reading, so a peer that floods past
// max_queued_in_bytes is dropped ("input queue full") where the desktop would stop reading.
// A page cannot send WebSocket pings nor see the browser's answers to the room's, so the read
// time-out rests on the room's own messages: its PONGs to the client's PINGs every 2 seconds in
// every phase after the login, and its snapshots during a run.
#include <emscripten/websocket.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/net/link_watch.h"
#include "engine/net/net_url.h"
#include "engine/net/session_websocket_connection.h"
#include "engine/net/web/web_address.h"
#include "engine/net/web/web_net_reactor.h"
#include "engine/net/websocket.h"

namespace tarvik {

namespace {

// A close frame carries at most 123 bytes of reason; the browser refuses a longer one.
constexpr size_t MAX_CLOSE_REASON = 123;
// The only code a page may send besides 3000-4999; the reason text says the rest.
constexpr unsigned short CLOSE_NORMAL = 1000;

std::string close_reason_frame(const std::string& reason) {
    if (reason.size() <= MAX_CLOSE_REASON) return reason;
    size_t size = MAX_CLOSE_REASON;
    // Never cut a UTF-8 sequence: the browser refuses a reason that is not valid UTF-8.
    while (size > 0 && (static_cast<unsigned char>(reason[size]) & 0xC0) == 0x80) --size;
    return reason.substr(0, size);
}

std::string describe_close_code(unsigned short code, bool was_open) {
    switch (code) {
        case 1000:
            return "closed";
        case 1001:
            return "going away";
        case 1006:
            // The browser hides why: a refused upgrade, a refused or lost connection.
            return was_open ? "connection lost" : "could not connect";
        case 1008:
            return "policy violation";
        case 1009:
            return "message too large";
        default:
            return "closed (code " + std::to_string(code) + ")";
    }
}

class WebWebSocketSession : public std::enable_shared_from_this<WebWebSocketSession> {
public:
    explicit WebWebSocketSession(const WebSocketLimits& limits)
        : _limits(limits), _watch(limits.ping_interval_seconds, limits.silence_limit_seconds) {}

    void start(const NetUrl& url, double timeout_seconds);
    void fail_now(const std::string& reason) {
        _set_reason(reason);
        _state = WebSocketState::CLOSED;
    }

    /// A client's one peer is the server.
    uint32_t peer_id() const { return 1; }
    WebSocketState state() const { return _state; }
    bool send(const uint8_t* data, size_t size);
    bool receive(Bytes& message);
    void close(const std::string& reason);
    const std::string& close_reason() const { return _close_reason; }
    /// The browser tells a page nothing of a refused upgrade's answer.
    int refusal_status() const { return 0; }
    void expire_after(double seconds, const std::string& reason);
    void cancel_expiry() { ++_expiry_generation; }
    size_t queued_out_bytes() const;
    /// The browser's bufferedAmount is all a page can see of what has not left.
    size_t backlog_bytes() const { return queued_out_bytes(); }
    // The browser sends each message as it comes.
    void hold_sends() {}
    void release_sends() {}
    uint64_t bytes_sent() const;
    uint64_t bytes_received() const { return _received; }
    const std::string& remote_address() const { return _remote_address; }
    const std::string& request_target() const { return _target; }

private:
    static EM_BOOL _opened(int, const EmscriptenWebSocketOpenEvent* event, void*);
    static EM_BOOL _message(int, const EmscriptenWebSocketMessageEvent* event, void*);
    static EM_BOOL _closed(int, const EmscriptenWebSocketCloseEvent* event, void*);
    /// The sessions whose browser socket is still open, by socket: they live until it closes,
    /// whether or not the game still holds them.
    static std::map<int, std::shared_ptr<WebWebSocketSession>>& _live();
    static std::shared_ptr<WebWebSocketSession> _find(int socket);

    void _on_open();
    void _on_message(Bytes message);
    void _on_close(unsigned short code, const std::string& reason);
    /// Drops the room once nothing has come from it for LinkWatch's silence limit.
    void _watch_next();
    /// Ends the connection now, as the transport: CLOSED with `reason`.
    void _drop(const std::string& reason);
    void _close_socket(const std::string& reason);
    unsigned long long _buffered() const;
    void _set_reason(const std::string& reason) {
        if (_close_reason.empty()) _close_reason = reason;
    }

    WebSocketLimits _limits;
    int _socket = 0;
    bool _close_started = false;
    WebSocketState _state = WebSocketState::CONNECTING;
    std::string _close_reason;
    std::string _host;
    std::string _remote_address;
    std::string _target;
    std::deque<Bytes> _inbox;
    size_t _queued_in = 0;
    /// Payload handed to the browser; what it has not sent yet is its bufferedAmount.
    uint64_t _handed = 0;
    uint64_t _sent_when_released = 0;
    uint64_t _received = 0;
    uint64_t _expiry_generation = 0;
    LinkWatch _watch;
};

std::map<int, std::shared_ptr<WebWebSocketSession>>& WebWebSocketSession::_live() {
    static std::map<int, std::shared_ptr<WebWebSocketSession>> sessions;
    return sessions;
}

std::shared_ptr<WebWebSocketSession> WebWebSocketSession::_find(int socket) {
    const auto found = _live().find(socket);
    return found == _live().end() ? nullptr : found->second;
}

void WebWebSocketSession::start(const NetUrl& url, double timeout_seconds) {
    _target = url.target;
    _host = url.host;
    if (!is_plain_web_host(url.host)) return fail_now("bad host");
    if (!emscripten_websocket_is_supported()) return fail_now("this browser has no WebSocket");
    const std::string address =
        url.scheme + "://" + url.host + ":" + std::to_string(url.port) + url.target;
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = address.c_str();
    attributes.createOnMainThread = EM_TRUE;
    const int socket = emscripten_websocket_new(&attributes);
    if (socket <= 0) return fail_now("the browser refused to open a WebSocket");
    _socket = socket;
    _live()[socket] = shared_from_this();
    emscripten_websocket_set_onopen_callback(socket, nullptr, &_opened);
    emscripten_websocket_set_onmessage_callback(socket, nullptr, &_message);
    emscripten_websocket_set_onclose_callback(socket, nullptr, &_closed);
    // The browser gives the connect and the upgrade as one step, so one time-out covers both.
    expire_after(std::min(timeout_seconds, _limits.handshake_timeout_seconds),
                 "connection time-out");
}

EM_BOOL WebWebSocketSession::_opened(int, const EmscriptenWebSocketOpenEvent* event, void*) {
    if (auto session = _find(event->socket))
        WebNetReactor::post([session] { session->_on_open(); });
    return EM_TRUE;
}

EM_BOOL WebWebSocketSession::_message(int, const EmscriptenWebSocketMessageEvent* event, void*) {
    auto session = _find(event->socket);
    if (!session) return EM_TRUE;
    // The browser frees the bytes once we return; a text message carries a closing zero.
    size_t size = event->numBytes;
    if (event->isText && size > 0) --size;
    Bytes message(event->data, event->data + size);
    WebNetReactor::post([session, message = std::move(message)]() mutable {
        session->_on_message(std::move(message));
    });
    return EM_TRUE;
}

EM_BOOL WebWebSocketSession::_closed(int, const EmscriptenWebSocketCloseEvent* event, void*) {
    const int socket = event->socket;
    auto session = _find(socket);
    if (!session) return EM_TRUE;
    const unsigned short code = event->code;
    const std::string reason(event->reason);
    WebNetReactor::post([session, code, reason] { session->_on_close(code, reason); });
    return EM_TRUE;
}

void WebWebSocketSession::_on_open() {
    if (_state != WebSocketState::CONNECTING) return;
    cancel_expiry();
    // The browser does not tell a page the peer's address; the host it asked for stands in.
    _remote_address = _host;
    _state = WebSocketState::OPEN;
    _watch.start(WebNetReactor::now());
    _watch_next();
}

void WebWebSocketSession::_watch_next() {
    std::weak_ptr<WebWebSocketSession> weak = shared_from_this();
    WebNetReactor::after(_watch.ping_interval(), [weak] {
        auto self = weak.lock();
        if (!self || self->_state == WebSocketState::CLOSED) return;
        if (self->_watch.check(WebNetReactor::now()) == LinkWatch::Verdict::SILENT) {
            self->_drop(self->_watch.reason());
            return;
        }
        self->_watch_next();
    });
}

void WebWebSocketSession::_on_message(Bytes message) {
    if (_state != WebSocketState::OPEN) return;
    _watch.heard(WebNetReactor::now());
    if (message.size() > _limits.max_message_in_bytes) return _drop("message too large");
    if (_queued_in >= _limits.max_queued_in_bytes) return _drop("input queue full");
    _queued_in += message.size();
    _received += message.size();
    _inbox.push_back(std::move(message));
}

void WebWebSocketSession::_on_close(unsigned short code, const std::string& reason) {
    _set_reason(reason.empty() ? describe_close_code(code, _state != WebSocketState::CONNECTING)
                               : reason);
    _sent_when_released = bytes_sent();
    _state = WebSocketState::CLOSED;
    ++_expiry_generation;
    const int socket = _socket;
    _socket = 0;
    emscripten_websocket_delete(socket);
    _live().erase(socket);
}

bool WebWebSocketSession::send(const uint8_t* data, size_t size) {
    if (_state != WebSocketState::OPEN) return false;
    if (_buffered() + size > _limits.max_queued_out_bytes) {
        _drop("output queue full");
        return false;
    }
    const EMSCRIPTEN_RESULT result =
        emscripten_websocket_send_binary(_socket, const_cast<uint8_t*>(data), size);
    if (result != EMSCRIPTEN_RESULT_SUCCESS) {
        _drop("the browser refused to send");
        return false;
    }
    _handed += size;
    return true;
}

bool WebWebSocketSession::receive(Bytes& message) {
    if (_inbox.empty()) return false;
    message = std::move(_inbox.front());
    _inbox.pop_front();
    _queued_in -= message.size();
    return true;
}

void WebWebSocketSession::close(const std::string& reason) {
    if (_state == WebSocketState::CLOSED || _state == WebSocketState::CLOSING) return;
    if (_state == WebSocketState::CONNECTING) return _drop(reason);
    _set_reason(reason);
    cancel_expiry();
    // The browser sends what it holds before the close frame, then waits for the peer's.
    _state = WebSocketState::CLOSING;
    _close_socket(_close_reason);
}

void WebWebSocketSession::_drop(const std::string& reason) {
    _set_reason(reason);
    _sent_when_released = bytes_sent();
    _state = WebSocketState::CLOSED;
    ++_expiry_generation;
    _close_socket(_close_reason);
}

void WebWebSocketSession::_close_socket(const std::string& reason) {
    if (_socket == 0 || _close_started) return;
    _close_started = true;
    emscripten_websocket_close(_socket, CLOSE_NORMAL, close_reason_frame(reason).c_str());
}

void WebWebSocketSession::expire_after(double seconds, const std::string& reason) {
    if (_state == WebSocketState::CLOSED) return;
    const uint64_t generation = ++_expiry_generation;
    std::weak_ptr<WebWebSocketSession> weak = shared_from_this();
    WebNetReactor::after(seconds, [weak, generation, reason] {
        auto self = weak.lock();
        if (!self || generation != self->_expiry_generation) return;
        self->close(reason);
    });
}

unsigned long long WebWebSocketSession::_buffered() const {
    unsigned long long buffered = 0;
    if (_socket != 0) emscripten_websocket_get_buffered_amount(_socket, &buffered);
    return buffered;
}

size_t WebWebSocketSession::queued_out_bytes() const {
    if (_state != WebSocketState::OPEN && _state != WebSocketState::CLOSING) return 0;
    return static_cast<size_t>(_buffered());
}

uint64_t WebWebSocketSession::bytes_sent() const {
    if (_state == WebSocketState::CLOSED) return _sent_when_released;
    return _handed - std::min<uint64_t>(_handed, _buffered());
}

/// What the game holds: closes the session when released.

}  // namespace

// The room server runs on the desktop only: a page cannot listen.
std::unique_ptr<WebSocketServer> WebSocketServer::create(const WebSocketLimits&) {
    Log::error("WebSocketServer: a browser page cannot listen for connections");
    return nullptr;
}

std::shared_ptr<WebSocketConnection> WebSocketClient::connect(const std::string& url,
                                                              double timeout_seconds,
                                                              const WebSocketLimits& limits) {
    auto session = std::make_shared<WebWebSocketSession>(limits);
    NetUrl parsed;
    std::string error;
    if (!NetUrl::parse(url, parsed, &error) || !parsed.is_websocket()) {
        session->fail_now(error.empty() ? "not a ws:// or wss:// address" : error);
    } else {
        session->start(parsed, timeout_seconds);
    }
    return std::make_shared<SessionWebSocketConnection<WebWebSocketSession>>(std::move(session));
}

}  // namespace tarvik
