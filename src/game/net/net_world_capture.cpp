/*
 * Encodes the tracks of registered entities into one byte buffer that is reused from capture to
 * capture. When the registry's version differs from the remembered one, _watch() flattens its
 * entities into two arrays and notes, as byte offsets, where the needed classes lie in each
 * object. capture() turns those offsets back into pointers, skips nodes that are gone or too far
 * off, and appends the tracks of the others. Names met while encoding pass through intern(), whose
 * indices stay valid because the table is only appended to.
 */
#include "game/net/net_world_capture.h"

#include <cmath>

#include "engine/object/cached_cast.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"
#include "engine/render/transformable.h"
#include "engine/ui/control.h"
#include "game/core/camera_frame.h"
#include "game/net/net_registry.h"
#include "game/wire/net_codec.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

// An index is the name's position in _names, so table and map must grow together: the first name
// gets 0, the next new one 1, and a repeat gets its old index.
int NetWorldCapture::intern(std::string_view name) {
    auto it = _name_index.find(name);
    if (it != _name_index.end()) return it->second;
    const int index = static_cast<int>(_names.size());
    _names.emplace_back(name);
    _name_index.emplace(_names.back(), index);
    return index;
}

namespace {

// INT32_MIN marks a null on either side, and at_offset() turns it back into null. Zero could not
// be the marker: it is the offset of a class that starts where the object does.
template <class To, class From>
int32_t offset_in(From* from, To* to) {
    if (from == nullptr || to == nullptr) return INT32_MIN;
    return static_cast<int32_t>(reinterpret_cast<const char*>(to) -
                                reinterpret_cast<const char*>(from));
}

template <class To, class From>
To* at_offset(From* from, int32_t offset) {
    if (offset == INT32_MIN) return nullptr;
    return reinterpret_cast<To*>(reinterpret_cast<char*>(from) + offset);
}

}  // namespace

void NetWorldCapture::_watch(const NetRegistry& registry) {
    // The helpers above spell the marker out as INT32_MIN; this breaks the build if NONE ever
    // differs from it.
    static_assert(NONE == INT32_MIN);
    _watched.clear();
    _items.clear();
    registry.for_each([&](const NetRegistry::Entry& entry) {
        if (!entry.is_entity()) return;
        Watched watched;
        watched.id = entry.id;
        watched.anywhere = entry.always_relevant || entry.id < NetProtocol::STATIC_ID_BASE;
        Node* node = entry.node.get();
        watched.body_at = offset_in(node, cached_cast<const Transformable>(node));
        // Taken before the loop below appends this entity's items, so it is the index of track 0.
        watched.first = static_cast<uint32_t>(_items.size());
        watched.count = static_cast<uint32_t>(entry.tracks.size());
        watched.node = entry.node;
        for (const Ref<Drawable>& track : entry.tracks) {
            Item item;
            item.ref = track;
            // A track without an object still gets its item, with all offsets NONE, so item `first
            // + i` remains track i.
            if (Drawable* drawable = track.get()) {
                const NetCodec::ItemView view = NetCodec::view_of(*drawable);
                item.node_at = offset_in(drawable, view.node);
                item.control_at = offset_in(drawable, view.control);
                item.animated_at = offset_in(drawable, view.animated);
                item.sprite_at = offset_in(drawable, view.sprite);
            }
            _items.push_back(std::move(item));
        }
        _watched.push_back(std::move(watched));
    });
    _watched_version = registry.version();
}

const NetWorldCapture::World& NetWorldCapture::capture(const CameraFrame* frame,
                                                       const NetRegistry& registry) {
    World& world = _world;
    world.frame = frame;
    // Without a frame this rectangle stands, wide enough to leave out nothing within a billion
    // units of the origin.
    Rect2 interest(Vector2(-1e9f, -1e9f), Vector2(2e9f, 2e9f));
    world.origin_x = 0.0f;
    if (world.frame != nullptr) {
        const Rect2 rect = world.frame->rect();
        const float m = NetProtocol::INTEREST_MARGIN;
        interest = Rect2(rect.position - Vector2(m, m), rect.size + Vector2(2 * m, 2 * m));
        // A left edge of 1000 gives 768, and one of -10 gives -256: floor rounds towards the left
        // on both sides of zero.
        world.origin_x = std::floor(rect.position.x / 256.0f) * 256.0f;
    }
    const NetCodec::Intern intern = [this](std::string_view name) { return this->intern(name); };
    world.entities.clear();
    world.bytes.clear();
    if (_watched_version != registry.version()) _watch(registry);
    for (const Watched& watched : _watched) {
        Node* node = watched.node.get();
        if (node == nullptr) continue;
        if (!watched.anywhere) {
            const auto* body = at_offset<const Transformable>(node, watched.body_at);
            const Vector2 at = body != nullptr ? body->global_position() : Vector2();
            const Vector2 end = interest.end();
            // The left and top edges count as inside, the right and bottom ones as outside.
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
            const Item& item = _items[watched.first + i];
            if (Drawable* drawable = item.ref.get()) {
                NetCodec::ItemView view;
                view.node = at_offset<Transformable>(drawable, item.node_at);
                view.control = at_offset<Control>(drawable, item.control_at);
                view.animated = at_offset<AnimatedSprite>(drawable, item.animated_at);
                view.sprite = at_offset<Sprite>(drawable, item.sprite_at);
                NetCodec::write(NetCodec::capture(*drawable, view, i == 0, world.origin_x, intern),
                                world.bytes);
            } else {
                // A track whose object is gone is still written, as zeros, because track_count
                // includes it and tracks are told apart only by their order.
                world.bytes.insert(world.bytes.end(), NetCodec::MIN_TRACK_BYTES, 0);
            }
        }
        captured.size = static_cast<uint32_t>(world.bytes.size()) - captured.offset;
        world.entities.push_back(captured);
    }
    return world;
}

}  // namespace tarvik
