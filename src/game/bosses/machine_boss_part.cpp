/*
 * Ties a boss part's health, hurtbox and drawings together, all looked up as child nodes by name.
 * _ready() connects the health component's signals: a hit reaches _on_damaged(), which flashes,
 * re-emits it and passes a share to the boss, and death reaches _on_died(), which swaps the
 * drawings, pays the score and sets off the blasts. Every child and the boss itself may be absent,
 * so each is checked before use. The warning blink and the broken tint both write the part's
 * modulate colour, so the blink has to be stopped before the tint is set.
 */
#include "game/bosses/machine_boss_part.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/bosses/machine_boss.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/fx/hit_flash.h"
#include "game/services/audio_manager.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {

MachineBossPart::MachineBossPart() = default;
MachineBossPart::~MachineBossPart() = default;

void MachineBossPart::bind(ClassBuilder<MachineBossPart>& b) {
    b.property("part_name", &MachineBossPart::part_name)
        .property("max_health", &MachineBossPart::max_health)
        .property("core_transfer", &MachineBossPart::core_transfer)
        .property("score_value", &MachineBossPart::score_value)
        .property("destroy_blasts", &MachineBossPart::destroy_blasts)
        .property("hit_flash_time", &MachineBossPart::hit_flash_time);
}

MachineBoss* MachineBossPart::boss() const {
    return _boss.get();
}

HealthComponent* MachineBossPart::health() const {
    return _health.get();
}

HurtboxComponent* MachineBossPart::hurtbox() const {
    return _hurtbox.get();
}

void MachineBossPart::set_boss(MachineBoss* boss) {
    _boss = boss;
}

void MachineBossPart::_ready() {
    if (part_name.empty()) part_name = name();
    _health = get_node_as<HealthComponent>("HealthComponent");
    _hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    if (HealthComponent* health = _health.get()) {
        // A max_health of 0 or less counts as 1.
        health->reset(std::max(max_health, 1));
        health->damaged.connect([this](const HitRef& hit) { _on_damaged(hit); }, this);
        health->died.connect([this](const HitRef& hit) { _on_died(hit); }, this);
    }
    // Only a hurtbox without a health component is linked, so one that was already assigned is
    // kept.
    if (HurtboxComponent* hurtbox = _hurtbox.get(); hurtbox && !hurtbox->health_component()) {
        hurtbox->set_health_component(_health.get());
    }
    if (auto* wreck = get_node_as<Drawable>("Wreck")) wreck->set_visible(false);
}

// A part without a health component never counts as destroyed.
bool MachineBossPart::is_destroyed() const {
    const HealthComponent* health = _health.get();
    return health != nullptr && health->is_dead();
}

void MachineBossPart::set_vulnerable(bool value) {
    if (HurtboxComponent* hurtbox = _hurtbox.get()) hurtbox->set_enabled(value);
}

Vector2 MachineBossPart::muzzle_position() const {
    if (const auto* muzzle = get_node_as<Transformable>("Muzzle")) return muzzle->global_position();
    return global_position();
}

void MachineBossPart::flash() {
    HitFlash::apply(this, hit_flash_time);
}

bool MachineBossPart::is_warning() const {
    const Tween* warning = _warning.get();
    return warning != nullptr && warning->is_valid();
}

void MachineBossPart::_stop_warning() {
    if (Tween* warning = _warning.get()) warning->kill();
    _warning.reset();
}

void MachineBossPart::warn(double duration, Color color) {
    if (is_destroyed()) return;
    // The old blink may be killed halfway, so the colour is put back to white before a new one
    // starts.
    _stop_warning();
    set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
    SceneGraph* tree = graph();
    if (tree == nullptr) return;
    const double whole =
        std::isfinite(duration) ? std::floor(duration / (2.0 * WARN_HALF_BLINK)) : 0.0;
    // One blink takes 0.16 s: a duration of 1 s gives 6.25, hence 6 blinks in 0.96 s. A duration
    // that is not finite gives one blink. Clamping before the cast keeps the value within the
    // range of int.
    const int blinks = static_cast<int>(std::clamp(whole, 1.0, 1000.0));
    // Bound to the part: the blink ends with it.
    Tween* tween = graph()->create_tween(this);
    tween->set_process_physics(true);
    for (int i = 0; i < blinks; ++i) {
        // Each pair ends on white, so a blink that runs to its end leaves no tint behind.
        tween->tween_property(this, "modulate", color, WARN_HALF_BLINK);
        tween->tween_property(this, "modulate", Color(1.0f, 1.0f, 1.0f, 1.0f), WARN_HALF_BLINK);
    }
    _warning = tween;
}

void MachineBossPart::_on_damaged(const HitRef& hit) {
    if (!hit) return;
    flash();
    damaged.emit(this, hit);
    MachineBoss* owner = _boss.get();
    // The negated comparison also turns away a NaN share. A hit of 10 with a share of 0.5 passes 5
    // to the boss.
    if (owner == nullptr || !(core_transfer > 0.0) || hit->amount <= 0) return;
    // The whole amount counts, also on the hit that breaks the part.
    owner->transfer_damage(static_cast<double>(hit->amount) * core_transfer, hit);
}

void MachineBossPart::_on_died(const HitRef& hit) {
    // The hurtbox goes off first, so the wreck takes no further hits through it.
    if (HurtboxComponent* hurtbox = _hurtbox.get()) hurtbox->set_enabled(false);
    // A blink still running would overwrite the broken tint set below.
    _stop_warning();
    set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (auto* intact = get_node_as<Drawable>("Intact")) intact->set_visible(false);
    if (auto* wreck = get_node_as<Drawable>("Wreck")) {
        wreck->set_visible(true);
    } else {
        // Without a "Wreck" drawing the darkened part itself stands in for one.
        set_modulate(BROKEN_TINT);
    }
    if (GameState* state = Services::of(this).game_state(); state && score_value > 0) {
        // With no hit to name a player, the score is added with slot -1.
        state->add_score(score_value, global_position(), hit ? hit->owner_slot : -1);
    }
    if (AudioManager* audio = Services::of(this).audio_manager())
        audio->play_sfx("boss_part_destroyed");
    MachineBoss* owner = _boss.get();
    if (owner != nullptr) {
        // A count of 0 or less sets off no blast; otherwise each lands up to 12 px from the part
        // on either axis.
        for (int i = 0; i < destroy_blasts; ++i) {
            const Vector2 offset{owner->rng.randf_range(-BREAK_BLAST_SPREAD, BREAK_BLAST_SPREAD),
                                 owner->rng.randf_range(-BREAK_BLAST_SPREAD, BREAK_BLAST_SPREAD)};
            owner->blast(global_position() + offset, BREAK_BLAST_RADIUS, false);
        }
    }
    // Emitted last, so listeners find the part already switched to its broken look and its score
    // paid.
    destroyed.emit(this);
}

}  // namespace tarvik
