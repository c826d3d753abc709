// EnemySoldierDrawer: an enemy soldier's sheet, "enemies/soldier" or "enemies/elite_soldier",
// one 40 x 40 cell per frame with the feet on the bottom edge at x = 20, facing right, the
// rifle's muzzle 16 px ahead and 23 px above the feet. The soldier wears a round helmet and
// khaki; the elite a beret, black fatigues, a pack and a longer rifle, so they read apart
// from each other and from the players' blue. Animations: "idle", "walk", "aim", "fire",
// "throw", "run" (the panic, hands up) and the deaths "death_bullet", "death_explosion",
// "death_fire", "death_melee" and "death_laser"; "fire", "throw" and the deaths play once.
#pragma once

#include "engine/core/math_types.h"
#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class EnemySoldierDrawer : public SpriteDrawer {
public:
    enum class Kind { SOLDIER, ELITE };

    static constexpr int CELL = 40;
    static constexpr Vector2 FEET{20.0f, 40.0f};

    explicit EnemySoldierDrawer(Kind kind) : _kind(kind) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Kind _kind;
};

}  // namespace tarvik
