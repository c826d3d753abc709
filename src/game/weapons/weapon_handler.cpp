/*
 * Paces and takes shots for the held weapon. try_fire() checks the timers, claims a shot index,
 * spawns the pellets through spawn_shot(), relays the shot if online, gives feedback and spends
 * ammunition last, which may bring back the default weapon. The index and the slot seed the pellet
 * angles, so the index must advance alike on every peer. A muted handler still changes its timers,
 * index, ammunition and weapon but spawns and signals nothing, while apply_net_state() overwrites
 * that state directly.
 */
#include "game/weapons/weapon_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/string_hash.h"
#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/fx/debris.h"
#include "game/projectiles/launchable.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/pools.h"
#include "game/services/services.h"
#include "game/weapons/ejectable.h"

namespace tarvik {

namespace {

constexpr float SHAKE_DURATION = 0.08f;
/// Metadata on the pools, per scene path, once the weapons have prewarmed that scene there.

}  // namespace

WeaponHandler::ShotRelay WeaponHandler::shot_relay;
// Shared by all handlers, yet no shot depends on an earlier one, because spawn_shot() seeds it
// anew each time.
Rng WeaponHandler::_rng;

WeaponHandler::WeaponHandler() {
    set_physics_process(true);
}

WeaponHandler::~WeaponHandler() = default;

void WeaponHandler::bind(ClassBuilder<WeaponHandler>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("default_weapon", &WeaponHandler::default_weapon, RESOURCE)
        .property("team", &WeaponHandler::team)
        .property("emit_global_events", &WeaponHandler::emit_global_events)
        .property("prewarm_projectiles", &WeaponHandler::prewarm_projectiles)
        .property("prewarm_effects", &WeaponHandler::prewarm_effects)
        .property("owner_slot", &WeaponHandler::owner_slot)
        .property("muted", &WeaponHandler::muted);
}

void WeaponHandler::_ready() {
    if (default_weapon == nullptr || graph() == nullptr) return;
    graph()->call_deferred(
        [this] {
            // Tested again because the setting may have been cleared before the deferred call
            // runs.
            if (default_weapon != nullptr) equip(default_weapon);
        },
        this);
}

void WeaponHandler::_physics_process(double delta) {
    // Without this test a handler stepped by its owner would run its timers twice per step.
    if (!stepped_by_owner) advance(delta);
}

void WeaponHandler::advance(double delta) {
    _cooldown.advance(delta);
    _suppressed.advance(delta);
    _since_last_shot.advance(delta);
}

bool WeaponHandler::_emits_global() const {
    return emit_global_events && !muted && Role::of(this).is_authority();
}

// An ammunition count of -1 stands for infinite. A negative ammo_amount asks for a full load: with
// max_ammo 30, -1 gives 30 while 12 gives 12.
void WeaponHandler::equip(std::shared_ptr<WeaponData> new_weapon, int ammo_amount) {
    _weapon = std::move(new_weapon);
    if (_weapon == nullptr) {
        _ammo = -1;
    } else if (_weapon->is_infinite()) {
        _ammo = -1;
    } else {
        _ammo = ammo_amount < 0 ? _weapon->max_ammo : ammo_amount;
    }
    // A new weapon does not wait out the old one's cooldown, but suppression and the time since
    // the last shot carry over.
    _cooldown.stop();
    if (muted) return;
    if (emit_global_events && _weapon != nullptr && Role::of(this).renders() &&
        graph() != nullptr) {
        // The lambda holds its own reference to the record, so that record stays alive and is the
        // one prewarmed even if the weapon changes before the call runs.
        graph()->call_deferred(
            [this, w = _weapon] {
                if (w != nullptr) _prewarm(*w);
            },
            this);
    }
    weapon_changed.emit(_weapon.get());
    ammo_changed.emit(_ammo);
    if (_emits_global()) {
        if (Events* events = Services::of(this).events()) {
            events->weapon_changed.emit(owner_slot, _weapon.get(), _ammo);
            events->ammo_changed.emit(owner_slot, _ammo);
        }
    }
}

void WeaponHandler::pick_up(std::shared_ptr<WeaponData> new_weapon, int ammo_amount) {
    if (new_weapon == nullptr) {
        Log::warning("WeaponHandler: pick_up without a weapon ignored");
        return;
    }
    const int amount = ammo_amount < 0 ? new_weapon->max_ammo : ammo_amount;
    // The same finite record adds to the count with no cap, so 10 left plus 30 gives 40, and the
    // running cooldown is kept. Any other pickup, including an infinite weapon already held, goes
    // through equip().
    if (new_weapon == _weapon && !new_weapon->is_infinite()) {
        _ammo += amount;
        if (!muted) _emit_ammo_changed();
    } else {
        equip(new_weapon, amount);
    }
    if (!_emits_global()) return;
    if (Events* events = Services::of(this).events()) {
        events->weapon_picked_up.emit(owner_slot, new_weapon.get());
        events->announce.emit(new_weapon->display_name);
    }
    if (AudioManager* audio = Services::of(this).audio_manager();
        audio != nullptr && !new_weapon->announce_voice_key.empty()) {
        audio->play_voice(new_weapon->announce_voice_key);
    }
}

void WeaponHandler::reset_to_default() {
    if (default_weapon != nullptr) equip(default_weapon);
}

void WeaponHandler::suppress_fire(double duration) {
    // Suppression is only ever lengthened: asking for 0.12 s with 0.2 s left changes nothing. Both
    // sides are compared in ticks.
    if (static_cast<double>(ticks_for(duration)) > _suppressed.ticks_left()) {
        _suppressed.start(duration);
    }
}

bool WeaponHandler::is_ready() const {
    return _weapon != nullptr && !_cooldown.running() && !_suppressed.running();
}

// A fresh press may cut the cooldown short once tap_interval has passed since the last shot. With
// a fire interval of 0.5 s and a tap interval of 0.1 s, a press after 0.2 s fires while held fire
// waits. Suppression blocks both.
bool WeaponHandler::_can_fire(bool just_pressed) const {
    if (_weapon == nullptr || _weapon->projectile_scene == nullptr || _suppressed.running()) {
        return false;
    }
    return !_cooldown.running() ||
           (just_pressed && _since_last_shot.reached(_weapon->tap_interval));
}

bool WeaponHandler::try_fire(Vector2 origin, Vector2 direction, bool just_pressed) {
    // Taken before the check, so a refused attempt cannot leave its pass to a later shot.
    const double pass_x = pass_world_until_x;
    pass_world_until_x = NO_PASS_X;
    if (!_can_fire(just_pressed)) return false;
    _cooldown.restart_on_time(_weapon->fire_interval());
    _since_last_shot.reset();
    // Advances for muted shots too, so a replay arrives at the same index, and so the same seed,
    // for the next shot.
    const int64_t index = _shot_index++;
    // Keep the record alive through the shot even if a listener swaps weapons.
    const std::shared_ptr<WeaponData> w = _weapon;
    if (!muted) {
        const Vector2 unit = direction.normalized();
        spawn_shot({.context = this,
                    .weapon = w.get(),
                    .origin = origin,
                    .direction = unit,
                    .team = team,
                    .slot = owner_slot,
                    .shot_index = index,
                    .pass_world_until_x = pass_x});
        if (emit_global_events && Role::of(this).is_authority()) {
            if (GameState* state = Services::of(this).game_state()) {
                // Every pellet is registered as a shot, so a weapon with 5 pellets adds 5. The
                // minimum of 1 matches the count in spawn_shot().
                for (int i = 0; i < std::max(w->pellets, 1); ++i) state->register_shot(owner_slot);
            }
        }
        const NetService* net = Services::of(this).net();
        // An empty std::function throws when called, hence the test of shot_relay. The relay gets
        // the same unit direction, index and pass as the local spawn, which is what a receiver
        // needs to lay out the same pellets.
        if (net != nullptr && net->is_online() && net->is_authority() && shot_relay) {
            shot_relay(*this, w.get(), origin, unit, index, pass_x);
        }
        _feedback(origin, direction);
    }
    // Spent after the feedback, so listeners of fired find the count not yet reduced by this shot.
    // An infinite weapon, at -1, skips this.
    if (_ammo > 0) _spend_ammo();
    return true;
}

void WeaponHandler::_spend_ammo() {
    const std::shared_ptr<WeaponData> w = _weapon;
    // The clamp matters because a negative count would read as infinite: 1 round left at a cost of
    // 2 must give 0, not -1.
    _ammo = std::max(_ammo - w->ammo_per_shot, 0);
    if (!muted) _emit_ammo_changed();
    // Tested only after the signals, so a listener that refills keeps the weapon.
    if (_ammo != 0) return;
    if (!muted) {
        weapon_emptied.emit(w.get());
        if (_emits_global()) {
            if (Events* events = Services::of(this).events())
                events->weapon_empty.emit(owner_slot, w.get());
        }
    }
    // Also runs when muted, so a replay ends with the same weapon as the live step. With no
    // default weapon set, the emptied one stays.
    reset_to_default();
}

void WeaponHandler::_emit_ammo_changed() {
    ammo_changed.emit(_ammo);
    if (!_emits_global()) return;
    if (Events* events = Services::of(this).events()) events->ammo_changed.emit(owner_slot, _ammo);
}

// Packs the slot into 4 bytes and the index into 8, lowest byte first, and hashes them. Shifting
// fixes the byte order whatever the machine: slot 1 with index 258 gives 1, 0, 0, 0, 2, 1 and then
// six zeros. Changing this layout on one peer alone would make its jitter differ from the others.
uint64_t WeaponHandler::shot_seed(int slot, int64_t shot_index) {
    unsigned char bytes[12];
    const auto s = static_cast<uint32_t>(slot);
    const auto i = static_cast<uint64_t>(shot_index);
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(s >> (8 * k));
    for (int k = 0; k < 8; ++k) bytes[4 + k] = static_cast<unsigned char>(i >> (8 * k));
    return fnv1a_64_bytes(bytes, sizeof bytes);
}

void WeaponHandler::spawn_shot(const ShotDef& def) {
    Pools* pools = Services::of(def.context).pools();
    if (pools == nullptr || def.weapon == nullptr || def.weapon->projectile_scene == nullptr)
        return;
    const WeaponData& w = *def.weapon;
    const int count = std::max(w.pellets, 1);
    const float jitter = math::deg_to_rad(static_cast<float>(w.random_spread_degrees));
    const float fan = w.pattern == WeaponData::SPREAD
                          ? math::deg_to_rad(static_cast<float>(w.spread_degrees))
                          : 0.0f;
    _rng.set_seed(shot_seed(def.slot, def.shot_index));
    for (int i = 0; i < count; ++i) {
        float angle = 0.0f;
        // Spaces the pellets evenly from edge to edge: 3 pellets over 30 degrees leave at -15, 0
        // and 15. A lone pellet keeps to the aim, which also avoids dividing by zero.
        if (count > 1 && fan > 0.0f) {
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);
            angle = -fan / 2.0f + fan * t;
        }
        // Drawn before the spawn, so a pellet that fails to launch still uses up its draw and the
        // later ones keep their angles.
        if (jitter > 0.0f) angle += _rng.randf_range(-jitter, jitter);
        Node* node = pools->spawn(w.projectile_scene, def.origin);
        auto* shot = cached_cast<Launchable>(node);
        if (shot == nullptr) {
            Log::error("WeaponHandler: %s has no launch()", w.projectile_scene->path().c_str());
            // The node came from the pool, so it is handed back rather than dropped.
            if (node != nullptr) pools->release(node);
            continue;
        }
        shot->launch(def.origin, def.direction.rotated(angle), &w, def.team);
        if (node->has_property("owner_slot")) node->set("owner_slot", Variant(int64_t{def.slot}));
        // NaN means no pass and never equals itself, so it needs isnan() rather than a comparison.
        if (!std::isnan(def.pass_world_until_x)) shot->pass_world_until_x(def.pass_world_until_x);
    }
}

