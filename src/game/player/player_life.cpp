/*
 * Turns hits into lost armour or health and runs the cycle from death to respawn. on_hurt spends
 * armour first and otherwise passes the hit to the health component; on_died then sends the state
 * machine to Dead, where begin_death and finish_death do their work. start_invincibility and
 * begin_death both switch the hurtbox off, and it comes back once the invincibility has run out on
 * a living body. Each peer changes the body itself, while taking lives and setting off the screen
 * bomb are left to the authority.
 */
#include "game/player/player_life.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/overlap_area.h"
#include "engine/render/animated_sprite.h"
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

// Fits the shield to the stance by moving and scaling one sprite: lower and flatter for a crouch,
// widened to 1.8 and squashed to 0.3 when prone.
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

void PlayerLife::find_parts() {
    shield = _body.get_node_as<ArmorShield>("Visual/Shield");
}

// A body without a health component counts as alive for good, and kill() does nothing to it.
bool PlayerLife::is_alive() const {
    return !_body.health || !_body.health->is_dead();
}

void PlayerLife::kill(Damage::Type type) {
    // Goes straight to the health component rather than through on_hurt, so armour does not absorb
    // it.
    if (!_body.health || !is_alive()) return;
    _body.health->kill(HitData::create({.amount = 1,
                                        .type = type,
                                        .team = Damage::Team::NEUTRAL,
                                        .source_position = _body.global_position()}));
}

// --- invincibility --------------------------------------------------------------------------

void PlayerLife::start_invincibility(double duration) {
    _body.is_invincible = true;
    // Starting again while already invincible restarts the timer with the new duration.
    _invincible_timer.start(duration);
    if (_body.hurtbox) _body.hurtbox->set_enabled(false);
}

void PlayerLife::update_invincibility(double delta) {
    if (!_body.is_invincible) return;
    Transformable* visual = _body.visual;
    _invincible_timer.advance(delta);
    if (!_invincible_timer.running()) {
        _body.is_invincible = false;
        if (visual) visual->show();
        // The body may have died in the meantime, and a dead one must not take hits again.
        if (_body.hurtbox && is_alive()) _body.hurtbox->set_enabled(true);
        if (Role::of(&_body).is_authority() && !_body.replaying) {
            if (Events* events = Services::of(&_body).events())
                events->player_invincibility_ended.emit(&_body);
        }
        return;
    }
    if (!visual) return;
    // A blink interval of 0 (or less) would divide by zero: the body then stays shown.
    if (blink_interval <= 0.0) {
        visual->show();
        return;
    }
    // Counts whole blink intervals left and shows the body on even counts. At 0.07 s, 0.20 s left
    // gives 2 (shown) and 0.10 s gives 1 (hidden); the last interval gives 0, so the blink ends on
    // a visible body.
    const double halves_left = std::trunc(invincible_timer() / blink_interval);
    visual->set_visible(std::fmod(halves_left, 2.0) == 0.0);
}

void PlayerLife::restore_invincibility(double seconds_left, bool dead) {
    _body.is_invincible = seconds_left > 0.0;
    if (_body.is_invincible) {
        _invincible_timer.set_seconds_left(seconds_left);
    } else {
        _invincible_timer.stop();
    }
    if (_body.hurtbox != nullptr) _body.hurtbox->set_enabled(!dead && !_body.is_invincible);
    // A dead body keeps its visibility, since a fall may have hidden it; an invincible one is left
    // to the blinking.
    if (!dead && !_body.is_invincible && _body.visual != nullptr) _body.visual->show();
}

// --- armour ---------------------------------------------------------------------------------

bool PlayerLife::add_armor(int amount) {
    if (_body.armor >= max_armor) return false;
    // With a maximum of 3, adding 2 to an armour of 2 gives 3 and still counts as taken.
    set_armor(std::min(_body.armor + amount, max_armor));
    return true;
}

