/*
 * Carries a machine's death from the killing hit to the freeing of the enemy. enter() reads the
 * hit, takes the body out of the fight and sets the counters; physics_update() then runs the chain
 * or fall, the wreck's rest and the fade. _final_done opens the second phase and _ending the
 * third. A machine that destroyed itself only waits briefly, hidden. The private steps use enemy()
 * unchecked, so call them only after the null check in enter() or physics_update().
 */
#include "game/enemies/machine_dead_state.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/animated_sprite.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/core/layers.h"
#include "game/enemies/enemy.h"
#include "game/explosives/explosion_config.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

namespace {

constexpr double FLOOR_FRICTION = 400.0;  // px/s²
constexpr float SIDE_EPSILON = 0.01f;

// Zero counts as positive, so a direction taken from it is never 0.
float sign_of(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace

// Seeded by instance, so that machines dying together do not scatter their blasts alike.
MachineDeadState::MachineDeadState() : _rng(instance_id()) {}
MachineDeadState::~MachineDeadState() = default;

void MachineDeadState::bind(ClassBuilder<MachineDeadState>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("explosion_scene", &MachineDeadState::explosion_scene, RESOURCE)
        .property("falls", &MachineDeadState::falls)
        .property("chain_count", &MachineDeadState::chain_count)
        .property("chain_interval", &MachineDeadState::chain_interval)
        .property("chain_area", &MachineDeadState::chain_area)
        .property("small_radius", &MachineDeadState::small_radius)
        .property("final_radius", &MachineDeadState::final_radius)
        .property("wreck_time", &MachineDeadState::wreck_time)
        .property("wreck_color", &MachineDeadState::wreck_color)
        .property("burn_color", &MachineDeadState::burn_color)
        .property("laser_color", &MachineDeadState::laser_color)
        .property("blast_velocity", &MachineDeadState::blast_velocity)
        .property("fall_spin_speed", &MachineDeadState::fall_spin_speed)
        .property("max_fall_time", &MachineDeadState::max_fall_time)
        .property("final_shake", &MachineDeadState::final_shake)
        .property("keep_sprite_playing", &MachineDeadState::keep_sprite_playing)
        .property("hide_on_drawn_death", &MachineDeadState::hide_on_drawn_death);
}

void MachineDeadState::enter(const Dictionary& msg) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    const Enemy::DeathHit hit = Enemy::death_hit_of(msg);
    _type = hit.type;
    _vanishing = msg.get(Enemy::SELF_DESTRUCT_KEY, false).to_bool();
    _final_done = false;
    _ending = false;
    _fallen = 0.0;

    e->set_collision_layer(0);
    // With layer 0 other bodies no longer find the wreck, but it still needs solid ground in its
    // own mask to land and rest on.
    e->set_collision_mask(Layers::SOLID);
    e->set_motion_mode(MotionMode::GROUNDED);
    if (e->weapon_handler != nullptr) e->weapon_handler->set_process_mode(ProcessMode::DISABLED);

    // Returns before the sprite, blasts and sound are touched; _final_done is set because no final
    // blast will come.
    if (_vanishing) {
        if (e->visual != nullptr) e->visual->hide();
        e->set_velocity({0.0f, 0.0f});
        _wreck_left = VANISH_TIME;
        _final_done = true;
        return;
    }

    auto* sprite = e->get_node_as<AnimatedSprite>("Visual/Sprite");
    const std::string drawn = "death_" + Damage::type_name(_type);
    // Settled before the switch below, since both the burn tint there and _final_blast() leave a
    // drawn death in its own colours.
    _drawn = sprite != nullptr && sprite->has_animation(drawn);
    if (_drawn) {
        sprite->play(drawn);
        for (const std::string& path : hide_on_drawn_death) {
            if (auto* node = e->get_node_as<Drawable>(path)) node->hide();
        }
    } else if (sprite != nullptr && !keep_sprite_playing) {
        sprite->pause();
    }

    // An unknown or nearly vertical hit pushes to the right.
    const float side =
        hit.known && std::abs(hit.direction.x) > SIDE_EPSILON ? sign_of(hit.direction.x) : 1.0f;
    _blasts_left = chain_count;
    // Zero makes the first small blast go off in the first step instead of one interval later.
    _next_blast = 0.0;
    _wreck_left = wreck_time;
    // A falling machine keeps half its horizontal speed, so it drifts on as it drops; others start
    // from rest.
    Vector2 velocity{falls ? e->velocity().x * 0.5f : 0.0f, 0.0f};

    switch (_type) {
        case Damage::Type::EXPLOSION:
            _blasts_left = 0;
            // A hit toward the left turns the default push into (-60, -160), up and to the left.
            velocity += Vector2(blast_velocity.x * side, blast_velocity.y);
            // No chain here: a machine that does not fall blows up at once, while a falling one
            // waits for its landing.
            if (!falls) _final_blast();
            break;
        case Damage::Type::FIRE:
            if (!_drawn && e->visual != nullptr) e->visual->set_modulate(burn_color);
            // By default 3 + 2 = 5 blasts, 0.15 × 1.6 = 0.24 s apart.
            _blasts_left = chain_count + FIRE_EXTRA_BLASTS;
            break;
        case Damage::Type::LASER:
            if (e->visual != nullptr) e->visual->set_modulate(laser_color);
            _blasts_left = 1;
            break;
        default:
            break;
    }
    e->set_velocity(velocity);
    if (AudioManager* audio = Services::of(this).audio_manager()) {
        audio->play_sfx("enemy_death_explode");
    }
}

void MachineDeadState::_spin(double speed, double delta) const {
    Enemy* e = enemy();
    if (_drawn || e->visual == nullptr) return;
    // The epsilon settles the spin of a body with almost no horizontal speed: -0.005 still turns
    // the positive way.
    e->visual->set_rotation(e->visual->rotation() + static_cast<float>(speed * delta) *
                                                        sign_of(e->velocity().x + SIDE_EPSILON));
}

void MachineDeadState::_chain_step(double delta) {
    if (_blasts_left <= 0) return;
    _next_blast -= delta;
    // Nine steps of 1/60 s make up 0.15 s, but rounding may leave a tiny rest; is_over() keeps the
    // blast on the ninth step.
    if (!is_over(_next_blast)) return;
    const bool fire = _type == Damage::Type::FIRE;
    _next_blast = chain_interval * (fire ? FIRE_INTERVAL_SCALE : 1.0);
    --_blasts_left;
    Enemy* e = enemy();
    const Vector2 offset{chain_area.position.x + _rng.randf() * chain_area.size.x,
                         chain_area.position.y + _rng.randf() * chain_area.size.y};
    ExplosionConfig::spawn(e, explosion_scene, e->global_position() + offset, small_radius, 0,
                           Damage::Team::NEUTRAL, false);
    if (!fire) e->flash();
}

void MachineDeadState::_final_blast() {
    _final_done = true;
    Enemy* e = enemy();
    // The default area runs from (-12, -24) to (12, -4), so the final blast sits at (0, -14) from
    // the enemy.
    ExplosionConfig::spawn(e, explosion_scene, e->global_position() + chain_area.center(),
                           final_radius, 0, Damage::Team::NEUTRAL, false);
    if (Events* events = Services::of(this).events()) {
        events->screen_shake.emit(static_cast<float>(final_shake),
                                  static_cast<float>(FINAL_SHAKE_TIME));
    }
    // A lasered machine leaves nothing to look at, so its wreck time is replaced by the short one
    // and the wreck tint is skipped.
    if (_type == Damage::Type::LASER) {
        if (e->visual != nullptr) e->visual->hide();
        _wreck_left = LASER_WRECK_TIME;
        return;
    }
    if (!_drawn && e->visual != nullptr) {
        e->visual->set_modulate(_type == Damage::Type::FIRE ? burn_color : wreck_color);
    }
}

void MachineDeadState::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->apply_gravity(delta);
    if (e->is_on_floor()) {
        const Vector2 v = e->velocity();
        // Friction takes about 6.7 px/s per 1/60 s step, so a slide at 60 px/s stops in nine; the
        // vertical speed is left to gravity.
        e->set_velocity(
            {math::move_toward(v.x, 0.0f, static_cast<float>(FLOOR_FRICTION * delta)), v.y});
    }
    e->move_and_slide();

