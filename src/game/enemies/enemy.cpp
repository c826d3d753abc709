/*
 * Sets an enemy up when it becomes ready and gives its states targeting, sight, facing and
 * gravity. _ready finds the children first, because the health reset, the weapon and the signal
 * connections work on those pointers. Sight, aim and facing ask get_player for the target, which
 * keeps its choice between calls, so within one tick they agree on the same player while that
 * player stays valid. The record may be missing: gravity then falls back to a default and the
 * range tests answer false.
 */
#include "game/enemies/enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/net_tick.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/core/state_machine.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_records.h"
#include "game/services/events.h"
#include "game/services/net_service.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

Enemy::Enemy() : rng(instance_id()) {}
Enemy::~Enemy() = default;

void Enemy::bind(ClassBuilder<Enemy>& b) {
    // Exposed as a path: reading gives data->path(), writing loads the record through
    // EnemyRecords, and an empty path clears it.
    b.property("data", &Enemy::data_path, &Enemy::set_data_path,
               PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("start_facing", &Enemy::start_facing)
        .property("hit_flash_time", &Enemy::hit_flash_time)
        .property("muzzle_path", &Enemy::muzzle_path)
        .property("telegraph_path", &Enemy::telegraph_path)
        .property("telegraph_blink_interval", &Enemy::telegraph_blink_interval)
        .property("awareness_range", &Enemy::awareness_range)
        .property("player_aim_offset", &Enemy::player_aim_offset)
        .property("crushable", &Enemy::crushable)
        .property("knockback_scale", &Enemy::knockback_scale)
        .property("retarget_interval", &Enemy::retarget_interval);
}

std::string Enemy::data_path() const {
    return data ? data->path() : std::string();
}

void Enemy::set_data_path(const std::string& path) {
    data = path.empty() ? nullptr : EnemyRecords::load(path);
}

void Enemy::_ready() {
    _find_children();
    add_to_group(GROUP);
    spawn_position = global_position();
    // Facing starts at 1 with an unmirrored Visual, so that the two agree before start_facing is
    // applied. set_facing ignores the present direction: if facing kept its initial -1, a
    // start_facing of -1 would return early and leave Visual unmirrored.
    facing = 1;
    if (visual != nullptr) visual->set_scale({1.0f, visual->scale().y});
    set_facing(start_facing);
    if (data && health != nullptr) health->reset(data->max_health);
    if (data && data->weapon && weapon_handler != nullptr) {
        weapon_handler->default_weapon = data->weapon;
        weapon_handler->equip(data->weapon);
    }
    if (health != nullptr) {
        health->damaged.connect([this](const HitRef& hit) { _on_damaged(hit); }, this);
        health->died.connect([this](const HitRef& hit) { _on_died(hit); }, this);
    } else {
        Log::warning("Enemy: %s has no HealthComponent", path().c_str());
    }
    show_telegraph(false);
    // Announced last, so that listeners get an enemy whose children, facing, health and weapon are
    // already set up.
    if (Events* events = Services::of(this).events()) events->enemy_spawned.emit(this);
}

void Enemy::_find_children() {
    visual = get_node_as<Transformable>("Visual");
    health = get_node_as<HealthComponent>("HealthComponent");
    hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    machine = get_node_as<StateMachine>("StateMachine");
    weapon_handler = get_node_as<WeaponHandler>("WeaponHandler");
    muzzle = muzzle_path.empty() ? nullptr : get_node_as<Transformable>(muzzle_path);
    telegraph = telegraph_path.empty() ? nullptr : get_node_as<Transformable>(telegraph_path);
    // A hurtbox that already has a health component keeps it; only an unassigned one gets this
    // enemy's.
    if (hurtbox != nullptr && hurtbox->health_component() == nullptr) {
        hurtbox->set_health_component(health);
    }
}

void Enemy::set_facing(int direction) {
    if (direction == 0 || direction == facing) return;
    facing = direction > 0 ? 1 : -1;
    if (visual != nullptr) {
        const Vector2 s = visual->scale();
        // The sign comes from facing and the size from the old scale: -1.5 turned to facing 1
        // becomes 1.5. Without the absolute value a mirrored Visual would flip the wrong way.
        visual->set_scale({static_cast<float>(facing) * std::abs(s.x), s.y});
    }
}

void Enemy::apply_gravity(double delta) {
    const double gravity = data ? data->gravity : DEFAULT_GRAVITY;
    Vector2 v = velocity();
    // Only falling is capped, since upward speeds are negative: 495 px/s with gravity 900 and a
    // step of 1/60 s would reach 510 and is cut to 500.
    v.y = static_cast<float>(std::min(v.y + gravity * delta, MAX_FALL_SPEED));
    set_velocity(v);
}

// Clock for the target choice: the net tick when there is a net service, otherwise the scene's
// physics tick, and 0 outside a scene graph.
int64_t Enemy::_tick() const {
    if (Services::of(this).net() != nullptr) return NetTick::of(this);
    const SceneGraph* tree = graph();
    return tree != nullptr ? static_cast<int64_t>(tree->physics_tick_count()) : 0;
}

bool Enemy::is_valid_target(const Transformable* player) {
    if (player == nullptr || !player->is_in_group(Players::GROUP)) return false;
    // Being in the group is not enough: a node that is no PlayerBody is turned down too.
    const auto* body = cached_cast<const PlayerBody>(player);
    return body != nullptr && body->is_alive();
}

Transformable* Enemy::get_player() {
    const int64_t now = _tick();
    // The held target is checked on each call, so a player who dies is replaced at once and not at
    // the next interval. At 60 ticks per second an interval of 0.5 s gives 30 ticks; the minimum
    // of 1 makes a zero or negative interval choose once per tick. While nobody is alive the
    // target stays null and each call searches again.
    if (now >= _retarget_tick || !is_valid_target(_target.get())) {
        const SceneGraph* tree = graph();
        _target = tree != nullptr ? Players::nearest_alive(*tree, global_position()) : nullptr;
        const auto ticks = static_cast<int64_t>(
            std::lround(retarget_interval * SceneGraph::PHYSICS_TICKS_PER_SECOND));
        _retarget_tick = now + std::max<int64_t>(1, ticks);
    }
    return _target.get();
}

Vector2 Enemy::player_target() {
    const Transformable* player = get_player();
    return player != nullptr ? player->global_position() + player_aim_offset : NO_TARGET;
}

// Compare the result with NO_TARGET before calculating with it: normalizing an infinite vector
// divides infinity by infinity and gives NaN.
Vector2 Enemy::to_player() {
    const Transformable* player = get_player();
    return player != nullptr ? player->global_position() - global_position() : NO_TARGET;
}

// The target is asked for once: each ask checks it again and reads the tick.
bool Enemy::can_see_player() {
    const Transformable* player = data ? get_player() : nullptr;
    if (player == nullptr) return false;
    const Vector2 d = player->global_position() - global_position();
    // The larger half-width counts: with a detection_range of 200 and an awareness_range of 320, a
    // player 300 px to the side is seen if the height difference is within detection_height.
    return std::abs(d.x) <= std::max(data->detection_range, awareness_range) &&
           std::abs(d.y) <= data->detection_height;
}

bool Enemy::player_in_attack_range() {
    const Transformable* player = data ? get_player() : nullptr;
    if (player == nullptr) return false;
    const Vector2 d = player->global_position() - global_position();
    // awareness_range has no part here, so a widened sight box does not lengthen the attack range.
    return std::abs(d.x) <= data->attack_range && std::abs(d.y) <= data->detection_height;
}

void Enemy::face_player() {
    const Transformable* player = get_player();
    if (player == nullptr) return;
    set_facing(player->global_position().x > global_position().x ? 1 : -1);
}

}  // namespace tarvik
