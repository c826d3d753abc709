/*
 * Runs each game room as a child process of its own and keeps watch over it. create_room() starts
 * the process and holds back the caller's reply; supervise() reads the child's output, answers
 * once the room reports that it listens, and removes rooms that exit, start too slowly or fall
 * silent. A removed room's process waits in `ending` until it has exited. Gateway wraps this core:
 * start() opens the listener, after which poll() has to be called again and again, since the rooms
 * are supervised from there.
 */
#include "tools/gateway/gateway.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/beast/beast_socket.h"
#include "engine/net/beast/beast_tls.h"
#include "engine/net/beast/net_reactor.h"
#include "engine/net/net_poll.h"
#include "tools/gateway/gateway_core.h"
#include "tools/gateway/gateway_request.h"

namespace tarvik {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Binding to port 0 lets the system choose a port. The probe closes on return, so the port may be
// taken again before the room binds it; supervise() covers that by trying another. Gives 0 on
// failure.
int system_free_port() {
    boost::system::error_code ec;
    tcp::acceptor probe(NetReactor::context());
    probe.open(tcp::v4(), ec);
    if (!ec) probe.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0), ec);
    if (ec) return 0;
    return probe.local_endpoint(ec).port();
}

// The code goes into the JSON unescaped, so it must never hold a quote or a backslash.
GatewayAnswer json_code(const std::string& code) {
    return {201, "application/json", "{\"code\": \"" + code + "\"}"};
}

}  // namespace

GatewayCore::GatewayCore(GatewaySettings settings_)
    : settings(std::move(settings_)),
      acceptor(NetReactor::context()),
      static_files(settings.web_root),
      accept_pause(NetReactor::context()) {
    // Without a picker in the settings the system chooses the port.
    if (!settings.pick_port) settings.pick_port = system_free_port;
}

GatewayCore::~GatewayCore() {
    if (spare_descriptor >= 0) ::close(spare_descriptor);
}

// The steady clock keeps the timeouts right when the wall clock is set.
double GatewayCore::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _epoch).count();
}

std::shared_ptr<GatewayRoom> GatewayCore::find_room(const std::string& code) const {
    const auto found = rooms.find(code);
    return found == rooms.end() ? nullptr : found->second;
}

// An address not seen before starts at 0. Each true result needs one release() later; a refusal
// was not counted and must not be released.
bool GatewayCore::admit(const std::string& address) {
    int& count = connections_by_address[address];
    if (count >= settings.max_connections_per_address) return false;
    ++count;
    return true;
}

void GatewayCore::release(const std::string& address) {
    const auto found = connections_by_address.find(address);
    if (found == connections_by_address.end()) return;
    // Erasing at zero keeps the map from holding an entry for each address that ever connected.
    if (--found->second <= 0) connections_by_address.erase(found);
}

std::string GatewayCore::_new_code() {
    static std::random_device entropy;
    // The number of draws is capped so that the search ends even when hardly a code is free;
    // create_room() answers 503 to the empty result.
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string code;
        for (size_t i = 0; i < GatewayRequest::CODE_LENGTH; ++i)
            code += GatewayRequest::CODE_ALPHABET[entropy() % GatewayRequest::CODE_ALPHABET.size()];
        if (GatewayRequest::is_room_code(code) && !rooms.count(code)) return code;
    }
    return "";
}

// `reply` is called at once on a refusal, otherwise later, when the room is ready or has failed.
void GatewayCore::create_room(const std::string& address,
                              std::function<void(const GatewayAnswer&)> reply) {
    if (static_cast<int>(rooms.size()) >= settings.max_rooms)
        return reply({503, "text/plain; charset=utf-8", "no room available, try again later"});
    int owned = 0;
    for (const auto& [code, room] : rooms) owned += room->owner_address == address ? 1 : 0;
    if (owned >= settings.max_rooms_per_address)
        return reply({429, "text/plain; charset=utf-8", "too many rooms from this address"});
    const std::string code = _new_code();
    if (code.empty()) return reply({503, "text/plain; charset=utf-8", "no room code free"});
    auto room = std::make_shared<GatewayRoom>();
    room->code = code;
    room->owner_address = address;
    // From here on the reply belongs to the room, so a failed launch must answer through
    // _remove(), not through `reply`.
    room->waiting.push_back(std::move(reply));
    // Entered before the launch because _remove() finds the room by its code.
    rooms[code] = room;
    if (!_launch(*room)) {
        const GatewayAnswer failed{503, "text/plain; charset=utf-8", "the room could not start"};
        _remove(code, "could not start", &failed);
    }
}

