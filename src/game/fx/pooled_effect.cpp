/*
 * Runs the life of a pooled visual: on_pool_spawn resets the age, restarts emitters, sprite and
 * sound and ends with the subclass's _start, then _process ages it, calls _tick and gives it back
 * when its time is up. The node is reused, so whatever a run changes must be reset at spawn or on
 * release.
 */
#include "game/fx/pooled_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/animated_sprite.h"
#include "engine/render/particles.h"
#include "game/services/audio_manager.h"
#include "game/services/game_feel.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

PooledEffect::PooledEffect() {
    set_process(true);
}

void PooledEffect::bind(ClassBuilder<PooledEffect>& b) {
    b.property("lifetime", &PooledEffect::lifetime)
        .property("sound_key", &PooledEffect::sound_key)
        .property("scale_with_effects", &PooledEffect::scale_with_effects)
        .property("rest_rotation", &PooledEffect::rest_rotation)
        .property("feedback_muted", &PooledEffect::feedback_muted);
}

int PooledEffect::scaled_amount(int authored, double factor) {
    // 5 particles at 0.5 make 2.5, so 3; a factor of 0 still leaves 1.
    return std::max(1, static_cast<int>(std::lround(authored * factor)));
}

void PooledEffect::on_pool_spawn() {
    _age = 0.0;
    // The authored amounts are read once, before any scaling. Reading them again on a later spawn
    // would take an already scaled amount as the base and shrink it further.
    if (!_emitters_found) {
        _find_emitters(*this);
        _emitters_found = !_emitters.empty();
    }
    const double factor = scale_with_effects ? GameFeel::current_effects_scale(this) : 1.0;
    for (Emitter& emitter : _emitters) {
        Particles* particles = emitter.particles.get();
        if (particles == nullptr) continue;
        const int amount = scaled_amount(emitter.authored, factor);
        if (particles->amount() != amount) particles->set_amount(amount);
        particles->restart();
        particles->set_emitting(true);
    }
    if (auto* sprite = get_node_as<AnimatedSprite>("Sprite")) {
        sprite->set_frame(0);
        sprite->play();
    }
    if (!sound_key.empty() && !feedback_muted) {
        if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(sound_key);
    }
    _start();
}

void PooledEffect::on_pool_release() {
    // Undoes a turn such as the one Fx::sparks gives, so the next user starts from the rest angle.
    set_rotation(static_cast<float>(rest_rotation));
}

double PooledEffect::progress() const {
    return std::clamp(_age / std::max(lifetime, 0.001), 0.0, 1.0);
}

void PooledEffect::_process(double delta) {
    _age += delta;
    _tick(delta);
    // _tick may already have released this node; the is_active test stops it from being given back
    // twice.
    if (_age >= lifetime && Pools::is_active(this)) _release_self();
}

void PooledEffect::_release_self() {
    Pools::give_back(this);
}

void PooledEffect::_find_emitters(Node& node) {
    for (const auto& child : node.children()) {
        if (auto* particles = dynamic_cast<Particles*>(child.get())) {
            _emitters.push_back({Ref<Particles>(particles), particles->amount()});
        }
        _find_emitters(*child);
    }
}

}  // namespace tarvik
