// The props' and hostages' colour maps in ArtPalette's letters: crates and a barrel to break,
// score bonuses to collect, and the hostage's thank-you bubble.
#pragma once

#include <string_view>

namespace tarvik::prop_art {

/// A wooden crate: planks and a cross brace.
inline constexpr std::string_view CRATE[] = {
    "kkkkkkkkkkkkkkkk", "knnnnnnnnnnnnnnk", "knwwwwwwwwwwwwnk", "knwnwwwwwwwwnwnk",
    "knwwnwwwwwwnwwnk", "knwwwnwwwwnwwwnk", "knwwwwnwwnwwwwnk", "knwwwwwnnwwwwwnk",
    "knwwwwwnnwwwwwnk", "knwwwwnwwnwwwwnk", "knwwwnwwwwnwwwnk", "knwwnwwwwwwnwwnk",
    "knwnwwwwwwwwnwnk", "knwwwwwwwwwwwwnk", "knnnnnnnnnnnnnnk", "kkkkkkkkkkkkkkkk",
};

/// A riveted steel crate.
inline constexpr std::string_view METAL_CRATE[] = {
    "kkkkkkkkkkkkkkkk", "kHHHHHHHHHHHHHHk", "kHWhhhhhhhhhhWmk", "kHhhhhhhhhhhhhmk",
    "kHhhmmmmmmmmhhmk", "kHhhmhhhhhhmhhmk", "kHhhmhHHHHhmhhmk", "kHhhmhHhhHhmhhmk",
    "kHhhmhHhhHhmhhmk", "kHhhmhHHHHhmhhmk", "kHhhmhhhhhhmhhmk", "kHhhmmmmmmmmhhmk",
    "kHhhhhhhhhhhhhmk", "kHWhhhhhhhhhhWmk", "kmmmmmmmmmmmmmmk", "kkkkkkkkkkkkkkkk",
};

/// A red fuel drum with a hazard band.
inline constexpr std::string_view EXPLOSIVE_BARREL[] = {
    "..kkkkkkkkkk..", ".kddmmmmmmddk.", "kdmmmmmmmmmmdk", "kEWEEEEEEEEeek", "kEWEEEEEEEEeek",
    "kddddddddddddk", "kEWyykkyykkyek", "kEWykkyykkyyek", "kEWkkyykkyykek", "kEWkyykkyykkek",
    "kddddddddddddk", "kEWEEEEEEEEeek", "kEWEEEEEEEEeek", "kEWEEEEEEEEeek", "kEWEEEEEEEEeek",
    "kddddddddddddk", "kdmmmmmmmmmmdk", ".kkkkkkkkkkkk.",
};

/// The bubble over a freed hostage: a heart.
inline constexpr std::string_view THANKS_BUBBLE[] = {
    "..kkkkkkkk..", ".kWWWWWWWWk.", "kWWeeWWeeWWk", "kWeeeeeeeeWk", "kWWeeeeeeWWk",
    "kWWWeeeeWWWk", ".kWWWeeWWWk.", "..kkkWWkkk..", "....kWk.....", "....kk......",
};

/// A ripe fruit, the smallest bonus.
inline constexpr std::string_view FRUIT[] = {
    "....kk....", "...kGk....", "..kkgkkk..", ".kEEeEEEk.", "kEEeEEEEEk",
    "kEWEEEEEEk", "kEEEEEEEek", "kEEEEEEeek", ".kEEEeeek.", "..kkkkkk..",
};

/// A ration tin.
inline constexpr std::string_view RATION[] = {
    "kkkkkkkkkkkkkk", "kOOOOOOOOOOOOk", "kooooooooooook", "kpppYYYYYYpppk", "kpppYkkkkYpppk",
    "kpppYYYYYYpppk", "kooooooooooook", "kOOOOOOOOOOOOk", "kkkkkkkkkkkkkk",
};

/// A golden idol, the richest bonus.
inline constexpr std::string_view GOLDEN_IDOL[] = {
    "....kkkk....", "...kYYYYk...", "..kYykkyYk..", "..kYYYYYYk..", "..kyYrrYyk..", "...kyyyyk...",
    "..kYYYYYYk..", ".kYyYYYYyYk.", "kYykYYYYkyYk", "kyk.kYYk.kyk", "..kyYYYYyk..", "..kyYkkYyk..",
    "..kyyk.kyyk.", ".kRRRRRRRRk.", "kRrrrrrrrrRk", "kkkkkkkkkkkk",
};

}  // namespace tarvik::prop_art
