#include "game/weapons/grenade_thrower.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_input.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/player/player.h"
#include "game/projectiles/launchable.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/pools.h"
#include "game/services/services.h"
#include "game/weapons/grenade_projectile.h"

namespace tarvik {

GrenadeThrower::GrenadeThrower() {
    set_physics_process(true);
}

GrenadeThrower::~GrenadeThrower() = default;

Player* GrenadeThrower::player() const {
    return _player.get();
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
    _player = dynamic_cast<Player*>(parent());
    if (grenade_weapon == nullptr || grenade_weapon->projectile_scene == nullptr) return;
    // Every process prewarms, the room server too: it is the one that throws.
    if (graph() != nullptr) graph()->call_deferred([this] { _prewarm(); }, this);
}

void GrenadeThrower::_prewarm() const {
    Pools* pools = Services::of(this).pools();
    if (pools == nullptr || grenade_weapon == nullptr) return;
    pools->prewarm(grenade_weapon->projectile_scene, prewarm_count);
}

void GrenadeThrower::_physics_process(double delta) {
    _cooldown -= delta;
    if (!Role::of(this).is_authority()) return;
    Player* p = _player.get();
    if (p == nullptr || !p->input_enabled || !p->is_alive() || p->input == nullptr) return;
    if (p->input->grenade_just()) throw_grenade();
}

bool GrenadeThrower::throw_grenade() {
    Player* p = _player.get();
    if (_cooldown > 0.0 || p == nullptr || grenade_weapon == nullptr ||
        grenade_weapon->projectile_scene == nullptr) {
        return false;
    }
    GameState* state = Services::of(this).game_state();
    if (state == nullptr || !state->use_grenade(p->slot)) {
        _play(empty_sound_key);
        return false;
    }
    _cooldown = cooldown;
    Node* grenade = _launch_grenade(*p);
    if (grenade == nullptr) return false;
    _play(throw_sound_key);
    if (Events* events = Services::of(this).events()) events->grenade_thrown.emit(p->slot, grenade);
    return true;
}

Vector2 GrenadeThrower::release_point(const Player& p) const {
    const Vector2 offset = p.is_crouching() ? throw_offset_crouching : throw_offset;
    return p.global_position() + Vector2(offset.x * static_cast<float>(p.facing), offset.y);
}

Vector2 GrenadeThrower::throw_direction(const Player& p) const {
    const double degrees = p.is_aiming_up() ? throw_angle_up_degrees : throw_angle_degrees;
    const double angle = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(std::cos(angle)) * static_cast<float>(p.facing),
            -static_cast<float>(std::sin(angle))};
}

Node* GrenadeThrower::_launch_grenade(const Player& p) const {
    const Vector2 release = release_point(p);
    Pools* pools = Services::of(this).pools();
    Node* grenade =
        pools != nullptr ? pools->spawn(grenade_weapon->projectile_scene, release) : nullptr;
    auto* shot = dynamic_cast<Launchable*>(grenade);
    if (shot == nullptr) {
        Log::error("GrenadeThrower: %s is not a shot scene",
                   grenade_weapon->projectile_scene->display_name().c_str());
        if (pools != nullptr) pools->release(grenade);
        return nullptr;
    }
    shot->launch(release, throw_direction(p), grenade_weapon.get(), Damage::Team::PLAYER);
    if (grenade->has_property("owner_slot")) grenade->set("owner_slot", p.slot);
    if (auto* body = dynamic_cast<GrenadeProjectile*>(grenade)) {
        body->add_velocity(Vector2(p.velocity().x * static_cast<float>(inherit_velocity), 0.0f));
    }
    return grenade;
}

void GrenadeThrower::_play(const std::string& key) const {
    if (key.empty()) return;
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(key);
}

}  // namespace tarvik
