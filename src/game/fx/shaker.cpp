/*
 * Shakes a target by writing its rest value plus a noise offset every frame: shake records the
 * rest value and strength, _process moves the target while the time runs down, and stop puts the
 * rest value back. The target is the set node or else the parent.
 */
#include "game/fx/shaker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/render/camera.h"
#include "engine/render/transformable.h"
#include "engine/ui/control.h"
#include "game/services/events.h"
#include "game/services/game_feel.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// Shakes are seen, never compared between peers: each shaker may take its own seed.
uint64_t fresh_seed(uint64_t instance_id) {
    // Mixing in the instance id gives shakers created in the same microsecond different seeds.
    return Clock::ticks_usec() ^ (instance_id * 0x9E3779B97F4A7C15ull);
}

}  // namespace

Shaker::Shaker() : _noise(fresh_seed(instance_id())) {}

void Shaker::bind(ClassBuilder<Shaker>& b) {
    b.property("target", &Shaker::target, &Shaker::set_target, PROPERTY_STORED | PROPERTY_NODE_PATH)
        .property("listen_screen_shake", &Shaker::listen_screen_shake)
        .property("intensity_scale", &Shaker::intensity_scale)
        .property("max_offset", &Shaker::max_offset)
        .property("frequency", &Shaker::frequency)
        .property("vertical_ratio", &Shaker::vertical_ratio);
}

void Shaker::_ready() {
    set_process(true);
    if (!listen_screen_shake) return;
    if (Events* events = Services::of(this).events()) {
        events->screen_shake.connect(
            [this](float intensity, float duration) { shake(intensity, duration); }, this);
    }
}

void Shaker::_exit_tree() {
    // Leaving the tree in the middle of a shake would otherwise leave the target displaced.
    stop();
}

double Shaker::current_strength() const {
    if (_time_left <= 0.0) return 0.0;
    const double t = std::clamp(_time_left / std::max(_duration, MIN_DURATION), 0.0, 1.0);
    // The square makes the shake die away quickly: strength 4 with half its time left is down to
    // 1.
    return _strength * t * t;
}

void Shaker::shake(double intensity, double duration) {
    const double strength =
        std::min(intensity * intensity_scale * GameFeel::current_effects_scale(this), max_offset);
    // A weaker shake than what is left of the current one is dropped, so small hits don't cut a
    // big one short. The negated comparisons also reject NaN.
    if (!(strength > 0.0) || !(duration > 0.0) || strength < current_strength()) return;
    if (!_shaking) {
        // A replacing shake keeps the first one's rest value.
        _rest = _read_target();
        _shaking = true;
    }
    _strength = strength;
    _time_left = duration;
    _duration = duration;
}

void Shaker::stop() {
    if (!_shaking) return;
    _shaking = false;
    _time_left = 0.0;
    _write_target(_rest);
}

void Shaker::_process(double delta) {
    if (!_shaking) return;
    _time_left -= delta;
    if (_time_left <= 0.0) {
        stop();
        return;
    }
    _phase += delta * frequency;  // keeps growing from shake to shake
    const float phase = static_cast<float>(_phase);
    // Reading the noise along two different axes lets x and y move independently of each other.
    const Vector2 jolt{_noise.noise_2d(phase, 0.0f),
                       _noise.noise_2d(0.0f, phase) * static_cast<float>(vertical_ratio)};
    const float reach = static_cast<float>(current_strength()) * JOLT_SCALE;
    // Offsets are added to _rest and not to the current position, so they never pile up; rounding
    // keeps them to whole pixels. Anything else that moves the target during a shake is
    // overwritten.
    _write_target({_rest.x + std::round(jolt.x * reach), _rest.y + std::round(jolt.y * reach)});
}

Node* Shaker::_shaken() const {
    return _target ? _target.get() : parent();
}

Vector2 Shaker::_read_target() const {
    Node* node = _shaken();
    // The casts must keep the same order as in _write_target, so that the value goes back to the
    // property it was read from. A node of another type reads as (0, 0) and is never written.
    if (auto* camera = dynamic_cast<Camera*>(node)) return camera->offset();
    if (auto* body = dynamic_cast<Transformable*>(node)) return body->position();
    if (auto* control = dynamic_cast<Control*>(node)) return control->position();
    return {};
}

void Shaker::_write_target(Vector2 value) const {
    Node* node = _shaken();
    if (auto* camera = dynamic_cast<Camera*>(node)) {
        camera->set_offset(value);
    } else if (auto* body = dynamic_cast<Transformable*>(node)) {
        body->set_position(value);
    } else if (auto* control = dynamic_cast<Control*>(node)) {
        control->set_position(value);
    }
}

}  // namespace tarvik
