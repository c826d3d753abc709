/*
 * Keeps an area's two switches and answers queries from the stored overlap lists, which the code
 * here only reads. A switch that really changes is passed on through _overlap_filter_changed();
 * the lists themselves stay as they are at that moment.
 */
#include "engine/physics/overlap_area.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace tarvik {

OverlapArea::OverlapArea() = default;

OverlapArea::~OverlapArea() = default;

void OverlapArea::bind(ClassBuilder<OverlapArea>& b) {
    b.property("monitoring", &OverlapArea::monitoring, &OverlapArea::set_monitoring)
        .property("monitorable", &OverlapArea::monitorable, &OverlapArea::set_monitorable);
}

void OverlapArea::set_monitoring(bool monitoring) {
    if (monitoring == _monitoring) return;
    _monitoring = monitoring;
    _overlap_filter_changed();
}

void OverlapArea::set_monitorable(bool monitorable) {
    if (monitorable == _monitorable) return;
    _monitorable = monitorable;
    _overlap_filter_changed();
}

// Entries hold ids, not pointers, so an object that ObjectDB no longer finds as a node is left out
// and the result may be shorter than _bodies.
std::vector<Node*> OverlapArea::overlapping_bodies() const {
    std::vector<Node*> out;
    for (const Overlap& o : _bodies) {
        if (auto* n = dynamic_cast<Node*>(ObjectDB::get(o.id))) out.push_back(n);
    }
    return out;
}

std::vector<OverlapArea*> OverlapArea::overlapping_areas() const {
    std::vector<OverlapArea*> out;
    for (const Overlap& o : _areas) {
        if (auto* a = dynamic_cast<OverlapArea*>(ObjectDB::get(o.id))) out.push_back(a);
    }
    return out;
}

bool OverlapArea::_contains(const std::vector<Overlap>& list, uint64_t id) {
    return std::any_of(list.begin(), list.end(), [id](const Overlap& o) { return o.id == id; });
}

bool OverlapArea::overlaps_body(const Node* body) const {
    return body && _contains(_bodies, body->instance_id());
}

bool OverlapArea::overlaps_area(const OverlapArea* area) const {
    return area && _contains(_areas, area->instance_id());
}

// _leave_space() calls this before it removes the object and clears _world, so the world can still
// be reached here.
void OverlapArea::_leaving_space() {
    if (PhysicsWorld* world = _world_in_tree()) world->_area_departing(*this);
}

}  // namespace tarvik
