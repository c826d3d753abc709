// ShotDef: one shot for WeaponHandler::spawn_shot, everything that every peer needs to lay out
// the same pellets. Fill it with designated initialisers; what is left out keeps its default.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/math_types.h"
#include "engine/scene/scene_fwd.h"
#include "game/core/damage.h"
#include "game/data/data_fwd.h"

namespace tarvik {

struct ShotDef {
    /// A node of the world the shot is spawned in (its pools); nothing spawns without one.
    const Node* context = nullptr;
    /// The weapon record that makes the pellets; nothing spawns without one.
    const WeaponData* weapon = nullptr;
    /// Where the pellets start, global px.
    Vector2 origin{0.0f, 0.0f};
    /// The aim, unit length; the fan spreads around it.
    Vector2 direction{1.0f, 0.0f};
    /// The side the pellets fight for.
    Damage::Team team = Damage::Team::PLAYER;
    /// The shooter's player slot (-1: none); with shot_index it seeds the fan.
    int slot = -1;
    /// The shooter's running shot count, from 0; with slot it seeds the fan.
    int64_t shot_index = 0;
    /// The x, global px, up to which the pellets fly through WORLD (low cover); NaN for none.
    double pass_world_until_x = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace tarvik
