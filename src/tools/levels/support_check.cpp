/*
 * Samples the map one pixel below and one above a feet position and asks the legend what the two
 * characters mean. Map and legend are held by reference, so both must outlive the checker.
 */
#include "tools/levels/support_check.h"

#include <cmath>

#include "engine/core/log.h"
#include "tools/levels/text_map.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {

SupportCheck::SupportCheck(const TextMap& map, const TileLegend& legend)
    : _map(map), _legend(legend) {}

char SupportCheck::at_world(const TextMap& map, float x, float y) {
    const auto tile = static_cast<float>(TextMap::TILE);
    // Floor also rounds negatives down: y = -1 lands in row -1, where a bare cast would give row
    // 0.
    return map.at(static_cast<int>(std::floor(x / tile)), static_cast<int>(std::floor(y / tile)));
}

std::string SupportCheck::point_text(Vector2 p) {
    return format("(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
}

bool SupportCheck::check(const std::string& what, Vector2 feet) {
    // One pixel under the feet is the cell stood on; one pixel above is the cell the body is in.
    const char below = at_world(_map, feet.x, feet.y + 1.0f);
    const char at_feet = at_world(_map, feet.x, feet.y - 1.0f);
    // Feet at y = 224 read row 14 below (y 225) and row 13 at the feet (y 223).
    const bool nothing_below = !_legend.has(below);
    const bool inside_solid = _legend.has(at_feet) && !_legend.is_one_way(at_feet);
    if (!nothing_below && !inside_solid) return true;
    ++_problems;
    Log::print("SUPPORT? %s at %s (below '%c', at feet '%c')", what.c_str(),
               point_text(feet).c_str(), below, at_feet);
    return false;
}

}  // namespace tarvik
