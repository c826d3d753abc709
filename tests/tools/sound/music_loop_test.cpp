#include "tools/sound/music_loop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvik {
namespace {

TEST(MusicLoop, EveryTrackIsFourBarsOfFourBeatsWithinFullScale) {
    for (const MusicTrack& track : MusicLoop::TRACKS) {
        const Sound loop = MusicLoop::render(track);
        EXPECT_EQ(static_cast<int64_t>(loop.size()), Synth::length(60.0 / track.tempo_bpm * 16.0))
            << track.key;
        for (const float sample : loop) ASSERT_LE(std::abs(sample), 1.0f) << track.key;
    }
    EXPECT_EQ(MusicLoop::render(MusicLoop::TRACKS[0]).size(), 189000u) << "menu, 112 bpm";
}

TEST(MusicLoop, TheSeamFromTheEndBackToTheStartDoesNotClick) {
    for (const MusicTrack& track : MusicLoop::TRACKS) {
        const Sound loop = MusicLoop::render(track);
        ASSERT_GT(loop.size(), 1000u);
        // Both ends sit at silence and reach it gradually: without the fade the bass alone
        // would jump by a third of full scale where the end meets the start.
        EXPECT_EQ(loop.front(), 0.0f) << track.key;
        EXPECT_EQ(loop.back(), 0.0f) << track.key;
        const auto seam = static_cast<size_t>(Synth::length(MusicLoop::SEAM));
        for (size_t i = 0; i < seam; ++i) {
            const double ramp = static_cast<double>(i) / static_cast<double>(seam);
            ASSERT_LE(std::abs(loop[i]), ramp + 1e-6) << track.key << " head " << i;
            ASSERT_LE(std::abs(loop[loop.size() - 1 - i]), ramp + 1e-6)
                << track.key << " tail " << i;
        }
        // The fade is short: a few milliseconds in, the music is at full level again.
        double level = 0.0;
        for (size_t i = 200; i < 1200; ++i)
            level = std::max(level, static_cast<double>(std::abs(loop[i])));
        EXPECT_GT(level, 0.2) << track.key;
    }
}

TEST(MusicLoop, ATrackIsFixedByItsSeed) {
    const MusicTrack menu = MusicLoop::TRACKS[0];
    EXPECT_EQ(MusicLoop::render(menu), MusicLoop::render(menu));
    MusicTrack reseeded = menu;
    reseeded.seed = 2;
    EXPECT_NE(MusicLoop::render(reseeded), MusicLoop::render(menu));
}

}  // namespace
}  // namespace tarvik
