/*
 * Steps the hostage through three modes, TIED, THANKING and LEAVING, with no way back. The contact
 * and hurt signals connected in _ready both end in free_hostage, whose TIED check lets just the
 * first one through. That call records the freeing slot and starts _timer, which the physics step
 * counts down twice: first to the reward, then to queue_free. The child nodes are looked up once
 * and may be absent, so every use of one checks for null.
 */
#include "game/hostages/hostage.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/overlap_area.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

Hostage::Hostage() {
    set_physics_process(true);
}

Hostage::~Hostage() = default;

void Hostage::bind(ClassBuilder<Hostage>& b) {
    b.property("reward", &Hostage::reward)
        .property("reward_weapon_path", &Hostage::reward_weapon_path)
        .property("reward_ammo", &Hostage::reward_ammo)
        .property("reward_grenades", &Hostage::reward_grenades)
        .property("reward_points", &Hostage::reward_points)
        .property("reward_armor", &Hostage::reward_armor)
        .property("free_points", &Hostage::free_points)
        .property("thank_time", &Hostage::thank_time)
        .property("run_speed", &Hostage::run_speed)
        .property("gravity", &Hostage::gravity)
        .property("leave_time", &Hostage::leave_time)
        .property("sound_key", &Hostage::sound_key)
        .property("voice_key", &Hostage::voice_key);
}

void Hostage::_find_children() {
    _visual = get_node_as<Transformable>("Visual");
    _tied = get_node_as<Transformable>("Visual/Tied");
    _free = get_node_as<Transformable>("Visual/Free");
    _bubble = get_node_as<Drawable>("Visual/Bubble");
    _sprite = get_node_as<AnimatedSprite>("Visual/Sprite");
    _contact = get_node_as<OverlapArea>("ContactArea");
    _hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
}

void Hostage::_ready() {
    _find_children();
    // The body itself is on no layer, so nothing that scans by layer meets it; touches and hits
    // come in through the two child nodes. The SOLID mask still lets move_and_slide rest it on the
    // ground.
    set_collision_layer(0);
    set_collision_mask(Layers::SOLID);
    if (_contact != nullptr) {
        _contact->set_collision_layer(0);
        _contact->set_collision_mask(Layers::PLAYER);
        _contact->set_monitoring(true);
        _contact->set_monitorable(false);
        _contact->body_entered.connect([this](Node* body) { _on_contact(body); }, this);
    }
    if (_hurtbox != nullptr) {
        _hurtbox->hurt.connect([this](const HitRef& hit) { _on_hurt(hit); }, this);
    }
    if (_tied != nullptr) _tied->show();
    if (_free != nullptr) _free->hide();
    if (_bubble != nullptr) _bubble->hide();
    _animate("tied");
}

// Without the sprite or the named animation the picture stays as it is, and the mode change around
// the call goes through regardless.
void Hostage::_animate(const char* animation) {
    if (_sprite != nullptr && _sprite->has_animation(animation)) _sprite->play(animation);
}

void Hostage::_on_contact(Node* body) {
    if (body == nullptr || !body->is_in_group(Players::GROUP)) return;
    // A body of the players' group that is not a PlayerBody has no living state to ask for, so it
    // passes and frees the hostage too.
    if (const auto* living = dynamic_cast<const PlayerBody*>(body); living && !living->is_alive()) {
        return;
    }
    const auto* player = dynamic_cast<const Player*>(body);
    // A group member that is not a Player has no slot to credit and frees with -1.
    free_hostage(player != nullptr ? player->slot : -1);
}

void Hostage::_on_hurt(const HitRef& hit) {
    if (hit && hit->team == Damage::Team::PLAYER) free_hostage(hit->owner_slot);
}

// The mode changes before any other service is called, so a second touch or hit, even one caused
// from within this call, stops at the first line and cannot credit twice.
void Hostage::free_hostage(int by_slot) {
    if (_mode != Mode::TIED) return;
    _freeing_slot = by_slot;
    _mode = Mode::THANKING;
    _timer = thank_time;
    if (_hurtbox != nullptr) _hurtbox->set_enabled(false);
    if (_contact != nullptr && is_inside_tree()) {
        // The physics step may be reporting this very contact: stop watching after it.
        graph()->call_deferred(
            [contact = Ref<OverlapArea>(_contact)] {
                // Held by Ref, since the area may be gone by the time the deferred call runs.
                if (OverlapArea* area = contact.get()) area->set_monitoring(false);
            },
            this);
    }
    if (_tied != nullptr) _tied->hide();
    if (_free != nullptr) _free->show();
    if (_bubble != nullptr) _bubble->show();
    _animate("thank");
    if (GameState* state = Services::of(this).game_state()) {
        state->free_hostage(by_slot);
        // The y axis points down, so subtracting lifts the popup: with the feet at y 300 it starts
        // at 280.
        state->add_score(free_points, global_position() - Vector2(0.0f, FREE_POINTS_RISE), by_slot);
    }
    if (AudioManager* audio = Services::of(this).audio_manager()) {
        audio->play_sfx(sound_key);
        audio->play_voice(voice_key);
    }
}

