/*
 * Each call takes one frame's delta, and a count that runs out restarts in full, so the time by
 * which the frame overshot is not carried over.
 */
#include "game/net/net_room_clock.h"

#include "game/wire/net_protocol.h"

namespace tarvik {

bool NetRoomClock::heartbeat_due(double delta) {
    heartbeat_left -= delta;
    if (heartbeat_left > 0.0) return false;
    heartbeat_left = NetProtocol::HEARTBEAT_INTERVAL;
    return true;
}

bool NetRoomClock::idle_over(double delta, bool anyone) {
    idle_time = anyone ? 0.0 : idle_time + delta;
    if (idle_time <= NetProtocol::IDLE_EXIT) return false;
    idle_time = 0.0;
    return true;
}

}  // namespace tarvik
