// NetWorldCapture: the room server's one capture of the world per snapshot tick, shared by every
// client's snapshot. It encodes the tracks of each registered entity near the shared screen (the
// camera frame grown by NetProtocol::INTEREST_MARGIN; players and always-relevant entities
// wherever they are), and keeps the table of animation names the tracks refer to by index, which
// only grows for as long as the room lives.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class CameraFrame;
class NetRegistry;

class NetWorldCapture {
public:
    /// One capture of the world.
    struct World {
        /// The level's camera frame; null for a level without one, which is captured whole.
        const CameraFrame* frame = nullptr;
        /// Track 0 positions are relative to this: the frame's left edge rounded down to 256.
        float origin_x = 0.0f;
        /// One captured entity: its tracks lie one after another in `bytes`, each as long as
        /// its flag byte says (NetCodec::track_size).
        struct Entity {
            int id = 0;
            uint32_t offset = 0;
            uint32_t size = 0;
            uint32_t track_count = 0;
        };
        /// In registry order.
        std::vector<Entity> entities;
        /// The encoded tracks of every entity, in one buffer: a capture of a hundred entities
        /// is one block to write and to read, not a block per track.
        Bytes bytes;

        std::span<const uint8_t> tracks(const Entity& entity) const {
            return {bytes.data() + entity.offset, entity.size};
        }
    };

    /// Captures the entities of `registry` as `frame` shows them; reuses the buffers of the last
    /// capture. The entries' ids, nodes, tracks and relevance are read again only when the
    /// registry's version changes.
    const World& capture(const CameraFrame* frame, const NetRegistry& registry);
    const World& world() const { return _world; }

    /// The index of a name in the table, appended first when it is new.
    int intern(std::string_view name);
    const std::vector<std::string>& names() const { return _names; }

private:
    /// Where a class lies within an object, as a cast found it when the list was made: an
    /// object that is still alive is the same object, so the answer holds, and no snapshot
    /// reads the object's class again. NONE for a class it is not.
    static constexpr int32_t NONE = INT32_MIN;
    /// An entity of the registry as the capture walks it: its tracks are `count` items of
    /// _items from `first`.
    struct Watched {
        int id = 0;
        /// Captured wherever it is: a player or an always-relevant entity.
        bool anywhere = false;
        /// The node's Transformable, whose position decides whether it is near the screen.
        int32_t body_at = NONE;
        uint32_t first = 0;
        uint32_t count = 0;
        Ref<Node> node;
    };
    /// A track and where the classes of its NetCodec::ItemView lie within it.
    struct Item {
        Ref<Drawable> ref;
        int32_t node_at = NONE;
        int32_t control_at = NONE;
        int32_t animated_at = NONE;
        int32_t sprite_at = NONE;
    };
    /// The registry's entities in its order, with their tracks side by side: rebuilt when the
    /// registry changes, so a snapshot tick walks one array instead of the registry's entries.
    void _watch(const NetRegistry& registry);

    std::vector<Watched> _watched;
    std::vector<Item> _items;
    uint64_t _watched_version = 0;

    World _world;
    std::vector<std::string> _names;
    /// Looked up by the view a track gives, with no string made for it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _name_index;
};

}  // namespace tarvik
