// ScoreBonus: a collectable (fruit, a ration, an idol) that gives points to the first player
// who touches it, alive or not. Placed, it bobs and waits; dropped from a prop, it hops out,
// blinks near the end of its life and expires.
#pragma once

#include <string>

#include "engine/physics/overlap_area.h"
#include "engine/render/render_fwd.h"
#include "game/core/rounded_wave.h"

namespace tarvik {

class ScoreBonus : public OverlapArea {
    TARVIK_CLASS(ScoreBonus, OverlapArea)

public:
    static constexpr const char* KIND = "score";
    static constexpr double HOP_UP_TIME = 0.18;
    static constexpr double HOP_DOWN_TIME = 0.22;
    /// Seconds before a dropped bonus expires that it starts blinking.
    static constexpr double BLINK_LEAD = 1.5;
    /// Blinks per second times two: shown while the whole part of age times this is even.
    static constexpr double BLINK_RATE = 10.0;
    static constexpr float COLLECT_RISE = 10.0f;
    static constexpr double COLLECT_TIME = 0.2;

    ScoreBonus();
    static void bind(ClassBuilder<ScoreBonus>& b);

    int points = 100;
    std::string sound_key = "pickup_score";
    double bob_amplitude = 1.5;
    /// Radians per second.
    double bob_speed = 3.0;
    /// Set on drops: it hops out, does not bob, and expires.
    bool hop_on_spawn = false;
    double hop_height = 14.0;
    /// Life of a dropped bonus; 0 or less keeps it.
    double drop_lifetime = 8.0;

    bool is_collected() const { return _collected; }
    double age() const { return _age; }
    /// Seconds of bobbing so far, from a random start: the bob is round(sin(clock × speed) ×
    /// amplitude) px.
    double bob_clock() const { return _bob_clock; }

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    void _on_body_entered(Node* body);

    Transformable* _visual = nullptr;
    double _bob_clock = 0.0;
    RoundedWave _bob_wave;
    double _age = 0.0;
    bool _collected = false;
};

}  // namespace tarvik
