// DogData: the dog's record: how far and how long it charges, how it crouches and brakes.
#pragma once

#include "game/enemies/enemy_data.h"

namespace tarvik {

class DogData : public EnemyData {
    TARVIK_CLASS(DogData, EnemyData)

public:
    DogData();
    ~DogData() override;
    static void bind(ClassBuilder<DogData>& b);

    double charge_distance = 220.0;  ///< px, horizontal
    double charge_max_time = 2.0;    ///< s
    double growl_squash = 0.75;      ///< Visual's height scale while growling
    double brake = 600.0;            ///< px/s² after the charge
};

}  // namespace tarvik
