// NetServer: the room-server node, a child of Net while the process hosts a room. Net drives
// it once per physics step and hands it the sound requests and custom events to relay; the
// online co-op layer gives it its rooms, snapshots and replication. Until then it keeps its
// slot records and does nothing on the wire.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class NetSession;

class NetServer : public Node {
    TARVIK_CLASS(NetServer, Node)

public:
    static constexpr const char* NODE_NAME = "NetServer";

    /// One player slot of the room.
    struct Slot {
        /// The player options of Net::SLOT_OPTIONS that the slot's client sent at login.
        Dictionary options;
    };

    NetServer();
    /// `max_players` is clamped to 1 .. Players::MAX_SLOTS; that many slot records exist at once.
    NetServer(NetSession* session, std::string room_code, int max_players);

    /// Called by Net at the start of every physics step, after the tick was counted.
    virtual void tick_begin(int64_t tick);
    /// Queues a sound request for every connected client; `slot_tag` is Net::audio_slot.
    virtual void queue_audio(const std::string& method, const Array& args, int slot_tag);
    /// Queues a custom event for every connected client.
    virtual void queue_custom(const std::string& kind, const Array& args);
    /// Replication id of a node in this peer's registry; 0 for none.
    virtual int64_t id_of(const Node* node) const;
    virtual Node* node_of(int64_t id) const;
    /// The room's counters, for the exit line.
    virtual Dictionary stats() const;

    const std::string& room_code() const { return _room_code; }
    std::vector<Slot> slots;

private:
    Ref<NetSession> _session;
    std::string _room_code;
};

}  // namespace tarvik
