#include "game/components/health_component.h"

#include <algorithm>
#include <cstdint>

namespace tarvik {

void HealthComponent::bind(ClassBuilder<HealthComponent>& b) {
    b.property("max_health", &HealthComponent::max_health)
        .property("invincible", &HealthComponent::invincible)
        .read_only("current", &HealthComponent::current);
}

void HealthComponent::_ready() {
    // Silent: owners that need the first value call reset() with their real maximum.
    _current = max_health;
}

double HealthComponent::ratio() const {
    return static_cast<double>(_current) / static_cast<double>(std::max(max_health, 1));
}

void HealthComponent::reset(int new_max) {
    if (new_max > 0) max_health = new_max;
    _current = max_health;
    health_changed.emit(_current, max_health);
}

void HealthComponent::take_damage(const HitRef& hit) {
    if (!hit || invincible || is_dead()) return;
    // In 64 bits: amounts come from scene settings and records, and must not overflow.
    // A negative amount (a record's or a share's mistake) never lifts health past the maximum.
    const int64_t left = static_cast<int64_t>(_current) - hit->amount;
    _current = static_cast<int>(std::clamp<int64_t>(left, 0, std::max(max_health, _current)));
    damaged.emit(hit);
    health_changed.emit(_current, max_health);
    if (_current == 0) died.emit(hit);
}

void HealthComponent::kill(const HitRef& hit) {
    if (is_dead()) return;
    _current = 0;
    health_changed.emit(_current, max_health);
    died.emit(hit);
}

void HealthComponent::heal(int amount) {
    // A negative heal would take health below 0 without a death; it is no heal at all.
    if (is_dead() || amount < 0) return;
    const int64_t healed = static_cast<int64_t>(_current) + amount;
    _current = static_cast<int>(std::min<int64_t>(healed, max_health));
    health_changed.emit(_current, max_health);
}

}  // namespace tarvik
