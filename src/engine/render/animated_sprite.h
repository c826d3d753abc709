// AnimatedSprite: a drawable that plays the named animations of a frame set. It advances in its
// per-frame callback whether or not anything is drawn, so the room server runs the same
// animations as the clients it replicates them to (name, frame, playing, mirroring).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite_frames.h"
#include "engine/render/transformable.h"

namespace tarvik {

class AnimatedSprite : public Transformable {
    TARVIK_CLASS(AnimatedSprite, Transformable)

public:
    AnimatedSprite();
    ~AnimatedSprite() override;
    static void bind(ClassBuilder<AnimatedSprite>& b);

    // --- frames and animation ----------------------------------------------------------------
    const std::shared_ptr<SpriteFrames>& frames() const { return _frames; }
    /// Uses another frame set; the frame is clamped to the current animation's length.
    void set_frames(std::shared_ptr<SpriteFrames> frames);
    bool has_animation(std::string_view name) const;
    /// The current animation's name ("default" until set).
    const std::string& animation() const { return _animation; }
    /// Switches to `name` at its first frame without changing whether it plays; a name the
    /// frame set lacks is kept (the set may come later) but plays nothing.
    void set_animation(std::string_view name);
    /// Frames in the current animation (0 without frames).
    int frame_count() const;

    // --- playback -------------------------------------------------------------------------------
    /// Plays `name` (empty: the current animation). Another animation starts at its first
    /// frame; the current one resumes where it is, or starts over once it has finished. A name
    /// the frame set lacks is refused with a warning line.
    void play(std::string_view name = {});
    /// Holds the current frame and progress.
    void pause();
    /// Stops at the first frame.
    void stop();
    bool is_playing() const { return _playing; }
    /// Scene files and replication store "playing": true plays, false pauses.
    void set_playing(bool playing);

    int frame() const { return _frame; }
    /// Shows frame `frame` (clamped to the animation) from its beginning.
    void set_frame(int frame);
    /// How far the current frame has run, 0 to 1.
    double frame_progress() const { return _progress; }
    void set_frame_progress(double progress);
    void set_frame_and_progress(int frame, double progress);

    /// Multiplies the animation's fps; negative plays backwards, 0 holds.
    float speed_scale() const { return _speed_scale; }
    void set_speed_scale(float scale);
    /// Moves the animation on by `delta` seconds (the per-frame callback calls it).
    void advance(double delta);

    // --- placement ------------------------------------------------------------------------------
    /// Centred on the node, else the frame's top-left corner is at the node (like Sprite).
    bool is_centered() const { return _centered; }
    void set_centered(bool centered) { _centered = centered; }
    Vector2 offset() const { return _offset; }
    void set_offset(Vector2 offset) { _offset = offset; }
    bool is_flipped_h() const { return _flip_h; }
    void set_flip_h(bool flip) { _flip_h = flip; }
    bool is_flipped_v() const { return _flip_v; }
    void set_flip_v(bool flip) { _flip_v = flip; }

    /// The frame's rectangle in local coordinates (empty when nothing would be drawn).
    Rect2 frame_rect() const;

    void _draw(Canvas& canvas) override;

    /// A non-looping animation ran past its last frame (or its first, backwards); it has
    /// stopped there. Emitted once per run.
    Signal<> animation_finished;
    /// The current animation was replaced by another (its frame is then 0).
    Signal<> animation_changed;
    /// The shown frame index changed by playback or by set_frame.
    Signal<> frame_changed;

protected:
    void _process(double delta) override;

private:
    const SpriteAnimation* _current() const;
    /// Moves `steps` frames on (backwards when negative), emitting as frames change; stops
    /// early when the run ends or a listener changes the sprite.
    void _run(const SpriteAnimation& anim, double steps);
    /// True when a non-looping run stands at its end in the direction of play.
    bool _has_finished() const;
    void _set_animation_text(const std::string& name) { set_animation(name); }

    std::shared_ptr<SpriteFrames> _frames;
    std::string _animation = "default";
    int _frame = 0;
    double _progress = 0.0;
    float _speed_scale = 1.0f;
    Vector2 _offset;
    bool _playing = false;
    bool _centered = true;
    bool _flip_h = false;
    bool _flip_v = false;
    /// Grows with every change made from outside playback, so playback can tell that a
    /// listener of one of its signals took over.
    uint64_t _serial = 0;
    /// The current animation as last looked up, good while the set and its revision are the
    /// same (the name is looked up again only when the set changes or the animation is set).
    mutable const SpriteFrames* _looked_up_in = nullptr;
    mutable uint64_t _looked_up_revision = 0;
    mutable const SpriteAnimation* _looked_up = nullptr;
};

}  // namespace tarvik
