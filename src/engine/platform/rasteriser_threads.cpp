/*
 * Picks a thread count for the software rasteriser from the CPU count, the screen size and the
 * player's own setting.
 */
#include "engine/platform/rasteriser_threads.h"

#include <algorithm>

namespace tarvik {

std::optional<int> RasteriserThreads::choose(int cpus, long long screen_pixels,
                                             const char* player_setting) {
    if (player_setting || cpus < 2) return std::nullopt;
    const long long pixels = std::max(screen_pixels, 0LL);
    // Rounds up: 2560x1440 is 3686400 pixels, about 1.78 screenfuls, so two threads.
    const long long screenfuls = pixels / PIXELS_PER_THREAD + (pixels % PIXELS_PER_THREAD != 0);
    return static_cast<int>(std::clamp(screenfuls, 1LL, static_cast<long long>(cpus)));
}

}  // namespace tarvik
