#include "game/net/net_reconnect.h"

#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

// What the gateway answers for a room code it does not know.
constexpr int HTTP_NOT_FOUND = 404;

}  // namespace

// Only "no such room" is final: a room does not come back, while a gateway that holds back our
// look-ups for a while, a busy one or no answer at all may clear up within the grace.
const char* NetReconnect::final_refusal_key(int http_status) {
    return http_status == HTTP_NOT_FOUND ? NetProtocol::ERROR_ROOM : nullptr;
}

void NetReconnect::open(double now) {
    _deadline = now + NetProtocol::RECONNECT_GRACE;
}

void NetReconnect::retry_later() {
    _countdown = NetProtocol::RECONNECT_RETRY;
}

NetReconnect::Step NetReconnect::step(double delta, double now, bool socket_down) {
    _countdown -= delta;
    // Past the window even while an attempt is still under way.
    if (now > _deadline) return Step::GIVE_UP;
    if (_countdown > 0.0 || !socket_down) return Step::WAIT;
    _countdown = NetProtocol::RECONNECT_RETRY;
    return Step::ATTEMPT;
}

}  // namespace tarvik
