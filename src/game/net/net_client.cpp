// The client's connection: the socket, the login on it, the per-frame work, the loss of the
// connection and the attempts to reconnect after a drop during a level.
#include "game/net/net_client.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/net/websocket.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "game/level/level.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/net/net_session.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"
#include "game/wire/net_login.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

constexpr const char* LOGIN_TIMED_OUT = "login timed out";

/// The key a reconnection ends with at once when the gateway refused the attempt with this HTTP
/// status, or null when a later attempt may still pass. Only "no such room" is final: the room
/// does not come back, while a full room (the old connection still counted), a busy gateway or
/// no answer at all may clear up within the grace.
const char* final_refusal_key(int http_status) {
    return http_status == 404 ? NetProtocol::ERROR_ROOM : nullptr;
}

}  // namespace

NetClient::NetClient() : Node(NODE_NAME) {
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
}

NetClient::NetClient(NetSession* session) : NetClient() {
    _session = session;
}

NetClient::~NetClient() {
    if (_socket) _socket->close("");
}

NetSession* NetClient::session() const {
    return _session.get();
}

void NetClient::_enter_tree() {
    if (SceneGraph* g = graph()) {
        _node_added_connection =
            g->node_added.connect([this](Node* node) { _on_node_added(node); }, this);
    }
}

void NetClient::_exit_tree() {
    if (SceneGraph* g = graph()) g->node_added.disconnect(_node_added_connection);
    _node_added_connection = 0;
}

double NetClient::now() const {
    return static_cast<double>(now_usec()) / 1'000'000.0;
}

int64_t NetClient::now_usec() const {
    const SceneGraph* g = graph();
    return g != nullptr ? static_cast<int64_t>(g->ticks_usec()) : 0;
}

// --- the socket ------------------------------------------------------------------------------

bool NetClient::connect_to(const std::string& ws_url, const std::string& room_code) {
    url = ws_url;
    room = room_code;
    for (char& c : room) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return _open_socket();
}

bool NetClient::_open_socket() {
    close_peer();
    _socket = WebSocketClient::connect(url, LOGIN_TIMEOUT, WebSocketLimits::client());
    if (!_socket || _socket->is_closed()) {
        Log::warning("NetClient: cannot open %s (%s)", url.c_str(),
                     _socket ? _socket->close_reason().c_str() : "no socket");
        _socket.reset();
        _fail(NetProtocol::ERROR_CONNECTION);
        return false;
    }
    // The server must accept the login within this time of the socket's start.
    _socket->expire_after(LOGIN_TIMEOUT, LOGIN_TIMED_OUT);
    _login_sent = false;
    _logged_in = false;
    _loss_handled = false;
    return true;
}

void NetClient::close_peer() {
    if (NetSession* s = session()) s->detach_peer(NetSession::SERVER_PEER);
    if (_socket) _socket->close("");
    _socket.reset();
    _login_sent = false;
    _logged_in = false;
}

bool NetClient::is_connected() const {
    const NetSession* s = session();
    return _socket && _logged_in && _socket->is_open() && s != nullptr &&
           s->peer(NetSession::SERVER_PEER) == _socket.get();
}

void NetClient::send_control(const Array& message) {
    if (!is_connected()) return;
    session()->send_control_to_server(message);
}

void NetClient::simulate_drop() {
    Log::print("dropping the connection (test)");
    if (_socket) _socket->close("dropped (test)");
}

// Messages are taken between frames; the login reply is the only one the client reads itself,
// everything after it goes through the session.
void NetClient::_poll_socket() {
    if (!_socket) return;
    std::shared_ptr<WebSocketConnection> socket = _socket;
    if (socket->is_open() && !_login_sent) _send_login();
    Bytes message;
    while (_socket == socket && socket->receive(message)) {
        if (phase == Phase::ERROR || phase == Phase::CLOSED) return;
        if (!_logged_in) {
            NetSession::Endpoint endpoint{};
            const uint8_t* payload = nullptr;
            size_t size = 0;
            if (!NetSession::unframe(message, endpoint, payload, size) ||
                endpoint != NetSession::Endpoint::LOGIN) {
                Log::warning("NetClient: a message before the login reply, ignored");
                continue;
            }
            _on_login_reply(Bytes(payload, payload + size));
            continue;
        }
        if (NetSession* s = session()) s->receive(NetSession::SERVER_PEER, message);
    }
    if (_socket == socket && socket->is_closed() && !_loss_handled) {
        _loss_handled = true;
        Log::info("NetClient: connection closed (%s)", socket->close_reason().c_str());
        if (NetSession* s = session()) s->detach_peer(NetSession::SERVER_PEER);
        _logged_in = false;
        _on_lost(*socket);
    }
}

