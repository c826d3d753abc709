/*
 * Moves a seat between connections and levels by resetting its flags together with its input
 * buffer and stream; token and options stay untouched.
 */
#include "game/net/net_slot.h"

namespace tarvik {

void NetSlot::join(uint32_t new_peer) {
    peer = new_peer;
    connected = true;
    ready = false;
    input.restart();
    stream.restart();
}

void NetSlot::leave(double now) {
    peer = 0;
    connected = false;
    ready = false;
    disconnected_at = now;
    stream.stop();
}

void NetSlot::new_level() {
    ready = false;
    input.new_level();
    stream.new_level(connected);
}

}  // namespace tarvik
