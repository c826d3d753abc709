// SwampWater: a pit's pool of swamp water, a kill zone that draws itself and kills only below a
// shallow top layer, so a body that dips its feet in the surface lives. Its origin is the middle
// of the water's surface.
#pragma once

#include "engine/core/math_types.h"
#include "game/level_objects/kill_zone.h"

namespace tarvik {

class SwampWater : public KillZone {
    TARVIK_CLASS(SwampWater, KillZone)

public:
    /// In front of the level's tiles and decor, behind its ground details.
    static constexpr int DRAW_ORDER = 2;
    static constexpr float SURFACE_HEIGHT = 3.0f;
    /// The killing region is never thinner than this, however shallow the pool.
    static constexpr float MIN_KILL_HEIGHT = 4.0f;

    SwampWater() = default;
    static void bind(ClassBuilder<SwampWater>& b);

    /// Width and depth of the pool.
    Vector2 size{64.0f, 40.0f};
    Color surface_color{0.35f, 0.45f, 0.22f, 0.95f};
    Color depth_color{0.18f, 0.26f, 0.12f, 1.0f};
    /// Depth below the surface where the killing region starts.
    double kill_depth = 6.0;

protected:
    void _ready() override;
};

}  // namespace tarvik
