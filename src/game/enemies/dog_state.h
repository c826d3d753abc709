// DogState: the base of the dog's states ("Patrol", "Growl", "Charge", "Recover"): the record
// as a DogData, the bite switch and the ledge test.
#pragma once

#include "game/enemies/enemy_state.h"

namespace tarvik {

class DogData;

class DogState : public EnemyState {
    TARVIK_CLASS(DogState, EnemyState)

public:
    static constexpr const char* PATROL = "Patrol";
    static constexpr const char* GROWL = "Growl";
    static constexpr const char* CHARGE = "Charge";
    static constexpr const char* RECOVER = "Recover";
    static constexpr const char* BITE_PATH = "Bite";

    // What a dog with a plain EnemyData record uses.
    static constexpr double DEFAULT_CHARGE_DISTANCE = 200.0;
    static constexpr double DEFAULT_CHARGE_MAX_TIME = 2.0;
    static constexpr double DEFAULT_GROWL_SQUASH = 0.75;
    static constexpr double DEFAULT_BRAKE = 600.0;

    DogState() = default;

    /// The record as a DogData; null when it is another kind or missing.
    DogData* dog_data() const;
    /// Switches the "Bite" hitbox when there is one.
    void set_bite(bool value) const;
    bool at_ledge() const { return _enemy_at_ledge(); }

protected:
    double _charge_distance() const;
    double _charge_max_time() const;
    double _growl_squash() const;
    double _brake() const;
};

}  // namespace tarvik
