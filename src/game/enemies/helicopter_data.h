// HelicopterData: the helicopter's record: how fast it changes speed, how far beyond the player
// it turns, how close ahead a player must be for a bombing pass, how it slows while bombing,
// its bob around the spawn height and its nose-down tilt.
#pragma once

#include "game/enemies/enemy_data.h"

namespace tarvik {

class HelicopterData : public EnemyData {
    TARVIK_CLASS(HelicopterData, EnemyData)

public:
    HelicopterData();
    ~HelicopterData() override;
    static void bind(ClassBuilder<HelicopterData>& b);

    double acceleration = 120.0;        ///< px/s², horizontal
    double pass_distance = 110.0;       ///< px beyond the player where it turns
    double drop_window = 70.0;          ///< px ahead (horizontally) that starts a bombing
    double bombing_speed_factor = 0.6;  ///< share of move_speed while warning and bombing
    double bob_amplitude = 4.0;         ///< px around the spawn height
    double bob_speed = 2.5;             ///< rad/s
    double tilt_per_speed = 0.12;       ///< degrees per px/s, at most MAX_TILT_DEGREES
};

}  // namespace tarvik
