// NetInputBuffer: one client's input frames on their way into its soldier on the room server, a
// jitter buffer. Frames queue by client tick as packets arrive (late and repeated ones skipped, a
// pile-up cut to the newest few); the simulation takes one per tick once enough are queued, and
// repeats the frame the soldier holds while the queue runs dry. It also keeps what the snapshots
// acknowledge: the tick last fed, and whether input was guessed since the last acknowledged one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

#include "game/wire/net_input_packet.h"

namespace tarvik {

class NetInputBuffer {
public:
    /// What one snapshot acknowledges (see acknowledge()).
    struct Ack {
        /// The client tick of the last frame fed; -1 before any.
        int64_t tick = -1;
        /// The snapshot carries the acknowledged bodies.
        bool bodies = false;
        /// The bodies were computed with repeated or cut input since the last acknowledged tick.
        bool guessed = false;
    };

    /// Queues the frames of a packet, frame i under the client tick first_tick + i; a tick at or
    /// below the newest received is skipped. A queue past NetProtocol::INPUT_QUEUE_MAX is cut
    /// to the newest NetProtocol::INPUT_BUFFER frames.
    void receive(const NetInputPacket::Packet& packet);
    /// The frame for this tick: the oldest queued once NetProtocol::INPUT_BUFFER frames have
    /// gathered since the queue last ran dry, else `held` (the frame the soldier already has),
    /// which counts as starved once any frame was fed.
    uint32_t next(uint32_t held);
    /// The acknowledgement of the next snapshot. The bodies go only with an ack tick the client
    /// has not handled yet, or with a `keyframe`; the guessed flag is reported until, and with,
    /// the first snapshot that acknowledges a newer tick.
    Ack acknowledge(bool keyframe);

    /// A new connection: the queue and the ticks start over, and the next bodies go out again.
    void restart();
    /// A new level: as restart(), and nothing acknowledged or guessed is left.
    void new_level();

    size_t queued() const { return _queue.size(); }
    bool primed() const { return _primed; }
    /// The client tick of the newest frame received; -1 before any.
    int64_t last_received() const { return _last_received; }
    /// The client tick of the last frame fed: the ack tick of the snapshots; -1 before any.
    int64_t last_fed() const { return _last_fed; }
    bool guessed() const { return _guessed; }
    /// Ticks on which no frame was there to feed after one had been fed.
    int64_t starved() const { return _starved; }
    /// Frames thrown away because the queue overflowed.
    int64_t dropped() const { return _dropped; }

private:
    void _cap();

    /// (client tick, 24-bit frame), oldest first.
    std::deque<std::pair<int64_t, uint32_t>> _queue;
    bool _primed = false;
    int64_t _last_received = -1;
    int64_t _last_fed = -1;
    /// The ack tick of the last snapshot that reported a new one.
    int64_t _ack_sent = -1;
    /// The ack tick whose bodies went out last.
    int64_t _ack_body_tick = -1;
    bool _guessed = false;
    int64_t _starved = 0;
    int64_t _dropped = 0;
};

}  // namespace tarvik
