// Shaker: jolts a camera's offset, a 2D node's or a control's position around its rest value with
// smooth noise that dies away quadratically. It runs on the game's scaled time, so during hit-stop
// a shake nearly stands still. The level camera's shaker listens to screen_shake of Events.
#pragma once

#include "engine/core/math_types.h"
#include "engine/core/noise.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class Shaker : public Node {
    TARVIK_CLASS(Shaker, Node)

public:
    /// The largest jolt is this many times the current strength.
    static constexpr float JOLT_SCALE = 1.6f;
    static constexpr double MIN_DURATION = 0.001;

    Shaker();
    static void bind(ClassBuilder<Shaker>& b);

    /// What is shaken; none means the shaker's parent.
    Node* target() const { return _target.get(); }
    void set_target(Node* target) { _target = target; }
    /// When on, every screen_shake of Events shakes this shaker (connected when ready).
    bool listen_screen_shake = false;
    /// Multiplies every requested intensity.
    double intensity_scale = 1.0;
    /// The strongest a shake may be, in pixels.
    double max_offset = 10.0;
    /// Noise units travelled per second.
    double frequency = 28.0;
    /// The vertical jolt is scaled by this.
    double vertical_ratio = 0.8;

    /// Starts or replaces a shake; a request weaker than what is left of the running one is
    /// ignored.
    void shake(double intensity, double duration);
    /// Puts the target back to its rest value and ends the shake.
    void stop();
    bool is_shaking() const { return _shaking; }
    /// The running shake's strength now: full at its start, dying away quadratically.
    double current_strength() const;

protected:
    void _ready() override;
    void _process(double delta) override;
    void _exit_tree() override;

private:
    Node* _shaken() const;
    Vector2 _read_target() const;
    void _write_target(Vector2 value) const;

    Ref<Node> _target;
    double _strength = 0.0;
    double _time_left = 0.0;
    double _duration = 0.0;
    double _phase = 0.0;
    Vector2 _rest;
    bool _shaking = false;
    Noise _noise;
};

}  // namespace tarvik
