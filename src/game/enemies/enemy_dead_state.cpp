/*
 * Plays out an enemy's death. enter chooses the velocity, look, sound and lying time from the
 * damage type; physics_update then lets the body fall, pose and slide until the time is up, and
 * _start_fade fades it out and queues it for freeing. _type and _drawn are fixed in enter and
 * steer _pose from then on. A drawn death animation turns off the spin, the melee squash and the
 * topple, while the burning shrink and the crushed height apply with or without one.
 */
#include "game/enemies/enemy_dead_state.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/animated_sprite.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/core/layers.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr double FIRE_EXTRA_TIME = 0.4;   // a burnt body lies this much longer
constexpr double LASER_TIME = 0.15;       // a lasered body shows its tint this long
constexpr float MELEE_PUSH_SHARE = 0.3f;  // of the knockback's horizontal speed
constexpr float BURNT_HEIGHT = 0.4f;
constexpr float MELEE_HEIGHT = 0.55f;
constexpr double MELEE_SQUASH_SPEED = 3.0;  // height scale per s
constexpr float CRUSHED_HEIGHT = 0.2f;
constexpr double TOPPLE_SPEED = 12.0;     // rad/s
constexpr double FLOOR_FRICTION = 300.0;  // px/s²
constexpr float SIDE_EPSILON = 0.01f;

// Zero counts as right, so the result is not 0 and a push keeps its strength.
float sign_of(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace

void EnemyDeadState::bind(ClassBuilder<EnemyDeadState>& b) {
    b.property("knockback_velocity", &EnemyDeadState::knockback_velocity)
        .property("explosion_velocity", &EnemyDeadState::explosion_velocity)
        .property("spin_speed", &EnemyDeadState::spin_speed)
        .property("burn_shrink_speed", &EnemyDeadState::burn_shrink_speed)
        .property("burnt_color", &EnemyDeadState::burnt_color)
        .property("laser_color", &EnemyDeadState::laser_color)
        .property("melee_color", &EnemyDeadState::melee_color)
        .property("fade_time", &EnemyDeadState::fade_time);
}

void EnemyDeadState::enter(const Dictionary& msg) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    const Enemy::DeathHit hit = Enemy::death_hit_of(msg);
    _type = hit.type;
    float side = 1.0f;
    if (hit.known) {
        const Vector2 direction = hit.direction;
        const Vector2 source = hit.source_position;
        // The hit's own direction decides unless it is nearly vertical; then the body goes away
        // from the source. With direction (0, 1), the enemy at x 100 and the source at x 90, the
        // difference is positive and the body is pushed right. Without a known hit, side stays 1.
        side = std::abs(direction.x) > SIDE_EPSILON
                   ? sign_of(direction.x)
                   : sign_of(e->global_position().x - source.x + SIDE_EPSILON);
    }
    const double corpse_time = e->data ? e->data->corpse_time : DEFAULT_CORPSE_TIME;
    _time_left = corpse_time;
    _fading = false;

    // The body gives up its collision layers, so others no longer find it through them, but keeps
    // SOLID in its mask so that it can land. Grounded motion is set for all kinds, flying ones
    // included, because the poses and the friction below depend on is_on_floor.
    e->set_collision_layer(0);
    e->set_collision_mask(Layers::SOLID);
    e->set_motion_mode(MotionMode::GROUNDED);

    auto* sprite = e->get_node_as<AnimatedSprite>("Visual/Sprite");
    // The animation name is the prefix plus the damage type's name, so a sprite that has an
    // animation of that name switches _drawn on without further code.
    const std::string drawn = DEATH_ANIMATION_PREFIX + Damage::type_name(_type);
    _drawn = sprite != nullptr && sprite->has_animation(drawn);
    if (_drawn) {
        sprite->play(drawn);
    } else if (sprite != nullptr) {
        // With no drawn death the sprite stops on its current frame, and any pose comes from
        // Visual's scale and rotation.
        sprite->pause();
    }

    Transformable* visual = e->visual;
    std::string sound = "enemy_death";
    Vector2 velocity{0.0f, 0.0f};
    switch (_type) {
        case Damage::Type::EXPLOSION:
            velocity = {explosion_velocity.x * side, explosion_velocity.y};
            sound = "enemy_death_explode";
            break;
        case Damage::Type::FIRE:
            if (visual != nullptr) visual->set_modulate(burnt_color);
            // A corpse_time of 1.2 s becomes 1.6 s, which leaves the shrinking in _pose time to be
            // seen.
            _time_left = corpse_time + FIRE_EXTRA_TIME;
            sound = "enemy_death_burn";
            break;
        case Damage::Type::LASER:
            if (visual != nullptr) visual->set_modulate(laser_color);
            // Replaces the corpse time altogether: a lasered body starts to fade after 0.15 s
            // whatever the record says.
            _time_left = LASER_TIME;
            break;
        case Damage::Type::MELEE:
            // With a knockback_velocity.x of 100 the body gets 30 px/s and no lift, so it slides
            // where a shot body is thrown.
            velocity = {knockback_velocity.x * MELEE_PUSH_SHARE * side, 0.0f};
            if (!_drawn && visual != nullptr) visual->set_modulate(melee_color);
            break;
        case Damage::Type::CRUSH:
            if (visual != nullptr) visual->set_scale({visual->scale().x, CRUSHED_HEIGHT});
            break;
        // A fallen enemy is hidden and silent, and the zero time starts the fade on the first
        // physics step.
        case Damage::Type::FALL:
            if (visual != nullptr) visual->hide();
            _time_left = 0.0;
            sound.clear();
            break;
        // Types without a case of their own, BULLET among them, get the full knockback, both
        // sideways and vertical.
        default:
            velocity = {knockback_velocity.x * side, knockback_velocity.y};
            break;
    }
    e->set_velocity(velocity);
    if (!sound.empty()) {
        if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(sound);
    }
}

