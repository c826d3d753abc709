// KillZone: a deadly place (a pit) that kills every soldier, enemy or vehicle body entering
// it, through the body's Killable side; a body without one is left alone. It keeps no list of
// its victims: a body's own kill ignores a body that is already dead.
#pragma once

#include "engine/physics/overlap_area.h"
#include "game/core/damage.h"

namespace tarvik {

class KillZone : public OverlapArea {
    TARVIK_CLASS(KillZone, OverlapArea)

public:
    KillZone() = default;
    static void bind(ClassBuilder<KillZone>& b);

    /// The type of the made-up hit that kills.
    Damage::Type damage_type = Damage::Type::FALL;

protected:
    void _ready() override;

private:
    void _on_body_entered(Node* body);
};

}  // namespace tarvik
