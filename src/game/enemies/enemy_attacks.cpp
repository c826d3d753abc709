// Enemy: the warning sign and the shots.
#include <cmath>

#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/explosives/explosion_config.h"
#include "game/projectiles/launchable.h"
#include "game/services/audio_manager.h"
#include "game/services/pools.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

void Enemy::_stop_blink() {
    if (Tween* blink = _blink.get()) blink->kill();
    _blink.reset();
}

void Enemy::show_telegraph(bool value) {
    if (telegraph == nullptr) return;
    telegraph->set_visible(value);
    // The old blink has to end before the opacity is restored, or it would go on writing modulate
    // over the value set below and compete with a new blink. It may be cut off anywhere between
    // TELEGRAPH_BLINK_LOW and 1, which is why the opacity is put back to 1 before it serves as the
    // bright end of the next blink.
    _stop_blink();
    Color opaque = telegraph->modulate();
    opaque.a = 1.0f;
    telegraph->set_modulate(opaque);
    // A sign shown with no blink interval or outside a scene graph stays steadily visible at full
    // opacity.
    if (!value || telegraph_blink_interval <= 0.0 || graph() == nullptr) return;
    Color dim = opaque;
    dim.a = TELEGRAPH_BLINK_LOW;
    // Bound to the enemy, so the blink ends with it.
    Tween* blink = graph()->create_tween(this);
    blink->set_loops(0);
    // At the default interval of 0.08 s, dimming and brightening together take 0.16 s.
    blink->tween_property(telegraph, "modulate", dim, telegraph_blink_interval);
    blink->tween_property(telegraph, "modulate", opaque, telegraph_blink_interval);
    _blink = blink;
}

Vector2 Enemy::muzzle_position() const {
    return muzzle != nullptr ? muzzle->global_position()
                             : global_position() + DEFAULT_MUZZLE_OFFSET;
}

bool Enemy::shoot(Vector2 direction) {
    if (weapon_handler == nullptr) return false;
    const Vector2 aim =
        direction.length_squared() > 0.0f ? direction : Vector2(static_cast<float>(facing), 0.0f);
    return weapon_handler->try_fire(muzzle_position(), aim);
}

Node* Enemy::launch_projectile(const WeaponData* weapon, Vector2 origin, Vector2 direction) {
    return launch_projectile(static_cast<const Node*>(this), weapon, origin, direction);
}

// The context node serves only to reach the pools and the audio. Without a weapon, a projectile
// scene, pools or a spawned node the result is null and no sound plays. A spawned node that is not
// Launchable is returned without being launched, and the fire sound still plays for it.
Node* Enemy::launch_projectile(const Node* context, const WeaponData* weapon, Vector2 origin,
                               Vector2 direction) {
    Pools* pools = Services::of(context).pools();
    if (weapon == nullptr || weapon->projectile_scene == nullptr || pools == nullptr) {
        return nullptr;
    }
    Node* node = pools->spawn(weapon->projectile_scene, origin);
    if (node == nullptr) return nullptr;
    if (auto* shot = cached_cast<Launchable>(node)) {
        // Launchables get a direction of length 1, so (3, 4) arrives as (0.6, 0.8) and the
        // caller's vector length is dropped. A zero direction becomes right, as there is no facing
        // to consult here, unlike in shoot.
        const Vector2 unit =
            direction.length_squared() > 0.0f ? direction.normalized() : Vector2(1.0f, 0.0f);
        shot->launch(origin, unit, weapon, Damage::Team::ENEMY);
    }
    if (AudioManager* audio = Services::of(context).audio_manager();
        audio != nullptr && !weapon->fire_sound_key.empty()) {
        audio->play_sfx(weapon->fire_sound_key);
    }
    return node;
}

}  // namespace tarvik
