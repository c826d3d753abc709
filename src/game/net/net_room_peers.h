// NetRoomPeers: the room server's established connections by peer id, each attached to the
// room's NetSession for sending. In the frame update it hands the session what every connection
// received; it closes and forgets a connection that leaves or is replaced, and at the room's end
// closes them all. Peer ids come from the transport and are never reused.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/object/object.h"

namespace tarvik {

class NetSession;
class WebSocketConnection;

class NetRoomPeers {
public:
    explicit NetRoomPeers(NetSession* session);
    ~NetRoomPeers();

    NetSession* session() const;
    /// A connection counts as established from now on; the session sends to it.
    void attach(uint32_t peer, std::shared_ptr<WebSocketConnection> connection);
    /// Closes the connection with `reason` unless it is closed already, forgets it and detaches
    /// it from the session.
    void drop(uint32_t peer, const std::string& reason);
    /// Attached, and its connection open.
    bool is_open(uint32_t peer) const;
    /// Hands every message each connection received to the session, peer by peer in order of
    /// their ids. A peer dropped meanwhile (a message may replace it) is skipped from then on, and
    /// the round ends once `stop()` holds (a message may close the room).
    void deliver(const std::function<bool()>& stop);

    /// Closes every connection with `reason`.
    void close_all(const std::string& reason);
    /// Every connection has closed.
    bool all_closed() const;
    /// Forgets every connection and detaches it from the session.
    void clear();

private:
    Ref<NetSession> _session;
    std::map<uint32_t, std::shared_ptr<WebSocketConnection>> _peers;
};

}  // namespace tarvik
