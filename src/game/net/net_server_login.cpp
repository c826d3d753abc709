// The room's door: admissions from the login gate, joins, leaves and the messages of
// established connections. All of it runs in the frame update, so a leave is always handled
// between frames and never inside the transport.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/net/websocket.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

bool NetServer::listen(int port, std::string* error) {
    if (!_gate.listen(port, error)) return false;
    _closed = false;
    return true;
}

bool NetServer::_is_open(const NetSlot& slot) const {
    const NetSession* session = this->session();
    return slot.peer != 0 && session != nullptr && session->is_peer_open(slot.peer);
}

void NetServer::_poll_logins() {
    // One at a time: a join may start a level, which the next login then sees.
    for (NetLoginGate::Arrival& arrival : _gate.take_arrivals()) {
        std::optional<NetLoginGate::Admission> admitted =
            _gate.decide(std::move(arrival), slots, _phase == Phase::LOBBY);
        if (!admitted) continue;
        NetSlot& slot = slots[static_cast<size_t>(admitted->slot)];
        slot.token = std::move(admitted->token);
        slot.width = admitted->width;
        slot.options = std::move(admitted->options);
        slot.packing = admitted->packing;
        const uint32_t peer = admitted->connection->peer_id();
        // Nothing else completes a login on this transport: the connection is established now.
        _peers.attach(peer, std::move(admitted->connection));
        _join(slot, peer);
    }
}

void NetServer::_join(NetSlot& slot, uint32_t peer) {
    // The newer connection wins; the replaced one leaves no trace.
    if (slot.connected && slot.peer != peer) _peers.drop(slot.peer, CLOSE_REPLACED);
    slot.join(peer);
    Log::print("peer %u joined slot %d", peer, slot.index);
    _send_lobby_to_all();
    if (_phase != Phase::LOBBY && !level_path().empty()) {
        if (NetSession* session = this->session()) {
            const Net* net = Net::of(this);
            NetControl::LoadLevel load;
            load.scene = level_path();
            load.slot_count = net != nullptr ? net->slot_count() : 1;
            load.frame_width = net != nullptr ? net->frame_width() : 0.0;
            load.fresh_run = false;
            session->send_control(peer, NetControl::load_level(load));
        }
        if (Events* events = Services::of(this).events()) {
            events->player_connection_changed.emit(slot.index, true);
        }
        return;
    }
    if (!auto_start_level.empty()) {
        const auto connected =
            std::count_if(slots.begin(), slots.end(), [](const NetSlot& s) { return s.connected; });
        if (connected >= auto_start_players) start_level(auto_start_level, true);
    }
}

void NetServer::_poll_peers() {
    _peers.deliver([this] { return _closed; });
    if (_closed) return;
    for (NetSlot& slot : slots) {
        if (slot.connected && !_peers.is_open(slot.peer)) _leave(slot);
    }
}

void NetServer::_leave(NetSlot& slot) {
    const uint32_t peer = slot.peer;
    if (const NetSession* session = this->session()) {
        if (const WebSocketConnection* connection = session->peer(peer))
            Log::info("NetServer: peer %u closed (%s)", peer, connection->close_reason().c_str());
    }
    _peers.drop(peer, "left");
    Log::print("peer %u left slot %d", peer, slot.index);
    slot.leave(now());
    if (_phase == Phase::LOBBY) {
        slot.token.clear();
    } else if (Events* events = Services::of(this).events()) {
        events->player_connection_changed.emit(slot.index, false);
    }
    _send_lobby_to_all();
}

}  // namespace tarvik
