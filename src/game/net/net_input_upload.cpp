/*
 * Gathers consecutive per-tick frames behind the tick of the oldest one and, once enough wait,
 * cuts the whole backlog into packets that each carry their own first tick.
 */
#include "game/net/net_input_upload.h"

#include <algorithm>
#include <span>

#include "game/wire/net_input_packet.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

void NetInputUpload::add(int64_t tick, uint32_t frame) {
    if (_frames.empty()) _first_tick = tick;
    _frames.push_back(frame);
}

std::vector<Bytes> NetInputUpload::take_due() {
    std::vector<Bytes> packets;
    if (_frames.size() < static_cast<size_t>(NetProtocol::INPUT_EVERY)) return packets;
    size_t sent = 0;
    // If MAX_FRAMES were 4, ten frames from tick 100 would leave as packets starting at 100, 104
    // and 108.
    while (sent < _frames.size()) {
        const size_t count = std::min(_frames.size() - sent, NetInputPacket::MAX_FRAMES);
        packets.push_back(
            NetInputPacket::write(static_cast<uint32_t>(_first_tick + static_cast<int64_t>(sent)),
                                  std::span<const uint32_t>(_frames.data() + sent, count)));
        sent += count;
    }
    _frames.clear();
    return packets;
}

void NetInputUpload::clear() {
    _frames.clear();
}

}  // namespace tarvik
