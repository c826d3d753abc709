// SpriteFrames: a frame set, the named animations an AnimatedSprite plays. Each animation is a
// list of frames (a picture and a region of it), a speed and whether it loops. Names, counts,
// speeds and loops need no picture, so the room server plays animations headless; pictures are
// loaded only when a frame is drawn.
//
// A frame set is a data record, "resources/player/legs_frames.json":
//   {
//     "type": "SpriteFrames",
//     "texture": "assets/player/legs",   // the sheet, a texture path; frames may name another
//     "frame_size": [32, 32],            // grid cell in pixels; [0, 0]: the whole picture
//     "columns": 8,                      // cells per grid row; 0 or absent: as many as fit
//     "animations": {
//       "run":  {"frames": [0, 1, 2, 3], "fps": 10, "loop": true},
//       "dead": {"frames": [8, 9, {"region": [0, 64, 48, 32]},
//                           {"texture": "assets/fx/blood", "index": 2}],
//                "fps": 8, "loop": false}
//     }
//   }
// A frame is a cell number of the grid (counted left to right, then down) or an object with
// either "index" (a cell) or "region" ([x, y, width, height] in pixels), and optionally
// "texture" for a picture other than the sheet. "fps" defaults to 5 and "loop" to true.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/render/render_fwd.h"
#include "engine/resource/resource.h"

namespace tarvik {

/// One frame: a grid cell or a region of the set's sheet or of a picture of its own.
struct SpriteFrame {
    std::string texture;  ///< texture path; empty: the set's sheet
    int index = 0;        ///< grid cell, used when `use_region` is false
    bool use_region = false;
    Rect2 region;  ///< in texture pixels, when `use_region` is true
};

struct SpriteAnimation {
    static constexpr float DEFAULT_FPS = 5.0f;

    std::vector<SpriteFrame> frames;
    float fps = DEFAULT_FPS;  ///< frames per second
    bool loop = true;
};

class SpriteFrames : public Resource {
    TARVIK_CLASS(SpriteFrames, Resource)

public:
    /// Bounds on what a file may ask for.
    static constexpr size_t MAX_ANIMATIONS = 1024;
    static constexpr size_t MAX_FRAMES = 4096;  ///< per animation
    static constexpr float MAX_FPS = 1000.0f;
    static constexpr int MAX_CELL = 1 << 20;

    SpriteFrames();
    ~SpriteFrames() override;
    static void bind(ClassBuilder<SpriteFrames>& b);

    // --- animations ---------------------------------------------------------------------------
    bool has_animation(std::string_view name) const;
    /// Names in byte order.
    std::vector<std::string> animation_names() const;
    /// The animation, or null when there is none of that name.
    const SpriteAnimation* animation(std::string_view name) const;
    /// Frames of the animation, 0 when it is missing.
    int frame_count(std::string_view name) const;
    float fps(std::string_view name) const;
    bool loops(std::string_view name) const;

    /// Adds an empty animation or replaces one; `fps` is clamped to 0..MAX_FPS. False (with an
    /// error line) for an empty name or when there are MAX_ANIMATIONS already.
    bool add_animation(std::string_view name, float fps = SpriteAnimation::DEFAULT_FPS,
                       bool loop = true);
    /// Appends a frame; false when the animation is missing or full.
    bool add_frame(std::string_view name, const SpriteFrame& frame);
    void remove_animation(std::string_view name);
    /// Grows whenever an animation is added or removed, so a holder of an animation() pointer
    /// can tell whether it still stands.
    uint64_t revision() const { return _revision; }

    // --- pictures -----------------------------------------------------------------------------
    const std::string& texture_path() const { return _texture_path; }
    /// The sheet; an invalid path is refused with an error line.
    void set_texture_path(const std::string& path);
    Vector2 frame_size() const { return _frame_size; }
    void set_frame_size(Vector2 size);
    int columns() const { return _columns; }
    void set_columns(int columns);

    /// The picture of a frame, loaded on first use; null for a missing frame or picture.
    const Texture* frame_texture(std::string_view name, int frame) const;
    /// The frame's region in its picture's pixels (loads the picture to count grid columns
    /// when `columns` is 0); an empty rectangle for a missing frame.
    Rect2 frame_region(std::string_view name, int frame) const;
    /// The same for an animation already looked up (null gives nothing).
    const Texture* frame_texture(const SpriteAnimation* animation, int frame) const;
    Rect2 frame_region(const SpriteAnimation* animation, int frame) const;

    // --- file form ----------------------------------------------------------------------------
    /// Replaces every animation with the ones described (the "animations" field). Entries that
    /// do not fit the format are left out with an error line each; the rest are kept.
    void set_animations_data(const Dictionary& animations);
    /// The animations in the same form, for writing back.
    Dictionary animations_data() const;

private:
    const SpriteFrame* _frame(const SpriteAnimation* animation, int frame) const;
    const Texture* _texture(const std::string& path) const;
    bool _read_animation(const std::string& name, const Variant& data);
    bool _read_frame(const std::string& animation, const Variant& data, SpriteFrame& out) const;

    std::map<std::string, SpriteAnimation, std::less<>> _animations;
    std::string _texture_path;
    Vector2 _frame_size;
    int _columns = 0;
    uint64_t _revision = 0;
    /// Pictures loaded so far, by path (a failed load is remembered as null and not retried).
    mutable std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

}  // namespace tarvik
