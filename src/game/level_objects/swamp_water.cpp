/*
 * Builds the pool when its node is ready: one collision rectangle for the deadly part and two
 * coloured ones for the look, all from the property values at that moment.
 */
#include "game/level_objects/swamp_water.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/render/color_rect.h"

namespace tarvik {

void SwampWater::bind(ClassBuilder<SwampWater>& b) {
    b.property("size", &SwampWater::size)
        .property("surface_color", &SwampWater::surface_color)
        .property("depth_color", &SwampWater::depth_color)
        .property("kill_depth", &SwampWater::kill_depth);
}

void SwampWater::_ready() {
    KillZone::_ready();
    const float top = static_cast<float>(kill_depth);
    // With the default size, 40 - 6 leaves a height of 34 centred at 6 + 17 = 23, so it covers
    // depths 6 to 40. A pool 8 deep would leave 2, is raised to 4 and so kills down to 10, below
    // the drawn bottom.
    const float height = std::max(size.y - top, MIN_KILL_HEIGHT);
    auto* shape = add_new_child<Collider>(ShapeDef::rectangle({size.x, height}));
    shape->set_name("KillShape");
    shape->set_position({0.0f, top + height * 0.5f});

    const auto add_rect = [this](const char* name, Vector2 rect_size, Color color) {
        auto* rect = add_new_child<ColorRect>();
        rect->set_name(name);
        rect->set_position({-size.x * 0.5f, 0.0f});
        rect->size = rect_size;
        rect->color = color;
    };
    add_rect("Depth", size, depth_color);
    add_rect("Surface", {size.x, SURFACE_HEIGHT}, surface_color);
    set_z_index(DRAW_ORDER);
}

}  // namespace tarvik
