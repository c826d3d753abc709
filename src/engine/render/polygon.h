// Polygon: a filled simple polygon in local pixels, in one colour or with a colour per point,
// optionally textured (texture pixels map to local pixels one to one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"

namespace tarvik {

class Polygon : public Transformable {
    TARVIK_CLASS(Polygon, Transformable)

public:
    Polygon();
    ~Polygon() override;
    static void bind(ClassBuilder<Polygon>& b);

    const std::vector<Vector2>& points() const { return _points; }
    /// An outline that cannot be filled (crossing edges, too many points) is kept but draws
    /// nothing, with one warning line.
    void set_points(std::vector<Vector2> points);
    Color color;
    /// One colour per point; used instead of `color` when there is one for every point.
    std::vector<Color> vertex_colors;

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    void _draw(Canvas& canvas) override;

private:
    std::vector<Vector2> _points;
    std::shared_ptr<Texture> _texture;
};

}  // namespace tarvik