void EnemyDeadState::_pose(double delta) {
    Enemy* e = enemy();
    Transformable* visual = e->visual;
    if (visual == nullptr) return;
    const Vector2 scale = visual->scale();
    switch (_type) {
        case Damage::Type::EXPLOSION:
            // The spin runs only in the air and follows the horizontal travel; on landing the body
            // keeps the angle it has reached.
            if (!_drawn && !e->is_on_floor()) {
                visual->set_rotation(visual->rotation() +
                                     static_cast<float>(spin_speed * delta) *
                                         sign_of(e->velocity().x + SIDE_EPSILON));
            }
            break;
        case Damage::Type::FIRE:
            visual->set_scale(
                {scale.x, math::move_toward(scale.y, BURNT_HEIGHT,
                                            static_cast<float>(burn_shrink_speed * delta))});
            break;
        case Damage::Type::MELEE:
            if (!_drawn) {
                // From full height to 0.55 at 3 per second takes 0.15 s.
                visual->set_scale(
                    {scale.x, math::move_toward(scale.y, MELEE_HEIGHT,
                                                static_cast<float>(MELEE_SQUASH_SPEED * delta))});
            }
            break;
        case Damage::Type::CRUSH:
        case Damage::Type::FALL:
        case Damage::Type::LASER:
            break;
        default:
            // The topple waits for the floor; a quarter turn of about 1.57 rad at 12 rad/s then
            // takes roughly 0.13 s.
            if (!_drawn && e->is_on_floor()) {
                // The body falls backward, away from where it looked.
                const float target = -math::PI / 2.0f * static_cast<float>(e->facing);
                visual->set_rotation(math::rotate_toward(visual->rotation(), target,
                                                         static_cast<float>(TOPPLE_SPEED * delta)));
            }
            break;
    }
}

void EnemyDeadState::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->apply_gravity(delta);
    _pose(delta);
    // Friction acts on the ground only and leaves the vertical speed alone: a slide of 120 px/s
    // stops after 0.4 s.
    if (e->is_on_floor()) {
        const Vector2 v = e->velocity();
        e->set_velocity(
            {math::move_toward(v.x, 0.0f, static_cast<float>(FLOOR_FRICTION * delta)), v.y});
    }
    e->move_and_slide();
    _time_left -= delta;
    // _time_left stays at or below 0 from here on, so without _fading a new tween would start on
    // each later step.
    if (_time_left <= 0.0 && !_fading) _start_fade();
}

void EnemyDeadState::_start_fade() {
    _fading = true;
    Enemy* e = enemy();
    SceneGraph* tree = e->graph();
    if (tree == nullptr) return;
    // The fade works on the enemy's own modulate and lowers only its alpha, so a burnt or lasered
    // tint on Visual is kept while the body disappears.
    Color clear = e->modulate();
    clear.a = 0.0f;
    Tween* fade = tree->create_tween(e);
    fade->tween_property(e, "modulate", clear, fade_time);
    // The callback runs fade_time later and asks the Ref again, so a body that is gone by then is
    // not touched.
    const Ref<Enemy> body(e);
    fade->tween_callback([body] {
        if (Enemy* dead = body.get()) dead->queue_free();
    });
}

}  // namespace tarvik
