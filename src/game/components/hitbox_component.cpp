/*
 * Turns overlaps into hits by two paths that meet in apply_hit: the area's entry signal, and a
 * per-step loop for hurtboxes that stay inside. Both share the countdown table, keyed by instance
 * id. An entry stores a full interval there, which keeps the loop from hitting the same hurtbox
 * again straight away.
 */
#include "game/components/hitbox_component.h"

#include <algorithm>

#include "game/components/hurtbox_component.h"
#include "game/core/hit_data.h"
#include "game/core/role.h"

namespace tarvik {

HitboxComponent::HitboxComponent() {
    set_physics_process(true);
}

void HitboxComponent::bind(ClassBuilder<HitboxComponent>& b) {
    b.property("damage", &HitboxComponent::damage)
        .property("damage_type", &HitboxComponent::damage_type)
        .property("team", &HitboxComponent::team)
        .property("knockback", &HitboxComponent::knockback)
        .property("hit_interval", &HitboxComponent::hit_interval)
        .property("active", &HitboxComponent::active)
        .property("owner_slot", &HitboxComponent::owner_slot);
}

void HitboxComponent::_ready() {
    area_entered.connect([this](OverlapArea* area) { _on_area_entered(area); }, this);
}

void HitboxComponent::_physics_process(double delta) {
    _step_rehits(delta);
}

void HitboxComponent::apply_hit(HurtboxComponent* hurtbox) {
    if (hurtbox == nullptr) return;
    if (!Role::of(this).is_authority()) return;  // a client's hits are cosmetic
    // A new record for each hit, because the receiving hurtbox scales the amount in place; a
    // reused one would be scaled again.
    const HitRef hit = HitData::create({.amount = damage,
                                        .type = damage_type,
                                        .team = team,
                                        .source_position = global_position(),
                                        .direction = _hit_direction(*hurtbox),
                                        .knockback = knockback,
                                        .source = this,
                                        .owner_slot = owner_slot});
    if (hurtbox->receive_hit(hit)) hit_landed.emit(hurtbox);
}

Vector2 HitboxComponent::_hit_direction(const HurtboxComponent& hurtbox) const {
    const Vector2 offset = hurtbox.global_position() - global_position();
    if (offset.length_squared() == 0.0f) return {1.0f, 0.0f};
    return offset.normalized();
}

void HitboxComponent::_on_area_entered(OverlapArea* area) {
    auto* hurtbox = dynamic_cast<HurtboxComponent*>(area);
    if (!active || hurtbox == nullptr) return;
    // Taken before the hit, whose listeners may free the hurtbox.
    const uint64_t id = hurtbox->instance_id();
    apply_hit(hurtbox);
    // Starts the wait even when the hit was refused, so a refused hurtbox is also tried once per
    // interval.
    if (hit_interval > 0.0) _set_countdown(id, hit_interval);
}

void HitboxComponent::_step_rehits(double delta) {
    // The negated comparison also stops a NaN interval here.
    if (!(hit_interval > 0.0) || !active) return;  // the table waits for the next active step
    // Weak handles: a hit's listeners may free what overlaps before the loop reaches it.
    std::vector<Ref<HurtboxComponent>> inside;
    for (OverlapArea* area : overlapping_areas()) {
        if (auto* hurtbox = dynamic_cast<HurtboxComponent*>(area)) inside.emplace_back(hurtbox);
    }
    std::vector<Countdown> next;
    for (const Ref<HurtboxComponent>& ref : inside) {
        HurtboxComponent* hurtbox = ref.get();
        if (hurtbox == nullptr) continue;
        // Waits end on whole steps: with an interval of 0.5 and steps of 0.2, the values run 0.3,
        // 0.1, -0.1, so the next hit comes after 0.6 s and the count restarts at 0.5.
        Countdown entry{hurtbox->instance_id(), _seconds_left(hurtbox->instance_id()) - delta};
        if (entry.seconds_left <= 0.0) {
            apply_hit(hurtbox);
            entry.seconds_left = hit_interval;
        }
        next.push_back(entry);
    }
    _countdowns = std::move(next);
}

double HitboxComponent::_seconds_left(uint64_t hurtbox_id) const {
    const auto it =
        std::find_if(_countdowns.begin(), _countdowns.end(),
                     [hurtbox_id](const Countdown& c) { return c.hurtbox_id == hurtbox_id; });
    // A hurtbox without an entry counts as due, so the loop hits it on the first step that finds
    // it inside.
    return it != _countdowns.end() ? it->seconds_left : 0.0;
}

void HitboxComponent::_set_countdown(uint64_t hurtbox_id, double seconds) {
    // Overwriting keeps one entry per id; the lookup stops at the first match and would read a
    // stale time from a duplicate.
    for (Countdown& c : _countdowns) {
        if (c.hurtbox_id == hurtbox_id) {
            c.seconds_left = seconds;
            return;
        }
    }
    _countdowns.push_back({hurtbox_id, seconds});
}

}  // namespace tarvik
