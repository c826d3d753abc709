/*
 * Ties one scene graph to the physics space: objects' join, move and leave calls, and the signals
 * of tile layers, become operations on member ids held by the space. Moves and edits only mark
 * members dirty, and the work is done when geometry is next read. Functions that read geometry
 * first drop tile layers that no longer exist, because the space keeps plain pointers to them. A
 * step goes through the same pruning, then the areas, then the registered rays.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/overlap_area.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/ray_cast.h"
#include "engine/render/tile_layer.h"

namespace tarvik {

namespace {

// There is no default label, so a compiler that checks switches can point out an enumerator
// missing here; the last return covers values outside the enum.
MemberKind member_kind(PhysicsKind kind) {
    switch (kind) {
        case PhysicsKind::STATIC_BODY:
            return MemberKind::STATIC_BODY;
        case PhysicsKind::KINEMATIC_BODY:
            return MemberKind::KINEMATIC_BODY;
        case PhysicsKind::AREA:
            return MemberKind::AREA;
    }
    return MemberKind::STATIC_BODY;
}

}  // namespace

PhysicsWorld::PhysicsWorld(SceneGraph& graph) : _graph(graph) {
    _graph.set_physics_stepper(this);
    // Connected before the scan below; a layer met both ways is still tracked once, because
    // _node_added skips layers already in the list.
    _added_connection = _graph.node_added.connect([this](Node* n) { _node_added(n); });
    _removed_connection = _graph.node_removed.connect([this](Node* n) { _node_removed(n); });
    // Tile layers that entered before the world existed.
    _scan_for_tiles(_graph.root());
}

PhysicsWorld::~PhysicsWorld() {
    _graph.set_physics_stepper(nullptr);
    _graph.node_added.disconnect(_added_connection);
    // Both signals are cut before the list is emptied, so no layer can be added meanwhile. Taking
    // the last entry each time means the erase shifts nothing.
    _graph.node_removed.disconnect(_removed_connection);
    while (!_tiles.empty()) _untrack(_tiles.size() - 1);
    // Objects still registered belong to a tree being torn down; they must not call back.
    for (RayCast* r : _rays) r->_world = nullptr;
}

void PhysicsWorld::step(double /*delta*/) {
    // Nothing moves while the graph is paused, and paused listeners must not hear of overlaps.
    if (_graph.is_paused()) return;
    // Must precede the areas' update, which works on the space and could otherwise meet a member
    // whose layer is gone.
    _prune_tiles();
    _areas.step(_space);
    // Rays last, so they see where everything ended this step (a listener may have moved
    // things). Casting runs no outside code, so the list cannot change meanwhile.
    for (RayCast* r : _rays) {
        // A ray with enabled off stays in the list and is passed over here; leaving the tree or
        // being disabled as a node takes it out of the list.
        if (r->enabled()) r->_cast(*this);
    }
}

RayResult PhysicsWorld::intersect_ray(const RayQuery& query) {
    _prune_tiles();
    return _space.intersect_ray(query);
}

std::vector<ShapeResult> PhysicsWorld::intersect_point(const PointQuery& query) {
    _prune_tiles();
    return _space.intersect_point(query);
}

std::vector<ShapeResult> PhysicsWorld::intersect_shape(const ShapeQuery& query) {
    _prune_tiles();
    return _space.intersect_shape(query);
}

void PhysicsWorld::gather_obstacles(const PhysicsObject* self, const Rect2& region, uint32_t mask,
                                    std::vector<MotionObstacle>& out) {
    _prune_tiles();
    ++_obstacle_gathers;
    // Member ids mean something only within one space: member 3 of another world may be an
    // unrelated body here. For a null or foreign `self`, NONE is passed, so nothing is left out.
    const uint32_t member = self && self->_world == this ? self->_member : PhysicsSpace::NONE;
    _space.gather_obstacles(member, region, mask, out);
}

bool PhysicsWorld::shapes_of(const PhysicsObject& object, std::vector<ConvexShape>& out) {
    if (object._world != this) return false;
    _prune_tiles();
    // The member's shapes are read directly below, not through a query, so pending moves have to
    // be applied first.
    _space.flush();
    for (uint32_t sid : _space.member(object._member).shapes)
        out.push_back(_space.shape(sid).world);
    return true;
}

uint64_t PhysicsWorld::obstacles_version(const Rect2& region) {
    _prune_tiles();
    // Without this flush, a body that has moved but is still only marked dirty would leave the
    // number unchanged, and a caller would reuse outdated obstacles.
    _space.flush();
    return _space.body_grid().version(region);
}

