// NetRoomClock: the room server's two clocks of the frame update: the heartbeat, due on the first
// frame and then every NetProtocol::HEARTBEAT_INTERVAL seconds, and the idle time that ends a
// room nobody has been connected to for more than NetProtocol::IDLE_EXIT seconds.
#pragma once

namespace tarvik {

struct NetRoomClock {
    /// Seconds until the next heartbeat.
    double heartbeat_left = 0.0;
    /// Seconds without anyone connected.
    double idle_time = 0.0;

    /// Counts a frame of `delta` seconds down; true when the heartbeat is due, which restarts it.
    bool heartbeat_due(double delta);
    /// Counts a frame of `delta` seconds with `anyone` connected or not; true once the room has
    /// been empty for longer than IDLE_EXIT, which restarts the count.
    bool idle_over(double delta, bool anyone);
};

}  // namespace tarvik
