// Sprite: draws a texture, a region of it, or one frame of a grid of frames laid over it
// (hframes x vframes, counted row by row), centred on the node or from its top-left corner,
// optionally mirrored.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"

namespace tarvik {

class Sprite : public Transformable {
    TARVIK_CLASS(Sprite, Transformable)

public:
    Sprite();
    ~Sprite() override;
    static void bind(ClassBuilder<Sprite>& b);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    bool centered = true;
    /// Moves the drawing in local pixels (after centring).
    Vector2 offset;
    bool flip_h = false;
    bool flip_v = false;
    /// Draws `region_rect` (texture pixels) instead of the whole texture; the frame grid is
    /// laid over the region.
    bool region_enabled = false;
    Rect2 region_rect;

    int hframes() const { return _hframes; }
    void set_hframes(int count);
    int vframes() const { return _vframes; }
    void set_vframes(int count);
    int frame_count() const { return _hframes * _vframes; }
    /// Frames are counted left to right, then top to bottom. A frame beyond the grid draws the
    /// last one (scene files may set the frame before the grid).
    int frame() const { return _frame; }
    void set_frame(int frame);

    /// The drawn rectangle in local pixels; empty without a texture.
    Rect2 rect() const;

    void _draw(Canvas& canvas) override;

private:
    /// The frame's rectangle in texture pixels.
    Rect2 _frame_source() const;
    /// Where a frame of `size` is drawn, in local pixels.
    Rect2 _rect_of(Vector2 size) const;

    std::shared_ptr<Texture> _texture;
    int _hframes = 1;
    int _vframes = 1;
    int _frame = 0;
};

}  // namespace tarvik
