#include "engine/physics/area_monitor.h"

#include <algorithm>

#include "engine/physics/narrowphase.h"
#include "engine/physics/overlap_area.h"
#include "engine/physics/physics_space.h"

namespace tarvik {

namespace {

template <class T>
void sort_unique(std::vector<T>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

void AreaMonitor::add(OverlapArea& area, uint32_t member) {
    _watched.push_back({member, &area, !area._bodies.empty() || !area._areas.empty()});
}

void AreaMonitor::remove(uint32_t member) {
    std::erase_if(_watched, [member](const Watched& w) { return w.member == member; });
}

void AreaMonitor::depart(OverlapArea& area) {
    if (area._bodies.empty() && area._areas.empty()) return;
    _departed.push_back({&area, std::move(area._bodies), std::move(area._areas)});
    area._bodies.clear();
    area._areas.clear();
}

void AreaMonitor::step(PhysicsSpace& space) {
    space.flush();
    _events.clear();
    for (Departed& d : _departed) {
        OverlapArea* area = d.area.get();
        if (!area || !area->is_inside_tree()) continue;
        for (const Overlap& o : d.bodies) _events.push_back({d.area, o.id, EventKind::BODY_EXITED});
        for (const Overlap& o : d.areas) _events.push_back({d.area, o.id, EventKind::AREA_EXITED});
    }
    _departed.clear();
    for (Watched& w : _watched) {
        // Nothing near it changed since its last scan: it would find what it found then.
        if (!space.take_overlaps_stale(w.member)) continue;
        _scan(space, w);
        // Most scans of a moving area find nothing, as before: then there is nothing to tell
        // it, and its cold lists need not be read.
        if (!w.holds && _found_bodies.empty() && _found_areas.empty()) continue;
        const Ref<OverlapArea> ref(w.area);
        _diff(ref, w.area->_bodies, _found_bodies, EventKind::BODY_EXITED, EventKind::BODY_ENTERED);
        _diff(ref, w.area->_areas, _found_areas, EventKind::AREA_EXITED, EventKind::AREA_ENTERED);
        w.holds = !w.area->_bodies.empty() || !w.area->_areas.empty();
    }
    _emit();
}

void AreaMonitor::_scan(PhysicsSpace& space, const Watched& w) {
    _found_bodies.clear();
    _found_areas.clear();
    const uint32_t mask = space.area_watch(w.member);
    if (mask == 0) return;
    // Candidates are turned down on their filter record first (bounds that do not meet fail
    // the narrow phase's first test anyway), so the shapes read are only those that may overlap.
    for (uint32_t sid : space.member(w.member).shapes) {
        const ConvexShape& mine = space.shape(sid).world;
        space.body_grid().query(mine.aabb, [&](uint32_t other) {
            const ShapeFilter& f = space.filter(other);
            if ((f.layer & mask) == 0 || !f.aabb.intersects(mine.aabb)) return;
            if (!narrowphase::overlaps(mine, space.shape(other).world)) return;
            const SpaceMember& m = space.member(f.member);
            _found_bodies.push_back({m.sequence, m.node_id});
        });
        space.area_grid().query(mine.aabb, [&](uint32_t other) {
            const ShapeFilter& f = space.filter(other);
            if (f.member == w.member || !f.findable || (f.layer & mask) == 0) return;
            if (!f.aabb.intersects(mine.aabb)) return;
            if (!narrowphase::overlaps(mine, space.shape(other).world)) return;
            const SpaceMember& m = space.member(f.member);
            _found_areas.push_back({m.sequence, m.node_id});
        });
    }
    sort_unique(_found_bodies);
    sort_unique(_found_areas);
}

void AreaMonitor::_diff(const Ref<OverlapArea>& area, std::vector<Overlap>& before,
                        std::vector<Overlap>& now, EventKind exited, EventKind entered) {
    // Both lists are sorted by join sequence, which identifies one stay in the space.
    for (const Overlap& o : before) {
        if (!std::binary_search(now.begin(), now.end(), o)) _events.push_back({area, o.id, exited});
    }
    for (const Overlap& o : now) {
        if (!std::binary_search(before.begin(), before.end(), o))
            _events.push_back({area, o.id, entered});
    }
    before.swap(now);
}

void AreaMonitor::_emit() {
    // Listeners may free or re-mask anything, including areas still waiting for their events,
    // so each event looks both sides up again.
    std::vector<Event> events;
    events.swap(_events);
    for (const Event& e : events) {
        OverlapArea* area = e.area.get();
        Object* other = ObjectDB::get(e.other);
        if (!area || !other) continue;
        switch (e.kind) {
            case EventKind::BODY_ENTERED:
            case EventKind::BODY_EXITED:
                if (auto* body = dynamic_cast<Node*>(other)) {
                    (e.kind == EventKind::BODY_ENTERED ? area->body_entered : area->body_exited)
                        .emit(body);
                }
                break;
            case EventKind::AREA_ENTERED:
            case EventKind::AREA_EXITED:
                if (auto* a = dynamic_cast<OverlapArea*>(other)) {
                    (e.kind == EventKind::AREA_ENTERED ? area->area_entered : area->area_exited)
                        .emit(a);
                }
                break;
        }
    }
    if (_events.empty()) _events.swap(events);  // keep the buffer
}

}  // namespace tarvik
