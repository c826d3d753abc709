#include "game/net/net_client.h"

#include "game/net/net_session.h"

namespace tarvik {

NetClient::NetClient() : Node(NODE_NAME) {}

NetClient::NetClient(NetSession* session) : Node(NODE_NAME), _session(session) {}

void NetClient::tick_begin(int64_t /*tick*/) {}

int64_t NetClient::id_of(const Node* /*node*/) const {
    return 0;
}

Node* NetClient::node_of(int64_t /*id*/) const {
    return nullptr;
}

Dictionary NetClient::stats() const {
    return {};
}

}  // namespace tarvik
