#include "engine/platform/rasteriser_threads.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace tarvik {
namespace {

constexpr long long SCREEN_1080P = 1920LL * 1080LL;
constexpr long long SCREEN_1440P = 2560LL * 1440LL;
constexpr long long SCREEN_4K = 3840LL * 2160LL;

TEST(RasteriserThreads, OneThreadPerScreenfulWithinTheCpus) {
    struct Case {
        int cpus;
        long long screen_pixels;
        std::optional<int> expected;
    };
    const Case cases[] = {
        // A laptop's or a 1080p screen: one thread draws the frame in time.
        {15, 1366LL * 768LL, 1},
        {15, SCREEN_1080P, 1},
        {2, SCREEN_1080P, 1},
        // Just past a screenful needs a second thread.
        {15, SCREEN_1080P + 1, 2},
        {15, SCREEN_1440P, 2},
        {15, SCREEN_4K, 4},
        // Never more threads than CPUs.
        {2, SCREEN_4K, 2},
        {3, 8LL * SCREEN_4K, 3},
        {64, LLONG_MAX, 64},
        // No screen known (none reported, or a headless display): one thread.
        {8, 0, 1},
        {8, -1, 1},
        // One CPU, or a count unknown: the driver already draws on the calling thread.
        {1, SCREEN_4K, std::nullopt},
        {0, SCREEN_1080P, std::nullopt},
        {-1, SCREEN_1080P, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cpus << " CPUs, " << c.screen_pixels << " pixels");
        EXPECT_EQ(RasteriserThreads::choose(c.cpus, c.screen_pixels, nullptr), c.expected);
    }
}

TEST(RasteriserThreads, ThePlayersOwnSettingStands) {
    for (const char* setting : {"4", "0", "", "many"}) {
        SCOPED_TRACE(setting);
        EXPECT_EQ(RasteriserThreads::choose(15, SCREEN_1080P, setting), std::nullopt);
        EXPECT_EQ(RasteriserThreads::choose(15, SCREEN_4K, setting), std::nullopt);
    }
}

}  // namespace
}  // namespace tarvik
