#include "game/net/net_server.h"

#include <algorithm>
#include <utility>

#include "game/core/players.h"
#include "game/net/net_session.h"

namespace tarvik {

NetServer::NetServer() : Node(NODE_NAME) {}

NetServer::NetServer(NetSession* session, std::string room_code, int max_players)
    : Node(NODE_NAME), _session(session), _room_code(std::move(room_code)) {
    slots.resize(static_cast<size_t>(std::clamp(max_players, 1, Players::MAX_SLOTS)));
}

void NetServer::tick_begin(int64_t /*tick*/) {}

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
