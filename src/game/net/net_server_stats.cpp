// How long the room's ticks take, and the counters it reports in its heartbeat and exit lines.
#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "game/net/net_registry.h"
#include "game/net/net_server.h"

namespace tarvik {

// After every other node's step, so a sample spans the whole simulated tick.
class NetServer::TickEnd : public Node {
    TARVIK_CLASS(TickEnd, Node)

public:
    static constexpr int PRIORITY = 100000;

    explicit TickEnd(NetServer* server) : Node("TickEnd"), _server(server) {
        set_process_mode(ProcessMode::ALWAYS);
        set_physics_process_priority(PRIORITY);
        set_physics_process(true);
    }

protected:
    void _physics_process(double /*delta*/) override {
        if (NetServer* server = _server.get()) server->_tick_ended();
    }

private:
    Ref<NetServer> _server;
};

void NetServer::_add_tick_end() {
    if (find_child("TickEnd", false) == nullptr) add_child(std::make_unique<TickEnd>(this));
}

void NetServer::_tick_started() {
    _tick_start_usec = Clock::ticks_usec();
}

void NetServer::_tick_ended() {
    if (_phase != Phase::PLAYING || _tick_start_usec == 0) return;
    const float ms = static_cast<float>(Clock::ticks_usec() - _tick_start_usec) / 1000.0f;
    if (_tick_ms.size() < TICK_SAMPLES) {
        _tick_ms.push_back(ms);
    } else {
        _tick_ms[_tick_next] = ms;
        _tick_next = (_tick_next + 1) % TICK_SAMPLES;
    }
}

double NetServer::_percentile(double p) const {
    if (_tick_ms.empty()) return 0.0;
    std::vector<float> sorted = _tick_ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const size_t index =
        std::min(static_cast<size_t>(std::floor(p * static_cast<double>(n))), n - 1);
    return sorted[index];
}

Dictionary NetServer::stats() const {
    Array per_slot;
    for (const Slot& slot : slots) {
        per_slot.push_back(Dictionary{{"slot", slot.index},
                                      {"connected", slot.connected},
                                      {"bytes_sent", slot.bytes_sent},
                                      {"snapshots", slot.snapshots_sent},
                                      {"skipped", slot.snapshots_skipped},
                                      {"queue", static_cast<int64_t>(slot.queue.size())},
                                      {"input_starved", slot.input_starved},
                                      {"input_dropped", slot.input_dropped}});
    }
    return Dictionary{
        {"room", _room_code},
        {"phase", static_cast<int64_t>(_phase)},
        {"entities", static_cast<int64_t>(_registry.size())},
        {"slots", per_slot},
        {"snapshot_usec_avg", _snapshot_usec_sum / std::max<int64_t>(_snapshot_ticks, 1)},
        {"tick_ms_p50", _percentile(0.5)},
        {"tick_ms_p99", _percentile(0.99)},
        {"tick_ms_max", _percentile(1.0)},
    };
}

}  // namespace tarvik
