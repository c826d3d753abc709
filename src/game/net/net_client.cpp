#include "game/net/net_client.h"

#include <algorithm>
#include <cctype>

#include "game/net/net_protocol.h"
#include "game/net/net_session.h"

namespace tarvik {

NetClient::NetClient() : Node(NODE_NAME) {}

NetClient::NetClient(NetSession* session) : Node(NODE_NAME), _session(session) {}

NetClient::~NetClient() = default;

NetSession* NetClient::session() const {
    return _session.get();
}

bool NetClient::connect_to(const std::string& ws_url, const std::string& room_code) {
    url = ws_url;
    room = room_code;
    for (char& c : room) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    phase = Phase::ERROR;
    error = NetProtocol::ERROR_CONNECTION;
    return false;
}

void NetClient::close_peer() {}

void NetClient::send_control(const Array& /*message*/) {}

void NetClient::simulate_drop() {}

void NetClient::tick_begin(int64_t /*tick*/) {}

void NetClient::on_control(const Array& /*message*/) {}

void NetClient::on_events(const Bytes& /*packed*/) {}

void NetClient::on_snapshot(const Bytes& /*packed*/) {}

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
