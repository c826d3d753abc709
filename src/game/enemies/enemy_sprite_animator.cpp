/*
 * Chooses which animation an enemy's sprite plays on each physics step. A shot takes precedence:
 * its animation runs until it ends or something else replaces it. Otherwise the state machine's
 * current state is looked up in the mapping, and a state without an entry falls back to move or
 * idle by horizontal speed. When the enemy dies or the sprite is gone the node stops for good,
 * which leaves the sprite to others.
 */
#include "game/enemies/enemy_sprite_animator.h"

#include <cmath>

#include "engine/render/animated_sprite.h"
#include "engine/render/sprite_frames.h"
#include "game/core/state.h"
#include "game/core/state_machine.h"
#include "game/enemies/enemy.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

EnemySpriteAnimator::EnemySpriteAnimator() {
    set_physics_process(true);
}

void EnemySpriteAnimator::bind(ClassBuilder<EnemySpriteAnimator>& b) {
    b.property("state_animations", &EnemySpriteAnimator::state_animations,
               &EnemySpriteAnimator::set_state_animations)
        .property("idle_animation", &EnemySpriteAnimator::idle_animation)
        .property("move_animation", &EnemySpriteAnimator::move_animation)
        .property("move_threshold", &EnemySpriteAnimator::move_threshold)
        .property("fire_animation", &EnemySpriteAnimator::fire_animation);
}

void EnemySpriteAnimator::_ready() {
    auto* e = dynamic_cast<Enemy*>(parent());
    auto* sprite = e != nullptr ? e->get_node_as<AnimatedSprite>("Visual/Sprite") : nullptr;
    if (sprite == nullptr || sprite->frames() == nullptr) return;
    _enemy = e;
    _sprite = sprite;
    _following = true;
    auto* handler = e->get_node_as<WeaponHandler>("WeaponHandler");
    // Following is already on at this point, so an enemy without a weapon handler or fire
    // animation still gets its state and movement animations.
    if (handler == nullptr || fire_animation.empty() || !sprite->has_animation(fire_animation)) {
        return;
    }
    handler->fired.connect(
        [this](WeaponData*, Vector2, Vector2) {
            Enemy* owner = _enemy.get();
            AnimatedSprite* s = _sprite.get();
            if (!_following || owner == nullptr || s == nullptr || !owner->is_alive()) return;
            s->play(fire_animation);
            // Rewinds to the first frame, so a shot fired while the animation is still running
            // shows from its start.
            s->set_frame(0);
            _firing = true;
        },
        this);
}

void EnemySpriteAnimator::set_state_animations(Dictionary animations) {
    _state_animations = std::move(animations);
    // Drops the cached choice; otherwise the old mapping would stay in use until the state
    // changed.
    _has_picked = false;
}

const std::string& EnemySpriteAnimator::_pick(const Enemy& e) const {
    if (e.machine != nullptr) {
        const State* state = e.machine->current();
        const std::string& name = state != nullptr ? state->name() : _no_state();
        // The lookup is done once per state change, not on each step. The flag covers the very
        // first call, when an empty state name would equal the still empty _picked_for.
        if (!_has_picked || name != _picked_for) {
            const Variant* mapped = _state_animations.find(name);
            const bool usable = mapped != nullptr && mapped->is(VariantType::STRING);
            _picked = usable ? mapped->as_string() : std::string();
            _picked_for = name;
            _has_picked = true;
        }
        // An empty choice means the state has no text entry in the mapping. At exactly
        // move_threshold the enemy still counts as idle.
        if (!_picked.empty()) return _picked;
    }
    return std::abs(e.velocity().x) > move_threshold ? move_animation : idle_animation;
}

const std::string& EnemySpriteAnimator::_no_state() {
    // _pick() binds a reference to this name, so it has to be an object that outlives the call.
    static const std::string none;
    return none;
}

void EnemySpriteAnimator::_physics_process(double /*delta*/) {
    if (!_following) return;
    Enemy* e = _enemy.get();
    AnimatedSprite* sprite = _sprite.get();
    if (e == nullptr || sprite == nullptr || !e->is_alive()) {
        // Only _ready() sets this to true, so following does not resume afterwards.
        _following = false;
        return;
    }
    if (_firing) {
        if (sprite->animation() == fire_animation && sprite->is_playing()) return;
        _firing = false;
    }
    const std::string& next = _pick(*e);
    // Calling play() only on a change leaves the running animation undisturbed, and a name the
    // sprite lacks keeps the current one.
    if (next == sprite->animation() || !sprite->has_animation(next)) return;
    sprite->play(next);
}

}  // namespace tarvik
