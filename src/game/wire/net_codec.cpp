/*
 * Turns a display item into a compact track and back. On the sending side view_of finds the item's
 * classes, capture copies its state into a TrackState, and write packs that behind a flag byte. On
 * the receiving side decode_track rebuilds the state, lerp_track blends two of them and
 * apply_track sets the result on an item. The flag byte decides which optional fields follow, so
 * write, decode_track and track_size must agree on the fields, their order and their sizes.
 */
#include "game/wire/net_codec.h"

#include <cmath>

#include "engine/core/byte_reader.h"
#include "engine/core/byte_writer.h"
#include "engine/core/math.h"
#include "engine/object/cached_cast.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/transformable.h"
#include "engine/ui/control.h"

namespace tarvik {

namespace {

constexpr float APPROX = 0.00001f;
const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Saturates instead of wrapping: at quarter pixels a position past about 8192 px sticks at the end
// of the range rather than jumping to the other side.
int16_t quantise(double v) {
    return static_cast<int16_t>(math::clamp<int64_t>(math::round_to_int(v), -32768, 32767));
}

// Clamping first keeps an overbright value from spilling into the neighbouring channel's bits in
// pack_colour; 0.45 becomes 115 and 1.5 becomes 255.
uint32_t channel(float c) {
    return static_cast<uint32_t>(math::round_to_int(math::clamp(c, 0.0f, 1.0f) * 255.0f));
}

uint32_t pack_colour(Color c) {
    return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

Color unpack_colour(uint32_t v) {
    const auto part = [v](int shift) { return static_cast<float>((v >> shift) & 0xff) / 255.0f; };
    return Color(part(24), part(16), part(8), part(0));
}

// Rotations wrap on the wire's own grid, where pi is 32767 steps: into [-32767, 32766], that
// is [-pi, pi), so that a rotation read back encodes to the same steps.
constexpr int64_t HALF_TURN_STEPS = 32767;

// For example 40000 steps become -25534, and 32767 becomes -32767, the same angle seen from the
// other side.
int16_t wrap_steps(int64_t steps) {
    const int64_t turn = math::posmod(steps, 2 * HALF_TURN_STEPS);
    return static_cast<int16_t>(turn >= HALF_TURN_STEPS ? turn - 2 * HALF_TURN_STEPS : turn);
}

bool has_rotation(float r) {
    return std::fabs(r) >= APPROX;
}

bool has_scale(Vector2 s) {
    return !s.is_equal_approx(Vector2(1.0f, 1.0f), APPROX);
}

}  // namespace

// A Control is looked for only when the item is no Transformable, and a Sprite only when it is no
// AnimatedSprite, so at most one of each pair is set.
NetCodec::ItemView NetCodec::view_of(Drawable& item) {
    ItemView view;
    view.node = cached_cast<Transformable>(&item);
    if (view.node == nullptr) view.control = cached_cast<Control>(&item);
    view.animated = cached_cast<AnimatedSprite>(&item);
    if (view.animated == nullptr) view.sprite = cached_cast<Sprite>(&item);
    return view;
}

NetCodec::TrackState NetCodec::capture(Drawable& item, bool is_root, float origin_x,
                                       const Intern& intern) {
    return capture(item, view_of(item), is_root, origin_x, intern);
}

NetCodec::TrackState NetCodec::capture(Drawable& item, const ItemView& view, bool is_root,
                                       float origin_x, const Intern& intern) {
    TrackState s;
    s.visible = item.is_visible();
    s.modulate = item.modulate();
    if (Transformable* node = view.node) {
        // Taking the origin off keeps a far root inside the 16-bit range: at x 20000 with origin
        // 19000 it travels as 4000 steps, where 80000 would be clamped.
        s.position = is_root ? node->global_position() - Vector2(origin_x, 0.0f) : node->position();
        s.rotation = node->rotation();
        s.scale = node->scale();
    } else if (Control* control = view.control) {
        s.position = control->position();
        s.rotation = control->rotation();
        s.scale = control->scale();
    }
    if (AnimatedSprite* animated = view.animated) {
        s.flip_h = animated->is_flipped_h();
        s.playing = animated->is_playing();
        // Without an intern function the index is 0, not -1, so write still treats the item as
        // animated.
        s.animation = intern ? intern(animated->animation()) : 0;
        s.frame = animated->frame();
    } else if (Sprite* sprite = view.sprite) {
        s.flip_h = sprite->flip_h;
        // A single-frame sprite keeps frame at -1 and spends no bytes on it.
        if (sprite->frame_count() > 1) s.frame = sprite->frame();
    }
    return s;
}

void NetCodec::write(const TrackState& s, Bytes& out) {
    const bool anim = s.animation >= 0;
    // ANIM and FRAME exclude each other, because an animated track carries its frame in its own
    // three bytes.
    const bool frame = !anim && s.frame >= 0;
    uint8_t flags = 0;
    if (s.visible) flags |= VISIBLE;
    if (s.flip_h) flags |= FLIP_H;
    if (anim) flags |= ANIM;
    if (has_scale(s.scale)) flags |= SCALE;
    if (has_rotation(s.rotation)) flags |= ROTATION;
    if (s.modulate != WHITE) flags |= MODULATE;
    if (anim && s.playing) flags |= PLAYING;
    if (frame) flags |= FRAME;
    ByteWriter w(out);
    w.u8(flags);
    w.i16(quantise(static_cast<double>(s.position.x) * POSITION_SCALE));
    w.i16(quantise(static_cast<double>(s.position.y) * POSITION_SCALE));
    if (flags & ROTATION) {
        // Wrapped, not clamped, since a clamp would turn the item to a wrong angle: 3.5 rad is
        // 36505 steps, sent as -29029, which reads back as about -2.783 rad.
        w.i16(wrap_steps(math::round_to_int(static_cast<double>(s.rotation) * ROTATION_SCALE)));
    }
    if (flags & SCALE) {
        w.i16(quantise(static_cast<double>(s.scale.x) * SCALE_SCALE));
        w.i16(quantise(static_cast<double>(s.scale.y) * SCALE_SCALE));
    }
    if (flags & MODULATE) w.u32(pack_colour(s.modulate));
    if (anim) {
        w.u16(static_cast<uint16_t>(math::clamp(s.animation, 0, 65535)));
        w.u8(static_cast<uint8_t>(math::clamp(s.frame, 0, 255)));
    } else if (frame) {
        w.u16(static_cast<uint16_t>(math::clamp(s.frame, 0, 65535)));
    }
}

bool NetCodec::decode_track(ByteReader& reader, TrackState& out) {
    // Fields whose flag is clear are not read, so they must start from the defaults that write
    // left out.
    out = TrackState();
    const uint8_t flags = reader.u8();
    out.visible = flags & VISIBLE;
    out.flip_h = flags & FLIP_H;
    // Only an animated sprite plays; an encoder never sets the bit without ANIM.
    out.playing = (flags & PLAYING) && (flags & ANIM);
    out.position.x = static_cast<float>(reader.i16()) / POSITION_SCALE;
    out.position.y = static_cast<float>(reader.i16()) / POSITION_SCALE;
    if (flags & ROTATION) {
        // 32767 and -32768 lie at or past pi, which an encoder wraps and never writes.
        out.rotation = static_cast<float>(wrap_steps(reader.i16())) / ROTATION_SCALE;
    }
    if (flags & SCALE) {
        out.scale.x = static_cast<float>(reader.i16()) / SCALE_SCALE;
        out.scale.y = static_cast<float>(reader.i16()) / SCALE_SCALE;
    }
    if (flags & MODULATE) out.modulate = unpack_colour(reader.u32());
    if (flags & ANIM) {
        out.animation = reader.u16();
        out.frame = reader.u8();
    } else if (flags & FRAME) {
        out.frame = reader.u16();
    }
    // One check after the last field covers every read above; a track cut short is reset, so no
    // half-read values reach the caller.
    if (!reader.ok()) {
        out = TrackState();
        return false;
    }
    return true;
}

void NetCodec::apply_track(Drawable& item, const TrackState& s, bool is_root,
                           const std::vector<std::string>& names) {
    item.set_visible(s.visible);
    item.set_modulate(s.modulate);
    if (auto* node = dynamic_cast<Transformable*>(&item)) {
        const Vector2 at = is_root ? node->global_position() : node->position();
        // Rounding to quarter pixels errs by up to 0.125 px: 10.1 arrives as 10.0 and the node
        // stays put. For a root, s.position must already be in world pixels, with the snapshot
        // origin added back.
        if (at.distance_to(s.position) > HALF_QUANTUM) {
            if (is_root) {
                node->set_global_position(s.position);
            } else {
                node->set_position(s.position);
            }
        }
        node->set_rotation(s.rotation);
        node->set_scale(s.scale);
    } else if (auto* control = dynamic_cast<Control*>(&item)) {
        control->set_position(s.position);
        control->set_rotation(s.rotation);
        control->set_scale(s.scale);
    }
    if (auto* animated = dynamic_cast<AnimatedSprite*>(&item)) {
        animated->set_flip_h(s.flip_h);
        const bool known = s.animation >= 0 && static_cast<size_t>(s.animation) < names.size() &&
                           animated->has_animation(names[static_cast<size_t>(s.animation)]);
        // An index outside the name table, or a name this sprite lacks, leaves the current
        // animation, frame and play state as they are; the flip is already set.
        if (!known) return;
        const std::string& name = names[static_cast<size_t>(s.animation)];
        if (animated->animation() != name) {
            animated->play(name);
            animated->set_frame(s.frame);
        } else if (std::abs(animated->frame() - s.frame) > 1) {
            animated->set_frame(s.frame);
        }
        // Comes after the name change, because play() has just been called there; a track that is
        // not playing is then paused on its received frame.
        if (s.playing && !animated->is_playing()) {
            animated->play(name);
        } else if (!s.playing && animated->is_playing()) {
            animated->pause();
        }
    } else if (auto* sprite = dynamic_cast<Sprite*>(&item)) {
        sprite->flip_h = s.flip_h;
        // Skips -1 (no frame sent) and frames beyond this sprite's own sheet.
        if (s.frame >= 0 && s.frame < sprite->frame_count()) sprite->set_frame(s.frame);
    }
}

NetCodec::TrackState NetCodec::lerp_track(const TrackState& from, const TrackState& to,
                                          float weight) {
    // Everything but position and rotation comes from the earlier state unblended, so flips,
    // frames and colours change in one step when the caller moves on to the next pair.
    TrackState s = from;
    s.position = from.position + (to.position - from.position) * weight;
    s.rotation = math::lerp_angle(from.rotation, to.rotation, weight);
    return s;
}

}  // namespace tarvik
