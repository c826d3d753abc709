// The hand-drawn placeholder pieces, as colour maps in ArtPalette's letters (k outline, greys
// d m h H, olive o O p, orange r R y Y, blue b B L, cyan c C, red e E, browns n w, teal a A Q).
// Everything that flies points right; pickups stand on their bottom row.
#pragma once

#include <string_view>

namespace tarvik::color_map_art {

// --- projectiles -------------------------------------------------------------------------------

inline constexpr std::string_view BULLET[] = {
    "..rRyY.",
    ".rRyYWW",
    "..rRyY.",
};

// The colours run from dark r at the tail to white W at the tip, so the bright end leads; only the
// middle row carries the long tail and the white tip.
inline constexpr std::string_view HEAVY_BULLET[] = {
    "...rrRRyY..",
    "rrRRRyyYWWW",
    "...rrRRyY..",
};

// The map is the same under every quarter turn and mirror, so it has no front and suits a shot
// flying in any direction.
inline constexpr std::string_view PELLET[] = {
    ".rRr.", "rRyRr", "RyWyR", "rRyRr", ".rRr.",
};

// The first three columns hold the exhaust and the hull starts in the fourth, which leaves those
// columns free to change in ROCKET_FLICKER.
inline constexpr std::string_view ROCKET[] = {
    "....kkk.........", "...kdmkkkkkkkk..", "yR.kdmmmhhhhHHk.", "YyRkdEEmmmmmhHHk",
    "yR.kdmmmddddddk.", "...kdmkkkkkkkk..", "....kkk.........",
};

// Only the exhaust letters differ from ROCKET: yR becomes Ry and YyR becomes RYy. An edit to the
// hull has to be made in both maps, or the rocket will jitter when the two alternate.
inline constexpr std::string_view ROCKET_FLICKER[] = {
    "....kkk.........", "...kdmkkkkkkkk..", "Ry.kdmmmhhhhHHk.", "RYykdEEmmmmmhHHk",
    "Ry.kdmmmddddddk.", "...kdmkkkkkkkk..", "....kkk.........",
};

inline constexpr std::string_view TANK_SHELL[] = {
    "..kkkkkk..", "kkRyyyYYk.", "krRRRRyYYk", "kkrrrrRRk.", "..kkkkkk..",
};

// A ball, with the light H at its upper right and the dark d at its lower left; having no nose, it
// needs no turning to follow an arc.
inline constexpr std::string_view TANK_LOB[] = {
    "..kkkk..", ".kmhhHk.", "kmmhhHHk", "kdmmmhHk", "kddmmmhk", "kdddmmmk", ".kdddmk.", "..kkkk..",
};

// O and p swap places from row to row, which gives the ribbed skin. GRENADE_ICON repeats the
// design with five such rows in place of three, but as its own map, so a change here does not
// reach it.
inline constexpr std::string_view GRENADE[] = {
    "...kk..", "..kmmk.", ".kkkkkk", "kOpOpOk", "kpOpOOk",
    "kOpOpOk", "kOOOOok", ".kOOok.", "..kkk..",
};

/// Tiled along the laser's length; its height is the beam's.
inline constexpr std::string_view LASER_BEAM[] = {
    "cccc", "CCCC", "WWWW", "WWWW", "WWWW", "CCCC", "cccc",
};

inline constexpr std::string_view CASING[] = {
    ".kkkk.",
    "kRyyYk",
    "krRRyk",
    ".kkkk.",
};

// --- the mini tank's barrel: it turns about (3, 3), the muzzle is its right edge ----------------

inline constexpr std::string_view TANK_CANNON[] = {
    "kkkkkk................", "kAAAAkkkkkkkkkkkkkkkk.", "kQQQAkhhhhhhhhhhhHHHkk",
    "kAAAAkmmmmmmmmmmmhhhkk", "kaaaakkkkkkkkkkkkkkkk.", "kkkkkk................",
};

// --- weapon icons ------------------------------------------------------------------------------

inline constexpr std::string_view PISTOL_ICON[] = {
    "..kkkkkkkkkkk.", ".kmmmmmmmmhhHk", ".kddddmmmmmmmk", ".kkkkkddkkkkk.", "...kOOkdk.....",
    "...kOOkk......", "..kOOok.......", "..kOok........", "..kkk.........",
};

// This icon and the four long guns after it are 26 letters wide, while PISTOL_ICON is 14 by 9 and
// GRENADE_ICON 9 by 11, so no single icon size holds for the group.
inline constexpr std::string_view HEAVY_MACHINE_GUN_ICON[] = {
    "......kkk.................", ".....kmmmk..........kk....", ".kkkkkkkkkkkkkkkkkkkmmkkkk",
    "kOOOOOOOdddddddmmmmmmmmmhk", "kOOooOOOdmmmmmddkkkkkkkkk.", "kookkkkOOOkyykkk..........",
    ".kk...kOOkyRRk............", "......kOOkkyyk............", ".......kk..kk.............",
};

inline constexpr std::string_view SHOTGUN_ICON[] = {
    "..................kkkkkkk.", ".kkkkkkkkkkkkkkkkkmmmmmmhk", "kwwwwwOOOOOOOOOOkkhhhhhhHk",
    "kwwnnwOOooOOOOOOOkkkkkkkk.", "kwnkkkkOOOkdddddddddddk...", ".kk...kOOk.kkkkkkkkkkk....",
    "......kOOk................", ".......kk.................",
};

inline constexpr std::string_view FLAMETHROWER_ICON[] = {
    "....kkkkkk................", "...kErEEEEk...............", "..kkkkkkkkkkkkkkkkkkkk....",
    ".kOOOOOOOOOOOOOmmmmmmmkkk.", "kOOooOOOOOOOOOOmddddddmRyk", "kookkkkOOOkkkkkkkkkkkkkkRk",
    ".kk...kOOk..............k.", "......kOOk................", ".......kk.................",
};

// C marks the cyan in the dome, along the body and at the muzzle, the same letter that LASER_BEAM
// uses beside its white core.
inline constexpr std::string_view LASER_ICON[] = {
    ".............kkkkk........", "............kCCCCCk.......", "..kkkkkkkkkkkkkkkkkkkkkk..",
    ".kOOOOOOOppppppOOmmmmmmmkk", "kOOooOOCCCCCCCOOmhhhhhhCCk", "kookkkkoooOOOOkkmmmmmmmkk.",
    ".kk..kOOok..kooOkkkkkkkk..", ".....kOok....kook.........", "......kk......kk..........",
};

// The lighter p row above and the darker o row below shade the tube as a cylinder.
inline constexpr std::string_view ROCKET_LAUNCHER_ICON[] = {
    "..kkkkkkkkkkkkkkkkkkkkkkk.", ".kOOOOOOOOOOOOOOOOOOOOOOkk", "kOppppppppppppppppppppOOEk",
    "kOOOOOOOOOOOOOOOOOOOOOOOEk", "koooooooooooooooooooooooEk", ".kkkkkkkOOkkkkOOkkkkkkkkk.",
    "......kOOok..kOOk.........", "......kOOk...kOOk.........", ".......kk.....kk..........",
};

inline constexpr std::string_view GRENADE_ICON[] = {
    "...kkk...", "..kmhmk..", ".kkkkkkkk", "kOpOpOpOk", "kpOpOpOOk", "kOpOpOpOk",
    "kpOpOpOOk", "kOpOpOpOk", "kOOOOOOok", ".kOOOOok.", "..kkkkk..",
};

// --- pickups -----------------------------------------------------------------------------------

inline constexpr std::string_view ARMOR_PICKUP[] = {
    "...kkkkkkkkkk...", "..kLLLLLLLLBBk..", ".kLBBBBBBBBBbbk.", ".kLBBBBWWBBBBbk.",
    ".kLBBBBWWBBBBbk.", ".kLBBWWWWWWBBbk.", ".kLBBWWWWWWBBbk.", ".kLBBBBWWBBBBbk.",
    ".kLBBBBWWBBBBbk.", "..kBBBBBBBBBbk..", "..kBBBBBBBBBbk..", "...kBBBBBBBbk...",
    "....kBBBBBbk....", ".....kBBBbk.....", "......kbbk......", ".......kk.......",
};

// Each grenade shows just two ribbed rows because the box's top edge cuts it off, so both seem to
// stand inside. The bottom row is filled from edge to edge, so the box sits flat.
inline constexpr std::string_view GRENADE_PICKUP[] = {
    "....kk......kk....", "...kmmk....kmmk...", "..kkkkkk..kkkkkk..", "..kOpOpk..kOpOpk..",
    "..kpOpOk..kpOpOk..", "kkkkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwwwk", "kwnnnnnnnnnnnnnnwk",
    "kwnwwwwwwwwwwwwnwk", "kwnwwkkwwwwkkwwnwk", "kwnwwwwwwwwwwwwnwk", "kwnnnnnnnnnnnnnnwk",
    "kwwwwwwwwwwwwwwwwk", "kkkkkkkkkkkkkkkkkk",
};

/// The case under a weapon pickup's icon and tag.
inline constexpr std::string_view WEAPON_CRATE[] = {
    "..kkkkkkkkkkkkkkkkkkkk..", ".kOOOOOOOOOOOOOOOOOOOOk.", "kOpppppppppppppppppppOOk",
    "kOpkkkOOOOOOOOOOOOkkkpOk", "kOpkyyOOOOOOOOOOOOyykpOk", "kOpkkkOOOOOOOOOOOOkkkpOk",
    "kOppppppppppppppppppppOk", "kooooooooooooooooooooook", ".kkkkkkkkkkkkkkkkkkkkkk.",
};

}  // namespace tarvik::color_map_art
