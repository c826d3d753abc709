/*
 * Ties a breakable part's child nodes together and reacts to what its health component reports.
 * _ready() looks up the health and hurtbox nodes by name and connects the two signals, and from
 * then on _on_damaged() forwards a share of a hit to the boss while _on_died() runs the break
 * once. The _destroyed flag set there is shared state: it keeps later calls from turning the
 * hurtbox or the warning light on again. The boss is reached through a reference given by
 * set_boss(), and a part without one still flashes, breaks and scores.
 */
#include "game/bosses/arena_boss_part.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/bosses/arena_boss.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/fx/hit_flash.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {

void ArenaBossPart::bind(ClassBuilder<ArenaBossPart>& b) {
    b.property("part_name", &ArenaBossPart::part_name)
        .property("max_health", &ArenaBossPart::max_health)
        .property("score_value", &ArenaBossPart::score_value)
        .property("hit_flash_time", &ArenaBossPart::hit_flash_time)
        .property("damage_to_boss", &ArenaBossPart::damage_to_boss)
        .property("hide_visual_when_broken", &ArenaBossPart::hide_visual_when_broken)
        .read_only("is_destroyed", &ArenaBossPart::is_destroyed);
}

ArenaBoss* ArenaBossPart::boss() const {
    return _boss.get();
}

void ArenaBossPart::set_boss(ArenaBoss* boss) {
    _boss = boss;
}

HealthComponent* ArenaBossPart::health() const {
    return _health.get();
}

HurtboxComponent* ArenaBossPart::hurtbox() const {
    return _hurtbox.get();
}

void ArenaBossPart::_ready() {
    _health = get_node_as<HealthComponent>("HealthComponent");
    _hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    if (HealthComponent* h = _health.get()) {
        // A max_health of 0 or below still starts the part at 1.
        h->reset(std::max(max_health, 1));
        h->damaged.connect([this](const HitRef& hit) { _on_damaged(hit); }, this);
        h->died.connect([this](const HitRef& hit) { _on_died(hit); }, this);
    } else {
        Log::error("ArenaBossPart: %s has no HealthComponent", path().c_str());
    }
    show_telegraph(false);
    if (auto* broken = get_node_as<Drawable>("Broken")) broken->set_visible(false);
}

void ArenaBossPart::set_vulnerable(bool value) {
    // A broken part stays off here, so callers may switch vulnerability on without checking which
    // parts are left.
    if (HurtboxComponent* hurtbox = _hurtbox.get()) hurtbox->set_enabled(value && !_destroyed);
}

void ArenaBossPart::show_telegraph(bool value) {
    if (auto* telegraph = get_node_as<Drawable>("Visual/Telegraph")) {
        telegraph->set_visible(value && !_destroyed);
    }
}

bool ArenaBossPart::is_telegraph_shown() const {
    const auto* telegraph = get_node_as<Drawable>("Visual/Telegraph");
    return telegraph && telegraph->is_visible();
}

Vector2 ArenaBossPart::muzzle_position() const {
    const auto* muzzle = get_node_as<Transformable>("Muzzle");
    return muzzle ? muzzle->global_position() : global_position();
}

// Moves Visual alone, so the muzzle and the part's own position hold still. The way back ends at
// (0, 0), not at the position before the kick, so Visual must rest at its parent's origin.
void ArenaBossPart::tremble_kick() {
    auto* visual = get_node_as<Transformable>("Visual");
    SceneGraph* tree = graph();
    if (!visual || !tree) return;
    Tween* kick = tree->create_tween(visual);
    kick->tween_property(visual, "position", Vector2(2.0f, 1.0f), 0.04);
    kick->tween_property(visual, "position", Vector2(0.0f, 0.0f), 0.08);
}

int ArenaBossPart::share_of(int amount) const {
    // NaN and shares of 0 or below pass nothing; a share above 1 passes the whole hit.
    if (!(damage_to_boss > 0.0) || amount <= 0) return 0;
    const double share = std::min(damage_to_boss, 1.0);
    // With a share of 0.25, a hit of 10 gives 2.5 and passes 3, while a hit of 1 gives 0.25,
    // rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(math::round_half_away(amount * share)));
}

void ArenaBossPart::_on_damaged(const HitRef& hit) {
    if (!hit) return;
    // The flash comes before the share is worked out, so a part that passes nothing on still shows
    // its hits.
    HitFlash::apply(get_node_as<Drawable>("Visual"), hit_flash_time);
    ArenaBoss* owner = _boss.get();
    const int amount = share_of(hit->amount);
    if (!owner || amount <= 0) return;
    HealthComponent* boss_health = owner->health();
    if (!boss_health) return;
    // The boss gets a new hit with the attacker's team, source and owner slot kept, so the damage
    // still belongs to whoever fired. Knockback is 0, so a hit on a part carries no push to the
    // boss.
    boss_health->take_damage(HitData::create({.amount = amount,
                                              .type = hit->type,
                                              .team = hit->team,
                                              .source_position = hit->source_position,
                                              .direction = hit->direction,
                                              .knockback = 0.0f,
                                              .source = hit->source.get(),
                                              .owner_slot = hit->owner_slot}));
}

void ArenaBossPart::_on_died(const HitRef& hit) {
    if (_destroyed) return;
    // Set before any effect or signal, so listeners already see the part as destroyed and a second
    // death pays no second score.
    _destroyed = true;
    if (HurtboxComponent* hurtbox = _hurtbox.get()) hurtbox->set_enabled(false);
    if (auto* telegraph = get_node_as<Drawable>("Visual/Telegraph")) telegraph->set_visible(false);
    auto* visual = get_node_as<Drawable>("Visual");
    auto* broken = get_node_as<Drawable>("Broken");
    if (visual) {
        // The visual is hidden only when there is a wreck to take its place; without a "Broken"
        // node it is tinted even if the flag is set, so the part does not vanish.
        if (hide_visual_when_broken && broken) {
            visual->set_visible(false);
        } else {
            visual->set_modulate(BROKEN_TINT);
        }
    }
    if (broken) broken->set_visible(true);
    ArenaBoss* owner = _boss.get();
    if (owner) {
        owner->spawn_blast(global_position());
        owner->tremble(0.4, 2.0);
    }
    const Services& services = Services::of(this);
    Events* events = services.events();
    if (events) {
        events->screen_shake.emit(4.0f, 0.3f);
        events->hit_stop.emit(0.05f);
    }
    if (GameState* state = services.game_state()) {
        // A death without hit data still scores, with slot -1 in place of a player's.
        state->add_score(score_value, global_position(), hit ? hit->owner_slot : -1);
    }
    if (events) events->boss_part_destroyed.emit(owner, part_name);
    // Comes last, when the looks, the score and the flag are settled. BogCrawler listens here to
    // learn whether its core is now exposed.
    destroyed.emit(this);
}

}  // namespace tarvik
