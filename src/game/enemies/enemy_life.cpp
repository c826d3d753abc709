// Enemy: hits, kills and the hand-off at death.
#include <cmath>

#include "engine/render/transformable.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/state_machine.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/fx/hit_flash.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr float SIDE_EPSILON = 0.0001f;

}  // namespace

Enemy::DeathHit Enemy::death_hit_of(const Dictionary& msg) {
    const Variant hit = msg.get(HIT_KEY);
    // Without a dictionary under HIT_KEY the caller gets a default DeathHit. Once there is one, a
    // missing field falls back singly: type 0, direction to the right, source at the origin.
    if (!hit.is(VariantType::DICTIONARY)) return {};
    const Dictionary& fields = hit.as_dictionary();
    return {.known = true,
            .type = static_cast<Damage::Type>(fields.get("type", int64_t{0}).to_int()),
            .direction = fields.get("direction", Vector2(1.0f, 0.0f)).to_vector2(),
            .source_position = fields.get("source_position", Vector2()).to_vector2()};
}

void Enemy::kill(Damage::Type type, int owner_slot) {
    if (health == nullptr || health->is_dead()) return;
    health->kill(HitData::create({.amount = KILL_AMOUNT,
                                  .type = type,
                                  .team = Damage::Team::NEUTRAL,
                                  .source_position = global_position(),
                                  .owner_slot = owner_slot}));
}

void Enemy::self_destruct(Damage::Type type) {
    if (health == nullptr || health->is_dead()) return;
    // Both flags are set before kill(), because _on_died() reads them: the first makes the points
    // 0, the second travels to the dead state in the message.
    award_score = false;
    _self_destructed = true;
    kill(type);
}

void Enemy::flash() {
    HitFlash::apply(visual, hit_flash_time);
}

void Enemy::_play_sfx(const std::string& key) const {
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(key);
}

void Enemy::_shove(const HitData& hit) {
    if (knockback_scale <= 0.0 || hit.knockback <= 0.0f) return;
    if (is_dead || (health != nullptr && health->is_dead())) return;
    float side = hit.direction.x;
    // A hit with no sideways direction, such as one from straight above, pushes away from its
    // source instead. With the enemy at x 100 and the source at x 130, side is -30, so knockback 8
    // at scale 0.5 gives a push of -4. If the two are level in x as well, there is no side to
    // choose and the body stays put.
    if (std::abs(side) <= SIDE_EPSILON) side = global_position().x - hit.source_position.x;
    if (std::abs(side) <= SIDE_EPSILON) return;
    const float push =
        (side > 0.0f ? 1.0f : -1.0f) * hit.knockback * static_cast<float>(knockback_scale);
    move_and_collide({push, 0.0f});
}

void Enemy::_on_damaged(const HitRef& hit) {
    if (!hit) return;
    flash();
    _shove(*hit);
    if (Events* events = Services::of(this).events()) {
        events->enemy_hit.emit(this, static_cast<int>(hit->type));
    }
    _play_sfx("enemy_hit");
}

void Enemy::_on_died(const HitRef& hit) {
    if (is_dead || !hit) return;
    // Set before anything else happens, so a second death report returns at the check above and
    // score, event and state change are not repeated.
    is_dead = true;
    remove_from_group(GROUP);
    if (hurtbox != nullptr) hurtbox->set_enabled(false);
    show_telegraph(false);
    // An enemy without a record, or one that destroyed itself, is worth 0. The score call is then
    // skipped, but enemy_killed is still emitted with 0 points.
    const int points = (data && award_score) ? data->score_value : 0;
    if (points > 0) {
        if (GameState* state = Services::of(this).game_state()) {
            state->add_score(points, global_position(), hit->owner_slot);
        }
    }
    if (Events* events = Services::of(this).events()) {
        events->enemy_killed.emit(this, data ? data->id : std::string(),
                                  static_cast<int>(hit->type), points);
    }
    // Score and event have gone out by now, so an enemy without a state machine still counts as
    // killed; it just enters no dead state.
    if (machine == nullptr) return;
    Dictionary msg;
    // These keys must match the ones death_hit_of() reads back.
    Dictionary hit_fields;
    hit_fields.set("type", static_cast<int64_t>(hit->type));
    hit_fields.set("direction", hit->direction);
    hit_fields.set("source_position", hit->source_position);
    msg.set(HIT_KEY, hit_fields);
    msg.set(SELF_DESTRUCT_KEY, _self_destructed);
    machine->transition_to(DEAD_STATE, msg);
}

}  // namespace tarvik
