// GradientTexture: a texture painted from colour stops spread evenly from top to bottom (or
// left to right), so a scene can carry a sky as a few numbers instead of a picture.
#pragma once

#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/texture.h"

namespace tarvik {

class GradientTexture : public Texture {
    TARVIK_CLASS(GradientTexture, Texture)

public:
    GradientTexture();
    static void bind(ClassBuilder<GradientTexture>& b);

    const std::vector<Color>& colors() const { return _colors; }
    /// The first colour at the top (or left), the last at the bottom (or right); one colour
    /// fills the picture, none leaves it transparent.
    void set_colors(std::vector<Color> colors);
    /// Picture size in pixels (whole numbers, at least 1).
    Vector2 gradient_size() const { return _size; }
    void set_gradient_size(Vector2 size);
    bool is_vertical() const { return _vertical; }
    void set_vertical(bool vertical);

private:
    void _repaint();

    std::vector<Color> _colors;
    Vector2 _size{4.0f, 64.0f};
    bool _vertical = true;
};

}  // namespace tarvik
