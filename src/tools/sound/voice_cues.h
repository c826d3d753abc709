// VoiceCues: the spoken cues the speech tool renders, one a key (its file is
// "voice/<key>.wav"): each weapon's announcement in the words of its English name, the freed
// hostage's thanks and a fleeing soldier's cry. The "GO" cue is synthesised with the effects.
#pragma once

#include <array>
#include <string_view>

namespace tarvik {

struct VoiceCue {
    std::string_view key;
    std::string_view words;
};

class VoiceCues {
public:
    static constexpr std::array<VoiceCue, 10> CUES = {{
        {"heavy_machine_gun", "Heavy machine gun!"},
        {"shotgun", "Shotgun!"},
        {"spread_gun", "Spread gun!"},
        {"flamethrower", "Flamethrower!"},
        {"laser", "Laser!"},
        {"rocket_launcher", "Rocket launcher!"},
        {"bouncer", "Bouncer!"},
        {"disc", "Disc launcher!"},
        {"thank_you", "Thank you!"},
        {"enemy_panic", "Retreat!"},
    }};
};

}  // namespace tarvik
