/*
 * Turns gameplay signals and the local player's movement into vibrations. The handlers from
 * _connect_reactions() and the floor check in _physics_process() choose a pulse key, play() looks
 * it up in the profile, and play_pulse() sends the pulse and its timed repeats to _vibrate(). The
 * rules shared by these pulses sit in that last step: intensity, minimum amplitude and the busy
 * window. Signals also arrive for other players, so handlers for personal events compare the slot
 * or the player node with the local one first.
 */
#include "game/services/haptic_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/kinematic_body.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/core/damage.h"
#include "game/core/players.h"
#include "game/core/role.h"
#include "game/data/haptic_profile.h"
#include "game/data/haptic_pulse.h"
#include "game/data/weapon_data.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"

namespace tarvik {

HapticManager::HapticManager() {
    // Jumps and landings are found by polling in _physics_process(), which needs this switched on.
    set_physics_process(true);
}

HapticManager::~HapticManager() = default;

void HapticManager::bind(ClassBuilder<HapticManager>& b) {
    b.property("profile", &HapticManager::profile)
        .property("land_min_speed", &HapticManager::land_min_speed)
        .property("land_hard_speed", &HapticManager::land_hard_speed)
        .property("jump_min_speed", &HapticManager::jump_min_speed);
}

void HapticManager::_enter_tree() {
    Services::of(*graph()).attach(this);
    add_to_group(GROUP);
}

void HapticManager::_exit_tree() {
    Services::of(*graph()).detach(this);
}

void HapticManager::start(const CommandLine& /*args*/) {
    // A profile set beforehand is kept. When the default resource does not exist the profile stays
    // null and the service runs on without pulses.
    if (!profile && ResourceLoader::exists(DEFAULT_PROFILE)) {
        profile = ResourceLoader::load_record<HapticProfile>(DEFAULT_PROFILE);
    }
    // Connected even without a profile, since the profile is tested when a pulse is due; one
    // assigned later takes effect without connecting again.
    _connect_reactions();
}

void HapticManager::request(SceneGraph* tree, std::string_view key, double strength) {
    if (tree == nullptr || key.empty()) return;
    tree->for_each_in_group(GROUP, [&](Node* node) {
        if (auto* manager = dynamic_cast<HapticManager*>(node)) manager->play(key, strength);
    });
}

void HapticManager::play(std::string_view key, double strength) {
    if (profile) play_pulse(profile->get_pulse(key), strength);
}

void HapticManager::play_pulse(const std::shared_ptr<HapticPulse>& pulse, double strength) {
    // Null counts as nothing to play, so the results of profile lookups can be passed in
    // unchecked.
    if (!pulse) return;
    const int duration = std::min(pulse->duration_ms, HapticPulse::MAX_DURATION_MS);
    // Strength scales the amplitude and leaves the duration alone. The product may exceed 1 here,
    // because _vibrate() clamps it.
    const double amplitude = pulse->amplitude * strength;
    _vibrate(duration, amplitude);
    const int repeats = std::clamp(pulse->repeats, 0, HapticPulse::MAX_REPEATS);
    // The repeats need the graph's timers, so outside the tree a pulse is limited to the one
    // vibration above.
    if (repeats == 0 || !is_inside_tree()) return;
    TimerOptions options;
    options.ignore_time_scale = true;  // hit-stop must not stretch a pulse
    // All timers start now, at multiples of the interval: 2 repeats at 0.2 fall 0.2 and 0.4 after
    // the first vibration. The interval thus runs from start to start, not from the end of one
    // vibration to the next. Duration and amplitude are captured by value, so later changes to the
    // pulse do not reach repeats already scheduled.
    for (int i = 1; i <= repeats; ++i) {
        // Each repeat meets the intensity, threshold and busy rules at its own time.
        SceneTimer* timer =
            graph()->create_timer(std::max(pulse->interval, 0.0) * i, options, this);
        timer->timeout.connect([this, duration, amplitude] { _vibrate(duration, amplitude); },
                               this);
    }
}

HapticManager::Intensity HapticManager::current_intensity(const Node* context) {
    const SaveManager* save = Services::of(context).save_manager();
    if (save == nullptr) return Intensity::NORMAL;  // the option's default
    const int64_t value = save->get_option(OPTION_KEY).to_int();
    // Keeps the cast within the named values: a stored 7 reads as STRONG and -3 as OFF. The bounds
    // have to follow the enum if it grows.
    return static_cast<Intensity>(std::clamp<int64_t>(value, 0, 2));
}

void HapticManager::preview(Intensity intensity, SceneGraph& graph) {
    preview(intensity, Input::of(graph));
}

void HapticManager::preview(Intensity intensity, Input& input) {
    if (intensity == Intensity::NORMAL) input.vibrate_handheld(PREVIEW_MS, 0.5f);
    if (intensity == Intensity::STRONG) input.vibrate_handheld(PREVIEW_MS, 1.0f);
}

void HapticManager::_vibrate(int duration_ms, double amplitude) {
    // Read for each vibration, so a changed option also applies to repeats that are still waiting.
    const Intensity intensity = current_intensity(this);
    if (intensity == Intensity::OFF) return;
    // STRONG plays the profile's amplitude unscaled and NORMAL reduces or raises it by the
    // profile's factor: 0.6 with a normal_scale of 0.5 becomes 0.3.
    if (intensity == Intensity::NORMAL && profile) amplitude *= profile->normal_scale;
    // Clamped before the comparisons below, so 1.4 is remembered as 1.0 and a later full-strength
    // pulse counts as equal and may replace it.
    amplitude = std::clamp(amplitude, 0.0, 1.0);
    if (amplitude < MIN_AMPLITUDE || duration_ms <= 0) return;
    // Suppose 200 ms at 0.8 starts at 1000, which makes the motor busy until 1200. At 1100 a pulse
    // of 0.5 is dropped, while another 0.8 replaces the first and sets a new end. At 1200 or
    // later, with no replacement, the 0.5 would play.
    const int64_t now = _now_msec();
    // A weaker pulse never cuts into a stronger one still running; an equal one replaces it.
    if (now < _busy_until_msec && amplitude < _busy_amplitude) return;
    _busy_until_msec = now + duration_ms;
    _busy_amplitude = amplitude;
    Input* input = _input != nullptr ? _input : Input::of(*this);
    if (input != nullptr) input->vibrate_handheld(duration_ms, static_cast<float>(amplitude));
}

int64_t HapticManager::_now_msec() const {
    if (_clock) return _clock();
    if (const SceneGraph* g = graph()) return static_cast<int64_t>(g->ticks_msec());
    return 0;
}

int HapticManager::_local_slot() const {
    return Role::of(this).local_slot;
}

Node* HapticManager::_local_player() const {
    return is_inside_tree() ? Players::local(*graph()) : nullptr;
}

bool HapticManager::_vehicle_felt() const {
    // The signals for vehicle health and destruction carry no slot. Alone, any vehicle's report is
    // taken as the player's; online, reports count just while the local slot is driving.
    return _driving || !Role::of(this).is_online();
}

void HapticManager::_connect_reactions() {
    Events* events = Services::of(this).events();
    if (events == nullptr) return;
    // These helpers are locals, and the handlers below outlive this function, so the handlers copy
    // them with [=]. Capturing them by reference would leave the handlers with dangling
    // references.
    auto is_local_slot = [this](int slot) { return slot == _local_slot(); };
    auto is_local_player = [this](const Node* player) {
        return player != nullptr && player == _local_player();
    };
    auto play_if = [this](bool felt, const char* key, double strength = 1.0) {
        if (felt) play(key, strength);
    };

    events->weapon_fired.connect([this](int slot, WeaponData* weapon, Vector2,
                                        int team) { _on_weapon_fired(slot, weapon, team); },
                                 this);
    events->explosion.connect(
        [this](Vector2 position, float radius, int) { _on_explosion(position, radius); }, this);
    events->player_died.connect(
        [=](Node* player, int) { play_if(is_local_player(player), "player_death"); }, this);
    events->armor_changed.connect([this](int slot, int armor) { _on_armor_changed(slot, armor); },
                                  this);
    events->player_respawned.connect(
        [=](Node* player) { play_if(is_local_player(player), "player_respawn"); }, this);
    events->melee_performed.connect(
        [=](int slot, Vector2) { play_if(is_local_slot(slot), "melee"); }, this);
    events->grenade_thrown.connect(
        [=](int slot, Node*) { play_if(is_local_slot(slot), "grenade_throw"); }, this);
    // Pickups are felt whoever collects them, as are the hostage, kill and boss events below; none
    // of these handlers checks a slot.
    events->pickup_collected.connect(
        [this](const std::string&, const Variant&, Vector2) { play("pickup"); }, this);
    events->weapon_picked_up.connect(
        [=](int slot, WeaponData*) { play_if(is_local_slot(slot), "weapon_pickup"); }, this);
    events->hostage_freed.connect([this](Node*, const std::string&) { play("hostage_freed"); },
                                  this);
    events->enemy_killed.connect(
        [this](Node*, const std::string&, int, int) { play("enemy_kill"); }, this);
    events->boss_started.connect(
        [this](Node*, const std::string&, int, bool) { play("boss_intro"); }, this);
    events->boss_phase_changed.connect([this](Node*, int) { play("boss_phase"); }, this);
    events->boss_part_destroyed.connect([this](Node*, const std::string&) { play("boss_part"); },
                                        this);
    events->boss_defeated.connect([this](Node*) { play("boss_defeated"); }, this);
    events->vehicle_entered.connect(
        [=, this](int slot, Node*) {
            if (!is_local_slot(slot)) return;
            _driving = true;
            play("vehicle_enter");
        },
        this);
    events->vehicle_exited.connect(
        [=, this](int slot, Node*) {
            if (!is_local_slot(slot)) return;
            _driving = false;
            // Forgets the health of the vehicle just left. Otherwise leaving one at 40 and
            // boarding another at 30 would feel like damage.
            _vehicle_health = -1;
            play("vehicle_exit");
        },
        this);
    events->vehicle_destroyed.connect(
        [=, this](Node*) { play_if(_vehicle_felt(), "vehicle_destroyed"); }, this);
    events->vehicle_health_changed.connect(
        [this](Node*, int health, int) { _on_vehicle_health_changed(health); }, this);
}

void HapticManager::_on_weapon_fired(int slot, const WeaponData* weapon, int team) {
    // The slot alone does not identify the player's own shot; the team has to be PLAYER as well.
    if (slot != _local_slot() || team != static_cast<int>(Damage::Team::PLAYER) || !profile ||
        weapon == nullptr)
        return;
    // Weapon pulses are found by weapon id instead of a key, so this path skips play() and has to
    // test the profile itself.
    play_pulse(profile->get_weapon_pulse(weapon->id), 1.0);
}

void HapticManager::_on_explosion(Vector2 position, double radius) {
    if (!profile) return;
    // The largest radius is tested first, because a big blast also meets the medium limit.
    const char* key = radius >= profile->explosion_radius_big      ? "explosion_big"
                      : radius >= profile->explosion_radius_medium ? "explosion_medium"
                                                                   : "explosion_small";
    double strength = 1.0;
    const auto* player = dynamic_cast<const Transformable*>(_local_player());
    const double falloff = profile->explosion_falloff_distance;
    if (player != nullptr && falloff > 0.0) {
        // The blast's team does not matter: any blast nearby is felt.
        const double ratio = std::clamp(
            static_cast<double>(player->global_position().distance_to(position)) / falloff, 0.0,
            1.0);
        // Falls in a straight line from 1.0 at the player to FAR_EXPLOSION_STRENGTH at the falloff
        // distance. With a falloff of 600, a blast 300 away has ratio 0.5 and strength 1 - 0.65 *
        // 0.5 = 0.675. Without a local player or a positive falloff the strength stays at 1.0.
        strength = 1.0 + (FAR_EXPLOSION_STRENGTH - 1.0) * ratio;
    }
    play(key, strength);
}

void HapticManager::_on_armor_changed(int slot, int armor) {
    if (slot != _local_slot()) return;  // another slot's armour changes nothing here
    // Only a drop counts as a hit: 3 to 2 is felt, 2 to 3 is just stored. A negative value is
    // stored too but is never felt.
    const bool fell = armor < _armor && armor >= 0;
    _armor = armor;
    if (fell) play("player_death", ARMOR_HIT_STRENGTH);
}

void HapticManager::_on_vehicle_health_changed(int health) {
    // Returns before anything is stored, so online reports about vehicles others drive do not
    // disturb the value to compare with.
    if (!_vehicle_felt()) return;
    // The first report after boarding only tells the health to compare with.
    const bool dropped = _vehicle_health >= 0 && health < _vehicle_health;
    _vehicle_health = health;
    if (dropped) play("vehicle_damage");
}

// Jumps and landings come from the body's own floor flag and speed, so every way of leaving
// or reaching the floor is felt without the player announcing it.
void HapticManager::_physics_process(double /*delta*/) {
    auto* body = dynamic_cast<KinematicBody*>(_local_player());
    // Without a body the remembered floor flag and fall speed stay as they were, and the next body
    // found is compared with them.
    if (body == nullptr || !body->is_inside_tree()) return;
    const bool on_floor = body->is_on_floor();
    const double vertical_speed = body->velocity().y;
    // The y axis points down, so rising is negative: at the default limit, leaving the floor at
    // -300 is a jump, while walking off a ledge at 0 or more is not.
    if (_was_on_floor && !on_floor && vertical_speed <= -jump_min_speed) {
        play("player_jump");
    } else if (!_was_on_floor && on_floor) {
        // Uses the speed stored on the previous step, since the body's velocity may already have
        // been stopped by the floor. With the default limits 500 gives the hard landing, 300 the
        // normal one and 100 nothing; the hard limit is tested first because it lies above the
        // other.
        if (_fall_speed >= land_hard_speed) {
            play("player_land_hard");
        } else if (_fall_speed >= land_min_speed) {
            play("player_land");
        }
    }
    // Stored after the comparisons, which need the previous step's values. Rising is stored as a
    // fall speed of 0, so touching a floor on the way up gives no landing pulse.
    _was_on_floor = on_floor;
    _fall_speed = on_floor ? 0.0 : std::max(vertical_speed, 0.0);
}

}  // namespace tarvik
