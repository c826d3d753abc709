// HelicopterState: the base of the helicopter's states ("Fly", "Telegraph", "Bomb"): the record
// as a HelicopterData, the flight step that holds the spawn height with a bob, tilts the nose
// and spins the rotor, and the turning point beyond the player. The side of flight travels
// from state to state in the messages.
#pragma once

#include "engine/render/render_fwd.h"
#include "game/enemies/enemy_state.h"

namespace tarvik {

class HelicopterData;

class HelicopterState : public EnemyState {
    TARVIK_CLASS(HelicopterState, EnemyState)

public:
    static constexpr const char* FLY = "Fly";
    static constexpr const char* TELEGRAPH = "Telegraph";
    static constexpr const char* BOMB = "Bomb";
    static constexpr const char* ROTOR_PATH = "Visual/Rotor";
    static constexpr const char* SIDE_KEY = "side";
    static constexpr const char* COOLDOWN_KEY = "cooldown";
    static constexpr double MAX_TILT_DEGREES = 15.0;
    /// px/s: slower than this the helicopter keeps its facing.
    static constexpr float TURN_SPEED = 8.0f;
    /// 1/s: how hard the height is pulled back to the wanted one.
    static constexpr float HEIGHT_PULL = 4.0f;
    static constexpr double ROTOR_RATE = 40.0;

    HelicopterState() = default;

    /// The record as a HelicopterData; null when it is another kind or missing.
    HelicopterData* heli_data() const;
    /// One step of flight toward the horizontal speed `target_vx`.
    void fly(double target_vx, double delta);
    /// The player's x plus side × pass_distance; the helicopter's own x without a target.
    double pass_target_x(int side) const;

    int side() const { return _side; }
    double flight_clock() const { return _clock; }

protected:
    /// The message's side, or `fallback` when it has none.
    static int _side_of(const Dictionary& msg, int fallback);

    int _side = 1;

private:
    double _clock = 0.0;
    /// The rotor is squeezed on every step of the flight.
    KeptNode<Transformable> _rotor;
};

}  // namespace tarvik
