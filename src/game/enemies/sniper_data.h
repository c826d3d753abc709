// SniperData: the sniper's record: how long its laser tracks before it locks, how far the laser
// reaches, its two colours and how steeply the rifle may aim.
#pragma once

#include "engine/core/math_types.h"
#include "game/enemies/enemy_data.h"

namespace tarvik {

class SniperData : public EnemyData {
    TARVIK_CLASS(SniperData, EnemyData)

public:
    SniperData();
    ~SniperData() override;
    static void bind(ClassBuilder<SniperData>& b);

    double laser_track_time = 1.1;  ///< s the laser follows before it locks
    double laser_length = 420.0;    ///< px
    Color laser_color{1.0f, 0.15f, 0.15f, 0.55f};
    Color laser_lock_color{1.0f, 0.9f, 0.3f, 0.95f};  ///< the locked line's second colour
    double laser_width = 1.0;                         ///< px
    double max_aim_degrees = 70.0;                    ///< above or below the horizontal
};

}  // namespace tarvik