void PhysicsWorld::borrow_move_buffers(std::vector<ConvexShape>& shapes,
                                       std::vector<MotionObstacle>& obstacles) {
    // With an empty pool the caller keeps its own vectors, which join the pool on return. If a
    // move holds the only pair and a nested one starts, the nested one fills its own, and two
    // pairs are pooled afterwards.
    if (_move_buffers.empty()) return;
    shapes.swap(_move_buffers.back().shapes);
    obstacles.swap(_move_buffers.back().obstacles);
    _move_buffers.pop_back();
}

void PhysicsWorld::return_move_buffers(std::vector<ConvexShape>& shapes,
                                       std::vector<MotionObstacle>& obstacles) {
    // clear() keeps the capacity, which is what makes pooling worthwhile; the swaps below then
    // leave the caller with empty vectors.
    shapes.clear();
    obstacles.clear();
    _move_buffers.emplace_back();
    _move_buffers.back().shapes.swap(shapes);
    _move_buffers.back().obstacles.swap(obstacles);
}

size_t PhysicsWorld::shape_count() {
    _prune_tiles();
    _space.flush();
    return _space.shape_count();
}

void PhysicsWorld::_add_object(PhysicsObject& object) {
    const PhysicsKind kind = object.physics_kind();
    // The id has to be stored before the area is registered under it. The cast below is unchecked,
    // so whatever reports AREA must really be an OverlapArea.
    object._member = _space.add_object(object, member_kind(kind));
    if (kind == PhysicsKind::AREA) _areas.add(static_cast<OverlapArea&>(object), object._member);
}

void PhysicsWorld::_remove_object(PhysicsObject& object) {
    // Called from destructors too: only the member's own records are touched here.
    if (_space.member(object._member).kind == MemberKind::AREA) _areas.remove(object._member);
    // Comes last because the kind tested above is read from the member record that this call gives
    // up.
    _space.remove(object._member);
}

void PhysicsWorld::_object_moved(PhysicsObject& object) {
    _space.mark_moved(object._member);
}

void PhysicsWorld::_object_shapes_changed(PhysicsObject& object) {
    _space.mark_shapes_changed(object._member);
}

void PhysicsWorld::_object_filter_changed(PhysicsObject& object) {
    _space.mark_filter_changed(object._member);
}

void PhysicsWorld::_area_departing(OverlapArea& area) {
    _areas.depart(area);
}

void PhysicsWorld::_add_ray(RayCast& ray) {
    // A ray listed twice would be cast twice in each step.
    if (std::find(_rays.begin(), _rays.end(), &ray) == _rays.end()) _rays.push_back(&ray);
}

void PhysicsWorld::_remove_ray(RayCast& ray) {
    std::erase(_rays, &ray);
}

void PhysicsWorld::_scan_for_tiles(Node* node) {
    if (!node) return;
    _node_added(node);
    for (const auto& c : node->children()) _scan_for_tiles(c.get());
}

void PhysicsWorld::_node_added(Node* node) {
    auto* layer = dynamic_cast<TileLayer*>(node);
    // Layers of a subtree still entering are announced by node_added when they get there.
    if (!layer || layer->graph() != &_graph) return;
    for (const TrackedTiles& t : _tiles) {
        if (t.layer == layer) return;
    }
    TrackedTiles t;
    t.layer = layer;
    // The id lets later code ask whether the layer still exists without touching the pointer.
    t.id = layer->instance_id();
    t.member = _space.add_tiles(*layer);
    const uint32_t member = t.member;
    // The handlers capture the member id by value, since `t` is a local and entries in _tiles
    // shift when one is erased.
    t.changed = layer->changed.connect([this, member] { _space.mark_shapes_changed(member); });
    t.moved = layer->transform_changed.connect([this, member] { _space.mark_moved(member); });
    _tiles.push_back(t);
}

void PhysicsWorld::_node_removed(Node* node) {
    for (size_t i = 0; i < _tiles.size(); ++i) {
        if (_tiles[i].layer == node) {
            _untrack(i);
            return;
        }
    }
}

void PhysicsWorld::_untrack(size_t index) {
    const TrackedTiles t = _tiles[index];
    // The pointer may be followed only while the id still resolves; for a freed layer the
    // disconnects are skipped, but its member and list entry go all the same.
    if (ObjectDB::get(t.id) != nullptr) {
        t.layer->changed.disconnect(t.changed);
        t.layer->transform_changed.disconnect(t.moved);
    }
    _space.remove(t.member);
    _tiles.erase(_tiles.begin() + static_cast<std::ptrdiff_t>(index));
}

void PhysicsWorld::_prune_tiles() {
    // Runs backwards because _untrack erases: with three entries i is 2, 1, 0, and removing one
    // shifts only those already checked. The test compares before decrementing, so an empty list
    // never enters the body.
    for (size_t i = _tiles.size(); i-- > 0;) {
        if (ObjectDB::get(_tiles[i].id) == nullptr) _untrack(i);
    }
}

}  // namespace tarvik
