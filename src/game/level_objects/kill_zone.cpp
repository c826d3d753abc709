/*
 * Watches the player, enemy and vehicle layers and passes damage_type to the kill() of each
 * entering body that has one.
 */
#include "game/level_objects/kill_zone.h"

#include "game/core/killable.h"
#include "game/core/layers.h"

namespace tarvik {

void KillZone::bind(ClassBuilder<KillZone>& b) {
    b.property("damage_type", &KillZone::damage_type);
}

void KillZone::_ready() {
    set_collision_layer(Layers::TRIGGER);
    set_collision_mask(Layers::PLAYER | Layers::ENEMY | Layers::VEHICLE);
    set_monitoring(true);
    set_monitorable(false);
    body_entered.connect([this](Node* body) { _on_body_entered(body); }, this);
}

void KillZone::_on_body_entered(Node* body) {
    // The cast gives null for a body that is not Killable.
    if (auto* victim = dynamic_cast<Killable*>(body)) victim->kill(damage_type);
}

}  // namespace tarvik