// Only try_fire() calls this, and only for unmuted shots. The direction is the caller's own, not
// normalised; the flash uses just its angle.
void WeaponHandler::_feedback(Vector2 origin, Vector2 direction) {
    const std::shared_ptr<WeaponData> w = _weapon;
    if (Pools* pools = Services::of(this).pools()) {
        if (w->muzzle_flash_scene != nullptr) {
            Node* flash = pools->spawn_visual(w->muzzle_flash_scene, origin);
            if (auto* body = cached_cast<Transformable>(flash))
                body->set_rotation(direction.angle());
        }
        if (w->casing_scene != nullptr) {
            Node* casing = pools->spawn_visual(w->casing_scene, origin);
            // A casing scene may be either kind of object. Ejectable is tried first, so something
            // that is both is ejected once.
            if (auto* piece = cached_cast<Ejectable>(casing)) {
                piece->eject(direction);
            } else if (auto* debris = cached_cast<Debris>(casing)) {
                debris->eject(direction);
            }
        }
    }
    if (AudioManager* audio = Services::of(this).audio_manager();
        audio != nullptr && !w->fire_sound_key.empty()) {
        NetService* net = Services::of(this).net();
        if (net != nullptr) net->set_audio_slot(owner_slot);
        audio->play_sfx(w->fire_sound_key);
        // The slot is set only around this one sound. Left in place, it would still apply to
        // whatever is played next.
        if (net != nullptr) net->set_audio_slot(-1);
    }
    fired.emit(w.get(), origin, direction);
    // The local fired signal goes out for every unmuted shot; the events below need a handler that
    // may emit globally.
    if (!_emits_global()) return;
    Events* events = Services::of(this).events();
    if (events == nullptr) return;
    events->weapon_fired.emit(owner_slot, w.get(), origin, static_cast<int>(team));
    if (w->screen_shake > 0.0) {
        events->screen_shake.emit(static_cast<float>(w->screen_shake), SHAKE_DURATION);
    }
    if (w->hit_stop > 0.0) events->hit_stop.emit(static_cast<float>(w->hit_stop));
}

