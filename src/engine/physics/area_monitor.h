// AreaMonitor: the per-step overlap bookkeeping of areas. Each step it finds what overlaps
// every monitoring area, compares that with the previous step, and only then emits the
// entered/exited signals, checking before each emission that both sides still exist, so
// listeners may free, move or re-mask anything.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/object.h"
#include "engine/physics/overlap_area.h"

namespace tarvik {

class PhysicsSpace;

class AreaMonitor {
public:
    /// Starts watching an area that joined the space (as member `member`).
    void add(OverlapArea& area, uint32_t member);
    /// Stops watching it, silently (the area is gone or going).
    void remove(uint32_t member);
    /// The area leaves the space alive: what it overlapped is reported as exited next step,
    /// if it is still in the tree by then.
    void depart(OverlapArea& area);

    void step(PhysicsSpace& space);

private:
    enum class EventKind : uint8_t { BODY_EXITED, BODY_ENTERED, AREA_EXITED, AREA_ENTERED };
    struct Event {
        Ref<OverlapArea> area;
        uint64_t other = 0;
        EventKind kind = EventKind::BODY_ENTERED;
    };
    struct Watched {
        uint32_t member = 0;
        OverlapArea* area = nullptr;
        /// Its overlap lists may be non-empty (false only when they are known to be empty).
        bool holds = false;
    };
    using Overlap = OverlapArea::Overlap;
    struct Departed {
        Ref<OverlapArea> area;
        std::vector<Overlap> bodies;
        std::vector<Overlap> areas;
    };

    void _scan(PhysicsSpace& space, const Watched& w);
    void _diff(const Ref<OverlapArea>& area, std::vector<Overlap>& before,
               std::vector<Overlap>& now, EventKind exited, EventKind entered);
    void _emit();

    std::vector<Watched> _watched;  // in the order areas joined
    std::vector<Departed> _departed;
    std::vector<Event> _events;
    std::vector<Overlap> _found_bodies;
    std::vector<Overlap> _found_areas;
};

}  // namespace tarvik