void PlayerLife::set_armor(int value) {
    // An unchanged value is not announced, so the second reset to 0, at respawn after on_died,
    // sends no event. It also skips refresh_shield, so a change of stance alone needs its own
    // refresh.
    if (value == _body.armor) return;
    _body.armor = value;
    refresh_shield();
    // The shield is already updated here, so it is right on clients and in replays too; only the
    // event is held back.
    if (!Role::of(&_body).is_authority() || _body.replaying) return;
    if (Events* events = Services::of(&_body).events()) {
        events->armor_changed.emit(_body.slot, _body.armor);
    }
}

void PlayerLife::refresh_shield() {
    if (!shield) return;
    shield->set_visible(_body.armor > 0);
    // Opacity runs from 0.35 up to 1 at full armour: 1 point of 3 gives about 0.57. The floor of 1
    // on the divisor avoids dividing by zero when the maximum is 0.
    const double opacity = 0.35 + 0.65 * _body.armor / std::max(max_armor, 1);
    Color tint = shield->modulate();
    tint.a = static_cast<float>(opacity);
    shield->set_modulate(tint);
    const ShieldPlacement placement = shield_placement(_body.stance);
    shield->set_position(placement.position);
    shield->set_scale(placement.scale);
}

void PlayerLife::on_hurt(const HitRef& hit) {
    HealthComponent* health = _body.health;
    if (!hit || !health || health->invincible || !is_alive()) return;
    if (_body.armor <= 0) {
        health->take_damage(hit);
        return;
    }
    // One point absorbs the whole hit, whatever its damage, and health stays untouched.
    set_armor(_body.armor - 1);
    start_invincibility(armor_hit_invincibility);
    HitFlash::apply(_body.visual, ARMOR_FLASH_FADE);
    if (AudioManager* audio = Services::of(&_body).audio_manager())
        audio->play_owned_sfx(_body.slot, "armor_hit");
}

// --- death ----------------------------------------------------------------------------------

void PlayerLife::on_died(const HitRef& hit) {
    // Armour can be left over when kill() ended the life, so it is cleared before the state
    // changes.
    set_armor(0);
    if (!_body.machine) return;
    Dictionary msg;
    msg.set("damage_type", static_cast<int64_t>(hit ? hit->type : Damage::Type::BULLET));
    msg.set("direction", hit ? hit->direction : Vector2(1.0f, 0.0f));
    _body.machine->transition_to("Dead", msg);
}

bool PlayerLife::begin_death(Damage::Type type, Vector2 launch) {
    Player& body = _body;
    Transformable* visual = body.visual;
    body.input_enabled = false;
    if (body.hurtbox) body.hurtbox->set_enabled(false);
    // Death clears invincibility without announcing its end.
    body.is_invincible = false;
    _invincible_timer.stop();
    if (visual) visual->show();
    if (SceneGraph* tree = body.graph()) {
        // Deferred, so the body still has its old stance for the rest of this method.
        tree->call_deferred([&body] { body.set_stance(Player::Stance::STANDING); }, &body);
    }
    body.sprites.play_legs("dead");
    body.sprites.play_torso("dead");

    if (type == Damage::Type::FALL) {
        body.set_velocity({0.0f, 0.0f});
        if (visual) visual->hide();
    } else {
        // The launch is given for a body facing right: (-100, -200) becomes (100, -200) when the
        // facing is -1.
        body.set_velocity({launch.x * static_cast<float>(body.facing), launch.y});
        // Only a body without a legs sprite is tipped over, as it has no "dead" legs animation to
        // show.
        if (visual && !body.sprites.legs_sprite) {
            visual->set_rotation_degrees(TIP_OVER_DEGREES * static_cast<float>(body.facing));
        }
        if (visual && type == Damage::Type::FIRE) {
            visual->set_modulate(BURNT_BODY_TINT);
        }
    }

    // Clients stop here with true, because the count of lives is not theirs to change.
    if (!Role::of(&body).is_authority()) return true;
    if (AudioManager* audio = Services::of(&body).audio_manager()) audio->play_sfx("player_death");
    // Sent before lose_life, so listeners run while this death's life is not yet taken.
    if (Events* events = Services::of(&body).events())
        events->player_died.emit(&body, static_cast<int>(type));
    GameState* state = Services::of(&body).game_state();
    return state ? state->lose_life(body.slot) : true;
}

