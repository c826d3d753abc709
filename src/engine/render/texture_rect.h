// TextureRect: a texture over a rectangle from the node's origin, either stretched to fill it
// or repeated at its natural size (cut at the right and bottom edges). Like ColorRect it can
// follow the view's size, for full-screen backdrops in a screen layer.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"

namespace tarvik {

class TextureRect : public Transformable {
    TARVIK_CLASS(TextureRect, Transformable)

public:
    enum StretchMode : int {
        STRETCH_SCALE = 0,  ///< the whole texture stretched over the rectangle
        STRETCH_TILE = 1,   ///< repeated at its natural size from the top-left corner
    };

    TextureRect();
    ~TextureRect() override;
    static void bind(ClassBuilder<TextureRect>& b);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    Vector2 size{64.0f, 64.0f};
    StretchMode stretch_mode() const { return _stretch_mode; }
    void set_stretch_mode(StretchMode mode);
    /// When on, `size` is ignored and the rectangle is as large as the graph's view.
    bool fill_view = false;

    Rect2 rect() const;

    void _draw(Canvas& canvas) override;

private:
    std::shared_ptr<Texture> _texture;
    StretchMode _stretch_mode = STRETCH_SCALE;
};

}  // namespace tarvik
