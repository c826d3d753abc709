// Ejectable: a pooled piece thrown away from a shot (a spent casing).
#pragma once

#include "engine/core/math_types.h"

namespace tarvik {

class Ejectable {
public:
    virtual ~Ejectable() = default;
    /// Flies off backwards from the shot's `shot_direction`.
    virtual void eject(Vector2 shot_direction) = 0;
};

}  // namespace tarvik
