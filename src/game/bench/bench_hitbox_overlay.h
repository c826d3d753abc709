// BenchHitboxOverlay: the bench's view of the collision areas. It draws, over every world node,
// each active hitbox and each enabled hurtbox of the scene, shape by shape where the shapes
// stand, tinted by side. It learns of the areas once by walking the scene at start and then
// from the graph's node-added notification, so a frame costs one pass over its own list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/physics/physics_fwd.h"
#include "engine/render/transformable.h"
#include "engine/signal/signal.h"

namespace tarvik {

class BenchHitboxOverlay : public Transformable {
    TARVIK_CLASS(BenchHitboxOverlay, Transformable)

public:
    /// Above every world node, whatever the parent's z.
    static constexpr int DRAW_ORDER = 200;
    /// The list is first pruned of freed areas when it reaches this many entries.
    static constexpr size_t PRUNE_THRESHOLD = 512;

    BenchHitboxOverlay();
    static void bind(ClassBuilder<BenchHitboxOverlay>& b);

    Color player_hitbox_color{1.0f, 0.75f, 0.1f, 0.45f};
    Color enemy_hitbox_color{1.0f, 0.15f, 0.1f, 0.45f};
    Color player_hurtbox_color{0.2f, 1.0f, 0.3f, 0.35f};
    Color enemy_hurtbox_color{0.2f, 0.75f, 1.0f, 0.35f};
    /// Areas of any side other than the player's and the enemy's.
    Color neutral_color{0.85f, 0.85f, 0.85f, 0.35f};

    /// What `area` is drawn in: its side's colour while it is an active hitbox or an enabled
    /// hurtbox, else transparent (alpha 0), as for any other kind of area.
    Color color_for(const OverlapArea& area) const;

    /// Entries in the list, freed or gone ones included until they are dropped.
    size_t tracked_count() const { return _tracked.size(); }
    /// The list size at which the next prune happens.
    size_t prune_threshold() const { return _prune_threshold; }

    void _draw(Canvas& canvas) override;

protected:
    void _ready() override;

private:
    /// Takes `node` when it is a hitbox or hurtbox not yet in the list.
    void _track(Node* node);
    void _track_subtree(Node* node);
    void _prune_freed();
    void _draw_shape(Canvas& canvas, const Transform2D& to_local, const Collider& shape,
                     Color color) const;

    std::vector<Ref<OverlapArea>> _tracked;
    /// Instance ids of the list's entries, so that re-entering nodes are not taken twice.
    std::unordered_set<uint64_t> _tracked_ids;
    size_t _prune_threshold = PRUNE_THRESHOLD;
};

}  // namespace tarvik