void PlayerLife::finish_death(bool fell, bool has_lives) {
    if (has_lives) {
        // After a fall the place of death is no place to stand, so the last safe position is used
        // instead.
        respawn(fell ? _body.last_safe_position : _body.global_position());
        return;
    }
    Events* events = Services::of(&_body).events();
    if (!events) return;
    events->player_out.emit(_body.slot);
    // Asked only now: a listener of player_out may have granted a continue already.
    const GameState* state = Services::of(&_body).game_state();
    if (state && state->is_team_out()) events->game_over.emit();
}

// --- respawn --------------------------------------------------------------------------------

void PlayerLife::on_continue_used(int continue_slot) {
    // A negative slot addresses each player; a living one ignores the continue and keeps its
    // position.
    if (!Role::of(&_body).is_authority() || (continue_slot >= 0 && continue_slot != _body.slot) ||
        is_alive())
        return;
    const GameState* state = Services::of(&_body).game_state();
    respawn(state ? state->checkpoint_position : _body.global_position());
}

// Undoes what death left on the body: the tipping, the burnt tint, the hidden visual and the
// disabled input. The hurtbox stays off until the invincibility started here runs out.
void PlayerLife::respawn(Vector2 at) {
    Player& body = _body;
    body.set_global_position(at);
    body.set_velocity({0.0f, 0.0f});
    if (Transformable* visual = body.visual) {
        visual->set_rotation(0.0f);
        visual->show();
        visual->set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    body.set_collision_mask(Layers::SOLID);
    body.movement.reset();
    body.set_stance(Player::Stance::STANDING);
    if (body.health) body.health->reset();
    set_armor(0);
    if (body.weapon_handler) body.weapon_handler->reset_to_default();
    body.input_enabled = true;
    start_invincibility(respawn_invincibility);
    if (body.machine) body.machine->transition_to("Idle");
    body.aiming.reset();
    body.sprites.show_respawn();

    if (!Role::of(&body).is_authority()) return;
    if (Events* events = Services::of(&body).events()) events->player_respawned.emit(&body);
    const NetService* net = Services::of(&body).net();
    // The bomb needs an option equal to true; without a net service there is none.
    if (net && net->slot_option(body.slot, SCREEN_BOMB_OPTION) == Variant(true)) _screen_bomb();
}

// --- the screen bomb ------------------------------------------------------------------------

void PlayerLife::_screen_bomb() {
    Events* events = Services::of(&_body).events();
    if (events) events->screen_flash.emit(Color(1.0f, 1.0f, 1.0f, 1.0f), SCREEN_BOMB_FLASH);
    Pools* pools = Services::of(&_body).pools();
    if (!pools) return;

    const Vector2 centre = _screen_bomb_centre();
    if (screen_bomb_scene) {
        if (Node* blast = pools->spawn(screen_bomb_scene, centre)) {
            if (auto* setup = dynamic_cast<BlastSetup*>(blast)) {
                setup->setup(Damage::Team::PLAYER, screen_bomb_damage);
            }
            // Credits the blast to this slot, for scenes that have such a property.
            if (blast->has_property("owner_slot")) blast->set("owner_slot", Variant(_body.slot));
        }
    }
    _clear_enemy_fire(*pools);
}

Vector2 PlayerLife::_screen_bomb_centre() const {
    const SceneGraph* tree = _body.graph();
    const CameraFrame* frame = tree ? CameraFrame::find(*tree) : nullptr;
    return frame ? frame->center() : _body.global_position();
}

void PlayerLife::_clear_enemy_fire(Pools& pools) {
    // Collected first and removed afterwards, because removing a shot may change the list of
    // children being walked.
    std::vector<Ref<Node>> shots;
    for (const auto& child : pools.children()) {
        const auto* area = dynamic_cast<const OverlapArea*>(child.get());
        // Pooled nodes that are not in use can still be children here and must not be released a
        // second time.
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
