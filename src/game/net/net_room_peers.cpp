/*
 * Changes to the peer map are passed on to the session while there is one, so the two agree on who
 * is connected. Messages are pulled in the frame update through deliver, whose handlers may change
 * the map as it runs. Closing and forgetting are separate steps: close_all leaves the entries in
 * place so that all_closed can watch them, and clear then drops them.
 */
#include "game/net/net_room_peers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/net/websocket.h"
#include "game/net/net_session.h"

namespace tarvik {

NetRoomPeers::NetRoomPeers(NetSession* session) : _session(session) {}

NetRoomPeers::~NetRoomPeers() = default;

NetSession* NetRoomPeers::session() const {
    return _session.get();
}

void NetRoomPeers::attach(uint32_t peer, std::shared_ptr<WebSocketConnection> connection) {
    // Copied here because the next line moves the pointer into the session.
    _peers[peer] = connection;
    if (NetSession* session = this->session()) session->attach_peer(peer, std::move(connection));
}

void NetRoomPeers::drop(uint32_t peer, const std::string& reason) {
    if (auto it = _peers.find(peer); it != _peers.end()) {
        if (it->second && !it->second->is_closed()) it->second->close(reason);
        _peers.erase(it);
    }
    if (NetSession* session = this->session()) session->detach_peer(peer);
}

bool NetRoomPeers::is_open(uint32_t peer) const {
    auto it = _peers.find(peer);
    return it != _peers.end() && it->second && it->second->is_open();
}

void NetRoomPeers::deliver(const std::function<bool()>& stop) {
    NetSession* session = this->session();
    // Copied: a message may start a level, and a join may replace a peer.
    const std::vector<std::pair<uint32_t, std::shared_ptr<WebSocketConnection>>> peers(
        _peers.begin(), _peers.end());
    Bytes message;
    for (const auto& [peer, connection] : peers) {
        if (!connection || _peers.count(peer) == 0) continue;
        // The copied list still holds a dropped peer's connection, so membership is checked again
        // after each message. Without a session, messages are read and discarded.
        while (connection->receive(message)) {
            if (session != nullptr) session->receive(peer, message);
            if (stop() || _peers.count(peer) == 0) break;
        }
        if (stop()) return;
    }
}

void NetRoomPeers::close_all(const std::string& reason) {
    for (auto& [peer, connection] : _peers) {
        if (connection) connection->close(reason);
    }
}

bool NetRoomPeers::all_closed() const {
    // An empty map and a null connection both count as closed.
    return std::all_of(_peers.begin(), _peers.end(), [](const auto& entry) {
        return !entry.second || entry.second->is_closed();
    });
}

void NetRoomPeers::clear() {
    if (NetSession* session = this->session()) {
        for (const auto& [peer, connection] : _peers) session->detach_peer(peer);
    }
    _peers.clear();
}

}  // namespace tarvik
