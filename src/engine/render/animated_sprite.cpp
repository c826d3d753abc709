/*
 * Turns elapsed time into frame changes of a named animation and draws the frame that results.
 * Time enters through _process and advance, which converts it to a signed number of frames; _run
 * then walks them one at a time and emits a signal at each change. Calls that change the playback
 * state raise a shared serial number, and _run compares it after each signal so that a listener's
 * change wins over the rest of the step. The current animation is looked up through one cached
 * pointer, refreshed when the set, its revision or the name changes.
 */
#include "engine/render/animated_sprite.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_path.h"

namespace tarvik {

AnimatedSprite::AnimatedSprite() {
    set_process(true);
}
AnimatedSprite::~AnimatedSprite() = default;

void AnimatedSprite::bind(ClassBuilder<AnimatedSprite>& b) {
    // "frames" comes first so that a scene file's animation and frame find their set.
    b.property("frames", &AnimatedSprite::frames, &AnimatedSprite::set_frames,
               PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("animation", &AnimatedSprite::animation, &AnimatedSprite::_set_animation_text)
        .property("frame", &AnimatedSprite::frame, &AnimatedSprite::set_frame)
        .property("frame_progress", &AnimatedSprite::frame_progress,
                  &AnimatedSprite::set_frame_progress)
        .property("speed_scale", &AnimatedSprite::speed_scale, &AnimatedSprite::set_speed_scale)
        .property("playing", &AnimatedSprite::is_playing, &AnimatedSprite::set_playing)
        .property("centered", &AnimatedSprite::is_centered, &AnimatedSprite::set_centered)
        .property("offset", &AnimatedSprite::offset, &AnimatedSprite::set_offset)
        .property("flip_h", &AnimatedSprite::is_flipped_h, &AnimatedSprite::set_flip_h)
        .property("flip_v", &AnimatedSprite::is_flipped_v, &AnimatedSprite::set_flip_v);
}

void AnimatedSprite::set_frames(std::shared_ptr<SpriteFrames> frames) {
    _frames = std::move(frames);
    // The cache is keyed by address and revision. A later set could be allocated where a freed one
    // stood, so the key is dropped with every change of set.
    _looked_up_in = nullptr;
    ++_serial;
    set_frame_and_progress(_frame, _progress);
}

bool AnimatedSprite::has_animation(std::string_view name) const {
    return _frames && _frames->has_animation(name);
}

const SpriteAnimation* AnimatedSprite::_current() const {
    if (!_frames) return nullptr;
    // A null result is cached as well, so a missing name is not searched for again until the set's
    // revision moves on.
    if (_looked_up_in != _frames.get() || _looked_up_revision != _frames->revision()) {
        _looked_up = _frames->animation(_animation);
        _looked_up_in = _frames.get();
        _looked_up_revision = _frames->revision();
    }
    return _looked_up;
}

int AnimatedSprite::frame_count() const {
    const SpriteAnimation* anim = _current();
    return anim ? static_cast<int>(anim->frames.size()) : 0;
}

void AnimatedSprite::set_animation(std::string_view name) {
    if (name == _animation) return;
    _animation = std::string(name);
    // The cache key does not include the name, so a new name has to void it by hand.
    _looked_up_in = nullptr;
    ++_serial;
    const bool frame_moved = _frame != 0;
    _frame = 0;
    _progress = 0.0;
    // Name, frame and progress are all in place before the first signal, so a listener never sees
    // the new name with the old frame.
    animation_changed.emit();
    if (frame_moved) frame_changed.emit();
}

void AnimatedSprite::play(std::string_view name) {
    const std::string_view target = name.empty() ? std::string_view(_animation) : name;
    // Playing the current animation again (every frame, for many callers) needs no lookup.
    const bool known = target == _animation ? _current() != nullptr : has_animation(target);
    if (!known) {
        Log::warning("AnimatedSprite: %s has no animation '%s'", this->name().c_str(),
                     ResourcePath::printable(target).c_str());
        return;
    }
    ++_serial;
    _playing = true;
    if (target != _animation) {
        set_animation(target);
    } else if (_has_finished()) {
        // A finished run restarts from the end it plays away from: with six frames, backwards
        // means frame 5 at progress 1.0, forwards frame 0 at 0.0.
        set_frame_and_progress(_speed_scale < 0.0f ? frame_count() - 1 : 0,
                               _speed_scale < 0.0f ? 1.0 : 0.0);
    }
}

void AnimatedSprite::pause() {
    ++_serial;
    _playing = false;
}

void AnimatedSprite::stop() {
    pause();
    set_frame_and_progress(0, 0.0);
}

void AnimatedSprite::set_playing(bool playing) {
    if (playing == _playing) return;
    if (!playing) {
        pause();
    } else if (_current()) {
        play();
    } else {
        // Scene files may set "playing" before the frame set is usable; playback then
        // starts as soon as the animation exists.
        ++_serial;
        _playing = true;
    }
}

void AnimatedSprite::set_frame(int frame) {
    set_frame_and_progress(frame, 0.0);
}

void AnimatedSprite::set_frame_progress(double progress) {
    set_frame_and_progress(_frame, progress);
}

void AnimatedSprite::set_frame_and_progress(int frame, double progress) {
    // Without a frame set the length is unknown; the frame is clamped once one arrives.
    const int count = _frames ? frame_count() : 0;
    // With four frames, 9 becomes 3 and -1 becomes 0; a set that lacks the animation, or has it
    // without frames, gives 0.
    if (_frames) frame = count > 0 ? math::clamp(frame, 0, count - 1) : 0;
    frame = std::max(frame, 0);
    ++_serial;
    _progress = std::isfinite(progress) ? math::clamp(progress, 0.0, 1.0) : 0.0;
    // Progress is already stored by now, so a change of progress alone is kept but emits nothing.
    if (frame == _frame) return;
    _frame = frame;
    frame_changed.emit();
}

void AnimatedSprite::set_speed_scale(float scale) {
    _speed_scale = std::isfinite(scale) ? scale : 0.0f;
}

bool AnimatedSprite::_has_finished() const {
    const SpriteAnimation* anim = _current();
    if (!anim || anim->loop || anim->frames.empty()) return false;
    if (_speed_scale < 0.0f) return _frame == 0 && _progress <= 0.0;
    return _frame == static_cast<int>(anim->frames.size()) - 1 && _progress >= 1.0;
}

void AnimatedSprite::_process(double delta) {
    advance(delta);
}

void AnimatedSprite::advance(double delta) {
    // Written as a negated comparison so that a NaN delta is turned away together with zero and
    // negative ones.
    if (!_playing || !(delta > 0.0)) return;
    const SpriteAnimation* anim = _current();
    if (!anim || anim->frames.empty()) return;
    const double steps = delta * static_cast<double>(anim->fps) * _speed_scale;
    if (steps == 0.0 || !std::isfinite(steps)) return;
    // The animation may have become shorter since the frame was set, and _run relies on an index
    // within range.
    _frame = math::clamp(_frame, 0, static_cast<int>(anim->frames.size()) - 1);
    _run(*anim, steps);
}

void AnimatedSprite::_run(const SpriteAnimation& anim, double steps) {
    const int last = static_cast<int>(anim.frames.size()) - 1;
    const double count = static_cast<double>(anim.frames.size());
    // Whole turns of a loop end where they began; dropping them bounds the work per call.
    if (anim.loop && std::fabs(steps) > count) steps = std::fmod(steps, count);
    const bool forward = steps > 0.0;
    double progress = _progress + steps;
    const uint64_t serial = _serial;
    // Frame 2 of a four-frame loop at progress 0.5 with 2.0 steps starts at 2.5: it moves to frame
    // 3 with 1.5 left, then wraps to frame 0 with 0.5 left and stops.
    while (forward ? progress >= 1.0 : progress < 0.0) {
        const int edge = forward ? last : 0;
        if (_frame == edge && !anim.loop) {
            _progress = forward ? 1.0 : 0.0;
            _playing = false;
            // The end of a run counts as a change too: if a frame_changed listener calls advance
            // and the run ends inside that call, the outer loop sees the new serial and returns.
            ++_serial;
            animation_finished.emit();
            return;
        }
        if (_frame == edge) {
            _frame = forward ? 0 : last;
        } else {
            _frame += forward ? 1 : -1;
        }
        progress += forward ? -1.0 : 1.0;
        // Listeners see the edge at which the new frame is entered, its start forwards and its end
        // backwards; the true remainder is stored only after the loop.
        _progress = forward ? 0.0 : 1.0;
        frame_changed.emit();
        // Returning at once also avoids reading anim after a listener has replaced the frame set,
        // which may have freed it, and leaves the listener's own progress untouched.
        if (_serial != serial) return;  // a listener took over
    }
    _progress = progress;
}

Rect2 AnimatedSprite::frame_rect() const {
    if (!_frames) return {};
    const Rect2 region = _frames->frame_region(_current(), _frame);
    if (region.size.x <= 0.0f || region.size.y <= 0.0f) return {};
    // A centred 32x16 region with no offset starts at (-16, -8).
    return {_offset - (_centered ? region.size * 0.5f : Vector2{}), region.size};
}

void AnimatedSprite::_draw(Canvas& canvas) {
    if (!_frames) return;
    const Texture* texture = _frames->frame_texture(_current(), _frame);
    const Rect2 dest = frame_rect();
    // frame_rect gives an empty rectangle when either side of the region is missing, so testing
    // the width covers the height as well.
    if (!texture || dest.size.x <= 0.0f) return;
    canvas.draw_texture_rect_region(*texture, dest, _frames->frame_region(_current(), _frame),
                                    Color(), _flip_h, _flip_v);
}

}  // namespace tarvik
