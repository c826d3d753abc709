// The menu icons as colour maps of 12 x 12 pixels, in the menu palette (menu_icon_drawer.h):
// k outline, c cream, a accent, d dim, r red, y yellow.
#pragma once

#include <string_view>

namespace tarvik::menu_icon_art {

// One string is one row, top to bottom, and a dot is a pixel without a palette colour. The array
// takes its length from its rows, so the compiler does not notice a missing one. A forgotten comma
// is just as quiet: it joins two neighbouring strings into one long row.
inline constexpr std::string_view PLAY[] = {
    "............", "..kk........", "..kckk......", "..kccckk....", "..kcccccck..", "..kcccccccck",
    "..kcccccccck", "..kcccccck..", "..kccckk....", "..kckk......", "..kk........", "............",
};

// The lower six rows mirror the upper six, so a change to one half needs the same change in the
// other. The dots in the middle are a see-through hole.
inline constexpr std::string_view GEAR[] = {
    "....kkkk....", "..k.kcck.k..", ".kckccccckck", "..kccddccck.", "kkccdkkdcckk", "kcccdk.kdcck",
    "kcccdk.kdcck", "kkccdkkdcckk", "..kccddccck.", ".kckccccckck", "..k.kcck.k..", "....kkkk....",
};

// The cloth's right edge alternates between the last two columns from row to row, which makes it
// ripple.
inline constexpr std::string_view FLAG[] = {
    ".kk.........", ".kdkkkkkkk..", ".kdkaaaaaak.", ".kdkaaaaaaak", ".kdkaaaaaak.", ".kdkaaaaaaak",
    ".kdkkkkkkkk.", ".kdk........", ".kdk........", ".kdk........", "kkddk.......", "kkkkk.......",
};

// The dim rows are lines of writing; the last is a pixel shorter, like the end of a paragraph.
inline constexpr std::string_view SCROLL[] = {
    "..kkkkkkkk..", ".kccccccccck", ".kkcccccckk.", "..kcddddck..", "..kcccccck..", "..kcddddck..",
    "..kcccccck..", "..kcdddcck..", "..kcccccck..", ".kkcccccckk.", ".kccccccccck", "..kkkkkkkk..",
};

// The accent shape breaks through the right post of the dim frame in the two middle rows, so it
// seems to pass through a doorway.
inline constexpr std::string_view QUIT[] = {
    ".kkkkkkk....", ".kdddddk....", ".kdkkkdk..k.", ".kdk.kdk.kak", ".kdk.kdkkaak", ".kdkkakaaaak",
    ".kdkkakaaaak", ".kdk.kdkkaak", ".kdk.kdk.kak", ".kdkkkdk..k.", ".kdddddk....", ".kkkkkkk....",
};

// The tip touches the left edge over two rows, because an even height has no single middle row.
inline constexpr std::string_view BACK[] = {
    "............", "....kk......", "...kck......", "..kcckkkkkk.", ".kccccccccck", "kcccccccccck",
    "kcccccccccck", ".kccccccccck", "..kcckkkkkk.", "...kck......", "....kk......", "............",
};

// An empty column separates the speaker from the wave at its right, so the two outlines do not
// merge.
inline constexpr std::string_view SOUND[] = {
    "......k.....", ".....kck..k.", "....kcck.kck", "kkkkccck..kc", "kcccccck.k.k", "kcccccck.kck",
    "kcccccck.kck", "kcccccck.k.k", "kkkkccck..kc", "....kcck.kck", ".....kck..k.", "......k.....",
};

inline constexpr std::string_view PAD[] = {
    "............", "............", "..kkkkkkkk..", ".kccccccccck", "kcckcccccack", "kckkkccckack",
    "kcckccacccck", "kcccccccccck", "kccckkkkccck", ".kcck..kcck.", "..kk....kk..", "............",
};

inline constexpr std::string_view SCREEN[] = {
    "kkkkkkkkkkkk", "kcccccccccck", "kcddddddddck", "kcdaaddddddk", "kcdaaadddd.k", "kcddaaadddck",
    "kcddddddddck", "kcccccccccck", "kkkkkkkkkkkk", ".....kk.....", "...kkkkkk...", "...kccccck..",
};

// Symmetric from left to right, which is why the door is two pixels wide: twelve columns have no
// single centre.
inline constexpr std::string_view HOME[] = {
    ".....kk.....", "....kcck....", "...kcccck...", "..kcccccck..", ".kcccccccck.", "kkcccccccckk",
    ".kcckkkkcck.", ".kcckaakcck.", ".kcckaakcck.", ".kcckaakcck.", ".kkkkkkkkkk.", "............",
};

// The ring stays open on the right below the arrowhead, so it reads as a turn and not as a closed
// circle.
inline constexpr std::string_view RETRY[] = {
    "....kkkk.k..", "..kkcccckck.", ".kcckkkkcck.", ".kck...kccck", "kck....kkkkk", "kck.........",
    "kck.........", "kck....kck..", ".kck..kcck..", ".kcckkccck..", "..kkccckk...", "....kkk.....",
};

// The dots inside the shackle let the background show through, while the keyhole is painted in the
// outline colour.
inline constexpr std::string_view LOCK[] = {
    "....kkkk....", "...kddddk...", "..kdkkkkdk..", "..kdk..kdk..", "..kdk..kdk..", ".kkkkkkkkkk.",
    ".kyyyyyyyyk.", ".kyyykkyyyk.", ".kyyykkyyyk.", ".kyyyykyyyk.", ".kyyyyyyyyk.", ".kkkkkkkkkk.",
};

// The outer edge is shared with STAR_EMPTY, so the two must be reshaped together.
inline constexpr std::string_view STAR_FULL[] = {
    ".....kk.....", ".....kyk....", "....kyyk....", "kkkkkyyykkkk", "kyyyyyyyyyyk", ".kyyyyyyyyk.",
    "..kyyyyyyk..", "..kyyyyyyk..", ".kyyykkyyyk.", ".kyyk..kyyk.", "kyk.....kyk.", "kk.......kk.",
};

// Takes the same space in each row as STAR_FULL, so one can replace the other without a jump. Only
// a dim rim is painted; the middle is see-through.
inline constexpr std::string_view STAR_EMPTY[] = {
    ".....kk.....", ".....kdk....", "....kddk....", "kkkkkd.dkkkk", "kdd......ddk", ".kd......dk.",
    "..kd....dk..", "..kd....dk..", ".kd.kkkk.dk.", ".kdk...kddk.", "kdk.....kdk.", "kk.......kk.",
};

// Two bars of four columns and a gap of one make nine, so the picture cannot be centred in twelve:
// two columns stay free on the left and one on the right.
inline constexpr std::string_view PAUSE[] = {
    "............", "..kkkk.kkkk.", "..kcck.kcck.", "..kcck.kcck.", "..kcck.kcck.", "..kcck.kcck.",
    "..kcck.kcck.", "..kcck.kcck.", "..kcck.kcck.", "..kcck.kcck.", "..kkkk.kkkk.", "............",
};

// The HUD's life: the soldier's helmeted head.
inline constexpr std::string_view LIFE[] = {
    "...kkkkkk...", "..kddddddk..", ".kddaddddak.", ".kddddddddk.", "kkkkkkkkkkkk", ".kcccccccck.",
    ".kckkcckkck.", ".kcccccccck.", ".kccckkccck.", "..kcccccck..", "...kkkkkk...", "............",
};

// The HUD's armour point.
inline constexpr std::string_view SHIELD[] = {
    "kkkkkkkkkkkk", "kyyyyyyyyyyk", "kyccccccccyk", "kyccyyyyccyk", "kycyyyyyycyk", "kycyyyyyycyk",
    ".kycyyyycyk.", ".kyccyyccyk.", "..kyccccyk..", "...kyccyk...", "....kyyk....", ".....kk.....",
};

// The switches of the test bench's toggles: the knob left on a dim track, or right beside a lit
// one.
inline constexpr std::string_view SWITCH_OFF[] = {
    "............", "............", "..kkkkkkkk..", ".kcccckdddk.", "kcccccckdddk", "kcccccckdddk",
    "kcccccckdddk", "kcccccckdddk", ".kcccckdddk.", "..kkkkkkkk..", "............", "............",
};

// Each row is the matching row of SWITCH_OFF read backwards, with the accent in place of the dim
// colour. The outlines coincide, so a toggle seems to move just its knob.
inline constexpr std::string_view SWITCH_ON[] = {
    "............", "............", "..kkkkkkkk..", ".kaaakcccck.", "kaaakcccccck", "kaaakcccccck",
    "kaaakcccccck", "kaaakcccccck", ".kaaakcccck.", "..kkkkkkkk..", "............", "............",
};

}  // namespace tarvik::menu_icon_art
