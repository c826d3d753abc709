// DroneData: the drone's record: where it takes station above the player, how it hovers and
// bobs, how it dives, and its detonation's blast.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/resource/resource_fwd.h"
#include "game/enemies/enemy_data.h"

namespace tarvik {

class DroneData : public EnemyData {
    TARVIK_CLASS(DroneData, EnemyData)

public:
    DroneData();
    ~DroneData() override;
    static void bind(ClassBuilder<DroneData>& b);

    /// Station relative to the player; the x sign is replaced by the drone's side.
    Vector2 hover_offset{-40.0f, -80.0f};
    double hover_acceleration = 240.0;  ///< px/s²
    double bob_amplitude = 3.0;         ///< px
    double bob_speed = 4.0;             ///< rad/s
    double dive_acceleration = 520.0;   ///< px/s²
    double dive_turn_rate = 1.6;        ///< rad/s
    double dive_max_time = 2.5;         ///< s
    double proximity_radius = 14.0;     ///< px to the target's aim point
    std::shared_ptr<SceneAsset> explosion_scene;
    double explosion_radius = 26.0;  ///< px
    int explosion_damage = 1;        ///< hit points
};

}  // namespace tarvik
