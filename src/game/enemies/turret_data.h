// TurretData: the turret's record: the arc its barrel sweeps while firing, how fast it sweeps
// and swings, where it rests and whether each sweep runs back the other way. Angles are the
// barrel's rotation in the turret's own drawing: 0 ahead, positive below the horizontal.
#pragma once

#include "game/enemies/enemy_data.h"

namespace tarvik {

class TurretData : public EnemyData {
    TARVIK_CLASS(TurretData, EnemyData)

public:
    TurretData();
    ~TurretData() override;
    static void bind(ClassBuilder<TurretData>& b);

    double sweep_from_degrees = -20.0;
    double sweep_to_degrees = 35.0;
    double sweep_speed_degrees = 45.0;  ///< per s, while firing
    double rest_degrees = 10.0;
    bool alternate_sweep = true;
    double aim_speed_degrees = 180.0;  ///< per s while charging; half of it going to rest
};

}  // namespace tarvik
