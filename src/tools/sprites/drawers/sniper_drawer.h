// SniperDrawer: the sniper's sheet, "enemies/sniper", one 40 x 40 cell per frame with the feet
// on the bottom edge at x = 20, facing right: a kneeling marksman in a mottled green hood with
// a long rifle whose muzzle is 19 px ahead and 25 px above the feet, low and wide where the
// soldiers stand tall. Animations: "idle" (rifle lowered), "aim" (raised, a red lens),
// "fire" (the kick) and the deaths "death_bullet", "death_explosion", "death_fire",
// "death_melee" and "death_laser".
#pragma once

#include "engine/core/math_types.h"
#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class SniperDrawer : public SpriteDrawer {
public:
    static constexpr int CELL = 40;
    static constexpr Vector2 FEET{20.0f, 40.0f};

    std::string name() const override { return "enemies/sniper"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
