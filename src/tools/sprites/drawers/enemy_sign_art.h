// The enemies' signs as colour maps in ArtPalette's letters: the warning over an enemy about
// to attack, and the sweat drops of a panicking soldier.
#pragma once

#include <string_view>

namespace tarvik::enemy_sign_art {

inline constexpr std::string_view ALERT_SIGN[] = {
    "..kkk..", ".kEyEk.", ".kEyEk.", ".kEyEk.", ".kEyEk.", "..kyk..",
    "..kyk..", "...k...", "..kkk..", ".kEyEk.", "..kkk..",
};

inline constexpr std::string_view PANIC_SIGN[] = {
    "..k....k.", ".kLk..kLk", "kLWLk.kWk", "kLLLk..k.", ".kkk.....",
};

}  // namespace tarvik::enemy_sign_art
