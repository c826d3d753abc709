#include "game/enemies/enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/scene_asset.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/data/weapon_data.h"
#include "game/explosives/explosion_config.h"
#include "game/fx/hit_flash.h"
#include "game/projectiles/launchable.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

Enemy::Enemy() {
    set_physics_process(true);
}

Enemy::~Enemy() = default;

void Enemy::bind(ClassBuilder<Enemy>& b) {
    b.property("enemy_id", &Enemy::enemy_id)
        .property("points", &Enemy::points)
        .property("crushable", &Enemy::crushable)
        .property("start_facing", &Enemy::start_facing)
        .property("gravity", &Enemy::gravity)
        .property("hit_flash_time", &Enemy::hit_flash_time);
}

bool Enemy::is_alive() const {
    if (_dead) return false;
    return health == nullptr || !health->is_dead();
}

void Enemy::kill(Damage::Type type, int owner_slot) {
    if (health == nullptr || health->is_dead()) return;
    health->kill(HitData::create({.amount = KILL_AMOUNT,
                                  .type = type,
                                  .team = Damage::Team::NEUTRAL,
                                  .source_position = global_position(),
                                  .owner_slot = owner_slot}));
}

void Enemy::set_facing(int direction) {
    if (direction == 0 || direction == facing) return;
    facing = direction > 0 ? 1 : -1;
    if (visual != nullptr) {
        const Vector2 s = visual->scale();
        visual->set_scale({static_cast<float>(facing) * std::abs(s.x), s.y});
    }
}

Node* Enemy::spawn_explosion(const Node* context, const std::shared_ptr<SceneAsset>& scene,
                             Vector2 position, double radius, int damage, Damage::Team team,
                             bool harmful) {
    Pools* pools = Services::of(context).pools();
    if (scene == nullptr || pools == nullptr) return nullptr;
    Node* node = pools->spawn(scene, position);
    if (auto* blast = dynamic_cast<ExplosionConfig*>(node)) {
        blast->configure(radius, damage, team, harmful);
    }
    return node;
}

Node* Enemy::launch_projectile(const Node* context, const WeaponData* weapon, Vector2 origin,
                               Vector2 direction) {
    Pools* pools = Services::of(context).pools();
    if (weapon == nullptr || weapon->projectile_scene == nullptr || pools == nullptr) {
        return nullptr;
    }
    Node* node = pools->spawn(weapon->projectile_scene, origin);
    if (node == nullptr) return nullptr;
    if (auto* shot = dynamic_cast<Launchable*>(node)) {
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

void Enemy::_ready() {
    _find_children();
    add_to_group(GROUP);
    facing = 1;
    if (visual != nullptr) visual->set_scale({1.0f, visual->scale().y});
    set_facing(start_facing);
    if (health != nullptr) {
        health->damaged.connect([this](const HitRef& hit) { _on_damaged(hit); }, this);
        health->died.connect([this](const HitRef& hit) { _on_died(hit); }, this);
    } else {
        Log::warning("Enemy: %s has no HealthComponent", path().c_str());
    }
}

void Enemy::_find_children() {
    visual = get_node_as<Transformable>("Visual");
    health = get_node_as<HealthComponent>("HealthComponent");
    hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    if (hurtbox != nullptr && hurtbox->health_component() == nullptr) {
        hurtbox->set_health_component(health);
    }
}

void Enemy::_physics_process(double delta) {
    if (_dead) return;
    Vector2 v = velocity();
    v.y = static_cast<float>(std::min(v.y + gravity * delta, MAX_FALL_SPEED));
    set_velocity(v);
    move_and_slide();
}

void Enemy::_on_damaged(const HitRef& hit) {
    if (!hit) return;
    HitFlash::apply(visual, hit_flash_time);
    if (Events* events = Services::of(this).events()) {
        events->enemy_hit.emit(this, static_cast<int>(hit->type));
    }
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("enemy_hit");
}

void Enemy::_on_died(const HitRef& hit) {
    if (_dead || !hit) return;
    _dead = true;
    remove_from_group(GROUP);
    if (hurtbox != nullptr) hurtbox->set_enabled(false);
    if (hit->type == Damage::Type::CRUSH && visual != nullptr) {
        visual->set_scale({visual->scale().x, CRUSHED_SCALE_Y});
    }
    if (points > 0) {
        if (GameState* state = Services::of(this).game_state()) {
            state->add_score(points, global_position(), hit->owner_slot);
        }
    }
    if (Events* events = Services::of(this).events()) {
        events->enemy_killed.emit(this, enemy_id, static_cast<int>(hit->type), points);
    }
    queue_free();
}

}  // namespace tarvik
