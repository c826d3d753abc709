// The counters the room reports in its heartbeat and exit lines.
#include "game/net/net_registry.h"
#include "game/net/net_server.h"

namespace tarvik {

// Reads the counters without resetting them, so successive heartbeat lines show running totals for
// values such as bytes sent.
Dictionary NetServer::stats() const {
    Array per_slot;
    // Empty seats are listed too, so an entry's position matches its slot index.
    for (const NetSlot& slot : slots) {
        per_slot.push_back(Dictionary{{"slot", slot.index},
                                      {"connected", slot.connected},
                                      {"bytes_sent", slot.stream.bytes_sent()},
                                      {"snapshots", slot.stream.snapshots_sent()},
                                      {"skipped", slot.stream.snapshots_skipped()},
                                      {"queue", static_cast<int64_t>(slot.input.queued())},
                                      {"input_starved", slot.input.starved()},
                                      {"input_dropped", slot.input.dropped()}});
    }
    // The phase goes out as its number, so LOADING is 1. Tick times are in milliseconds and
    // sampled only while playing, the snapshot average is in microseconds, and the maximum is
    // simply the percentile at 1.0.
    return Dictionary{
        {"room", room_code()},
        {"phase", static_cast<int64_t>(_phase)},
        {"entities", static_cast<int64_t>(registry().size())},
        {"slots", per_slot},
        {"snapshot_usec_avg", _stats.snapshot_usec_avg()},
        {"tick_ms_p50", _stats.percentile(0.5)},
        {"tick_ms_p99", _stats.percentile(0.99)},
        {"tick_ms_max", _stats.percentile(1.0)},
    };
}

}  // namespace tarvik
