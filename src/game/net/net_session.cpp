#include "game/net/net_session.h"

#include "game/net/net_client.h"
#include "game/net/net_server.h"

namespace tarvik {

NetSession::NetSession() : Node(NODE_NAME) {}

}  // namespace tarvik
