#include "tools/sound/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarvik {
namespace {

/// Sample indices where a pulse wave flips from -1 to +1: one per period.
std::vector<size_t> rising_edges(const Sound& sound) {
    std::vector<size_t> edges;
    for (size_t i = 1; i < sound.size(); ++i) {
        if (sound[i - 1] < 0.0f && sound[i] > 0.0f) edges.push_back(i);
    }
    return edges;
}

TEST(Synth, ToneStartsSilentRisesOverItsAttackAndFadesToItsEnd) {
    const Sound tone = Synth::tone(441, 441, 0.5, 0.5, 0.8);
    ASSERT_EQ(tone.size(), 11025u);
    EXPECT_EQ(tone[0], 0.0f);
    // 88.2 samples of attack: half way up at sample 44, full (less the fade) after it.
    const double t44 = 44.0 / 11025.0;
    EXPECT_NEAR(std::abs(tone[44]), 0.8 * (44.0 / 88.2) * (1.0 - t44), 1e-5);
    const double t100 = 100.0 / 11025.0;
    EXPECT_NEAR(std::abs(tone[100]), 0.8 * (1.0 - t100), 1e-5);
    EXPECT_NEAR(std::abs(tone[5512]), 0.8 * (1.0 - 5512.0 / 11025.0), 1e-5);
    EXPECT_LT(std::abs(tone.back()), 0.001f);
    for (const float sample : tone) EXPECT_LE(std::abs(sample), 0.8f);
}

TEST(Synth, ConstantToneKeepsItsPitchAndAGlideEndsAtItsLastFrequency) {
    // 441 Hz is exactly 50 samples per period.
    const std::vector<size_t> steady = rising_edges(Synth::tone(441, 441, 0.5, 0.5, 1.0));
    ASSERT_GT(steady.size(), 100u);
    for (size_t i = 1; i < steady.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(steady[i] - steady[i - 1]), 50.0, 1.0) << i;
    }
    // A glide from 220.5 Hz to 882 Hz: periods of 100 samples at the start, 25 at the end,
    // and the pitch half way is the geometric mean (441 Hz, 50 samples).
    const Sound glide = Synth::tone(220.5, 882, 1.0, 0.5, 1.0);
    const std::vector<size_t> edges = rising_edges(glide);
    ASSERT_GT(edges.size(), 10u);
    EXPECT_NEAR(static_cast<double>(edges[1] - edges[0]), 100.0, 3.0);
    EXPECT_NEAR(static_cast<double>(edges[edges.size() - 1] - edges[edges.size() - 2]), 25.0, 2.0);
    for (size_t i = 1; i < edges.size(); ++i) {
        if (edges[i] >= glide.size() / 2) {
            EXPECT_NEAR(static_cast<double>(edges[i] - edges[i - 1]), 50.0, 2.0);
            break;
        }
    }
}

TEST(Synth, DutyIsTheShareOfEachPeriodSpentHigh) {
    const Sound tone = Synth::tone(441, 441, 0.2, 0.25, 1.0);
    size_t high = 0, counted = 0;
    for (size_t i = 200; i < 4200; ++i, ++counted) high += tone[i] > 0.0f ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(high) / counted, 0.25, 0.02);
}

TEST(Synth, NoiseIsSeededByItsLength) {
    const Sound a = Synth::noise(0.2, 0.5, 0.3);
    const Sound louder = Synth::noise(0.2, 1.0, 0.3);
    ASSERT_EQ(a.size(), louder.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_FLOAT_EQ(louder[i], 2.0f * a[i]) << i;
    EXPECT_EQ(Synth::noise(0.2, 0.5, 0.3), a) << "the same call draws the same sequence";
    // Another length is another seed: the first samples already differ.
    const Sound other = Synth::noise(0.21, 0.5, 0.3);
    int same = 0;
    for (size_t i = 0; i < 50; ++i) same += other[i] == a[i] ? 1 : 0;
    EXPECT_LT(same, 5);
    // Smoothing changes the shape, not the draws: with no smoothing the noise stays silent.
    for (const float sample : Synth::noise(0.2, 0.5, 0.0)) EXPECT_EQ(sample, 0.0f);
}

TEST(Synth, NoiseGainGrowsAsTheSmoothingFallsAndItFadesAsASquare) {
    // smooth 1 follows each draw exactly: |sample| <= volume (1 - t)^2.
    const Sound raw = Synth::noise(0.1, 0.5, 1.0);
    for (size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / raw.size();
        EXPECT_LE(std::abs(raw[i]), 0.5 * (1 - t) * (1 - t) + 1e-6) << i;
    }
    // At 0.1 the makeup gain is capped at 5 (1 / 0.2), not 10.
    const Sound dark = Synth::noise(0.1, 1.0, 0.1);
    double peak = 0.0;
    for (const float sample : dark) peak = std::max(peak, static_cast<double>(std::abs(sample)));
    EXPECT_LE(peak, 5.0);
    EXPECT_GT(peak, 0.5);
}

TEST(Synth, MixIsAsLongAsTheLongestPartAndConcatAsLongAsAllParts) {
    const Sound a(10, 0.25f), b(4, 0.5f), empty;
    struct Case {
        Sound got;
        size_t length;
    };
    const Case cases[] = {
        {Synth::mix({a, b}), 10},        {Synth::mix({b, a}), 10},
        {Synth::mix({empty, b}), 4},     {Synth::mix({}), 0},
        {Synth::concat({a, b, a}), 24},  {Synth::concat({empty, b}), 4},
        {Synth::train(b, 3, 0.001), 56},  // two gaps of 22 samples
        {Synth::silence(0.01), 220},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.size(), c.length);
    const Sound mixed = Synth::mix({a, b});
    EXPECT_FLOAT_EQ(mixed[3], 0.75f) << "overlapping samples add";
    EXPECT_FLOAT_EQ(mixed[4], 0.25f) << "a shorter part simply ends";
    const Sound joined = Synth::concat({b, a});
    EXPECT_FLOAT_EQ(joined[3], 0.5f);
    EXPECT_FLOAT_EQ(joined[4], 0.25f);
}

TEST(Synth, ZeroLengthBlocksAreEmpty) {
    EXPECT_TRUE(Synth::tone(440, 880, 0.0, 0.5, 1.0).empty());
    EXPECT_TRUE(Synth::noise(0.0, 1.0, 0.5).empty());
    EXPECT_TRUE(Synth::noise(-1.0, 1.0, 0.5).empty());
    EXPECT_TRUE(Synth::jingle({}, 0.1, 0.2).empty());
}

TEST(Synth, JingleNotesAreStepsLongButTheLastAndMidiFollowsEqualTemperament) {
    EXPECT_DOUBLE_EQ(Synth::midi(69), 440.0);
    EXPECT_NEAR(Synth::midi(60), 261.6256, 1e-4);
    EXPECT_DOUBLE_EQ(Synth::midi(81), 880.0);
    EXPECT_EQ(Synth::jingle({60, 64, 67}, 0.1, 0.5).size(), 2u * 2205u + 11025u);
    EXPECT_EQ(Synth::voice_go().size(), 7717u);
}

TEST(Synth, ReverseTurnsAFadeIntoASwell) {
    const Sound swell = Synth::reverse(Synth::tone(440, 440, 0.2, 0.5, 1.0));
    EXPECT_LT(std::abs(swell.front()), 0.01f);
    EXPECT_EQ(swell.back(), 0.0f);
    EXPECT_GT(std::abs(swell[swell.size() - 200]), 0.9f);
}

}  // namespace
}  // namespace tarvik
