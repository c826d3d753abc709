// SoldierData: the soldier's and the elite soldier's record: approach, grenade throw and panic.
#pragma once

#include <memory>

#include "game/enemies/enemy_data.h"

namespace tarvik {

class SoldierData : public EnemyData {
    TARVIK_CLASS(SoldierData, EnemyData)

public:
    SoldierData();
    ~SoldierData() override;
    static void bind(ClassBuilder<SoldierData>& b);

    bool approach_player = true;  ///< walk toward a seen player not yet in the attack box
    std::shared_ptr<WeaponData> grenade_weapon;  ///< none: the soldier never throws
    double grenade_chance = 0.3;                 ///< 0..1, rolled at each warning
    double grenade_min_distance = 50.0;          ///< px, horizontal
    double grenade_max_distance = 170.0;         ///< px, horizontal
    bool grenade_high_arc = false;
    double panic_distance = 64.0;  ///< px, straight-line
    double flee_time = 1.6;        ///< s
};

}  // namespace tarvik
