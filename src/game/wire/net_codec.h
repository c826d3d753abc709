// NetCodec: the bytes of one track, the drawn state of one display item of a replicated
// entity. The room server encodes each track of the entities it captures and compares the
// bytes with what a client was last sent; the client decodes them, applies them to its copy of
// the item and blends two decoded states for its render time. Positions travel in quarter
// pixels, scales in 1/256, rotations in steps of pi/32767; what equals its default costs
// nothing beyond the flag byte and the position.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core_fwd.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/render/render_fwd.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class Sprite;

class NetCodec {
public:
    /// The flag byte of a track.
    enum Flag : uint8_t {
        VISIBLE = 1,
        FLIP_H = 2,
        ANIM = 4,
        SCALE = 8,
        ROTATION = 16,
        MODULATE = 32,
        PLAYING = 64,
        FRAME = 128,
    };

    static constexpr float POSITION_SCALE = 4.0f;
    /// A position this close to the received one is left alone, so that a position read back
    /// from quarter pixels never nudges a node that is already in place.
    static constexpr float HALF_QUANTUM = 0.5f / POSITION_SCALE + 0.001f;
    static constexpr float SCALE_SCALE = 256.0f;
    static constexpr float ROTATION_SCALE = 32767.0f / 3.14159265358979323846f;
    static constexpr size_t MIN_TRACK_BYTES = 5;
    static constexpr size_t MAX_TRACK_BYTES = 18;

    /// A decoded track (the state a client keeps and blends).
    struct TrackState {
        bool visible = false;
        bool flip_h = false;
        bool playing = false;
        /// Pixels: the root's relative to the snapshot origin until the reader adds it, any
        /// other track's relative to its parent.
        Vector2 position;
        float rotation = 0.0f;
        Vector2 scale{1.0f, 1.0f};
        Color modulate{1.0f, 1.0f, 1.0f, 1.0f};
        /// Index in the name table; -1 when the item is not an animated sprite.
        int animation = -1;
        /// The animation's or the sprite sheet's frame; -1 when none travels.
        int frame = -1;

        bool operator==(const TrackState&) const = default;
    };

    /// Maps an animation name to its index in the name table, adding it when it is new.
    using Intern = std::function<int(std::string_view)>;

    /// The classes of an item that capture() reads it as; null for those it is not.
    struct ItemView {
        Transformable* node = nullptr;
        Control* control = nullptr;
        AnimatedSprite* animated = nullptr;
        Sprite* sprite = nullptr;
    };
    static ItemView view_of(Drawable& item);

    /// The state of `item` as it travels: for the root (track 0) its world position minus
    /// (origin_x, 0), for any other track its position relative to its parent.
    static TrackState capture(Drawable& item, bool is_root, float origin_x, const Intern& intern);
    /// The same with the item's view worked out already (an object's class never changes,
    /// so a caller that meets the same items each time may keep it).
    static TrackState capture(Drawable& item, const ItemView& view, bool is_root, float origin_x,
                              const Intern& intern);
    /// Appends the bytes of `state` (quantised and clamped to the wire's ranges).
    static void write(const TrackState& state, Bytes& out);
    static void encode_track(Drawable& item, bool is_root, float origin_x, const Intern& intern,
                             Bytes& out) {
        write(capture(item, is_root, origin_x, intern), out);
    }
    /// The bytes of a track whose flag byte is `flags`, that byte included: a run of encoded
    /// tracks is read apart without decoding them.
    static constexpr size_t track_size(uint8_t flags) {
        size_t size = MIN_TRACK_BYTES;
        if (flags & ROTATION) size += 2;
        if (flags & SCALE) size += 4;
        if (flags & MODULATE) size += 4;
        if (flags & ANIM) {
            size += 3;
        } else if (flags & FRAME) {
            size += 2;
        }
        return size;
    }
    /// Reads one track from the reader's position and leaves it behind the track; false when
    /// the bytes run out first.
    static bool decode_track(ByteReader& reader, TrackState& out);
    /// Sets the item's visible state from a decoded track; `names` is the client's name table.
    static void apply_track(Drawable& item, const TrackState& state, bool is_root,
                            const std::vector<std::string>& names);
    /// A copy of `from` with position and rotation blended toward `to` (rotation along the
    /// shorter arc); `weight` is not clamped, so above 1 it extrapolates.
    static TrackState lerp_track(const TrackState& from, const TrackState& to, float weight);
};

}  // namespace tarvik
