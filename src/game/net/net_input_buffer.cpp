#include "game/net/net_input_buffer.h"

#include "game/wire/net_protocol.h"

namespace tarvik {

void NetInputBuffer::receive(const NetInputPacket::Packet& packet) {
    for (size_t i = 0; i < packet.frames.size(); ++i) {
        const int64_t tick = static_cast<int64_t>(packet.first_tick) + static_cast<int64_t>(i);
        if (tick <= _last_received) continue;
        _last_received = tick;
        _queue.emplace_back(tick, packet.frames[i] & NetInputPacket::FRAME_MASK);
    }
    // Capped as it arrives, in every phase: frames that no tick consumes cannot pile up.
    _cap();
}

void NetInputBuffer::_cap() {
    if (_queue.size() <= static_cast<size_t>(NetProtocol::INPUT_QUEUE_MAX)) return;
    const size_t surplus = _queue.size() - static_cast<size_t>(NetProtocol::INPUT_BUFFER);
    _dropped += static_cast<int64_t>(surplus);
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(surplus));
    _guessed = true;
}

uint32_t NetInputBuffer::next(uint32_t held) {
    _cap();
    if (_queue.size() >= static_cast<size_t>(NetProtocol::INPUT_BUFFER)) _primed = true;
    if (_primed && !_queue.empty()) {
        const auto [tick, frame] = _queue.front();
        _queue.pop_front();
        _last_fed = tick;
        return frame;
    }
    if (_primed || _last_fed != -1) {
        ++_starved;
        _guessed = true;
    }
    // Dry: feeding resumes only once the buffer has filled again.
    _primed = false;
    return held;
}

NetInputBuffer::Ack NetInputBuffer::acknowledge(bool keyframe) {
    Ack ack;
    ack.tick = _last_fed;
    ack.guessed = _guessed;
    if (_last_fed != _ack_sent) {
        _ack_sent = _last_fed;
        _guessed = false;
    }
    // The client handles an ack tick once and ignores one below 0, so bodies it would ignore
    // are not sent; a keyframe carries them whatever the tick.
    if (_last_fed < 0 || (_last_fed == _ack_body_tick && !keyframe)) return ack;
    _ack_body_tick = _last_fed;
    ack.bodies = true;
    return ack;
}

void NetInputBuffer::restart() {
    _queue.clear();
    _primed = false;
    _last_received = -1;
    _last_fed = -1;
    _ack_body_tick = -1;
}

void NetInputBuffer::new_level() {
    restart();
    _ack_sent = -1;
    _guessed = false;
}

}  // namespace tarvik
