// EnemyData: the packaged record of one enemy kind, named by its enemy id: who it is, its
// stats, how it behaves and how long its corpse lies. Each behaviour extends it with a record
// of its own. Loaded by path through EnemyRecords and shared; the game never writes it.
#pragma once

#include <memory>
#include <string>

#include "engine/resource/resource.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class EnemyData : public Resource {
    TARVIK_CLASS(EnemyData, Resource)

public:
    EnemyData();
    ~EnemyData() override;
    static void bind(ClassBuilder<EnemyData>& b);

    // Identity.
    std::string id = "soldier";                  ///< travels in every kill report
    std::string display_name = "ENEMY_SOLDIER";  ///< translation key

    // Stats.
    int max_health = 1;        ///< hit points
    int score_value = 100;     ///< points for a kill
    double move_speed = 35.0;  ///< px/s: walk, patrol, approach
    double run_speed = 80.0;   ///< px/s: charge, flight
    double gravity = 900.0;    ///< px/s², downward

    // Behaviour.
    double detection_range = 200.0;  ///< px, half-width of the sight box
    double detection_height = 64.0;  ///< px, half-height of the sight and attack boxes
    double attack_range = 180.0;     ///< px, half-width of the attack box
    double telegraph_time = 0.45;    ///< s of warning before an attack
    double attack_cooldown = 1.4;    ///< s of pause after an attack
    int burst_count = 1;             ///< shots per attack; at least 1 is used
    double burst_interval = 0.15;    ///< s between the shots of a burst
    double patrol_range = 48.0;      ///< px, half-span around the spawn; 0 or less stands
    double flee_chance = 0.0;        ///< 0..1, the soldier's panic chance
    std::shared_ptr<WeaponData> weapon;

    // Death.
    double corpse_time = 1.2;  ///< s an infantry corpse lies before it fades
};

}  // namespace tarvik
