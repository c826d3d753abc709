// ImpactDrawer: where a shot ends, the animation "default" played once: a bright core that
// shrinks while sparks fly out and cool. The spray differs per impact, seeded by its name.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class ImpactDrawer : public SpriteDrawer {
public:
    static constexpr int FRAMES = 4;
    static constexpr int SPARKS = 6;

    struct Colors {
        Color core;   ///< the flash at the centre
        Color spark;  ///< sparks as they leave
        Color cool;   ///< sparks at the end
    };

    /// A square cell of `size` pixels with the impact at its centre.
    ImpactDrawer(std::string name, int size, Colors colors)
        : _name(std::move(name)), _size(size), _colors(colors) {}

    std::string name() const override { return _name; }
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    std::string _name;
    int _size;
    Colors _colors;
};

}  // namespace tarvik
