// PlayerTrigger: the base of the level's trigger areas. An overlap area on the layer TRIGGER
// that watches PLAYER, cannot itself be found by other areas, and passes on only bodies of the
// group "player" (living or dead alike). Its shape is a Collider child from its scene.
#pragma once

#include "engine/object/object.h"
#include "engine/physics/overlap_area.h"

namespace tarvik {

class PlayerTrigger : public OverlapArea {
    TARVIK_CLASS(PlayerTrigger, OverlapArea)

public:
    PlayerTrigger();
    static void bind(ClassBuilder<PlayerTrigger>& /*b*/) {}

protected:
    void _ready() override;
    /// A player body entered the area.
    virtual void _on_player_entered(Node* /*player*/) {}
};

}  // namespace tarvik
