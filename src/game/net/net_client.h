// NetClient: the client node, a child of Net while the process plays in an online room. Net
// drives it once per physics step; the online co-op layer gives it its login, snapshots,
// interpolation and prediction. Until then it does nothing on the wire.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class NetSession;

class NetClient : public Node {
    TARVIK_CLASS(NetClient, Node)

public:
    static constexpr const char* NODE_NAME = "NetClient";

    NetClient();
    explicit NetClient(NetSession* session);

    /// Called by Net at the start of every physics step, after the tick was counted.
    virtual void tick_begin(int64_t tick);
    /// Replication id of a node in this peer's registry; 0 for none.
    virtual int64_t id_of(const Node* node) const;
    virtual Node* node_of(int64_t id) const;
    /// The connection's counters, for the exit line.
    virtual Dictionary stats() const;

private:
    Ref<NetSession> _session;
};

}  // namespace tarvik