// Serves the first start and the retries alike: each call takes a new port and a new process
// object, and restarts the ready timeout through started_at.
bool GatewayCore::_launch(GatewayRoom& room) {
    ++room.attempts;
    room.port = settings.pick_port();
    // A picker that gives 0 or less falls back to the system's choice.
    if (room.port <= 0) room.port = system_free_port();
    room.process = std::make_unique<RoomProcess>();
    std::vector<std::string> args = settings.room_program_args;
    for (const std::string& arg : {std::string("--server"), std::string("--headless"),
                                   "--port=" + std::to_string(room.port), "--room=" + room.code})
        args.push_back(arg);
    std::string error;
    if (!room.process->start(settings.room_program, args, &error)) {
        Log::error("Gateway: cannot start room %s: %s", room.code.c_str(), error.c_str());
        return false;
    }
    room.started_at = now();
    Log::info("Gateway: room %s starting on port %d (pid %d)", room.code.c_str(), room.port,
              static_cast<int>(room.process->pid()));
    return true;
}

// Drops the room and answers those still waiting, if an answer is given. `room` keeps the object
// alive after the erase, and as the replies run after it, one that calls back into the core no
// longer finds this room.
void GatewayCore::_remove(const std::string& code, const char* why, const GatewayAnswer* answer) {
    const auto found = rooms.find(code);
    if (found == rooms.end()) return;
    std::shared_ptr<GatewayRoom> room = found->second;
    rooms.erase(found);
    Log::info("Gateway: room %s removed (%s)", code.c_str(), why);
    auto waiting = std::move(room->waiting);
    if (answer) {
        for (auto& reply : waiting) reply(*answer);
    }
    if (room->process && room->process->running()) {
        room->process->terminate();
        // A running child is only asked to stop here; supervise() follows it until it exits and
        // kills it when the grace time is over.
        ending.push_back({room->code, std::move(room->process), now()});
    }
}

void GatewayCore::supervise() {
    const double t = now();
    // Works from a copy of the codes, since _remove() erases from the map during the loop;
    // find_room() then skips those that have gone.
    std::vector<std::string> codes;
    for (const auto& [code, room] : rooms) codes.push_back(code);
    for (const std::string& code : codes) {
        std::shared_ptr<GatewayRoom> room = find_room(code);
        if (!room) continue;
        const std::string ready_line = "room " + code + " listening on ";
        // Output is read before the exit check, so a child's last lines are still seen. A room
        // that reports ready and ends within one pass is first answered with its code and then
        // removed.
        for (const std::string& line : room->process->read_lines()) {
            // Has to match NetProtocol::HEARTBEAT_LINE, or rooms would be removed for their
            // silence.
            if (line == "heartbeat") {
                room->last_heartbeat = t;
                continue;
            }
            // The room's other lines reach the gateway's own output, tagged with the room.
            Log::print("[%s] %s", code.c_str(), line.c_str());
            // Only the start of the line has to match; what follows it is not read. The phase test
            // keeps a repeated line from being handled twice.
            if (room->phase == GatewayRoom::Phase::STARTING && line.rfind(ready_line, 0) == 0) {
                room->phase = GatewayRoom::Phase::READY;
                // Being ready counts as the first heartbeat, so the silence timeout runs from
                // here.
                room->last_heartbeat = t;
                auto waiting = std::move(room->waiting);
                for (auto& reply : waiting) reply(json_code(code));
            }
        }
        if (room->process->poll_exit()) {
            const int exit_code = room->process->exit_code();
            // Exit code 1 before the room is ready is taken as a port that could not be bound.
            // With max_start_attempts at 3, the first launch is followed by two more at most. The
            // room keeps its code and its waiting replies.
            if (room->phase == GatewayRoom::Phase::STARTING && exit_code == 1 &&
                room->attempts < settings.max_start_attempts) {
                Log::warning("Gateway: room %s could not listen on %d, trying another port",
                             code.c_str(), room->port);
                if (_launch(*room)) continue;
            }
            // Reaches only callers still waiting; a room that was ready has none left.
            const GatewayAnswer failed{503, "text/plain; charset=utf-8",
                                       "the room could not start"};
            _remove(code, exit_code == 0 ? "ended" : "its process died", &failed);
            continue;
        }
        if (room->phase == GatewayRoom::Phase::STARTING &&
            t - room->started_at > settings.ready_timeout_seconds) {
            const GatewayAnswer failed{504, "text/plain; charset=utf-8",
                                       "the room did not start in time"};
            _remove(code, "not ready in time", &failed);
        } else if (room->phase == GatewayRoom::Phase::READY &&
                   t - room->last_heartbeat > settings.heartbeat_timeout_seconds) {
            _remove(code, "no heartbeat", nullptr);
        }
    }
    for (auto it = ending.begin(); it != ending.end();) {
        for (const std::string& line : it->process->read_lines())
            Log::print("[%s] %s", it->code.c_str(), line.c_str());
        if (it->process->poll_exit()) {
            it = ending.erase(it);
            continue;
        }
        // The entry stays after the kill, and the kill is repeated on later passes, until
        // poll_exit() reports the end.
        if (t - it->since > settings.stop_grace_seconds) it->process->kill();
        ++it;
    }
}

