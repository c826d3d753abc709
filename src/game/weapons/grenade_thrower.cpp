/*
 * Turns a fresh grenade press into a thrown grenade. step advances the cooldown, checks authority,
 * owner and input, and calls throw_grenade, which spends a grenade from the game state before
 * _launch_grenade takes a node from the pools and sends it off. After a successful launch come the
 * sound and the grenade_thrown event. A replay takes the same path with _muted set and only starts
 * the cooldown.
 */
#include "game/weapons/grenade_thrower.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/object/cached_cast.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_input.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/projectiles/launchable.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/pools.h"
#include "game/services/services.h"
#include "game/weapons/grenade_projectile.h"
#include "game/weapons/weapon_owner.h"

namespace tarvik {

GrenadeThrower::GrenadeThrower() = default;

GrenadeThrower::~GrenadeThrower() = default;

WeaponOwner* GrenadeThrower::owner() const {
    return cached_cast<WeaponOwner>(_owner.get());
}

void GrenadeThrower::bind(ClassBuilder<GrenadeThrower>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("grenade_weapon", &GrenadeThrower::grenade_weapon, RESOURCE)
        .property("throw_angle_degrees", &GrenadeThrower::throw_angle_degrees)
        .property("throw_angle_up_degrees", &GrenadeThrower::throw_angle_up_degrees)
        .property("throw_offset", &GrenadeThrower::throw_offset)
        .property("throw_offset_crouching", &GrenadeThrower::throw_offset_crouching)
        .property("inherit_velocity", &GrenadeThrower::inherit_velocity)
        .property("cooldown", &GrenadeThrower::cooldown)
        .property("throw_sound_key", &GrenadeThrower::throw_sound_key)
        .property("empty_sound_key", &GrenadeThrower::empty_sound_key)
        .property("prewarm_count", &GrenadeThrower::prewarm_count);
}

void GrenadeThrower::_ready() {
    // Kept as a node reference and set only when the parent is a WeaponOwner, so owner() gives
    // null under any other parent.
    if (dynamic_cast<WeaponOwner*>(parent()) != nullptr) _owner = parent();
    if (grenade_weapon == nullptr || grenade_weapon->projectile_scene == nullptr) return;
    // Every process prewarms, the room server too: it is the one that throws.
    if (graph() != nullptr) graph()->call_deferred([this] { _prewarm(); }, this);
}

void GrenadeThrower::_prewarm() const {
    Pools* pools = Services::of(this).pools();
    if (pools == nullptr || grenade_weapon == nullptr) return;
    pools->prewarm(grenade_weapon->projectile_scene, prewarm_count);
}

void GrenadeThrower::step(double delta, bool replay) {
    // Advanced before any return, so it also runs down off the authority and while the owner
    // cannot attack.
    _cooldown.advance(delta);
    if (!Role::of(this).is_authority()) return;
    const WeaponOwner* o = owner();
    if (o == nullptr || !o->can_attack() || o->weapon_input() == nullptr) return;
    if (!o->weapon_input()->grenade_just()) return;
    // Set for this one call only; a direct call of throw_grenade is not muted.
    _muted = replay;
    throw_grenade();
    _muted = false;
}

bool GrenadeThrower::throw_grenade() {
    const WeaponOwner* o = owner();
    // Checked before use_grenade, so a press during the cooldown costs no grenade and makes no
    // sound.
    if (_cooldown.running() || o == nullptr || grenade_weapon == nullptr ||
        grenade_weapon->projectile_scene == nullptr) {
        return false;
    }
    if (_muted) {
        // The slot's grenades are the run's state, which a replay does not roll back.
        _cooldown.start(cooldown);
        return true;
    }
    GameState* state = Services::of(this).game_state();
    if (state == nullptr || !state->use_grenade(o->weapon_slot())) {
        _play(empty_sound_key);
        return false;
    }
    _cooldown.start(cooldown);
    Node* grenade = _launch_grenade(*o);
    if (grenade == nullptr) return false;
    _play(throw_sound_key);
    if (Events* events = Services::of(this).events()) {
        events->grenade_thrown.emit(o->weapon_slot(), grenade);
    }
    return true;
}

Vector2 GrenadeThrower::release_point(const WeaponOwner& o) const {
    const Vector2 offset = o.is_low() ? throw_offset_crouching : throw_offset;
    const auto facing = static_cast<float>(o.weapon_facing());
    // Only x is mirrored: with an offset of (6, -34) and facing -1 the grenade starts 6 px left of
    // the origin and 34 px above it.
    return o.weapon_origin() + Vector2(offset.x * facing, offset.y);
}

Vector2 GrenadeThrower::throw_direction(const WeaponOwner& o) const {
    const double degrees = o.aims_up() ? throw_angle_up_degrees : throw_angle_degrees;
    const double angle = degrees * std::numbers::pi / 180.0;
    // The sine is negated because y grows downward: 38 degrees gives about (0.79, -0.62) with
    // facing 1 and (-0.79, -0.62) with facing -1.
    return {static_cast<float>(std::cos(angle)) * static_cast<float>(o.weapon_facing()),
            -static_cast<float>(std::sin(angle))};
}

Node* GrenadeThrower::_launch_grenade(const WeaponOwner& o) const {
    const Vector2 release = release_point(o);
    Pools* pools = Services::of(this).pools();
    Node* grenade =
        pools != nullptr ? pools->spawn(grenade_weapon->projectile_scene, release) : nullptr;
    // Also null when the pools are missing or gave nothing, so those cases leave through the same
    // error branch.
    auto* shot = dynamic_cast<Launchable*>(grenade);
    if (shot == nullptr) {
        Log::error("GrenadeThrower: %s is not a shot scene",
                   grenade_weapon->projectile_scene->display_name().c_str());
        if (pools != nullptr) pools->release(grenade);
        return nullptr;
    }
    shot->launch(release, throw_direction(o), grenade_weapon.get(), Damage::Team::PLAYER);
    // GrenadeProjectile::launch resets the slot to -1 and overwrites the velocity, so both the
    // slot and the carried speed must come after it.
    if (grenade->has_property("owner_slot")) grenade->set("owner_slot", o.weapon_slot());
    if (auto* body = dynamic_cast<GrenadeProjectile*>(grenade)) {
        // Only the horizontal part carries over: a run at 120 px/s with a share of 0.5 adds 60
        // px/s, and a jump adds nothing.
        const auto carried = o.carried_velocity().x * static_cast<float>(inherit_velocity);
        body->add_velocity(Vector2(carried, 0.0f));
    }
    return grenade;
}

void GrenadeThrower::_play(const std::string& key) const {
    if (key.empty()) return;
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(key);
}

}  // namespace tarvik
