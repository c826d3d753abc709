/*
 * Keeps a list of the scene's hitboxes and hurtboxes and paints their colliders on each draw. The
 * walk at start and the node-added signal both feed _track(), which refuses an area whose instance
 * id is already known. The references do not keep areas alive, so _draw() first drops those freed
 * or out of the tree, and _track() prunes freed ones itself when the list grows long between
 * draws. The list and the id set must change together: an id left behind would keep its area from
 * being taken again.
 */
#include "game/bench/bench_hitbox_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"

namespace tarvik {

namespace {

constexpr Color TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};
/// Points on each half circle of a capsule's outline.
constexpr int CAPSULE_ARC_POINTS = 12;

Color side_color(Damage::Team team, Color player, Color enemy, Color neutral) {
    switch (team) {
        case Damage::Team::PLAYER:
            return player;
        case Damage::Team::ENEMY:
            return enemy;
        default:
            return neutral;
    }
}

/// The fill is light so that what lies under stays readable; the rim is the same colour,
/// stronger, so that thin and overlapping areas still show their edges.
Color rim_of(Color fill) {
    // The default alphas 0.45 and 0.35 become 0.9 and 0.7; anything above 0.5 is capped at 1.
    return Color(fill.r, fill.g, fill.b, std::min(1.0f, fill.a * 2.0f));
}

}  // namespace

BenchHitboxOverlay::BenchHitboxOverlay() {
    set_z_index(DRAW_ORDER);
    set_z_as_relative(false);
}

void BenchHitboxOverlay::bind(ClassBuilder<BenchHitboxOverlay>& b) {
    b.property("player_hitbox_color", &BenchHitboxOverlay::player_hitbox_color)
        .property("enemy_hitbox_color", &BenchHitboxOverlay::enemy_hitbox_color)
        .property("player_hurtbox_color", &BenchHitboxOverlay::player_hurtbox_color)
        .property("enemy_hurtbox_color", &BenchHitboxOverlay::enemy_hurtbox_color)
        .property("neutral_color", &BenchHitboxOverlay::neutral_color);
}

void BenchHitboxOverlay::_ready() {
    SceneGraph* scene = graph();
    if (scene == nullptr) return;
    // Connected before the walk, so an area added from here on is not missed; one met by both
    // routes is taken once.
    scene->node_added.connect([this](Node* node) { _track(node); }, this);
    _track_subtree(scene->root());
}

void BenchHitboxOverlay::_track_subtree(Node* node) {
    if (node == nullptr) return;
    _track(node);
    for (const auto& child : node->children()) _track_subtree(child.get());
}

void BenchHitboxOverlay::_track(Node* node) {
    auto* area = dynamic_cast<OverlapArea*>(node);
    if (area == nullptr) return;
    if (dynamic_cast<HitboxComponent*>(area) == nullptr &&
        dynamic_cast<HurtboxComponent*>(area) == nullptr) {
        return;
    }
    if (_tracked_ids.contains(area->instance_id())) return;
    // Pruning comes before the new entry goes in, so the threshold is compared with the entries
    // already held.
    if (_tracked.size() >= _prune_threshold) _prune_freed();
    _tracked.emplace_back(area);
    _tracked_ids.insert(area->instance_id());
}

// Drops freed areas only; those alive but out of the tree wait for the next draw. If 400 of 512
// entries survive, the next prune comes at 800; if 100 survive, it stays at 512.
void BenchHitboxOverlay::_prune_freed() {
    std::erase_if(_tracked, [this](const Ref<OverlapArea>& ref) {
        if (ref.is_valid()) return false;
        // The reference still gives the id after its area is gone, which is what allows the set to
        // be kept in step.
        _tracked_ids.erase(ref.id());
        return true;
    });
    // Doubling keeps pruning rare however many areas stay alive.
    _prune_threshold = std::max(PRUNE_THRESHOLD, _tracked.size() * 2);
}

// Alpha 0 doubles as the sign not to draw: _draw() skips such an area, so switching a hitbox off
// hides it without taking it off the list.
Color BenchHitboxOverlay::color_for(const OverlapArea& area) const {
    if (const auto* hitbox = dynamic_cast<const HitboxComponent*>(&area)) {
        if (!hitbox->active) return TRANSPARENT;
        return side_color(hitbox->team, player_hitbox_color, enemy_hitbox_color, neutral_color);
    }
    if (const auto* hurtbox = dynamic_cast<const HurtboxComponent*>(&area)) {
        if (!hurtbox->enabled()) return TRANSPARENT;
        return side_color(hurtbox->team, player_hurtbox_color, enemy_hurtbox_color, neutral_color);
    }
    return TRANSPARENT;
}