// Blocks until the children have exited, which can take the whole grace time if one ignores the
// request to stop. supervise() does the reaping, and the short sleep keeps the loop from spinning.
void GatewayCore::end_all_rooms() {
    std::vector<std::string> codes;
    for (const auto& [code, room] : rooms) codes.push_back(code);
    const GatewayAnswer closing{503, "text/plain; charset=utf-8", "the gateway is shutting down"};
    for (const std::string& code : codes) _remove(code, "gateway shutting down", &closing);
    while (!ending.empty()) {
        supervise();
        if (!ending.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Gateway::Gateway(GatewaySettings settings)
    : _core(std::make_shared<GatewayCore>(std::move(settings))) {}

// A second shutdown() is harmless: the listener is closed by then and no rooms are left.
Gateway::~Gateway() {
    shutdown();
}

bool Gateway::start(std::string* error) {
    const GatewaySettings& settings = _core->settings;
    if (!settings.tls_cert_file.empty() || !settings.tls_key_file.empty()) {
        // One TLS file without the other is an error, so that a half-made configuration does not
        // fall back to plain connections. With both empty, TLS stays off.
        if (settings.tls_cert_file.empty() || settings.tls_key_file.empty()) {
            if (error) *error = "TLS needs both a certificate and its key";
            return false;
        }
        std::string why;
        _core->tls = BeastTls::server_context(settings.tls_cert_file, settings.tls_key_file, &why);
        if (!_core->tls) {
            if (error) *error = "TLS " + why;
            return false;
        }
    }
    // Opened once, even if start() is called again after a failure. O_CLOEXEC keeps the room
    // processes from inheriting it.
    if (_core->spare_descriptor < 0)
        _core->spare_descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (!BeastSocket::listen(_core->acceptor, _core->settings.listen_address,
                             _core->settings.listen_port, error))
        return false;
    _core->listening = true;
    _core->accept_next();
    return true;
}

// Asks the socket rather than the settings, so a configured port of 0 yields the one the system
// chose. Gives 0 while not listening.
int Gateway::port() const {
    boost::system::error_code ec;
    return _core->acceptor.is_open() ? _core->acceptor.local_endpoint(ec).port() : 0;
}

void Gateway::poll(double max_seconds) {
    NetPoll::wait(max_seconds);
    _core->supervise();
}

// The listener closes before the rooms end, so that no new connection arrives in the meantime. The
// last poll gives network work left by the closing replies a turn.
void Gateway::shutdown() {
    if (_core->listening) {
        _core->listening = false;
        boost::system::error_code ignored;
        _core->acceptor.close(ignored);
        _core->accept_pause.cancel();
    }
    _core->end_all_rooms();
    NetPoll::poll();
}

std::vector<std::string> Gateway::room_codes() const {
    std::vector<std::string> codes;
    for (const auto& [code, room] : _core->rooms) {
        // Rooms still starting are left out.
        if (room->phase == GatewayRoom::Phase::READY) codes.push_back(code);
    }
    return codes;
}

int Gateway::room_pid(const std::string& code) const {
    const auto room = _core->find_room(code);
    return room && room->process ? static_cast<int>(room->process->pid()) : -1;
}

// Looks beside the gateway's own program: for /opt/bin/gateway it tries /opt/bin/tarvik-server,
// then /opt/bin/tarvik. If neither exists it still returns the second path, and the failure shows
// when a room is started.
std::string Gateway::default_room_program(const std::string& self) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(self).parent_path();
    for (const char* name : {"tarvik-server", "tarvik"}) {
        const fs::path candidate = folder / name;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return (folder / "tarvik").string();
}

}  // namespace tarvik