void WeaponHandler::_prewarm(const WeaponData& w) const {
    _prewarm_scene(w.projectile_scene, prewarm_projectiles);
    _prewarm_scene(w.muzzle_flash_scene, prewarm_effects);
    _prewarm_scene(w.casing_scene, prewarm_effects);
}

void WeaponHandler::_prewarm_scene(const std::shared_ptr<SceneAsset>& scene, int count) const {
    // Remembered by the pools, not the process: a second room (or test) in the same process
    // gets the same warm pools, and so the same order of pooled nodes, as the first.
    if (Pools* pools = Services::of(this).pools()) pools->prewarm_once(scene, count);
}

// The weapon is stored as its path, with an empty string for none, which apply_net_state() turns
// back into a record. Both must cover the same fields, or a restored handler keeps stale values.
WeaponNetState WeaponHandler::capture_net_state() const {
    WeaponNetState state;
    state.weapon_path = _weapon != nullptr ? _weapon->path() : std::string();
    state.ammo = _ammo;
    state.cooldown = _cooldown.net_seconds();
    state.since_shot = _since_last_shot.seconds();
    state.suppressed = _suppressed.seconds_left();
    state.shot_index = _shot_index;
    return state;
}

// Writes the fields directly instead of calling equip(), which would stop the cooldown and emit
// signals. A weapon whose path already matches is kept without a new lookup.
void WeaponHandler::apply_net_state(const WeaponNetState& state) {
    if (state.weapon_path.empty()) {
        _weapon = nullptr;
    } else if (_weapon == nullptr || _weapon->path() != state.weapon_path) {
        // The path comes from a peer: only a packaged weapon record may be loaded by it.
        _weapon = WeaponRecords::find(state.weapon_path);
    }
    _ammo = state.ammo;
    _cooldown.set_seconds_left(state.cooldown);
    _since_last_shot.set_seconds(state.since_shot);
    _suppressed.set_seconds_left(state.suppressed);
    // Restored with the rest so that shots taken from here on are seeded as they were on the peer
    // that sent the state.
    _shot_index = state.shot_index;
}

}  // namespace tarvik
