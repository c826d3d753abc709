// How many threads the game asks of Mesa's software rasteriser (llvmpipe), the GL driver of
// machines without a working GPU driver. It reads LP_NUM_THREADS when the GL library starts and
// otherwise starts one thread per CPU. Waking them all for each of a frame's scenes costs far
// more CPU than they save on the game's small picture: on fifteen CPUs a level frame costs nearly
// twice the CPU with the driver's count as with one thread, and one thread still draws it in a
// fraction of a frame. The picture is the same at any count. What does grow with the screen is
// the whole-factor scale-up into the window, so a large screen keeps a thread per screenful.
#pragma once

#include <optional>

namespace tarvik {

struct RasteriserThreads {
    /// The variable the driver reads; other drivers ignore it.
    static constexpr const char* VARIABLE = "LP_NUM_THREADS";
    /// Window pixels one thread scales up and shows well within a 60 Hz frame (a 1080p screen's).
    static constexpr long long PIXELS_PER_THREAD = 1920LL * 1080LL;

    /// The count to set, or nothing to leave the driver's own choice: when the player has set
    /// the variable (`player_setting` is its value, null when unset; an empty one is theirs too),
    /// and on one CPU or an unknown number (below 1), where the driver draws on the calling
    /// thread anyway. Otherwise one thread per PIXELS_PER_THREAD of the largest screen's pixels
    /// (a window maximised there shows that many), at least one and at most one per CPU.
    static std::optional<int> choose(int cpus, long long screen_pixels, const char* player_setting);
};

}  // namespace tarvik
