// Player: armour spent before health, invincibility with its blink, the instant kill, the
// entry into and the end of death, respawn, continues and the screen bomb.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/overlap_area.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/role.h"
#include "game/core/state_machine.h"
#include "game/fx/hit_flash.h"
#include "game/player/armor_shield.h"
#include "game/player/player.h"
#include "game/projectiles/blast_setup.h"
#include "game/projectiles/projectile.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/pools.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

constexpr double ARMOR_FLASH_FADE = 0.08;
constexpr double SCREEN_BOMB_FLASH = 0.2;
constexpr Color BURNT_BODY_TINT{0.35f, 0.2f, 0.15f, 1.0f};
constexpr float TIP_OVER_DEGREES = -90.0f;
constexpr const char* SCREEN_BOMB_OPTION = "screen_bomb_on_respawn";

struct ShieldPlacement {
    Vector2 position;
    Vector2 scale;
};

ShieldPlacement shield_placement(Player::Stance stance) {
    switch (stance) {
        case Player::Stance::PRONE:
            return {{0.0f, -8.0f}, {1.8f, 0.3f}};
        case Player::Stance::CROUCHING:
            return {{0.0f, -15.0f}, {1.0f, 0.64f}};
        case Player::Stance::STANDING:
            break;
    }
    return {{0.0f, -22.0f}, {1.0f, 1.0f}};
}

}  // namespace

bool Player::is_alive() const {
    return !health || !health->is_dead();
}

void Player::kill(Damage::Type type) {
    if (!health || !is_alive()) return;
    health->kill(HitData::create({.amount = 1,
                                  .type = type,
                                  .team = Damage::Team::NEUTRAL,
                                  .source_position = global_position()}));
}

void Player::start_invincibility(double duration) {
    is_invincible = true;
    _invincible_timer.start(duration);
    if (hurtbox) hurtbox->set_enabled(false);
}

void Player::update_invincibility(double delta) {
    if (!is_invincible) return;
    _invincible_timer.advance(delta);
    if (!_invincible_timer.running()) {
        is_invincible = false;
        if (visual) visual->show();
        if (hurtbox && is_alive()) hurtbox->set_enabled(true);
        if (Role::of(this).is_authority() && !replaying) {
            if (Events* events = Services::of(this).events())
                events->player_invincibility_ended.emit(this);
        }
        return;
    }
    if (!visual) return;
    // A blink interval of 0 (or less) would divide by zero: the body then stays shown.
    if (blink_interval <= 0.0) {
        visual->show();
        return;
    }
    const double halves_left = std::trunc(invincible_timer() / blink_interval);
    visual->set_visible(std::fmod(halves_left, 2.0) == 0.0);
}

bool Player::add_armor(int amount) {
    if (armor >= max_armor) return false;
    set_armor(std::min(armor + amount, max_armor));
    return true;
}

void Player::set_armor(int value) {
    if (value == armor) return;
    armor = value;
    refresh_shield();
    if (!Role::of(this).is_authority() || replaying) return;
    if (Events* events = Services::of(this).events()) events->armor_changed.emit(slot, armor);
}

void Player::refresh_shield() {
    if (!shield) return;
    shield->set_visible(armor > 0);
    const double opacity = 0.35 + 0.65 * armor / std::max(max_armor, 1);
    Color tint = shield->modulate();
    tint.a = static_cast<float>(opacity);
    shield->set_modulate(tint);
    const ShieldPlacement placement = shield_placement(stance);
    shield->set_position(placement.position);
    shield->set_scale(placement.scale);
}

void Player::_on_hurt(const HitRef& hit) {
    if (!hit || !health || health->invincible || !is_alive()) return;
    if (armor <= 0) {
        health->take_damage(hit);
        return;
    }
    set_armor(armor - 1);
    start_invincibility(armor_hit_invincibility);
    HitFlash::apply(visual, ARMOR_FLASH_FADE);
    if (AudioManager* audio = Services::of(this).audio_manager())
        audio->play_owned_sfx(slot, "armor_hit");
}

void Player::_on_died(const HitRef& hit) {
    set_armor(0);
    if (!machine) return;
    Dictionary msg;
    msg.set("damage_type", static_cast<int64_t>(hit ? hit->type : Damage::Type::BULLET));
    msg.set("direction", hit ? hit->direction : Vector2(1.0f, 0.0f));
    machine->transition_to("Dead", msg);
}

