// LevelPalette: the colour ramps of the three levels' scenery, dark to light, so that tile
// strips, backdrop bands and decor of one level agree with each other and with its ground atlas:
// swamp greens and mud browns for the jungle, greys, ochres and brick for the ruined town,
// olives, concrete and hazard stripes for the military base.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math_types.h"

namespace tarvik {

/// A colour from 0xRRGGBB.
constexpr Color hex_color(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
}

class LevelPalette {
public:
    static constexpr Color hex(uint32_t rgb, float alpha = 1.0f) { return hex_color(rgb, alpha); }

    using Ramp = std::array<Color, 5>;

    // The jungle swamp (level 1). The sky runs from cee1e5 at the top to f2d9a2 at the bottom.
    static constexpr Color JUNGLE_SKY_TOP = hex_color(0xcee1e5);
    static constexpr Color JUNGLE_SKY_LOW = hex_color(0xf2d9a2);
    static constexpr Ramp SWAMP_GREEN = {hex_color(0x1b2a12), hex_color(0x2f4a1c),
                                         hex_color(0x4f7228), hex_color(0x7f9c38),
                                         hex_color(0xb8c25a)};
    static constexpr Ramp MUD = {hex_color(0x241a10), hex_color(0x3e2e1a), hex_color(0x5a4426),
                                 hex_color(0x7c6238), hex_color(0xa08452)};
    static constexpr Ramp JUNGLE_WOOD = {hex_color(0x2a1a0e), hex_color(0x4a2f18),
                                         hex_color(0x6e4a26), hex_color(0x94683a),
                                         hex_color(0xbf9458)};
    static constexpr Ramp MOSSY_STONE = {hex_color(0x262a24), hex_color(0x41473c),
                                         hex_color(0x5d6454), hex_color(0x7e8670),
                                         hex_color(0xa3aa8e)};
    static constexpr Ramp SWAMP_WATER = {hex_color(0x10302a), hex_color(0x1f4a3e),
                                         hex_color(0x3f7a66), hex_color(0x6fa48a),
                                         hex_color(0xb5d4b4)};
    static constexpr Color THATCH = hex_color(0xc9a85a);
    /// The jungle's cliff rock, dark to light: crack, shadow, three strata, lit ledge, glint.
    /// The level-1 ground atlas draws the plateau's rock body in the same tones.
    static constexpr std::array<Color, 7> CLIFF_ROCK = {
        hex_color(0x1c1915), hex_color(0x322d26), hex_color(0x453e33), hex_color(0x524a3d),
        hex_color(0x5d5445), hex_color(0x7a6e58), hex_color(0x998b6e)};

    // The ruined town (level 2). The sky runs from a6cac3 to cde4a1.
    static constexpr Color RUINS_SKY_TOP = hex_color(0xa6cac3);
    static constexpr Color RUINS_SKY_LOW = hex_color(0xcde4a1);
    static constexpr Ramp RUIN_GREY = {hex_color(0x2a2a2c), hex_color(0x48474a),
                                       hex_color(0x6a686a), hex_color(0x8e8b88),
                                       hex_color(0xb6b2aa)};
    static constexpr Ramp OCHRE = {hex_color(0x3a2f1c), hex_color(0x5c4a2a), hex_color(0x846a3c),
                                   hex_color(0xa88a52), hex_color(0xcfb478)};
    static constexpr Ramp BRICK = {hex_color(0x221a12), hex_color(0x4a3324), hex_color(0x62442c),
                                   hex_color(0x7a5636), hex_color(0x9a7250)};
    static constexpr Color MORTAR = hex_color(0x2a2016);
    static constexpr Color PLASTER = hex_color(0xa8956a);
    static constexpr Ramp RUST = {hex_color(0x2c1a12), hex_color(0x55301c), hex_color(0x7e4a26),
                                  hex_color(0xa66a36), hex_color(0xc98e58)};
    static constexpr Color FIRE = hex_color(0xf08c28);

    // The military base (level 3). The sky runs from c9703f to ead39a, a late afternoon.
    static constexpr Color BASE_SKY_TOP = hex_color(0xc9703f);
    static constexpr Color BASE_SKY_LOW = hex_color(0xead39a);
    static constexpr Ramp OLIVE = {hex_color(0x1e2214), hex_color(0x333a20), hex_color(0x4d5630),
                                   hex_color(0x6d7644), hex_color(0x959c64)};
    static constexpr Ramp CONCRETE = {hex_color(0x302c24), hex_color(0x57554a), hex_color(0x6d6b5b),
                                      hex_color(0x848269), hex_color(0xb8b29b)};
    static constexpr Ramp STEEL = {hex_color(0x1c1e22), hex_color(0x34383e), hex_color(0x50565c),
                                   hex_color(0x747b80), hex_color(0xa4abae)};
    static constexpr Color HAZARD_YELLOW = hex_color(0xd9b226);
    static constexpr Color HAZARD_BLACK = hex_color(0x1d1c18);
    static constexpr Color SANDBAG = hex_color(0x9a8a5e);
    static constexpr Color LAMP = hex_color(0xffeaa0);

    /// The near-black that outlines gameplay tiles, so they stand out against the backdrop.
    static constexpr Color INK = hex_color(0x120e0a);
};

}  // namespace tarvik
