// OverlapArea: a region that reports what enters and leaves it. Once per physics step the world
// compares what overlaps the area now with what overlapped it on the previous step and emits
// the differences, so something already inside when the area is switched on, moved or given a
// new mask is reported too. A monitoring area looks for bodies and areas on its mask; a
// monitorable area can be found by other areas and by queries.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/physics_object.h"
#include "engine/signal/signal.h"

namespace tarvik {

class OverlapArea : public PhysicsObject {
    TARVIK_CLASS(OverlapArea, PhysicsObject)

public:
    OverlapArea();
    ~OverlapArea() override;
    static void bind(ClassBuilder<OverlapArea>& b);

    PhysicsKind physics_kind() const override { return PhysicsKind::AREA; }

    /// Whether this area looks for bodies and areas (entered/exited signals, overlap lists).
    bool monitoring() const { return _monitoring; }
    void set_monitoring(bool monitoring);
    /// Whether other monitoring areas and area queries can find this area.
    bool monitorable() const { return _monitorable; }
    void set_monitorable(bool monitorable);

    /// What overlapped the area at the last physics step, in the order the objects joined the
    /// physics space. Bodies include tile layers.
    std::vector<Node*> overlapping_bodies() const;
    std::vector<OverlapArea*> overlapping_areas() const;
    bool overlaps_body(const Node* body) const;
    bool overlaps_area(const OverlapArea* area) const;
    bool has_overlapping_bodies() const { return !overlapping_bodies().empty(); }
    bool has_overlapping_areas() const { return !overlapping_areas().empty(); }

    Signal<Node*> body_entered;
    Signal<Node*> body_exited;
    Signal<OverlapArea*> area_entered;
    Signal<OverlapArea*> area_exited;

protected:
    void _leaving_space() override;

private:
    friend class AreaMonitor;

    struct Overlap {
        uint64_t sequence;  // the other's join sequence: the order of reports and lists
        uint64_t id;        // its instance id
        bool operator<(const Overlap& o) const { return sequence < o.sequence; }
        bool operator==(const Overlap& o) const { return sequence == o.sequence; }
    };
    static bool _contains(const std::vector<Overlap>& list, uint64_t id);

    std::vector<Overlap> _bodies;  // sorted by sequence
    std::vector<Overlap> _areas;
    bool _monitoring = true;
    bool _monitorable = true;
};

}  // namespace tarvik