void Hostage::_physics_process(double delta) {
    Vector2 v = velocity();
    if (!is_on_floor()) {
        // With the default gravity and steps of 1/60 s the speed grows by 15 px/s a step, so a
        // fall from rest meets the cap of 400 at the 27th step.
        v.y = static_cast<float>(std::min(v.y + gravity * delta, MAX_FALL_SPEED));
    }
    switch (_mode) {
        case Mode::TIED:
            _wiggle_clock += delta;
            if (_tied != nullptr) {
                const float twitch = _wiggle.at(_wiggle_clock, WIGGLE_RATE, WIGGLE_WIDTH);
                // Just x twitches; y is read back so the node keeps the height the scene gave it.
                _tied->set_position({twitch, _tied->position().y});
            }
            break;
        case Mode::THANKING:
            _timer -= delta;
            // One timer serves both waits. With the defaults the reward comes after 0.8 s, then
            // the hostage runs for 3 s at 70 px/s, about 210 px if nothing stops it, and is freed.
            if (_timer <= 0.0) {
                _hand_over_reward();
                _mode = Mode::LEAVING;
                _timer = leave_time;
                if (_visual != nullptr) {
                    const Vector2 s = _visual->scale();
                    // Taking the absolute value first makes the result the same whichever way the
                    // scene had it facing: an x scale of 1 or -1 both give -1, and the size is
                    // kept.
                    _visual->set_scale({-std::abs(s.x), s.y});
                }
                if (_bubble != nullptr) _bubble->hide();
                _animate("run");
            }
            break;
        case Mode::LEAVING:
            v.x = static_cast<float>(-run_speed);
            _timer -= delta;
            if (_timer <= 0.0) queue_free();
            break;
    }
    // Reached in every mode, so a tied or thanking hostage also falls and lands.
    set_velocity(v);
    move_and_slide();
}

// The player is looked up now, not when the hostage was freed, so one who died during the thanks
// counts as not living and a weapon or armour turns into grenades. A freeing slot of -1 looks up
// slot 0.
void Hostage::_hand_over_reward() {
    auto* player = dynamic_cast<Player*>(Players::by_slot(*graph(), std::max(_freeing_slot, 0)));
    const bool living = player != nullptr && player->is_alive();
    std::string given;
    if (reward == REWARD_WEAPON && living && _give_weapon(player)) {
        given = REWARD_WEAPON;
    } else if (reward == REWARD_ARMOR && living && _give_armor(player)) {
        given = REWARD_ARMOR;
    } else if (reward == REWARD_WEAPON || reward == REWARD_ARMOR || reward == REWARD_GRENADES) {
        // Also reached when _give_weapon or _give_armor returned false; `given` then says
        // grenades, so listeners of hostage_freed hear what was handed over, not what was set.
        _give_grenades();
        given = REWARD_GRENADES;
    } else {
        _give_points();
        given = reward;
    }
    if (Events* events = Services::of(this).events()) events->hostage_freed.emit(this, given);
}

// Each false return comes before anything is handed over or announced, so the caller can fall back
// without the player getting two rewards.
bool Hostage::_give_weapon(Player* player) {
    // The path may come from a scene file: only a packaged weapon record is ever loaded.
    if (!WeaponRecords::is_known(reward_weapon_path) || player->weapon_handler == nullptr) {
        return false;
    }
    std::shared_ptr<WeaponData> weapon = WeaponRecords::find(reward_weapon_path);
    if (!weapon) return false;
    player->weapon_handler->pick_up(weapon, reward_ammo);
    if (Events* events = Services::of(this).events()) {
        events->pickup_collected.emit(REWARD_WEAPON, to_variant(weapon), global_position());
    }
    return true;
}

bool Hostage::_give_armor(Player* player) {
    // Refused armour sends no pickup signal; the grenades that replace it send their own.
    if (!player->life.add_armor(reward_armor)) return false;
    if (Events* events = Services::of(this).events()) {
        events->pickup_collected.emit(REWARD_ARMOR, Variant(reward_armor), global_position());
    }
    return true;
}

void Hostage::_give_points() {
    if (GameState* state = Services::of(this).game_state()) {
        state->add_score(reward_points, global_position() - Vector2(0.0f, REWARD_POINTS_RISE),
                         _freeing_slot);
    }
    if (Events* events = Services::of(this).events()) {
        // Reported as "score" here, while hostage_freed carries the reward's own text, such as
        // "points"; a listener to both signals must match both words.
        events->pickup_collected.emit("score", Variant(reward_points), global_position());
    }
}

// Credits a slot in GameState instead of a Player, so it needs nobody alive and can serve as the
// fallback.
void Hostage::_give_grenades() {
    if (GameState* state = Services::of(this).game_state()) {
        state->add_grenades(reward_grenades, _freeing_slot);
    }
    if (Events* events = Services::of(this).events()) {
        events->pickup_collected.emit(REWARD_GRENADES, Variant(reward_grenades), global_position());
    }
}

}  // namespace tarvik
