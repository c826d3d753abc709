/*
 * Sets the collision filter at construction and connects the signal in _ready, so a subclass that
 * overrides _ready must call this one to receive players.
 */
#include "game/level/player_trigger.h"

#include "game/core/layers.h"
#include "game/core/players.h"

namespace tarvik {

PlayerTrigger::PlayerTrigger() {
    set_collision_layer(Layers::TRIGGER);
    set_collision_mask(Layers::PLAYER);
    set_monitorable(false);
}

void PlayerTrigger::_ready() {
    body_entered.connect(
        [this](Node* body) {
            if (body && body->is_in_group(Players::GROUP)) _on_player_entered(body);
        },
        this);
}

}  // namespace tarvik
