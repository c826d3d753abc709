/*
 * Gives the gunship its hover, rotors, player tracking, smoke and armour loss on top of the shared
 * boss step. Each physics step runs the base first, then advances the clock that both the bob and
 * the drawn rotors read. Once the boss is dead, only the rotors and the switch to the wreck
 * animation still run. Tracking and the phase 3 descent change home_position, while the bob
 * changes only visual_offset, so the two do not add up in one value.
 */
#include "game/bosses/storm_gunship.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/transformable.h"
#include "game/bosses/machine_boss_part.h"
#include "game/components/hurtbox_component.h"
#include "game/core/state_machine.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// Paths from the gunship, except ROTOR_SPRITE, which is looked up below a rotor node.
constexpr const char* ROTOR_FRONT = "Visual/RotorFront";
constexpr const char* ROTOR_BACK = "Visual/RotorBack";
constexpr const char* CORE_ARMOR = "Visual/CoreArmor";
constexpr const char* SMOKE_POINT = "Visual/SmokePoint";
constexpr const char* HULL = "Visual/Hull";
constexpr const char* ROTOR_SPRITE = "Sprite";
constexpr const char* WRECK_ANIMATION = "wreck";

}  // namespace

StormGunship::StormGunship() = default;
StormGunship::~StormGunship() = default;

void StormGunship::bind(ClassBuilder<StormGunship>& b) {
    b.property("follow_speed", &StormGunship::follow_speed)
        .property("edge_padding", &StormGunship::edge_padding)
        .property("hover_amplitude", &StormGunship::hover_amplitude)
        .property("hover_speed", &StormGunship::hover_speed)
        .property("phase3_descent", &StormGunship::phase3_descent)
        .property("smoke_interval", &StormGunship::smoke_interval)
        .property("rotor_speed", &StormGunship::rotor_speed);
}

// The nodes are looked up once here; one that is absent leaves its Ref empty, and each user tests
// for that before acting.
void StormGunship::_ready() {
    MachineBoss::_ready();
    _rotor_front = get_node_as<Transformable>(ROTOR_FRONT);
    _rotor_back = get_node_as<Transformable>(ROTOR_BACK);
    _core_armor = get_node_as<Transformable>(CORE_ARMOR);
    _smoke_point = get_node_as<Transformable>(SMOKE_POINT);
    _hull = get_node_as<AnimatedSprite>(HULL);
}

int StormGunship::compute_phase() const {
    const int base = MachineBoss::compute_phase();
    // With no part alive a base of 1 counts as 2, while a base of 3 is kept.
    return alive_part_count() == 0 ? std::max(base, 2) : base;
}

void StormGunship::_physics_process(double delta) {
    MachineBoss::_physics_process(delta);
    _elapsed.advance(delta);
    _step_rotors();
    if (is_dead) {
        // The dead state's sink governs the drawing from here; only the hull turns to its wreck.
        if (_hull && _hull->animation() != WRECK_ANIMATION) _hull->play(WRECK_ANIMATION);
        return;
    }
    // By default this swings 3 px up and down, one cycle taking about 2.9 s.
    visual_offset.y = static_cast<float>(std::sin(elapsed() * hover_speed) * hover_amplitude);
    _follow_player(delta);
    _step_smoke(delta);
}

void StormGunship::_step_rotors() {
    for (const Ref<Transformable>& ref : {_rotor_front, _rotor_back}) {
        Transformable* rotor = ref.get();
        if (rotor == nullptr) continue;
        if (auto* sprite = rotor->get_node_as<AnimatedSprite>(ROTOR_SPRITE)) {
            // A rotor with a sprite child turns by its animation speed. One without is drawn by
            // scaling its width with a cosine, and at death it keeps its last width.
            sprite->set_speed_scale(is_dead ? DEAD_ROTOR_SPEED : 1.0f);
        } else if (!is_dead) {
            // A blade seen edge-on as it turns.
            const Vector2 scale = rotor->scale();
            rotor->set_scale({static_cast<float>(std::cos(elapsed() * rotor_speed)), scale.y});
        }
    }
}

void StormGunship::_follow_player(double delta) {
    // Tracking is confined to the idle state, so it does not shift the home while an attack is
    // under way.
    if (!is_active || machine() == nullptr || !machine()->is_in(IDLE_STATE)) return;
    Transformable* player = get_player();
    if (player == nullptr) return;
    const double left = arena_left() + edge_padding;
    const double right = arena_right() - edge_padding;
    // A frame narrower than both paddings leaves one point, its middle.
    const double goal = left <= right ? std::clamp<double>(player->global_position().x, left, right)
                                      : (left + right) / 2.0;
    home_position.x = math::move_toward(home_position.x, static_cast<float>(goal),
                                        static_cast<float>(follow_speed * delta));
}

void StormGunship::_step_smoke(double delta) {
    if (!is_active || phase < 2 || !_smoke_point) return;
    if (_smoke.running() && !_smoke.advance(delta)) return;
    // By default phase 2 waits 0.25 s between puffs and phase 3 waits 0.125 s. The return for
    // phases below 2 also keeps this divisor from being zero.
    _smoke.start(smoke_interval / (phase - 1));
    const float dx = rng.randf_range(-SMOKE_SPREAD, SMOKE_SPREAD);
    smoke(_smoke_point->global_position() + Vector2{dx, 0.0f}, SMOKE_RADIUS);
}

void StormGunship::_on_phase_started(int new_phase) {
    if (new_phase < 3) return;
    // The phase only rises, so this runs once, also when a hit skips phase 2.
    home_position.y += static_cast<float>(phase3_descent);
    _expose_core();
}

void StormGunship::_expose_core() {
    Transformable* armor = _core_armor.get();
    // Armour that is already hidden, by this method or by the scene, brings neither blast nor
    // announcement.
    if (armor == nullptr || !armor->is_visible()) return;
    armor->set_visible(false);
    const Vector2 at = hurtbox() ? hurtbox()->global_position() : global_position();
    blast(at, CORE_EXPOSED_BLAST_RADIUS, false);
    if (Events* events = Services::of(this).events()) events->announce.emit(CORE_EXPOSED_KEY);
}

}  // namespace tarvik
