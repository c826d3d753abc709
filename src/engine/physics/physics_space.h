// PhysicsSpace: the shapes taking part in collisions, by member (a physics object or a tile
// layer), kept in two broadphase grids (bodies, areas). Geometry is refreshed lazily: moves and
// edits mark a member dirty, and every query first brings the dirty members up to date.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/broadphase_grid.h"
#include "engine/physics/convex_shape.h"
#include "engine/physics/kinematic_collision.h"
#include "engine/physics/motion_solver.h"
#include "engine/physics/physics_fwd.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/tile_layer_collision.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

enum class MemberKind : uint8_t { STATIC_BODY, KINEMATIC_BODY, AREA, TILES };

struct SpaceShape {
    uint32_t member = 0;
    int index = 0;
    const Collider* collider = nullptr;  ///< null for tile shapes
    ConvexShape world;
    uint32_t layer = 0;  ///< tile shapes only; objects' shapes use their member's layer
    bool one_way = false;
    Vector2 up{0.0f, -1.0f};
    bool in_use = false;
};

/// What queries and the areas' bookkeeping test before anything else, apart from the shapes:
/// most candidates a query meets are turned down by layer or bounds, and one small record
/// per shape stays in cache where the shapes and their members are cold when a tick starts.
struct ShapeFilter {
    Rect2 aabb;  ///< the shape's world bounds, as placed in its grid
    uint32_t member = 0;
    uint32_t layer = 0;
    /// Areas: the mask they look with while monitoring, else 0 (they can find nothing).
    uint32_t watch = 0;
    /// Whether area queries and other areas can find it (every body; detectable areas).
    bool findable = false;
};

struct SpaceMember {
    MemberKind kind = MemberKind::STATIC_BODY;
    PhysicsObject* object = nullptr;
    TileLayer* tiles = nullptr;
    /// The node reported as collider, and its id.
    Node* node = nullptr;
    uint64_t node_id = 0;
    /// Increases with every join: orders overlap reports by when things entered the space.
    uint64_t sequence = 0;
    std::vector<uint32_t> shapes;
    std::vector<TileShape> tile_shapes;  ///< layer-local, rebuilt when the cells change
    bool geometry_dirty = false;
    bool structure_dirty = false;
    /// Its layer, mask or detectability changed: areas that did not see it may now, and back.
    bool filter_dirty = false;
    /// The object's collision mask and layer and, for areas, whether other areas can detect
    /// it, kept here so that gathering obstacles, scanning areas and marking them read no
    /// object: the objects are scattered on the heap and mostly cold when a tick starts.
    uint32_t mask = 0;
    uint32_t layer = 0;
    bool detectable = false;
    bool monitoring = false;
    /// The bounds of its shapes while they are in a grid (placed), kept so that a move need
    /// not read its shapes again to know where it was.
    Rect2 bounds;
    bool placed = false;
    bool queued = false;
    bool in_use = false;
};

class PhysicsSpace {
public:
    static constexpr uint32_t NONE = 0xFFFFFFFFu;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

    uint32_t add_object(PhysicsObject& object, MemberKind kind);
    uint32_t add_tiles(TileLayer& layer);
    void remove(uint32_t member);
    void mark_moved(uint32_t member);
    void mark_shapes_changed(uint32_t member);
    /// The member's layer, mask or detectability changed (handled as a move that every area
    /// around it hears of); the new values are read from the object at once.
    void mark_filter_changed(uint32_t member);
    /// Brings every dirty member's shapes and grid cells up to date.
    void flush();
    /// Whether area `member` must be scanned again; the mark is cleared by asking. Call after
    /// flush().
    bool take_overlaps_stale(uint32_t member);

    const SpaceMember& member(uint32_t id) const { return _members[id]; }
    const SpaceShape& shape(uint32_t id) const { return _shapes[id]; }
    uint32_t shape_layer(const SpaceShape& s) const {
        const SpaceMember& m = _members[s.member];
        return m.object ? m.layer : s.layer;
    }
    const ShapeFilter& filter(uint32_t shape_id) const { return _filters[shape_id]; }
    /// For areas: the mask they look with, 0 while they are not monitoring.
    uint32_t area_watch(uint32_t member) const {
        const SpaceMember& m = _members[member];
        return m.monitoring ? m.mask : 0;
    }

    BroadphaseGrid& body_grid() { return _body_grid; }
    BroadphaseGrid& area_grid() { return _area_grid; }

    /// Solid shapes in `region` on `mask`, other than those of member `self`, as obstacles.
    void gather_obstacles(uint32_t self, const Rect2& region, uint32_t mask,
                          std::vector<MotionObstacle>& out);
    /// Fills the "what was hit" part of a collision from an obstacle id.
    void describe(uint32_t shape_id, KinematicCollision& out) const;

    RayResult intersect_ray(const RayQuery& q);
    std::vector<ShapeResult> intersect_point(const PointQuery& q);
    std::vector<ShapeResult> intersect_shape(const ShapeQuery& q);

    size_t shape_count() const { return _shapes.size() - _free_shapes.size(); }

private:
    uint32_t _new_member();
    uint32_t _new_shape();
    void _free_member_shapes(SpaceMember& m);
    void _rebuild_shapes(uint32_t id);
    void _refresh_geometry(uint32_t id);
    void _queue(uint32_t id);
    /// Copies the object's mask, layer and detectability into its record.
    static void _read_filter(SpaceMember& m);
    /// Marks the member (if an area) and every area whose cells meet its shapes as stale.
    void _mark_overlaps_stale(uint32_t id);
    /// The bounds of the member's shapes that are in a grid cell; false when none is.
    bool _placed_bounds(uint32_t id, Rect2& out) const;
    /// Marks every area with a shape in the cells that meet `region` whose mask meets `seen`
    /// (the layers of what changed there; ALL_LAYERS for a change every area must hear of).
    void _mark_areas_stale(const Rect2& region, uint32_t seen);
    /// Sets a shape's watch mask, keeping the count of watchers per layer.
    void _set_watch(ShapeFilter& f, uint32_t watch);
    /// The layers member `id`'s shapes are on: what areas must see to find it.
    uint32_t _member_layers(uint32_t id) const;
    bool _excluded(const std::vector<uint64_t>& exclude, uint32_t member) const;
    bool _query_accepts(uint32_t shape_id, uint32_t mask,
                        const std::vector<uint64_t>& exclude) const;
    template <class F>
    void _visit_query(const Rect2& region, bool bodies, bool areas, F&& visit);
    std::vector<ShapeResult> _finish_results(std::vector<uint32_t>& found, int max_results) const;

    std::vector<SpaceMember> _members;
    std::vector<uint32_t> _free_members;
    std::vector<SpaceShape> _shapes;
    std::vector<ShapeFilter> _filters;  ///< by shape id
    /// By member, areas only: something that may change what it overlaps happened since its
    /// last scan (it or a member near it joined, left, moved, changed shape or filter).
    std::vector<uint8_t> _overlaps_stale;
    /// How many area shapes watch each layer bit (ShapeFilter::watch), and the bits some do:
    /// a change on layers no area watches needs no walk over the areas around it.
    std::array<uint32_t, 32> _watchers{};
    uint32_t _watched_layers = 0;
    std::vector<uint32_t> _free_shapes;
    std::vector<uint32_t> _dirty;
    BroadphaseGrid _body_grid;
    BroadphaseGrid _area_grid;
    uint64_t _next_sequence = 1;
};

}  // namespace tarvik