void BenchHitboxOverlay::_draw(Canvas& canvas) {
    // The canvas places calls under this node; shapes are given in world space.
    const Transform2D world_to_local = draw_transform().affine_inverse();
    std::erase_if(_tracked, [this](const Ref<OverlapArea>& ref) {
        // Gone or out of the scene: dropped, and taken again if it comes back (pooled shots).
        const OverlapArea* area = ref.get();
        if (area != nullptr && area->is_inside_tree()) return false;
        // Forgetting the id as well is what lets _track() accept the same area when it enters the
        // tree again.
        _tracked_ids.erase(ref.id());
        return true;
    });
    for (const Ref<OverlapArea>& ref : _tracked) {
        // The pass above left only live areas in the tree, so the pointer needs no null check.
        const OverlapArea& area = *ref.get();
        const Color color = color_for(area);
        if (color.a <= 0.0f || !area.is_visible_in_tree()) continue;
        for (const auto& child : area.children()) {
            const auto* shape = dynamic_cast<const Collider*>(child.get());
            // Only direct children of the area are drawn, and a disabled collider is left out even
            // while its area is active.
            if (shape == nullptr || shape->disabled()) continue;
            _draw_shape(canvas, world_to_local, *shape, color);
        }
    }
    // Clears the transform the last shape left behind, so later drawing on this canvas does not
    // inherit it.
    canvas.set_local_transform(Transform2D());
}

void BenchHitboxOverlay::_draw_shape(Canvas& canvas, const Transform2D& to_local,
                                     const Collider& shape, Color color) const {
    // The right-hand transform applies first: shape to world, then world to this node. With this
    // node at x = 10 and a shape at x = 50, the local x is 40, and the canvas adds the 10 back.
    canvas.set_local_transform(to_local * shape.global_transform());
    const ShapeDef& def = shape.shape();
    const Color rim = rim_of(color);
    switch (def.kind) {
        case ShapeKind::RECTANGLE: {
            // Shapes are centred on their origin, so a size of 20 by 10 runs from (-10, -5) to
            // (10, 5).
            const Rect2 rect(def.size * -0.5f, def.size);
            canvas.draw_rect(rect, color);
            canvas.draw_rect(rect, rim, false);
            break;
        }
        case ShapeKind::CIRCLE:
            canvas.draw_circle(Vector2(), def.radius, color);
            canvas.draw_circle(Vector2(), def.radius, rim, false);
            break;
        case ShapeKind::CAPSULE: {
            // One polygon, so that the fill does not darken where the ends meet the middle.
            const float r = def.radius;
            // The height includes both round ends: height 30 and radius 8 leave 15 - 8 = 7 on each
            // side of the centre. A height below twice the radius would go negative, so it is held
            // at 0 and the outline becomes a circle.
            const float straight = std::max(0.0f, def.height * 0.5f - r);
            // Each half circle includes both of its end points, hence 13 points per end and 26 in
            // all.
            std::array<Vector2, 2 * (CAPSULE_ARC_POINTS + 1)> points;
            for (int i = 0; i <= CAPSULE_ARC_POINTS; ++i) {
                const float a = std::numbers::pi_v<float> * static_cast<float>(i) /
                                static_cast<float>(CAPSULE_ARC_POINTS);
                // The top end from the right side over to the left, then the bottom end back.
                points[i] = Vector2(r * std::cos(a), -straight - r * std::sin(a));
                // This half starts at the left, straight below where the top half ends, and
                // finishes at the right below its start, so the straight sides come from joining
                // the two halves.
                points[CAPSULE_ARC_POINTS + 1 + i] =
                    Vector2(-r * std::cos(a), straight + r * std::sin(a));
            }
            canvas.draw_colored_polygon(points, color);
            canvas.draw_polyline(points, rim, 1.0f, true);
            break;
        }
        case ShapeKind::SEGMENT:
            // A segment has no area to fill, so it is drawn only in the stronger rim colour.
            canvas.draw_line(def.point_a, def.point_b, rim);
            break;
    }
}

}  // namespace tarvik
