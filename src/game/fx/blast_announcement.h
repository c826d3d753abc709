// BlastAnnouncement: what a blast tells the world as it goes off — the explosion (drawn by the
// effects director, relayed to clients), the screen shake and hit-stop it asks for, and its
// sound. Every blast that hurts through an area of its own sends it the same way.
#pragma once

#include <string_view>

#include "engine/core/math_types.h"
#include "engine/scene/scene_fwd.h"
#include "game/core/damage.h"

namespace tarvik {

struct BlastAnnouncement {
    /// px, world: where it went off.
    Vector2 at{0.0f, 0.0f};
    /// px.
    double radius = 0.0;
    Damage::Team team = Damage::Team::NEUTRAL;
    /// Strength of the screen shake; none at 0.
    double shake_intensity = 0.0;
    double shake_duration = 0.0;
    /// Length of the hit-stop; none at 0.
    double hit_stop_duration = 0.0;
    /// Sound effect key; none when empty.
    std::string_view sound_key{};
};

/// Sends the announcement on the bus and plays the sound of the world `from` runs in.
void announce_blast(const Node& from, const BlastAnnouncement& blast);

}  // namespace tarvik