void NetClient::_send_login() {
    NetLogin::Request request;
    request.room = room;
    request.token = token;
    if (SceneGraph* g = graph()) request.width = g->extension<Viewport>().view_size().x;
    if (const SaveManager* save = Services::of(this).save_manager()) {
        for (const char* key : Net::SLOT_OPTIONS) request.options.set(key, save->get_option(key));
    }
    _login_sent = true;
    _socket->send(NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_request(request)));
}

void NetClient::_on_login_reply(const Bytes& payload) {
    const NetLogin::Reply reply = NetLogin::read_reply(payload);
    if (!reply.ok) {
        Log::warning("NetClient: login refused (%s)", reply.error.c_str());
        _fail(reply.error.empty() ? NetProtocol::ERROR_SERVER : reply.error);
        return;
    }
    const bool reconnecting = phase == Phase::RECONNECTING;
    _socket->cancel_expiry();
    slot = reply.slot;
    token = reply.token;
    if (Net* net = Net::of(this)) net->set_local_slot(slot);
    _names.clear();
    _logged_in = true;
    if (NetSession* s = session()) s->attach_peer(NetSession::SERVER_PEER, _socket);
    if (reconnecting) {
        _emit_status(NetProtocol::STATUS_RECONNECTED);
    } else {
        phase = Phase::ROOM;
    }
    _emit_lobby_changed();
}

// --- losing the connection -------------------------------------------------------------------

void NetClient::_on_lost(const WebSocketConnection& socket) {
    switch (phase) {
        case Phase::CLOSED:
        case Phase::ERROR:
            return;
        case Phase::CONNECTING:
        case Phase::ROOM:
            _fail(NetProtocol::ERROR_CONNECTION);
            return;
        case Phase::LOADING:
        case Phase::PLAYING:
        case Phase::RECONNECTING:
            break;
    }
    if (const char* key = final_refusal_key(socket.refusal_status())) {
        Log::warning("NetClient: no more attempts to reconnect (%s)",
                     socket.close_reason().c_str());
        _fail(key);
        return;
    }
    if (phase != Phase::RECONNECTING) {
        _reconnect_deadline = now() + NetProtocol::RECONNECT_GRACE;
        _emit_status(NetProtocol::STATUS_RECONNECTING);
    }
    phase = Phase::RECONNECTING;
    _started = false;
    // The copy of the level freezes where it stands until the server orders it again.
    if (Level* held = level.get()) held->set_process_mode(ProcessMode::DISABLED);
    _reconnect_countdown = NetProtocol::RECONNECT_RETRY;
    _emit_lobby_changed();
}

void NetClient::_fail(const std::string& key) {
    error = key;
    phase = Phase::ERROR;
    _started = false;
    if (SceneGraph* g = graph()) {
        g->call_deferred([this] { close_peer(); }, this);
    } else {
        close_peer();
    }
    _emit_status(key);
    _emit_lobby_changed();
}

void NetClient::_emit_status(const std::string& key) {
    if (Events* events = Services::of(this).events()) events->net_status.emit(key);
}

void NetClient::_emit_lobby_changed() {
    if (Net* net = Net::of(this)) net->lobby_changed.emit();
}

// --- per frame -------------------------------------------------------------------------------

void NetClient::_process(double delta) {
    _poll_socket();
    _frame_work(delta);
}

void NetClient::_frame_work(double delta) {
    if (!_pending_scene.empty()) _change_scene_when_free();
    switch (phase) {
        case Phase::RECONNECTING: {
            _reconnect_countdown -= delta;
            if (now() > _reconnect_deadline) {
                Log::warning("NetClient: no reconnection within %.0f s",
                             NetProtocol::RECONNECT_GRACE);
                _fail(NetProtocol::ERROR_CONNECTION);
                return;
            }
            // An attempt still connecting is left to finish or fail by itself.
            if (_reconnect_countdown <= 0.0 && (!_socket || _socket->is_closed())) {
                _reconnect_countdown = NetProtocol::RECONNECT_RETRY;
                // The phase stays: only the attempt's login or the server moves it on.
                _open_socket();
            }
            return;
        }
        case Phase::ROOM:
        case Phase::LOADING:
        case Phase::PLAYING:
            _ping_countdown -= delta;
            if (_ping_countdown <= 0.0 && is_connected()) {
                _ping_countdown = NetProtocol::PING_INTERVAL;
                send_control(NetControl::ping(now_usec()));
            }
            if (phase == Phase::PLAYING && _started) _render();
            return;
        default:
            return;
    }
}

// --- lookups ---------------------------------------------------------------------------------

int64_t NetClient::id_of(const Node* node) const {
    return registry.id_of(node);
}

Node* NetClient::node_of(int64_t id) const {
    if (id < 0 || id > NetProtocol::MAX_ID) return nullptr;
    return registry.node_of(static_cast<int>(id));
}

}  // namespace tarvik
