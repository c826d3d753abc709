// TankData: the tank's record: where it stops short of the player, which arc its shells fly,
// how each shot pushes it back, the barrel's rest and the spread of its aim.
#pragma once

#include "game/enemies/enemy_data.h"

namespace tarvik {

class TankData : public EnemyData {
    TARVIK_CLASS(TankData, EnemyData)

public:
    TankData();
    ~TankData() override;
    static void bind(ClassBuilder<TankData>& b);

    double preferred_distance = 150.0;  ///< px, horizontal: it advances only while farther
    bool high_arc = true;
    double recoil_speed = 40.0;           ///< px/s backward per shot
    double rest_elevation_degrees = 8.0;  ///< while not aiming
    double aim_jitter = 10.0;             ///< px left or right of the player per shot
};

}  // namespace tarvik
