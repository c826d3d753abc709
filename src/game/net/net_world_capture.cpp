#include "game/net/net_world_capture.h"

#include <cmath>

#include "engine/object/cached_cast.h"
#include "engine/render/drawable.h"
#include "engine/render/transformable.h"
#include "game/core/camera_frame.h"
#include "game/net/net_registry.h"
#include "game/wire/net_codec.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

int NetWorldCapture::intern(std::string_view name) {
    auto it = _name_index.find(name);
    if (it != _name_index.end()) return it->second;
    const int index = static_cast<int>(_names.size());
    _names.emplace_back(name);
    _name_index.emplace(_names.back(), index);
    return index;
}

void NetWorldCapture::_watch(const NetRegistry& registry) {
    _watched.clear();
    _items.clear();
    registry.for_each([&](const NetRegistry::Entry& entry) {
        if (!entry.is_entity()) return;
        Watched watched;
        watched.id = entry.id;
        watched.anywhere = entry.always_relevant || entry.id < NetProtocol::STATIC_ID_BASE;
        watched.first = static_cast<uint32_t>(_items.size());
        watched.count = static_cast<uint32_t>(entry.tracks.size());
        watched.node = entry.node;
        _items.insert(_items.end(), entry.tracks.begin(), entry.tracks.end());
        _watched.push_back(std::move(watched));
    });
    _watched_version = registry.version();
}

const NetWorldCapture::World& NetWorldCapture::capture(const CameraFrame* frame,
                                                       const NetRegistry& registry) {
    World& world = _world;
    world.frame = frame;
    Rect2 interest(Vector2(-1e9f, -1e9f), Vector2(2e9f, 2e9f));
    world.origin_x = 0.0f;
    if (world.frame != nullptr) {
        const Rect2 rect = world.frame->rect();
        const float m = NetProtocol::INTEREST_MARGIN;
        interest = Rect2(rect.position - Vector2(m, m), rect.size + Vector2(2 * m, 2 * m));
        world.origin_x = std::floor(rect.position.x / 256.0f) * 256.0f;
    }
    const NetCodec::Intern intern = [this](std::string_view name) { return this->intern(name); };
    world.entities.clear();
    world.bytes.clear();
    if (_watched_version != registry.version()) _watch(registry);
    for (const Watched& watched : _watched) {
        const Node* node = watched.node.get();
        if (node == nullptr) continue;
        if (!watched.anywhere) {
            const auto* body = cached_cast<const Transformable>(node);
            const Vector2 at = body != nullptr ? body->global_position() : Vector2();
            const Vector2 end = interest.end();
            if (at.x < interest.position.x || at.y < interest.position.y || at.x >= end.x ||
                at.y >= end.y) {
                continue;
            }
        }
        World::Entity captured;
        captured.id = watched.id;
        captured.offset = static_cast<uint32_t>(world.bytes.size());
        captured.track_count = watched.count;
        for (uint32_t i = 0; i < watched.count; ++i) {
            if (Drawable* item = _items[watched.first + i].get()) {
                NetCodec::encode_track(*item, i == 0, world.origin_x, intern, world.bytes);
            } else {
                world.bytes.insert(world.bytes.end(), NetCodec::MIN_TRACK_BYTES, 0);
            }
        }
        captured.size = static_cast<uint32_t>(world.bytes.size()) - captured.offset;
        world.entities.push_back(captured);
    }
    return world;
}

}  // namespace tarvik
