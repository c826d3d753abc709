#include "game/weapons/melee_knife.h"

#include <cmath>
#include <vector>

#include "engine/render/animated_sprite.h"
#include "engine/render/drawable.h"
#include "engine/render/transformable.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/core/role.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

namespace {

bool is_target(const OverlapArea* area, Damage::Team team) {
    const auto* hurtbox = dynamic_cast<const HurtboxComponent*>(area);
    return hurtbox != nullptr && hurtbox->enabled() && hurtbox->team != team;
}

}  // namespace

MeleeKnife::MeleeKnife() {
    set_physics_process_priority(PHYSICS_PRIORITY);
}

MeleeKnife::~MeleeKnife() = default;

Player* MeleeKnife::player() const {
    return _player.get();
}

void MeleeKnife::bind(ClassBuilder<MeleeKnife>& b) {
    b.property("reach_offset", &MeleeKnife::reach_offset)
        .property("reach_offset_crouching", &MeleeKnife::reach_offset_crouching)
        .property("strike_cooldown", &MeleeKnife::strike_cooldown)
        .property("strike_without_fire", &MeleeKnife::strike_without_fire)
        .property("gun_block_time", &MeleeKnife::gun_block_time)
        .property("slash_visible_time", &MeleeKnife::slash_visible_time)
        .property("sound_key", &MeleeKnife::sound_key)
        .property("hit_stop_duration", &MeleeKnife::hit_stop_duration);
}

void MeleeKnife::_ready() {
    HitboxComponent::_ready();
    _player = dynamic_cast<Player*>(parent());
    set_collision_layer(Layers::PLAYER_PROJECTILE);
    set_collision_mask(Layers::ENEMY_HURTBOX | Layers::DESTRUCTIBLE);
    team = Damage::Team::PLAYER;
    damage_type = Damage::Type::MELEE;
    active = false;
    if (Drawable* slash = _slash()) slash->hide();
}

Drawable* MeleeKnife::_slash() const {
    return dynamic_cast<Drawable*>(get_node(SLASH_NAME));
}

int MeleeKnife::_facing() const {
    const Player* p = _player.get();
    return p != nullptr && p->facing < 0 ? -1 : 1;
}

void MeleeKnife::_physics_process(double delta) {
    HitboxComponent::_physics_process(delta);
    _strike_cooldown -= delta;
    if (_slash_time > 0.0) {
        _slash_time -= delta;
        if (_slash_time <= 0.0) {
            if (Drawable* slash = _slash()) slash->hide();
        }
    }
    Player* p = _player.get();
    if (p == nullptr) return;
    _follow_player(*p);
    if (!Role::of(this).is_authority() || !p->input_enabled || !p->is_alive() ||
        !has_enemy_in_reach())
        return;
    const bool fire_held = p->input != nullptr && p->input->fire();
    if (!fire_held && !strike_without_fire) return;
    // Renewed every such step, so the gun stays silent while the enemy is in reach.
    if (p->weapon_handler != nullptr) p->weapon_handler->suppress_fire(gun_block_time);
    if (_strike_cooldown <= 0.0) strike();
}

void MeleeKnife::_follow_player(const Player& p) {
    const Vector2 offset = p.is_crouching() ? reach_offset_crouching : reach_offset;
    const auto facing = static_cast<float>(_facing());
    set_position(Vector2(offset.x * facing, offset.y));
    if (auto* art = dynamic_cast<Transformable*>(get_node(SLASH_NAME))) {
        const Vector2 s = art->scale();
        art->set_scale(Vector2(std::fabs(s.x) * facing, s.y));
    }
}

bool MeleeKnife::has_enemy_in_reach() const {
    for (OverlapArea* area : overlapping_areas()) {
        if (is_target(area, team) && (area->collision_layer() & Layers::ENEMY_HURTBOX) != 0) {
            return true;
        }
    }
    return false;
}

void MeleeKnife::strike() {
    _strike_cooldown = strike_cooldown;
    // Weak handles: a hit's listeners may free what overlaps before the loop reaches it.
    std::vector<Ref<HurtboxComponent>> targets;
    for (OverlapArea* area : overlapping_areas()) {
        if (is_target(area, team)) targets.emplace_back(dynamic_cast<HurtboxComponent*>(area));
    }
    for (const Ref<HurtboxComponent>& target : targets) {
        if (HurtboxComponent* hurtbox = target.get()) apply_hit(hurtbox);
    }
    _show_slash();
    if (AudioManager* audio = Services::of(this).audio_manager();
        audio != nullptr && !sound_key.empty()) {
        audio->play_sfx(sound_key);
    }
    if (Events* events = Services::of(this).events()) {
        events->melee_performed.emit(owner_slot, global_position());
        if (hit_stop_duration > 0.0) events->hit_stop.emit(static_cast<float>(hit_stop_duration));
    }
}

void MeleeKnife::_show_slash() {
    _slash_time = slash_visible_time;
    Drawable* slash = _slash();
    if (slash == nullptr) return;
    slash->show();
    if (auto* sprite = dynamic_cast<AnimatedSprite*>(slash)) {
        sprite->set_frame(0);
        if (sprite->has_animation(sprite->animation())) sprite->play();
    }
}

Vector2 MeleeKnife::_hit_direction(const HurtboxComponent& /*hurtbox*/) const {
    return {static_cast<float>(_facing()), 0.0f};
}

}  // namespace tarvik
