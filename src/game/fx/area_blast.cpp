/*
 * Finds or builds the circle a blast hurts with and draws its two placeholder discs from the
 * elapsed share of its life.
 */
#include "game/fx/area_blast.h"

#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/render/canvas.h"
#include "engine/scene/node.h"

namespace tarvik {

// An existing Collider is returned as it is, so radius counts only for a newly made one.
Collider* blast_circle(Node& blast, double radius) {
    for (const auto& child : blast.children()) {
        if (auto* collider = dynamic_cast<Collider*>(child.get())) return collider;
    }
    auto* made = blast.add_new_child<Collider>(ShapeDef::circle(static_cast<float>(radius)));
    made->set_name("Shape");
    return made;
}

// With the default discs, radius 20 and t 0.3, the outer disc measures 13 at 0.7 of its alpha and
// the core 5.
void draw_blast_discs(Canvas& canvas, const BlastDiscs& discs, double radius, double t,
                      Color outer_color, Color core_color) {
    Color outer = outer_color;
    outer.a *= static_cast<float>(1.0 - t);
    canvas.draw_circle(Vector2(),
                       static_cast<float>(radius * (discs.grow_from + discs.grow_by * t)), outer);
    if (t < discs.core_end) {
        canvas.draw_circle(
            Vector2(), static_cast<float>(radius * discs.core_share * (1.0 - t / discs.core_end)),
            core_color);
    }
}

}  // namespace tarvik
