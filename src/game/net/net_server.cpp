#include "game/net/net_server.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/core/players.h"
#include "game/net/net_session.h"

namespace tarvik {

NetServer::NetServer() : Node(NODE_NAME) {}

NetServer::NetServer(NetSession* session, std::string room_code, int max_players)
    : Node(NODE_NAME), _session(session), _room_code(std::move(room_code)) {
    for (char& c : _room_code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    slots.resize(static_cast<size_t>(std::clamp(max_players, 1, Players::MAX_SLOTS)));
}

NetServer::~NetServer() = default;

NetSession* NetServer::session() const {
    return _session.get();
}

bool NetServer::listen(int /*port*/, std::string* error) {
    if (error != nullptr) *error = "not available";
    return false;
}

void NetServer::tick_begin(int64_t /*tick*/) {}

void NetServer::on_control(uint32_t /*peer*/, const Array& /*message*/) {}

void NetServer::on_inputs(uint32_t /*peer*/, const uint8_t* /*data*/, size_t /*size*/) {}

void NetServer::start_level(const std::string& /*id*/, bool /*fresh_run*/) {}

Dictionary NetServer::lobby_state() const {
    Array connected;
    for (size_t i = 0; i < slots.size(); ++i) connected.push_back(false);
    return Dictionary{{"code", _room_code}, {"slots", connected}, {"level_id", ""},
                      {"playing", _phase != Phase::LOBBY}};
}

void NetServer::close_all(const std::string& /*reason*/) {}

void NetServer::queue_audio(const std::string& /*method*/, const Array& /*args*/,
                            int /*slot_tag*/) {}

void NetServer::queue_custom(const std::string& /*kind*/, const Array& /*args*/) {}

int64_t NetServer::id_of(const Node* /*node*/) const {
    return 0;
}

Node* NetServer::node_of(int64_t /*id*/) const {
    return nullptr;
}

Dictionary NetServer::stats() const {
    return Dictionary{{"room", _room_code}};
}

}  // namespace tarvik
