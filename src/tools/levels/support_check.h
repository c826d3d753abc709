// SupportCheck: whether a standing object of a level table has something under its feet on the
// level's text map: the cell below must be a legend tile (solid or one-way) and the cell at its
// feet must not be a solid tile it would stand inside. Each problem prints one "SUPPORT?" line
// and is counted; a problem never stops a build.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "tools/tools_fwd.h"

namespace tarvik {

class TextMap;

class SupportCheck {
public:
    /// Reads `map` through `legend`: its characters are tiles, those on one-way columns a body
    /// stands on from above and passes through from below.
    SupportCheck(const TextMap& map, const TileLegend& legend);

    /// True when `feet` stands on a tile; otherwise prints the problem and counts it.
    bool check(const std::string& what, Vector2 feet);
    int problems() const { return _problems; }
    void reset() { _problems = 0; }

    /// The feet point as the problem line shows it, "(x, y)".
    static std::string point_text(Vector2 p);
    /// The map's character at a world point ('.' outside the map).
    static char at_world(const TextMap& map, float x, float y);

private:
    const TextMap& _map;
    const TileLegend& _legend;
    int _problems = 0;
};

}  // namespace tarvik
