#include "game/net/net_session.h"

#include "game/net/net_client.h"
#include "game/net/net_control.h"
#include "game/net/net_server.h"

namespace tarvik {

NetSession::NetSession() : Node(NODE_NAME) {}

Array NetSession::decode_control(const Bytes& bytes) {
    return NetControl::decode(bytes);
}

}  // namespace tarvik
