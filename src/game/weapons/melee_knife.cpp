/*
 * Each step runs the strike and slash timers, puts the hitbox on the side its owner faces and, if
 * an attack is wanted and allowed with an enemy in reach, holds the gun back and strikes when the
 * cooldown permits. The overlapping areas are read for two ends: has_enemy_in_reach() decides
 * whether to strike, and strike() then gathers a wider set of targets. A replay step goes through
 * the same decisions with _muted set, which strike() reads to stop after starting its cooldown.
 */
#include "game/weapons/melee_knife.h"

#include <cmath>
#include <vector>

#include "engine/object/cached_cast.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/drawable.h"
#include "engine/render/transformable.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/core/role.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"
#include "game/weapons/weapon_owner.h"

namespace tarvik {

namespace {

// The layer is not looked at here, so an enabled hurtbox on a destructible counts too if its team
// differs. Areas that are not hurtboxes fail the cast and are passed over.
bool is_target(const OverlapArea* area, Damage::Team team) {
    const auto* hurtbox = cached_cast<const HurtboxComponent>(area);
    return hurtbox != nullptr && hurtbox->enabled() && hurtbox->team != team;
}

}  // namespace

MeleeKnife::MeleeKnife() = default;

MeleeKnife::~MeleeKnife() = default;

WeaponOwner* MeleeKnife::owner() const {
    return cached_cast<WeaponOwner>(_owner.get());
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
    // With any other parent _owner stays empty, and step() then only runs the timers.
    if (dynamic_cast<WeaponOwner*>(parent()) != nullptr) _owner = parent();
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

// Gives 1 for a missing owner or a facing of 0, so the result is never 0 and can multiply offsets
// and scales.
int MeleeKnife::_facing() const {
    const WeaponOwner* o = owner();
    return o != nullptr && o->weapon_facing() < 0 ? -1 : 1;
}

void MeleeKnife::step(double delta, bool replay) {
    _muted = replay;
    _strike_cooldown.advance(delta);
    if (_slash_time.advance(delta)) {
        if (Drawable* slash = _slash()) slash->hide();
    }
    WeaponOwner* o = owner();
    if (o != nullptr) {
        _follow_owner(*o);
        const PlayerInput* input = o->weapon_input();
        const bool fire_held = input != nullptr && input->fire();
        // The overlap list is read last: only a step that would strike needs it.
        if ((fire_held || strike_without_fire) && Role::of(this).is_authority() &&
            o->can_attack() && has_enemy_in_reach()) {
            // Renewed every such step, so the gun stays silent while the enemy is in reach.
            if (WeaponHandler* gun = o->gun()) gun->suppress_fire(gun_block_time);
            // The gun is held back even while this cooldown runs. With the defaults, a block of
            // 0.12 s renewed each step covers the 0.28 s between strikes.
            if (!_strike_cooldown.running()) strike();
        }
    }
    // Cleared so that a strike() called outside step() acts in full after a replay.
    _muted = false;
}

void MeleeKnife::_follow_owner(const WeaponOwner& o) {
    const Vector2 offset = o.is_low() ? reach_offset_crouching : reach_offset;
    const auto facing = static_cast<float>(_facing());
    // Only x is mirrored: an offset of (14, -22) with facing -1 becomes (-14, -22).
    set_position(Vector2(offset.x * facing, offset.y));
    if (Transformable* art = _slash_art.get(*this, SLASH_NAME)) {
        const Vector2 s = art->scale();
        // The sign is dropped before facing is applied. Otherwise an owner facing left would flip
        // the art on every step: -1 times -1 gives 1, then -1 again.
        art->set_scale(Vector2(std::fabs(s.x) * facing, s.y));
    }
}

bool MeleeKnife::has_enemy_in_reach() const {
    for (OverlapArea* area : overlapping_areas()) {
        // strike() has no such layer test, so a destructible is hit along with an enemy but does
        // not set off the strike.
        if (is_target(area, team) && (area->collision_layer() & Layers::ENEMY_HURTBOX) != 0) {
            return true;
        }
    }
    return false;
}

void MeleeKnife::strike() {
    // Started ahead of the muted return, so a replayed step leaves the same cooldown as a live
    // one.
    _strike_cooldown.start(strike_cooldown);
    if (_muted) return;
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
    _slash_time.start(slash_visible_time);
    Drawable* slash = _slash();
    if (slash == nullptr) return;
    slash->show();
    if (auto* sprite = dynamic_cast<AnimatedSprite*>(slash)) {
        // Rewinds the art, so a strike made while the last slash still shows begins at the first
        // frame.
        sprite->set_frame(0);
        if (sprite->has_animation(sprite->animation())) sprite->play();
    }
}

// Purely horizontal and taken from the facing, so every target of a strike gets the same direction
// wherever it stands.
Vector2 MeleeKnife::_hit_direction(const HurtboxComponent& /*hurtbox*/) const {
    return {static_cast<float>(_facing()), 0.0f};
}

}  // namespace tarvik
