// Players: lookups of the player nodes of the running scene (all, the living, the nearest
// living one, the local one, by slot) through the groups that every player joins. A player is
// a 2D node of the group that implements PlayerBody.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class Players {
public:
    static constexpr const char* GROUP = "player";
    /// Most player slots in a room.
    static constexpr int MAX_SLOTS = 2;

    /// Every player in scene order.
    static std::vector<Transformable*> all(const SceneGraph& tree);
    static std::vector<Transformable*> alive(const SceneGraph& tree);
    /// The living player closest to `from`; the first in scene order on a tie; null for none.
    static Transformable* nearest_alive(const SceneGraph& tree, Vector2 from);
    /// The player of the local slot of Net (none on the room server, whose local slot is -1).
    static Transformable* local(const SceneGraph& tree);
    /// Null for a slot below 0 or without a player.
    static Transformable* by_slot(const SceneGraph& tree, int slot);
    /// "player_slot_<slot>".
    static std::string group_of(int slot);
};

}  // namespace tarvik
