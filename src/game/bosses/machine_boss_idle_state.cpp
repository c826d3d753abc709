/*
 * Chooses the next attack among the children of the state machine. Each physics step moves the
 * boss toward home and runs down the wait; the two go side by side, so an attack can start before
 * home is reached. When the wait is over, draw_attack() takes the list from candidates(), rolls
 * against the weights, and the chosen state's name goes to the state machine. That name stays in
 * _last_attack for the next draw.
 */
#include "game/bosses/machine_boss_idle_state.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_attack.h"

namespace tarvik {

void MachineBossIdleState::bind(ClassBuilder<MachineBossIdleState>& b) {
    b.property("idle_time", &MachineBossIdleState::idle_time)
        .property("return_speed", &MachineBossIdleState::return_speed);
}

std::vector<MachineBossAttack*> MachineBossIdleState::candidates() const {
    std::vector<MachineBossAttack*> found;
    const StateMachine* m = machine();
    if (m == nullptr) return found;
    for (const auto& child : m->children()) {
        auto* attack = dynamic_cast<MachineBossAttack*>(child.get());
        if (attack != nullptr && attack->is_available()) found.push_back(attack);
    }
    // Fallback attacks are asked only when no regular one is available, so the two kinds never mix
    // in one draw.
    if (found.empty()) {
        for (const auto& child : m->children()) {
            auto* attack = dynamic_cast<MachineBossAttack*>(child.get());
            if (attack != nullptr && attack->is_fallback_available()) found.push_back(attack);
        }
    }
    // A lone candidate is kept even if it was the last attack, so the boss can repeat itself
    // rather than stall.
    if (found.size() > 1) {
        std::erase_if(found,
                      [this](const MachineBossAttack* a) { return a->name() == _last_attack; });
    }
    return found;
}

MachineBossAttack* MachineBossIdleState::draw_attack() const {
    MachineBoss* owner = boss();
    const std::vector<MachineBossAttack*> found = candidates();
    if (owner == nullptr || found.empty()) return nullptr;
    double total = 0.0;
    for (const MachineBossAttack* attack : found) {
        // Weights of no size take no share; a NaN would make every comparison false.
        if (std::isfinite(attack->weight) && attack->weight > 0.0) total += attack->weight;
    }
    // A sum of finite weights can still overflow to infinity, and no roll could be measured
    // against that.
    if (!(total > 0.0) || !std::isfinite(total)) return nullptr;
    double roll = static_cast<double>(owner->rng.randf()) * total;
    for (MachineBossAttack* attack : found) {
        if (!std::isfinite(attack->weight) || attack->weight <= 0.0) continue;
        // Walks the weights until the roll is used up. With weights 1 and 3 a randf() of 0.5 gives
        // a roll of 2: the first leaves 1, the second takes it to -2 and is chosen.
        roll -= attack->weight;
        if (roll <= 0.0) return attack;
    }
    // Rounding left the roll above 0: the last that carries weight.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (std::isfinite((*it)->weight) && (*it)->weight > 0.0) return *it;
    }
    return nullptr;
}

void MachineBossIdleState::enter(const Dictionary& /*msg*/) {
    const MachineBoss* owner = boss();
    // A speed factor of 1.5 shortens 0.9 s to 0.6 s; without a boss the factor is 1.
    _wait.start(idle_time / (owner ? owner->speed_factor() : 1.0));
}

void MachineBossIdleState::physics_update(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    const Vector2 at = owner->position();
    if (at != owner->home_position && return_speed > 0.0) {
        owner->set_position(
            at.move_toward(owner->home_position, static_cast<float>(return_speed * delta)));
    }
    if (_wait.running() && !_wait.advance(delta)) return;
    MachineBossAttack* next = draw_attack();
    if (next == nullptr) {
        _wait.start(RETRY_TIME);
        return;
    }
    _last_attack = next->name();
    if (StateMachine* m = machine()) m->transition_to(_last_attack);
}

}  // namespace tarvik
