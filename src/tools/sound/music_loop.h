// MusicLoop: the placeholder music. Each track is four bars of a triangle bass, a square lead
// on a 16-step pattern drawn from the track's seed, a kick on beats one and three and a hat on
// the off-steps, over one chord root per bar. The loop is exactly four bars long, so its end
// meets its start on the beat.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tools/sound/synth.h"

namespace tarvik {

struct MusicTrack {
    std::string_view key;
    double tempo_bpm;
    int root_note;                   ///< MIDI note of the first bar's chord root
    std::array<int, 4> bar_offsets;  ///< semitones above the root, one per bar
    uint64_t seed;
};

class MusicLoop {
public:
    /// Every looping track, in writing order.
    static constexpr std::array<MusicTrack, 8> TRACKS = {{
        {"menu", 112, 45, {0, 5, 3, 7}, 1},
        {"level1", 132, 45, {0, 3, 5, 3}, 3},
        {"level2", 138, 40, {0, 1, 0, 5}, 4},
        {"level3", 146, 42, {0, 5, 6, 7}, 5},
        {"level1_boss", 156, 45, {0, 1, 0, 6}, 6},
        {"level2_boss", 160, 40, {0, 6, 5, 1}, 7},
        {"level3_boss", 166, 42, {0, 1, 6, 5}, 8},
        {"miniboss", 150, 38, {0, 3, 1, 3}, 9},
    }};
    /// Seconds over which the loop's last samples fade out and its first fade in, so the jump
    /// from the end back to the start meets silence on both sides instead of a click.
    static constexpr double SEAM = 0.004;

    static Sound render(const MusicTrack& track);
};

}  // namespace tarvik
