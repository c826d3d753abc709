// ArtPalette: the colours of the placeholder art, so that every sheet agrees: one near-black
// outline, the soldier's team colours part by part, and the letters of the colour maps.
#pragma once

#include "engine/core/math_types.h"
#include "tools/sprites/palette.h"

namespace tarvik {

class ArtPalette {
public:
    static constexpr Color OUTLINE{0.08f, 0.07f, 0.09f};
    static constexpr Color WHITE{1.0f, 1.0f, 1.0f};

    // The soldier, one colour family per part so that legs, vest, head and gun read apart.
    static constexpr Color SKIN{0.96f, 0.75f, 0.56f};
    static constexpr Color SKIN_SHADE{0.8f, 0.55f, 0.4f};
    static constexpr Color HAIR{0.3f, 0.19f, 0.12f};
    static constexpr Color HEADBAND{0.88f, 0.16f, 0.14f};
    static constexpr Color VEST{0.25f, 0.52f, 0.82f};
    static constexpr Color VEST_SHADE{0.16f, 0.34f, 0.6f};
    static constexpr Color SLEEVE{0.2f, 0.43f, 0.7f};
    static constexpr Color TROUSERS{0.47f, 0.5f, 0.28f};
    static constexpr Color TROUSERS_SHADE{0.33f, 0.36f, 0.19f};
    static constexpr Color BELT{0.62f, 0.46f, 0.2f};
    static constexpr Color BOOTS{0.33f, 0.21f, 0.14f};
    static constexpr Color GUN_DARK{0.22f, 0.23f, 0.26f};
    static constexpr Color GUN_MID{0.46f, 0.48f, 0.53f};
    static constexpr Color GUN_LIGHT{0.72f, 0.74f, 0.78f};
    static constexpr Color BLADE{0.86f, 0.9f, 0.95f};
    static constexpr Color HANDLE{0.45f, 0.3f, 0.16f};

    // The mini tank wears the players' blue-green with a yellow mark.
    static constexpr Color TANK{0.27f, 0.6f, 0.55f};
    static constexpr Color TANK_SHADE{0.17f, 0.42f, 0.4f};
    static constexpr Color TANK_LIGHT{0.5f, 0.8f, 0.72f};
    static constexpr Color TREAD{0.2f, 0.2f, 0.22f};
    static constexpr Color WHEEL{0.52f, 0.53f, 0.56f};
    static constexpr Color MARK{1.0f, 0.84f, 0.25f};
    static constexpr Color CHARRED{0.25f, 0.22f, 0.21f};

    // Fire and light.
    static constexpr Color HOT_WHITE{1.0f, 1.0f, 0.9f};
    static constexpr Color FLAME_YELLOW{1.0f, 0.9f, 0.45f};
    static constexpr Color FLAME_ORANGE{1.0f, 0.55f, 0.15f};
    static constexpr Color FLAME_RED{0.85f, 0.22f, 0.08f};
    static constexpr Color SMOKE{0.35f, 0.31f, 0.3f};
    static constexpr Color LASER_CORE{0.9f, 1.0f, 1.0f};
    static constexpr Color LASER{0.35f, 0.95f, 1.0f};
    static constexpr Color LASER_DEEP{0.1f, 0.55f, 0.85f};

    /// The letters of the colour maps: k outline; d m h H greys dark to light; W white; o O p
    /// olive; r R y Y orange to pale yellow; b B L blue team; c C cyan (c a translucent glow);
    /// e E red; n w browns; g G green; s skin; a A Q the tank's teal dark to light.
    static const Palette& letters();
};

}  // namespace tarvik
