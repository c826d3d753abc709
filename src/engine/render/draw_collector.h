// DrawCollector: turns the scene tree into the frame's draw list. One walk visits every node in
// tree order, resolving what drawables inherit (visibility, `modulate`, z index, material, the
// layer and its view transform) and calling each visible drawable's `_draw` into the list of its
// (layer, z index) pair, where commands arrive in tree order; the lists are then joined in
// (layer, z index) order, and neighbours that share a texture, a material and opacity are merged
// into one batch. Each pair's vertices are written where the last frame's left them in the
// frame's list, so a frame like the last one is joined without moving them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class Material;
struct ClassInfo;

class DrawCollector {
public:
    /// Fills `out` (cleared first) from the tree under `root`. `world_transform` maps the world
    /// (layer 0) to view pixels; `view_origin` is the world point at the view's top-left,
    /// which parallax layers scroll by.
    void collect(Node* root, const Transform2D& world_transform, Vector2 view_origin,
                 DrawList& out);

    /// Merging of neighbouring commands (on by default). Off, each node's drawing stays its own
    /// command, which is what tests and debugging views want to look at.
    void set_merge(bool merge) { _merge = merge; }
    bool merge() const { return _merge; }

private:
    enum class Kind : uint8_t { PLAIN, DRAWABLE, PARALLAX_LAYER, SCREEN_LAYER };

    struct State {
        Transform2D view;
        Color modulate;
        const Material* material = nullptr;
        int layer = 0;
        int z = 0;
        bool hidden = false;
    };

    /// What a node is to drawing. Decided once per class: a node reports the most derived
    /// registered class it belongs to, which lies below every kind's base class it has.
    /// The drawing of one (layer, z index) pair, in tree order. Kept from frame to frame: its
    /// vertices are written straight into the frame's list, in a stretch as long as the last
    /// frame drew here, and move to a buffer of its own only when they outgrow it.
    struct Bucket final : CanvasTarget {
        uint64_t key = 0;
        uint32_t offset = 0;   ///< where its stretch starts in the frame's vertices
        bool spilled = false;  ///< its vertices are in `own`
        std::vector<DrawVertex> own;
        void grow(uint32_t count) override;
    };

    Kind _kind_of(const Node* node);
    void _walk(Node* node, const State& state);
    void _walk_children(Node* node, const State& state);
    Bucket& _bucket_for(int layer, int z);
    /// Drops the buckets the last frame left empty and lays the others out in `out`'s
    /// vertices, in (layer, z) order, each as long as it was the last frame.
    void _lay_out_buckets(DrawList& out);
    /// Closes up the buckets' vertices in `out` by (layer, z) and joins their commands,
    /// merging neighbours.
    void _assemble(DrawList& out);
    /// Appends `in`'s commands, whose vertices start at `base` in `out`.
    void _append_commands(const std::vector<DrawCommand>& in, uint32_t base, DrawList& out) const;

    std::vector<Bucket> _buckets;  ///< by key
    size_t _current_bucket = 0;
    bool _have_current = false;
    /// Vertex buffers already placed on huge pages (by their data).
    std::vector<const DrawVertex*> _huge_buffers;
    /// Where each bucket's vertices end up, by the index in _buckets.
    std::vector<uint32_t> _final_offsets;
    std::vector<std::pair<const ClassInfo*, Kind>> _kinds;
    const ClassInfo* _last_class = nullptr;
    Kind _last_kind = Kind::PLAIN;
    Transform2D _world;
    Vector2 _view_origin;
    uint64_t _next_order = 0;
    bool _merge = true;
};

}  // namespace tarvik