bool Player::begin_death(Damage::Type type, Vector2 launch) {
    input_enabled = false;
    if (hurtbox) hurtbox->set_enabled(false);
    // Death clears invincibility without announcing its end.
    is_invincible = false;
    _invincible_timer.stop();
    if (visual) visual->show();
    if (SceneGraph* tree = graph()) {
        tree->call_deferred([this] { set_stance(Stance::STANDING); }, this);
    }
    play_legs("dead");
    play_torso("dead");

    if (type == Damage::Type::FALL) {
        set_velocity({0.0f, 0.0f});
        if (visual) visual->hide();
    } else {
        set_velocity({launch.x * static_cast<float>(facing), launch.y});
        if (visual && !legs_sprite) {
            visual->set_rotation_degrees(TIP_OVER_DEGREES * static_cast<float>(facing));
        }
        if (visual && type == Damage::Type::FIRE) {
            visual->set_modulate(BURNT_BODY_TINT);
        }
    }

    if (!Role::of(this).is_authority()) return true;
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("player_death");
    if (Events* events = Services::of(this).events())
        events->player_died.emit(this, static_cast<int>(type));
    GameState* state = Services::of(this).game_state();
    return state ? state->lose_life(slot) : true;
}

void Player::finish_death(bool fell, bool has_lives) {
    if (has_lives) {
        respawn(fell ? last_safe_position : global_position());
        return;
    }
    Events* events = Services::of(this).events();
    if (!events) return;
    events->player_out.emit(slot);
    // Asked only now: a listener of player_out may have granted a continue already.
    const GameState* state = Services::of(this).game_state();
    if (state && state->is_team_out()) events->game_over.emit();
}

void Player::_on_continue_used(int continue_slot) {
    if (!Role::of(this).is_authority() || (continue_slot >= 0 && continue_slot != slot) ||
        is_alive())
        return;
    const GameState* state = Services::of(this).game_state();
    respawn(state ? state->checkpoint_position : global_position());
}

void Player::respawn(Vector2 at) {
    set_global_position(at);
    set_velocity({0.0f, 0.0f});
    if (visual) {
        visual->set_rotation(0.0f);
        visual->show();
        visual->set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    set_collision_mask(Layers::SOLID);
    _drop_timer.stop();
    set_stance(Stance::STANDING);
    if (health) health->reset();
    set_armor(0);
    _air_jumps_left = max_air_jumps;
    if (weapon_handler) weapon_handler->reset_to_default();
    input_enabled = true;
    start_invincibility(respawn_invincibility);
    if (machine) machine->transition_to("Idle");
    _aim_raw_angle = 0.0;
    _aim_angle = 0.0;
    _fire_pose_timer.stop();
    _legs_override = "respawn";
    update_sprites();

    if (!Role::of(this).is_authority()) return;
    if (Events* events = Services::of(this).events()) events->player_respawned.emit(this);
    const NetService* net = Services::of(this).net();
    if (net && net->slot_option(slot, SCREEN_BOMB_OPTION) == Variant(true)) _screen_bomb();
}

void Player::_screen_bomb() {
    Events* events = Services::of(this).events();
    if (events) events->screen_flash.emit(Color(1.0f, 1.0f, 1.0f, 1.0f), SCREEN_BOMB_FLASH);
    Pools* pools = Services::of(this).pools();
    if (!pools) return;

    const Vector2 centre = _screen_bomb_centre();
    if (screen_bomb_scene) {
        if (Node* blast = pools->spawn(screen_bomb_scene, centre)) {
            if (auto* setup = dynamic_cast<BlastSetup*>(blast)) {
                setup->setup(Damage::Team::PLAYER, screen_bomb_damage);
            }
            if (blast->has_property("owner_slot")) blast->set("owner_slot", Variant(slot));
        }
    }
    _clear_enemy_fire(*pools);
}

Vector2 Player::_screen_bomb_centre() const {
    const CameraFrame* frame = graph() ? CameraFrame::find(*graph()) : nullptr;
    return frame ? frame->center() : global_position();
}

void Player::_clear_enemy_fire(Pools& pools) {
    std::vector<Ref<Node>> shots;
    for (const auto& child : pools.children()) {
        const auto* area = dynamic_cast<const OverlapArea*>(child.get());
        if (!area || !Pools::is_active(area)) continue;
        if ((area->collision_layer() & Layers::ENEMY_PROJECTILE) == 0) continue;
        shots.emplace_back(child.get());
    }
    for (const Ref<Node>& shot : shots) {
        if (!shot) continue;  // an earlier removal may have freed it
        if (auto* projectile = dynamic_cast<Projectile*>(shot.get())) {
            projectile->despawn(false);
        } else {
            pools.release(shot.get());
        }
    }
}

}  // namespace tarvik
