/*
 * Opens one game room as soon as its node is ready, or asks the program to quit with code 1. The
 * options are checked in turn, first the room code, then the port, then the slot count: a bad code
 * or port stops the start, while a bad slot count is replaced with a warning. Once hosting
 * succeeds, the server node held by Net receives the statistics flag and the optional automatic
 * start. The listening line is printed last, when those settings are in place.
 */
#include "game/net/room_server_entry.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/scene/scene_graph.h"
#include "game/net/net.h"
#include "game/net/net_server.h"
#include "game/services/services.h"

namespace tarvik {

RoomServerEntry::RoomServerEntry() : Node("ServerMain") {}

// std::from_chars accepts a minus but no plus, so a leading plus is stripped first; it skips no
// spaces either. "+42" gives 42, "42x" stops before the x and gives none, and so do " 42" and a
// number too large for long long.
std::optional<long long> RoomServerEntry::whole_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void RoomServerEntry::_ready() {
    Net* net = Net::of(this);
    if (net == nullptr) {
        Log::error("RoomServerEntry: no Net service to host the room");
        _fail();
        return;
    }
    // The code is printed and the gateway files rooms by it: nothing but a room code goes on.
    const std::string room = Net::arg(*this, "room", DEFAULT_ROOM);
    if (!Net::is_room_code(room)) {
        Log::error("RoomServerEntry: --room=%s is not a room code (%zu of %.*s)",
                   CommandLine::printable(room).c_str(), Net::ROOM_CODE_LENGTH,
                   static_cast<int>(Net::ROOM_CODE_ALPHABET.size()),
                   Net::ROOM_CODE_ALPHABET.data());
        _fail();
        return;
    }
    const std::string port_text = Net::arg(*this, "port", DEFAULT_PORT);
    const std::optional<long long> port = whole_number(port_text);
    if (!port || *port < MIN_PORT || *port > MAX_PORT) {
        Log::error("RoomServerEntry: --port=%s is not a port (a whole number from %d to %d)",
                   CommandLine::printable(port_text).c_str(), MIN_PORT, MAX_PORT);
        _fail();
        return;
    }

    // The first line names the number asked for; the room holds what it can.
    const std::string players_text = Net::arg(*this, "max-players", std::to_string(Net::MAX_SLOTS));
    // The unclamped number is kept for the warning, the min-players default and the final line.
    // With --max-players=0, asked stays 0 while max_players becomes 1.
    const long long asked = whole_number(players_text).value_or(Net::MAX_SLOTS);
    const int max_players = static_cast<int>(std::clamp<long long>(asked, 1, Net::MAX_SLOTS));
    if (!whole_number(players_text)) {
        Log::warning("RoomServerEntry: --max-players=%s is not a number; the room has %d slots",
                     CommandLine::printable(players_text).c_str(), max_players);
    } else if (asked != max_players) {
        Log::warning(
            "RoomServerEntry: --max-players=%lld is outside 1..%d; the room has %d slot(s)", asked,
            Net::MAX_SLOTS, max_players);
    }

    std::string error;
    if (!_host(*net, static_cast<int>(*port), room, max_players, &error)) {
        Log::report("room %s: cannot listen on %lld (%s)", room.c_str(), *port, error.c_str());
        // A room that never opened has no statistics to print at exit.
        if (NetServer* server = net->server()) net->remove_child(server);
        _fail();
        return;
    }
    // --stats: the room's statistics after every heartbeat too.
    if (NetServer* server = net->server()) server->print_stats = Net::has_flag(*this, "stats");
    const std::string level = Net::arg(*this, "level");
    if (!level.empty()) {
        NetServer* server = net->server();
        const std::optional<long long> min_players =
            whole_number(Net::arg(*this, "min-players", std::to_string(asked)));
        // Set only after hosting has succeeded, since the server is taken from Net. A missing or
        // unreadable --min-players falls back to asked, -3 becomes 0, and the INT_MAX bound keeps
        // the cast to int in range.
        server->auto_start_level = level;
        server->auto_start_players =
            static_cast<int>(std::clamp<long long>(min_players.value_or(asked), 0, INT_MAX));
    }
    Log::print("room %s listening on %lld (max %lld players)", room.c_str(), *port, asked);
}

bool RoomServerEntry::_host(Net& net, int port, const std::string& code, int max_players,
                            std::string* error) {
    return net.host(port, code, max_players, error);
}

// The quit takes effect later, so a caller must still return by itself after this.
void RoomServerEntry::_fail() {
    if (SceneGraph* g = graph()) g->quit(1);
}

}  // namespace tarvik
