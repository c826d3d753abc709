#include "engine/physics/physics_space.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/narrowphase.h"
#include "engine/physics/overlap_area.h"
#include "engine/physics/physics_object.h"
#include "engine/render/tile_layer.h"

namespace tarvik {

namespace {

float magnitude(const Rect2& r) {
    return std::abs(r.position.x) + std::abs(r.position.y) + std::abs(r.size.x) +
           std::abs(r.size.y);
}

// Whether shapes within bounds `a` and `b` may overlap: a little wider than Rect2::intersects,
// so that the rounding of merged bounds (far from the origin too) never hides an overlap.
// Bounds that are not finite may always meet.
bool may_meet(const Rect2& a, const Rect2& b) {
    const float slack = 0.5f + 1e-5f * (magnitude(a) + magnitude(b));
    const bool apart = a.position.x + a.size.x + slack < b.position.x ||
                       b.position.x + b.size.x + slack < a.position.x ||
                       a.position.y + a.size.y + slack < b.position.y ||
                       b.position.y + b.size.y + slack < a.position.y;
    return !apart;
}

}  // namespace

uint32_t PhysicsSpace::_new_member() {
    if (!_free_members.empty()) {
        const uint32_t id = _free_members.back();
        _free_members.pop_back();
        return id;
    }
    _members.emplace_back();
    _overlaps_stale.push_back(0);
    return static_cast<uint32_t>(_members.size() - 1);
}

uint32_t PhysicsSpace::_new_shape() {
    if (!_free_shapes.empty()) {
        const uint32_t id = _free_shapes.back();
        _free_shapes.pop_back();
        return id;
    }
    _shapes.emplace_back();
    _filters.emplace_back();
    return static_cast<uint32_t>(_shapes.size() - 1);
}

uint32_t PhysicsSpace::add_object(PhysicsObject& object, MemberKind kind) {
    const uint32_t id = _new_member();
    SpaceMember& m = _members[id];
    m = SpaceMember{};
    m.kind = kind;
    m.object = &object;
    m.node = &object;
    _read_filter(m);
    m.node_id = object.instance_id();
    m.sequence = _next_sequence++;
    m.in_use = true;
    mark_shapes_changed(id);
    return id;
}

uint32_t PhysicsSpace::add_tiles(TileLayer& layer) {
    const uint32_t id = _new_member();
    SpaceMember& m = _members[id];
    m = SpaceMember{};
    m.kind = MemberKind::TILES;
    m.tiles = &layer;
    m.node = &layer;
    m.node_id = layer.instance_id();
    m.sequence = _next_sequence++;
    m.in_use = true;
    mark_shapes_changed(id);
    return id;
}

void PhysicsSpace::remove(uint32_t id) {
    SpaceMember& m = _members[id];
    _mark_overlaps_stale(id);  // where it was, areas lose it
    _free_member_shapes(m);
    m = SpaceMember{};
    _overlaps_stale[id] = 0;
    std::erase(_dirty, id);
    _free_members.push_back(id);
}

void PhysicsSpace::_queue(uint32_t id) {
    SpaceMember& m = _members[id];
    if (m.queued) return;
    m.queued = true;
    _dirty.push_back(id);
}

void PhysicsSpace::mark_moved(uint32_t id) {
    _members[id].geometry_dirty = true;
    _queue(id);
}

void PhysicsSpace::mark_shapes_changed(uint32_t id) {
    _members[id].structure_dirty = true;
    _queue(id);
}

void PhysicsSpace::mark_filter_changed(uint32_t id) {
    SpaceMember& m = _members[id];
    m.filter_dirty = true;
    _read_filter(m);
    mark_moved(id);
}

void PhysicsSpace::_read_filter(SpaceMember& m) {
    if (!m.object) return;
    m.mask = m.object->collision_mask();
    m.layer = m.object->collision_layer();
    const bool area = m.kind == MemberKind::AREA;
    m.detectable = area && static_cast<const OverlapArea*>(m.object)->monitorable();
    m.monitoring = area && static_cast<const OverlapArea*>(m.object)->monitoring();
}

void PhysicsSpace::flush() {
    // Refreshing never marks members dirty, so the list is stable while it is walked.
    for (uint32_t id : _dirty) {
        SpaceMember& m = _members[id];
        m.queued = false;
        if (!m.in_use) continue;
        // Areas around where it was and where it is now may see a change; the others cannot.
        Rect2 was;
        const bool placed_before = _placed_bounds(id, was);
        // A plain move can change only what the areas that see this member's layers find; a
        // new filter or shape set may reach any area (its layers before are not kept).
        const bool any_area = m.structure_dirty || m.filter_dirty;
        if (m.structure_dirty) _rebuild_shapes(id);
        if (m.geometry_dirty) _refresh_geometry(id);
        m.structure_dirty = m.geometry_dirty = m.filter_dirty = false;
        if (m.kind == MemberKind::AREA) _overlaps_stale[id] = 1;
        const uint32_t seen = any_area ? ALL_LAYERS : _member_layers(id);
        Rect2 is;
        const bool placed_now = _placed_bounds(id, is);
        // A step of a moving body overlaps where it was: one walk over both places marks
        // every area either would, and a few more whose scan then finds what it found.
        if (placed_before && placed_now && was.intersects(is)) {
            _mark_areas_stale(was.merged(is), seen);
        } else {
            if (placed_before) _mark_areas_stale(was, seen);
            if (placed_now) _mark_areas_stale(is, seen);
        }
    }
    _dirty.clear();
}

bool PhysicsSpace::take_overlaps_stale(uint32_t member) {
    const bool stale = _overlaps_stale[member] != 0;
    _overlaps_stale[member] = 0;
    return stale;
}

void PhysicsSpace::_mark_overlaps_stale(uint32_t id) {
    if (_members[id].kind == MemberKind::AREA) _overlaps_stale[id] = 1;
    Rect2 bounds;
    if (_placed_bounds(id, bounds)) _mark_areas_stale(bounds, ALL_LAYERS);
}

uint32_t PhysicsSpace::_member_layers(uint32_t id) const {
    const SpaceMember& m = _members[id];
    // Tile shapes carry a layer each; a moving tile layer is rare enough to reach every area.
    return m.object ? m.layer : ALL_LAYERS;
}

bool PhysicsSpace::_placed_bounds(uint32_t id, Rect2& out) const {
    const SpaceMember& m = _members[id];
    if (m.placed) out = m.bounds;
    return m.placed;
}

void PhysicsSpace::_set_watch(ShapeFilter& f, uint32_t watch) {
    if (f.watch == watch) return;
    for (uint32_t bit = 0; bit < 32; ++bit) {
        const uint32_t b = 1u << bit;
        if ((f.watch & b) != 0 && --_watchers[bit] == 0) _watched_layers &= ~b;
        if ((watch & b) != 0 && _watchers[bit]++ == 0) _watched_layers |= b;
    }
    f.watch = watch;
}

void PhysicsSpace::_mark_areas_stale(const Rect2& region, uint32_t seen) {
    if ((seen & _watched_layers) == 0) return;  // the walk below would mark none
    // An area that is not monitoring finds nothing, and one whose shapes are clear of the
    // region cannot have found or lose what changed there: their scans would repeat the last.
    // An area not yet refreshed this flush is marked when its own turn comes.
    _area_grid.query(region, [&](uint32_t other) {
        const ShapeFilter& f = _filters[other];
        if ((f.watch & seen) == 0) return;
        if (may_meet(f.aabb, region)) _overlaps_stale[f.member] = 1;
    });
}

void PhysicsSpace::_free_member_shapes(SpaceMember& m) {
    BroadphaseGrid& grid = m.kind == MemberKind::AREA ? _area_grid : _body_grid;
    for (uint32_t sid : m.shapes) {
        grid.remove(sid);
        _shapes[sid] = SpaceShape{};
        _set_watch(_filters[sid], 0);
        _filters[sid] = ShapeFilter{};
        _free_shapes.push_back(sid);
    }
    m.shapes.clear();
    m.placed = false;
}

void PhysicsSpace::_rebuild_shapes(uint32_t id) {
    SpaceMember& m = _members[id];
    _free_member_shapes(m);
    int count = 0;
    if (m.kind == MemberKind::TILES) {
        m.tile_shapes = TileLayerCollision::build(*m.tiles);
        count = static_cast<int>(m.tile_shapes.size());
    }
    const std::vector<Collider*>* colliders = m.object ? &m.object->colliders() : nullptr;
    if (colliders) count = static_cast<int>(colliders->size());
    for (int i = 0, index = 0; i < count; ++i) {
        const Collider* c = colliders ? (*colliders)[i] : nullptr;
        if (c && c->disabled()) continue;
        const uint32_t sid = _new_shape();
        SpaceShape& s = _shapes[sid];
        s = SpaceShape{};
        s.member = id;
        s.index = index++;
        s.collider = c;
        s.in_use = true;
        _filters[sid] = ShapeFilter{};
        _filters[sid].member = id;
        if (c) {
            s.one_way = c->one_way();
        } else {
            s.layer = m.tile_shapes[i].layer;
            s.one_way = m.tile_shapes[i].one_way;
        }
        m.shapes.push_back(sid);
    }
    m.geometry_dirty = true;
}

void PhysicsSpace::_refresh_geometry(uint32_t id) {
    SpaceMember& m = _members[id];
    BroadphaseGrid& grid = m.kind == MemberKind::AREA ? _area_grid : _body_grid;
    const Transform2D* layer_xform = m.tiles ? &m.tiles->global_transform() : nullptr;
    Vector2 layer_up{0.0f, -1.0f};
    if (layer_xform && layer_xform->y.length_squared() > 0.0f)
        layer_up = (-layer_xform->y).normalized();
    const bool area = m.kind == MemberKind::AREA;
    for (size_t i = 0; i < m.shapes.size(); ++i) {
        SpaceShape& s = _shapes[m.shapes[i]];
        if (s.collider) {
            s.world = s.collider->world_shape();
            if (s.one_way) s.up = s.collider->one_way_direction();
        } else {
            s.world = m.tile_shapes[i].shape.transformed(*layer_xform);
            s.up = layer_up;
        }
        grid.set(m.shapes[i], s.world.aabb);
        // A new filter always comes with a refresh, so the record is current after a flush.
        ShapeFilter& f = _filters[m.shapes[i]];
        f.aabb = s.world.aabb;
        f.layer = shape_layer(s);
        _set_watch(f, area && m.monitoring ? m.mask : 0);
        f.findable = !area || m.detectable;
        m.bounds = i == 0 ? s.world.aabb : m.bounds.merged(s.world.aabb);
    }
    m.placed = !m.shapes.empty();
}

void PhysicsSpace::gather_obstacles(uint32_t self, const Rect2& region, uint32_t mask,
                                    std::vector<MotionObstacle>& out) {
    flush();
    _body_grid.query(region, [&](uint32_t sid) {
        const ShapeFilter& f = _filters[sid];
        if (f.member == self || (f.layer & mask) == 0 || !f.aabb.intersects(region)) return;
        const SpaceShape& s = _shapes[sid];
        out.push_back({s.world, s.one_way, s.up, sid});
    });
}

void PhysicsSpace::describe(uint32_t shape_id, KinematicCollision& out) const {
    const SpaceShape& s = _shapes[shape_id];
    const SpaceMember& m = _members[s.member];
    out.collider = m.node;
    out.collider_shape = s.collider;
    out.collider_shape_index = s.index;
}

bool PhysicsSpace::_excluded(const std::vector<uint64_t>& exclude, uint32_t member) const {
    return !exclude.empty() &&
           std::find(exclude.begin(), exclude.end(), _members[member].node_id) != exclude.end();
}

bool PhysicsSpace::_query_accepts(uint32_t shape_id, uint32_t mask,
                                  const std::vector<uint64_t>& exclude) const {
    const ShapeFilter& f = _filters[shape_id];
    return (f.layer & mask) != 0 && f.findable && !_excluded(exclude, f.member);
}

template <class F>
void PhysicsSpace::_visit_query(const Rect2& region, bool bodies, bool areas, F&& visit) {
    flush();
    if (bodies) _body_grid.query(region, visit);
    if (areas) _area_grid.query(region, visit);
}

RayResult PhysicsSpace::intersect_ray(const RayQuery& q) {
    RayResult best;
    float best_t = 2.0f;
    const Rect2 region = Rect2(q.from, {}).expanded_to(q.to).grown(0.01f);
    const Vector2 d = q.to - q.from;
    _visit_query(region, q.collide_with_bodies, q.collide_with_areas, [&](uint32_t sid) {
        if (!_filters[sid].aabb.intersects(region) ||
            !_query_accepts(sid, q.collision_mask, q.exclude))
            return;
        const SpaceShape& s = _shapes[sid];
        // One-way surfaces stop only rays coming down onto their top.
        if (s.one_way && d.dot(s.up) >= 0.0f) return;
        float t;
        Vector2 n;
        if (!narrowphase::ray(s.world, q.from, q.to, t, n) || t >= best_t) return;
        if (s.one_way) {
            if (n.dot(s.up) <= 0.5f) return;
            n = s.up;
        }
        best_t = t;
        best.hit = true;
        best.position = q.from + d * t;
        best.normal = n;
        best.collider = _members[s.member].node;
        best.shape = s.collider;
        best.shape_index = s.index;
    });
    return best;
}

std::vector<ShapeResult> PhysicsSpace::_finish_results(std::vector<uint32_t>& found,
                                                       int max_results) const {
    // Reported by when the objects joined the space, then by shape, whatever the grid's
    // history; the cap keeps the first ones.
    std::sort(found.begin(), found.end(), [this](uint32_t a, uint32_t b) {
        const SpaceShape& sa = _shapes[a];
        const SpaceShape& sb = _shapes[b];
        const uint64_t qa = _members[sa.member].sequence, qb = _members[sb.member].sequence;
        return qa < qb || (qa == qb && sa.index < sb.index);
    });
    std::vector<ShapeResult> out;
    const size_t cap = static_cast<size_t>(std::max(max_results, 0));
    for (size_t i = 0; i < found.size() && out.size() < cap; ++i) {
        const SpaceShape& s = _shapes[found[i]];
        out.push_back({_members[s.member].node, s.collider, s.index});
    }
    return out;
}

std::vector<ShapeResult> PhysicsSpace::intersect_point(const PointQuery& q) {
    std::vector<uint32_t> found;
    const Rect2 region(q.position, {});
    _visit_query(region.grown(0.01f), q.collide_with_bodies, q.collide_with_areas,
                 [&](uint32_t sid) {
                     if (!_query_accepts(sid, q.collision_mask, q.exclude)) return;
                     if (narrowphase::contains(_shapes[sid].world, q.position))
                         found.push_back(sid);
                 });
    return _finish_results(found, q.max_results);
}

std::vector<ShapeResult> PhysicsSpace::intersect_shape(const ShapeQuery& q) {
    std::vector<uint32_t> found;
    const ConvexShape probe = q.shape.place(q.transform);
    _visit_query(probe.aabb, q.collide_with_bodies, q.collide_with_areas, [&](uint32_t sid) {
        if (!_query_accepts(sid, q.collision_mask, q.exclude)) return;
        if (narrowphase::overlaps(probe, _shapes[sid].world)) found.push_back(sid);
    });
    return _finish_results(found, q.max_results);
}

}  // namespace tarvik
