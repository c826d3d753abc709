#include "tools/sound/core_sfx.h"

namespace tarvik {
namespace {

using S = Synth;

Sound beep_pair(double first, double second) {
    return S::concat(
        {S::tone(first, first, 0.05, 0.25, 0.5), S::tone(second, second, 0.08, 0.25, 0.5)});
}

}  // namespace

SfxRecipes CoreSfx::recipes() {
    return {
        {"ui_move", [] { return S::tone(880, 880, 0.035, 0.25, 0.5); }},
        {"ui_confirm", [] { return beep_pair(660, 990); }},
        {"ui_back", [] { return beep_pair(660, 440); }},
        {"rank_reveal", [] { return S::tone(220, 880, 0.25, 0.5, 0.6); }},
        {"new_record",
         [] {
             return S::jingle({84, 88, 91, 96}, 0.07, 0.3);
         }},
        {"pistol_fire",
         [] {
             return S::mix({S::noise(0.09, 0.7, 0.35), S::tone(520, 140, 0.08, 0.5, 0.5)});
         }},
        {"enemy_rifle_fire",
         [] {
             return S::mix({S::noise(0.11, 0.6, 0.25), S::tone(380, 110, 0.1, 0.5, 0.45)});
         }},
        {"heavy_machine_gun_fire",
         [] {
             return S::mix({S::noise(0.07, 0.8, 0.4), S::tone(300, 90, 0.06, 0.5, 0.5)});
         }},
        {"shotgun_fire",
         [] {
             return S::mix({S::noise(0.3, 0.9, 0.12), S::tone(200, 50, 0.22, 0.5, 0.6)});
         }},
        {"rocket_launcher_fire",
         [] {
             return S::mix({S::noise(0.45, 0.5, 0.06), S::tone(120, 420, 0.35, 0.5, 0.35)});
         }},
        {"flamethrower_fire", [] { return S::noise(0.25, 0.5, 0.04); }},
        {"grenade_throw", [] { return S::tone(260, 520, 0.12, 0.5, 0.3); }},
        {"laser_fire", [] { return S::tone(1800, 300, 0.18, 0.5, 0.45); }},
        {"explosion",
         [] {
             return S::mix({S::noise(0.8, 1.0, 0.03), S::tone(90, 30, 0.6, 0.5, 0.8)});
         }},
        {"explosion_small",
         [] {
             return S::mix({S::noise(0.45, 0.8, 0.05), S::tone(130, 45, 0.35, 0.5, 0.6)});
         }},
        {"explosion_medium",
         [] {
             return S::mix({S::noise(0.65, 0.9, 0.04), S::tone(105, 35, 0.5, 0.5, 0.7)});
         }},
        {"explosion_big",
         [] {
             return S::mix({S::noise(1.4, 1.0, 0.02), S::tone(70, 22, 1.1, 0.5, 0.9)});
         }},
        {"player_jump", [] { return S::tone(300, 600, 0.09, 0.5, 0.35); }},
        {"player_death", [] { return S::tone(600, 80, 0.6, 0.5, 0.5); }},
        {"enemy_hit",
         [] {
             return S::mix({S::noise(0.04, 0.5, 0.5), S::tone(240, 200, 0.04, 0.5, 0.4)});
         }},
        {"enemy_alert",
         [] {
             return S::concat(
                 {S::tone(1200, 1200, 0.04, 0.25, 0.35), S::tone(1500, 1500, 0.06, 0.25, 0.35)});
         }},
        {"enemy_death", [] { return S::tone(420, 120, 0.25, 0.5, 0.45); }},
        {"enemy_death_burn",
         [] {
             return S::mix({S::noise(0.5, 0.4, 0.05), S::tone(500, 200, 0.4, 0.5, 0.3)});
         }},
        {"enemy_death_explode",
         [] {
             return S::mix({S::noise(0.5, 0.9, 0.04), S::tone(150, 40, 0.4, 0.5, 0.6)});
         }},
    };
}

}  // namespace tarvik
