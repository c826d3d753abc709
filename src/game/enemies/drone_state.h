// DroneState: the base of the drone's states ("Hover", "Lock", "Dive"): the record as a
// DroneData, the hover step with its bob, and the detonation, a self-destruction that pays
// nothing. The drone flies: no state applies gravity.
#pragma once

#include "engine/core/math_types.h"
#include "game/enemies/enemy_state.h"

namespace tarvik {

class DroneData;

class DroneState : public EnemyState {
    TARVIK_CLASS(DroneState, EnemyState)

public:
    static constexpr const char* HOVER = "Hover";
    static constexpr const char* LOCK = "Lock";
    static constexpr const char* DIVE = "Dive";
    static constexpr const char* COOLDOWN_KEY = "cooldown";
    /// px: closer than this to its point the drone wants no speed.
    static constexpr float ARRIVED = 2.0f;
    /// radians of lean per px/s of horizontal speed, and the most.
    static constexpr float LEAN_PER_SPEED = 0.004f;
    static constexpr float MAX_LEAN = 0.3f;
    /// Below the drone's position, where the blast goes off.
    static constexpr Vector2 BLAST_OFFSET{0.0f, 6.0f};

    DroneState() = default;

    /// The record as a DroneData; null when it is another kind or missing.
    DroneData* drone_data() const;
    /// One step toward `target`, slowing on arrival, with the bob and the lean; slides.
    void hover_toward(Vector2 target, double delta);
    /// The blast and the self-destruction; nothing when the drone is already dead.
    void detonate() const;

    double bob_clock() const { return _bob_clock; }

private:
    double _bob_clock = 0.0;
};

}  // namespace tarvik
