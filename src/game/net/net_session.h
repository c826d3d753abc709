// NetSession: the network endpoint node that Net keeps as its child. It carries the control,
// input, snapshot and event messages between the room server and its clients, and knows the
// room-server or client node that uses it. The wire work belongs to the online co-op layer.
#pragma once

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class NetClient;
class NetServer;

class NetSession : public Node {
    TARVIK_CLASS(NetSession, Node)

public:
    /// Named so that its path is the same on the room server and on every client.
    static constexpr const char* NODE_NAME = "NetSession";

    NetSession();

    /// The control array a control payload holds; empty (which receivers ignore) when the
    /// payload is malformed or not an array.
    static Array decode_control(const Bytes& bytes);

    /// The room-server node while hosting, set by Net.
    Ref<NetServer> server;
    /// The client node while in a room, set by Net and cleared when leaving.
    Ref<NetClient> client;
};

}  // namespace tarvik
