#include "tools/levels/support_check.h"

#include <utility>

#include "engine/core/log.h"
#include "tools/levels/level_text_map.h"

namespace tarvik {

SupportCheck::SupportCheck(const LevelTextMap& map, std::string legend, std::string one_way)
    : _map(map), _legend(std::move(legend)), _one_way(std::move(one_way)) {}

std::string SupportCheck::point_text(Vector2 p) {
    return format("(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
}

bool SupportCheck::check(const std::string& what, Vector2 feet) {
    // One pixel under the feet is the cell stood on; one pixel above is the cell the body is in.
    const char below = _map.at_world(feet.x, feet.y + 1.0f);
    const char at_feet = _map.at_world(feet.x, feet.y - 1.0f);
    const bool nothing_below = _legend.find(below) == std::string::npos;
    const bool inside_solid =
        _legend.find(at_feet) != std::string::npos && _one_way.find(at_feet) == std::string::npos;
    if (!nothing_below && !inside_solid) return true;
    ++_problems;
    Log::print("SUPPORT? %s at %s (below '%c', at feet '%c')", what.c_str(),
               point_text(feet).c_str(), below, at_feet);
    return false;
}

}  // namespace tarvik
