#include "game/net/net_snapshot_stream.h"

#include <string_view>
#include <utility>

#include "game/net/net_event_list.h"
#include "game/net/net_world_capture.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

void NetSnapshotStream::queue(const Variant& message, const ResyncList& resync) {
    _outbox.push_back(message);
    if (_outbox.size() <= OUTBOX_MAX) return;
    // Brought up to date from the world as it stands rather than by what it missed.
    ++_outbox_overflows;
    _outbox.clear();
    if (!_started) return;
    _outbox = resync();
    _keyframe = true;
}

void NetSnapshotStream::start(Array resync) {
    // Entities that came or went while the client waited are in its resync list already.
    for (const Variant& message : _outbox) {
        const std::string_view kind = NetEventList::kind(message);
        if (kind != NetEventList::SPAWN && kind != NetEventList::DESPAWN) {
            resync.push_back(message);
        }
    }
    _outbox = std::move(resync);
    _started = true;
    _keyframe = true;
}

Bytes NetSnapshotStream::take_events() {
    if (!_started || _outbox.empty()) return {};
    Bytes packed = NetEventList::write(_outbox, _scratch);
    _outbox.clear();
    _bytes_sent += static_cast<int64_t>(packed.size());
    return packed;
}

bool NetSnapshotStream::skip_for_backlog(size_t queued_out_bytes) {
    if (queued_out_bytes <= NetProtocol::BACKLOG_LIMIT) return false;
    ++_snapshots_skipped;
    _keyframe = true;
    return true;
}

Bytes NetSnapshotStream::write_snapshot(NetSnapshot header, const NetWorldCapture& capture) {
    if (_keyframe) _cache.clear();
    header.keyframe = _keyframe;
    const std::vector<std::string>& names = capture.names();
    for (size_t i = _names_sent; i < names.size(); ++i) header.names.push_back(names[i]);
    _names_sent = names.size();

    NetSnapshot::Writer writer(header, std::move(_unpacked));
    for (const auto& [id, tracks] : capture.world().tracks) {
        std::vector<Bytes>& cached = _cache[id];
        const uint32_t mask = NetSnapshot::changed_mask(cached, tracks);
        if (mask == 0) continue;
        cached = tracks;
        writer.add_entity(static_cast<uint16_t>(id), tracks, mask);
    }
    _keyframe = false;
    _unpacked = writer.finish();
    Bytes packed = NetProtocol::pack(_unpacked);
    _bytes_sent += static_cast<int64_t>(packed.size());
    ++_snapshots_sent;
    return packed;
}

void NetSnapshotStream::forget(int id) {
    _cache.erase(id);
}

void NetSnapshotStream::restart() {
    _outbox.clear();
    _started = false;
    _names_sent = 0;
    _cache.clear();
    _keyframe = true;
}

void NetSnapshotStream::new_level(bool told) {
    _started = false;
    _outbox.clear();
    if (!told) return;
    _cache.clear();
    _keyframe = true;
}

void NetSnapshotStream::stop() {
    _started = false;
    _outbox.clear();
}

}  // namespace tarvik
