// Net's room operations: the gateway's room creation, joining and leaving a room, the lobby
// state the co-op page shows, the host's level choice, and hosting on the room server.
#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "game/net/net.h"
#include "game/net/net_client.h"
#include "game/net/net_control.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

// Nothing answered at the address: no connection was ever made, so none was lost.
constexpr const char* ERROR_UNREACHABLE = "NET_ERROR_UNREACHABLE";

std::string upper(std::string text) {
    // toupper is undefined for negative values other than EOF, so the char goes through unsigned
    // char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void emit_status(Node& context, const std::string& key) {
    if (Events* events = Services::of(context).events()) events->net_status.emit(key);
}

// Reduces the client's phases to the names lobby_state gives out: a reconnect reads as
// "connecting", a running level as "loading", and a closed client falls out of the switch to
// "idle".
const char* client_phase_name(NetClient::Phase phase) {
    switch (phase) {
        case NetClient::Phase::CONNECTING:
        case NetClient::Phase::RECONNECTING:
            return "connecting";
        case NetClient::Phase::ROOM:
            return "room";
        case NetClient::Phase::LOADING:
        case NetClient::Phase::PLAYING:
            return "loading";
        case NetClient::Phase::ERROR:
            return "error";
        case NetClient::Phase::CLOSED:
            break;
    }
    return "idle";
}

}  // namespace

// Accepts either case, since each character is raised before the lookup; the code itself is not
// changed, so join and room_socket_url raise it again themselves.
bool Net::is_room_code(std::string_view code) {
    if (code.size() != ROOM_CODE_LENGTH) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return ROOM_CODE_ALPHABET.find(up) != std::string_view::npos;
    });
}

