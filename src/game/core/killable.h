// Killable: a body that a deadly place (a pit, deep water) can kill outright, whatever its
// health says. The soldier, the tank and the enemies implement it; kill zones find it with
// dynamic_cast and leave any other body alone.
#pragma once

#include "game/core/damage.h"

namespace tarvik {

class Killable {
public:
    virtual ~Killable() = default;
    /// Kills at once with a made-up hit of `type` credited to nobody; nothing when the body is
    /// already dead.
    virtual void kill(Damage::Type type) = 0;
};

}  // namespace tarvik
