/*
 * Receives hits, scales them and passes them on to health. The enabled flag refuses hits at once,
 * while detectability inside the tree follows through a deferred call.
 */
#include "game/components/hurtbox_component.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"

namespace tarvik {

void HurtboxComponent::bind(ClassBuilder<HurtboxComponent>& b) {
    b.property("health_component", &HurtboxComponent::health_component,
               &HurtboxComponent::set_health_component, PROPERTY_STORED | PROPERTY_NODE_PATH)
        .property("team", &HurtboxComponent::team)
        .property("damage_multiplier", &HurtboxComponent::damage_multiplier)
        .property("enabled", &HurtboxComponent::enabled, &HurtboxComponent::set_enabled);
}

HealthComponent* HurtboxComponent::health_component() const {
    return _health.get();
}

void HurtboxComponent::set_health_component(HealthComponent* health) {
    _health = health;
}

void HurtboxComponent::_ready() {
    set_monitoring(false);
    set_monitorable(_enabled);
}

void HurtboxComponent::set_enabled(bool enabled) {
    _enabled = enabled;
    // Outside the tree there is no graph to queue on, and _ready applies the flag again.
    if (!is_inside_tree()) {
        set_monitorable(enabled);
        return;
    }
    // The flag at flush time wins, so switching off and on within a frame changes nothing.
    graph()->call_deferred([this] { _apply_detectable(); }, this);
}

void HurtboxComponent::_apply_detectable() {
    set_monitorable(_enabled);
}

int HurtboxComponent::scaled_amount(int amount, double multiplier) {
    // Returning here also spares amounts of 0 or less, which the clamp below would raise to 1.
    // Otherwise 3 at 1.5 gives 4.5 and rounds to 5, and 1 at 0.2 rounds to 0 and is raised to 1.
    if (std::fabs(multiplier - 1.0) <= MULTIPLIER_TOLERANCE) return amount;
    const int64_t scaled = math::round_to_int(static_cast<double>(amount) * multiplier);
    return static_cast<int>(std::clamp<int64_t>(scaled, 1, INT_MAX));
}

bool HurtboxComponent::receive_hit(const HitRef& hit) {
    if (!hit || !_enabled || hit->team == team) return false;
    // Written into the shared record, so listeners and health see the same scaled amount.
    hit->amount = scaled_amount(hit->amount, damage_multiplier);
    hurt.emit(hit);
    // Looked up after the signal, in case a listener replaced or freed the health component.
    if (HealthComponent* health = _health.get()) health->take_damage(hit);
    return true;
}

}  // namespace tarvik