    if (_vanishing) {
        _wreck_left -= delta;
        if (is_over(_wreck_left) && !_ending) {
            _ending = true;
            e->queue_free();
        }
        return;
    }
    if (!_final_done) {
        if (falls) {
            _fallen += delta;
            _spin(fall_spin_speed, delta);
            _chain_step(delta);
            // The floor test follows the slide move, so a landing counts in the same step. The
            // time limit ends a fall that never finds ground, and chain blasts still left are
            // dropped.
            if (e->is_on_floor() || _fallen >= max_fall_time) _final_blast();
        } else {
            _chain_step(delta);
            // The final blast shares the step of the last small one.
            if (_blasts_left <= 0) _final_blast();
        }
        return;
    }
    // A machine thrown up by an explosion keeps turning at half rate until it lands.
    if (_type == Damage::Type::EXPLOSION && !e->is_on_floor()) _spin(fall_spin_speed * 0.5, delta);
    _wreck_left -= delta;
    // _wreck_left goes on falling below 0, so without _ending each further step would start
    // another fade.
    if (is_over(_wreck_left) && !_ending) _end(WRECK_FADE_TIME);
}

void MachineDeadState::_end(double fade) {
    _ending = true;
    Enemy* e = enemy();
    SceneGraph* tree = e->graph();
    if (tree == nullptr) return;
    // The fade works on the enemy's own modulate, so the tint set on its visual stays while
    // everything turns transparent.
    Color clear = e->modulate();
    clear.a = 0.0f;
    Tween* tween = tree->create_tween(e);
    tween->tween_property(e, "modulate", clear, fade);
    // The callback holds a Ref and checks it, because the enemy may be gone by the time the fade
    // ends.
    const Ref<Enemy> body(e);
    tween->tween_callback([body] {
        if (Enemy* wreck = body.get()) wreck->queue_free();
    });
}

}  // namespace tarvik
