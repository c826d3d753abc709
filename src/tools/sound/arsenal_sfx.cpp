#include "tools/sound/arsenal_sfx.h"

namespace tarvik {
namespace {

using S = Synth;

/// A short knock of noise over a falling tone: the base of every impact on wood or metal.
Sound knock(double f0, double f1, double duration, double volume) {
    return S::mix(
        {S::noise(duration * 0.8, volume, 0.35), S::tone(f0, f1, duration, 0.5, volume * 0.8)});
}

/// Struck metal: two slightly detuned partials that ring longer than a knock.
Sound clang(double f, double duration, double volume) {
    return S::mix({S::tone(f, f * 0.95, duration, 0.3, volume),
                   S::tone(f * 1.5, f * 1.43, duration * 0.8, 0.5, volume * 0.6),
                   S::noise(0.04, volume * 1.4, 0.6)});
}

Sound blast(double duration, double low_hz, double volume) {
    return S::mix({S::noise(duration, volume, 0.04),
                   S::tone(low_hz, low_hz / 3.0, duration * 0.75, 0.5, volume * 0.8)});
}

}  // namespace

SfxRecipes ArsenalSfx::recipes() {
    return {
        // The soldier.
        {"player_double_jump",
         [] {
             return S::concat(
                 {S::tone(400, 800, 0.07, 0.5, 0.35), S::tone(600, 1100, 0.07, 0.5, 0.3)});
         }},
        {"armor_hit", [] { return clang(1300, 0.14, 0.3); }},
        // Weapons and their leftovers.
        {"casing_bounce", [] { return S::tone(3200, 3000, 0.03, 0.5, 0.25); }},
        {"grenade_bounce", [] { return knock(180, 140, 0.07, 0.45); }},
        {"grenade_empty",
         [] {
             const Sound click = S::tone(1000, 900, 0.02, 0.5, 0.3);
             return S::train(click, 2, 0.05);
         }},
        {"knife_slash",
         [] {
             return S::mix({S::noise(0.14, 0.45, 0.95), S::tone(2400, 900, 0.1, 0.5, 0.06)});
         }},
        {"bouncer_bounce",
         [] {
             return S::concat(
                 {S::tone(300, 700, 0.08, 0.5, 0.35), S::tone(700, 500, 0.06, 0.5, 0.25)});
         }},
        // Pickups and rewards.
        {"pickup_weapon",
         [] {
             return S::concat({S::tone(660, 660, 0.05, 0.25, 0.4),
                               S::tone(880, 880, 0.05, 0.25, 0.4),
                               S::tone(1320, 1320, 0.12, 0.25, 0.4)});
         }},
        {"pickup_score",
         [] {
             return S::concat(
                 {S::tone(988, 988, 0.05, 0.5, 0.35), S::tone(1319, 1319, 0.18, 0.5, 0.35)});
         }},
        {"hostage_freed",
         [] {
             return S::jingle({76, 79, 84, 88}, 0.07, 0.25);
         }},
        // Props.
        {"prop_hit", [] { return knock(320, 260, 0.06, 0.45); }},
        {"crate_break",
         [] {
             return S::concat({S::mix({S::noise(0.2, 0.9, 0.2), S::tone(200, 80, 0.18, 0.5, 0.5)}),
                               S::train(S::noise(0.04, 0.5, 0.5), 3, 0.03)});
         }},
        // The mini tank.
        {"tank_cannon_fire",
         [] {
             return S::mix({blast(0.5, 110, 1.0), S::tone(60, 30, 0.5, 0.5, 0.4)});
         }},
        {"tank_lob_fire",
         [] {
             return S::mix({S::noise(0.2, 0.6, 0.1), S::tone(220, 70, 0.25, 0.5, 0.6)});
         }},
        {"tank_shell_explode", [] { return blast(0.6, 100, 0.95); }},
        {"tank_hit", [] { return clang(600, 0.2, 0.35); }},
        {"tank_alarm",
         [] {
             const Sound hi_lo =
                 S::concat({S::tone(900, 900, 0.1, 0.5, 0.3), S::tone(600, 600, 0.1, 0.5, 0.3)});
             return S::train(hi_lo, 3, 0.0);
         }},
        {"tank_explode",
         [] {
             return S::mix({blast(1.2, 80, 1.0), S::tone(200, 60, 0.3, 0.5, 0.3)});
         }},
        {"tank_enter",
         [] {
             return S::concat({knock(200, 180, 0.06, 0.5), S::tone(50, 90, 0.35, 0.3, 0.5)});
         }},
        {"tank_exit",
         [] {
             return S::concat({S::tone(90, 50, 0.25, 0.3, 0.4), knock(220, 200, 0.06, 0.5)});
         }},
        {"tank_crush",
         [] {
             return S::mix({S::noise(0.3, 0.9, 0.15), S::tone(150, 60, 0.25, 0.5, 0.5),
                            S::train(S::noise(0.03, 0.6, 0.6), 4, 0.04)});
         }},
        {"tank_jump",
         [] {
             return S::mix({S::tone(120, 260, 0.15, 0.5, 0.45), S::noise(0.1, 0.4, 0.2)});
         }},
    };
}

}  // namespace tarvik
