// DecorRects: draws a built level's decor rectangles in one pass. The level builders batch every
// rectangle whose left edge falls in one stretch of the level into one node instead of a node
// per rectangle; each shows its colour flat, or the node's texture tiled and tinted by it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"

namespace tarvik {

class DecorRects : public Transformable {
    TARVIK_CLASS(DecorRects, Transformable)

public:
    DecorRects();
    ~DecorRects() override;
    static void bind(ClassBuilder<DecorRects>& b);

    /// Four per rectangle: x, y, width, height in the node's own space.
    std::vector<float> rects;
    /// One per rectangle.
    std::vector<Color> colors;

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    /// Rectangles drawn: as many as both lists hold whole entries for.
    size_t rect_count() const;
    Rect2 rect_at(size_t index) const;

    void _draw(Canvas& canvas) override;

private:
    std::shared_ptr<Texture> _texture;
};

}  // namespace tarvik
