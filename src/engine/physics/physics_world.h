// PhysicsWorld: the physics space of one scene graph, obtained with
// `graph.extension<PhysicsWorld>()` and installed as the graph's physics stepper. Physics
// objects join it by themselves; tile layers in the graph are picked up as static bodies.
// Each fixed step, after the physics callbacks have moved the bodies, it updates the areas'
// overlaps (emitting entered/exited) and then the ray cast nodes. Direct queries work at any
// time and see every move made so far.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/area_monitor.h"
#include "engine/physics/physics_fwd.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_space.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

class PhysicsWorld : public GraphExtension, public PhysicsStepper {
public:
    explicit PhysicsWorld(SceneGraph& graph);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(double delta) override;

    /// The nearest hit along the segment; shapes containing `from` are not hit.
    RayResult intersect_ray(const RayQuery& query);
    /// Shapes containing the point, in the order their objects joined the space.
    std::vector<ShapeResult> intersect_point(const PointQuery& query);
    /// Shapes overlapping the query shape, in the same order.
    std::vector<ShapeResult> intersect_shape(const ShapeQuery& query);

    /// Solid shapes on `mask` whose bounds meet `region`, except those of `self`.
    void gather_obstacles(const PhysicsObject* self, const Rect2& region, uint32_t mask,
                          std::vector<MotionObstacle>& out);
    /// The world shapes of `object` where it is now, as the space holds them, appended to
    /// `out`; false (nothing appended) when it is not in this world's space.
    bool shapes_of(const PhysicsObject& object, std::vector<ConvexShape>& out);
    /// Calls of gather_obstacles so far: what the moves of this world cost.
    uint64_t obstacle_gathers() const { return _obstacle_gathers; }
    /// Grows whenever a solid shape whose bounds meet `region` changes; the same number later
    /// means gather_obstacles would find the same obstacles there.
    uint64_t obstacles_version(const Rect2& region);
    /// Fills in what an obstacle from gather_obstacles belongs to.
    void describe(uint32_t obstacle_id, KinematicCollision& out) const {
        _space.describe(obstacle_id, out);
    }

    /// Shapes currently in the space (tile layers count their merged boxes).
    size_t shape_count();

    /// Lends emptied buffers for one move's shapes and obstacles, so that moves and probes
    /// stop allocating once the buffers have grown; a move made inside another gets its own.
    void borrow_move_buffers(std::vector<ConvexShape>& shapes,
                             std::vector<MotionObstacle>& obstacles);
    void return_move_buffers(std::vector<ConvexShape>& shapes,
                             std::vector<MotionObstacle>& obstacles);

private:
    friend class PhysicsObject;
    friend class OverlapArea;
    friend class RayCast;

    struct TrackedTiles {
        TileLayer* layer = nullptr;
        uint64_t id = 0;
        uint32_t member = 0;
        ConnectionId changed = 0;
        ConnectionId moved = 0;
    };

    void _add_object(PhysicsObject& object);
    void _remove_object(PhysicsObject& object);
    void _object_moved(PhysicsObject& object);
    void _object_shapes_changed(PhysicsObject& object);
    void _object_filter_changed(PhysicsObject& object);
    void _area_departing(OverlapArea& area);
    void _add_ray(RayCast& ray);
    void _remove_ray(RayCast& ray);

    void _scan_for_tiles(Node* node);
    void _node_added(Node* node);
    void _node_removed(Node* node);
    void _untrack(size_t index);
    /// Drops tile layers freed without leaving the graph (while a graph is torn down).
    void _prune_tiles();

    SceneGraph& _graph;
    PhysicsSpace _space;
    AreaMonitor _areas;
    std::vector<TrackedTiles> _tiles;
    std::vector<RayCast*> _rays;
    struct MoveBuffers {
        std::vector<ConvexShape> shapes;
        std::vector<MotionObstacle> obstacles;
    };
    std::vector<MoveBuffers> _move_buffers;
    uint64_t _obstacle_gathers = 0;
    ConnectionId _added_connection = 0;
    ConnectionId _removed_connection = 0;
};

}  // namespace tarvik