// The first source that gives a URL wins: the net-url option, then on the web the page's own
// origin, then the built-in default. One trailing slash is cut because the callers append paths
// that begin with one.
std::string Net::gateway_url() const {
    std::string url = _args.option("net-url");
    if (url.empty() && Platform::is_web()) url = Platform::page_origin();
    if (url.empty()) url = DEFAULT_SERVER_URL;
    if (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::string Net::room_socket_url(const std::string& gateway, const std::string& code) {
    std::string url = gateway;
    if (url.starts_with("https://")) {
        url.replace(0, 8, "wss://");
    } else if (url.starts_with("http://")) {
        url.replace(0, 7, "ws://");
    }
    return url + "/ws?code=" + upper(code) + "&v=" + std::to_string(NetProtocol::VERSION);
}

void Net::create_room() {
    const std::string direct = _args.option("connect");
    // With a direct address the gateway is not asked at all; the room option, or "TEST" without
    // one, still has to pass the check in join_room.
    if (!direct.empty()) {
        join_room(_args.option("room", "TEST"));
        return;
    }
    // One request at a time: asking again while one is pending changes nothing.
    if (_create_request) return;
    _create_error.clear();
    _create_request =
        HttpClient::post(gateway_url() + "/api/rooms", "application/json", "{}", CREATE_TIMEOUT);
    lobby_changed.emit();
    // A request that cannot start fails on the next frame, like one that gets no answer.
}

void Net::_process(double /*delta*/) {
    // The request is polled each frame, so its result is handled here in the frame update and not
    // inside a network callback.
    if (_create_request && _create_request->state() != HttpRequest::State::PENDING) {
        _finish_create_room();
    }
}

void Net::_finish_create_room() {
    // Taken out of the member before anything else: join_room goes through leave_room, which would
    // cancel a request still held there, and lobby_state would go on reporting "connecting" after
    // a failure.
    std::shared_ptr<HttpRequest> request = std::move(_create_request);
    _create_request.reset();
    if (request->state() != HttpRequest::State::DONE) {
        Log::warning("Net: no answer from the gateway (%s)", request->error().c_str());
        _fail_create_room(ERROR_UNREACHABLE);
        return;
    }
    Variant body;
    std::string error;
    const bool parsed = parse_json(request->body(), body, &error);
    // DONE only means that an answer came, so the status must also be 201 (Created). The type is
    // tested before as_dictionary is used on the body.
    if (request->status() != 201 || !parsed || !body.is(VariantType::DICTIONARY) ||
        !body.as_dictionary().has("code")) {
        Log::warning("Net: the gateway answered %d without a room", request->status());
        _fail_create_room(NetProtocol::ERROR_SERVER);
        return;
    }
    const Variant code = body.as_dictionary().get("code");
    if (!code.is(VariantType::STRING) || !is_room_code(code.as_string())) {
        Log::warning("Net: the gateway answered a room code of the wrong form");
        _fail_create_room(NetProtocol::ERROR_SERVER);
        return;
    }
    join_room(code.as_string());
}

void Net::_fail_create_room(const char* key) {
    // Stored before the signals go out, so a listener that reads lobby_state in response already
    // finds the error.
    _create_error = key;
    emit_status(*this, key);
    lobby_changed.emit();
}

void Net::join_room(const std::string& code) {
    // The code goes into a URL, the login and onto the screen: only a code of the alphabet
    // gets that far, whichever way the room is reached.
    if (!is_room_code(code)) {
        // Leaving comes first because leave_room clears _create_error; the other way round the
        // message would be lost. It also means that a malformed code ends the current room.
        leave_room();
        _fail_create_room(NetProtocol::ERROR_ROOM);
        return;
    }
    const std::string direct = _args.option("connect");
    join(direct.empty() ? room_socket_url(gateway_url(), code) : direct, code);
}

bool Net::join(const std::string& url, const std::string& code) {
    // Must precede the lines below: leave_room puts a client back to SOLO and empties room_code,
    // which would undo them.
    leave_room();
    set_mode(Mode::CLIENT);
    room_code = upper(code);
    NetClient* client = adopt_client(std::make_unique<NetClient>(session()));
    emit_status(*this, NetProtocol::STATUS_CONNECTING);
    const bool ok = client->connect_to(url, code);
    // Emitted whether or not connect_to succeeded, so the page also shows a failed start.
    lobby_changed.emit();
    return ok;
}

void Net::leave_room() {
    _create_error.clear();
    // Leaving while the gateway is still asked means not joining the room it answers.
    const bool cancelled = _create_request != nullptr;
    if (cancelled) {
        _create_request->cancel();
        _create_request.reset();
    }
    if (NetClient* c = client()) {
        // Closed first, so the closing is not taken for a lost connection.
        c->phase = NetClient::Phase::CLOSED;
        c->close_peer();
        c->queue_free();
        _client.reset();
        // The session holds its own pointer to the client, which must not outlive it.
        if (NetSession* s = session()) s->client = nullptr;
    }
    // Only a client has a room to give up here. A server keeps its mode, slot and code, and in
    // solo play nothing is reset, so lobby_changed goes out only if a pending request was
    // cancelled.
    if (mode() == Mode::CLIENT) {
        set_mode(Mode::SOLO);
        set_local_slot(0);
        room_code.clear();
        configure_room(1, 0.0f);
        lobby_changed.emit();
    } else if (cancelled) {
        lobby_changed.emit();  // no longer "connecting"
    }
}

// A pending request hides everything else, then comes the client's state, then the error of a
// failed creation, and otherwise "idle". Every key is set from the start, so a reader finds all
// five in each case.
Dictionary Net::lobby_state() const {
    Dictionary state{
        {"phase", "idle"}, {"code", ""}, {"slots", Array{}}, {"level_id", ""}, {"error", ""}};
    if (_create_request) {
        state.set("phase", "connecting");
        return state;
    }
    const NetClient* c = client();
    if (c == nullptr) {
        if (!_create_error.empty()) {
            state.set("phase", "error");
            state.set("error", _create_error);
        }
        return state;
    }
    state.set("phase", client_phase_name(c->phase));
    // Until the client has a room name of its own, the code it was asked to join is shown.
    state.set("code", c->room.empty() ? room_code : c->room);
    if (c->lobby.has("slots")) state.set("slots", c->lobby.get("slots"));
    if (c->lobby.has("level_id")) state.set("level_id", c->lobby.get("level_id"));
    if (c->phase == NetClient::Phase::ERROR) {
        // The reconnect token comes with the first accepted login: a connection that ended
        // without one never reached the room.
        const bool never_reached = c->token.empty() && c->error == NetProtocol::ERROR_CONNECTION;
        state.set("error", never_reached ? ERROR_UNREACHABLE : c->error);
    }
    return state;
}

void Net::select_level(const std::string& level_id) {
    if (NetClient* c = client()) c->send_control(NetControl::select_level(level_id));
}

void Net::host_start(const std::string& level_id, bool fresh_run) {
    if (NetClient* c = client()) c->send_control(NetControl::host_start(level_id, fresh_run));
}

// A client asks the server and leaves its own run state alone; the authority uses the continue
// directly. With neither a client nor authority the request is dropped.
void Net::request_continue(int slot) {
    if (NetClient* c = client()) {
        c->send_control(NetControl::continue_run(slot));
    } else if (is_authority()) {
        if (GameState* state = Services::of(this).game_state()) state->use_continue(slot);
    }
}

bool Net::host(int port, const std::string& code, int max_players, std::string* error) {
    set_mode(Mode::SERVER);
    // Slots count from 0, so -1 matches no player: the server plays none itself.
    set_local_slot(-1);
    room_code = upper(code);
    NetServer* server = adopt_server(std::make_unique<NetServer>(session(), code, max_players));
    // Mode, slot and code are already set when listening starts; the result and the error text are
    // those of listen alone.
    return server->listen(port, error);
}

}  // namespace tarvik
