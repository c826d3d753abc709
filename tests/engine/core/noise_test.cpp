/*
 * Checks the 1D and 2D noise fields for what callers build on: the same seed gives the same
 * values, results stay within [-1, 1], neighbouring points stay close, and unusable coordinates
 * give zero. Fractal noise, which combines octaves of the plain noise, is held to the same range.
 */
#include "engine/core/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvik {
namespace {

TEST(Noise, SameSeedSameFieldOtherSeedOtherField) {
    const Noise a(1234);
    const Noise b(1234);
    const Noise c(1235);
    int differing = 0;
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i) * 0.37f - 20.0f;
        const float y = static_cast<float>(i) * 0.11f + 3.0f;
        ASSERT_EQ(a.noise_2d(x, y), b.noise_2d(x, y));
        ASSERT_EQ(a.noise_1d(x), b.noise_1d(x));
        if (a.noise_2d(x, y) != c.noise_2d(x, y)) ++differing;
    }
    // Some samples may coincide between seeds, so more than 150 of 200 must differ, not all of
    // them.
    EXPECT_GT(differing, 150);
}

// Guards the permutation (through Rng) and the arithmetic: peers that share a seed must
// produce these exact numbers.
TEST(Noise, ValuesArePinned) {
    const Noise noise(42);
    struct Case {
        float x, y;
        float value_2d;
        float value_1d;
    };
    const Case cases[] = {
        {0.5f, 0.5f, -0.307156503f, -0.124980472f},
        {3.7f, -1.2f, 0.544611752f, 0.143816888f},
        {-10.25f, 8.5f, 0.452931046f, -0.66452384f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(noise.noise_2d(c.x, c.y), c.value_2d) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(noise.noise_1d(c.x), c.value_1d) << c.x;
    }
}

TEST(Noise, StaysInRangeAndUsesIt) {
    const Noise noise(7);
    // Each extreme starts at the opposite end of the range, so the first sample replaces it.
    float low = 1.0f, high = -1.0f, low_1d = 1.0f, high_1d = -1.0f;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            const float v =
                noise.noise_2d(static_cast<float>(i) * 0.173f, static_cast<float>(j) * 0.173f);
            ASSERT_GE(v, -1.0f);
            ASSERT_LE(v, 1.0f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        const float w = noise.noise_1d(static_cast<float>(i) * 0.0731f);
        ASSERT_GE(w, -1.0f);
        ASSERT_LE(w, 1.0f);
        low_1d = std::min(low_1d, w);
        high_1d = std::max(high_1d, w);
    }
    // The range checks alone would pass for a field that is zero everywhere. These bounds also
    // catch a scale factor that is too small.
    EXPECT_LT(low, -0.6f);
    EXPECT_GT(high, 0.6f);
    EXPECT_LT(low_1d, -0.4f);
    EXPECT_GT(high_1d, 0.4f);
}

TEST(Noise, IsContinuousAndZeroOnTheLattice) {
    const Noise noise(3);
    // A step of 0.001 may change the value by less than 0.05, so a jump at a cell border fails the
    // test even though both sides are in range.
    for (float x = -5.0f; x < 5.0f; x += 0.01f) {
        ASSERT_LT(std::fabs(noise.noise_2d(x, 1.3f) - noise.noise_2d(x + 0.001f, 1.3f)), 0.05f)
            << x;
        ASSERT_LT(std::fabs(noise.noise_1d(x) - noise.noise_1d(x + 0.001f)), 0.05f) << x;
    }
    // Simplex noise is zero at every lattice point.
    EXPECT_EQ(noise.noise_1d(4.0f), 0.0f);
    EXPECT_EQ(noise.noise_2d(0.0f, 0.0f), 0.0f);
}

TEST(Noise, FractalStaysInRangeAndOutOfRangeInputGivesZero) {
    const Noise noise(9);
    // Six octaves added up without rescaling could leave [-1, 1], which is what the loop below
    // looks for.
    const FractalSettings settings{6, 2.0f, 0.6f};
    for (int i = 0; i < 2000; ++i) {
        const float x = static_cast<float>(i) * 0.05f;
        const float v = noise.fractal_2d(x, x * 0.5f, settings);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        const float w = noise.fractal_1d(x, settings);
        ASSERT_GE(w, -1.0f);
        ASSERT_LE(w, 1.0f);
    }
    // With a single octave the fractal has to equal the plain noise exactly, so no tolerance is
    // used.
    EXPECT_EQ(noise.fractal_1d(0.3f, {1, 2.0f, 0.5f}), noise.noise_1d(0.3f));
    EXPECT_EQ(noise.fractal_1d(0.3f, {0, 2.0f, 0.5f}),
              noise.noise_1d(0.3f));  // clamped to one octave
    // NaN, infinity and a coordinate as large as 1e12 return 0 instead of reaching the conversion
    // to lattice cells.
    EXPECT_EQ(noise.noise_2d(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.0f);
    EXPECT_EQ(noise.noise_1d(1e12f), 0.0f);
    EXPECT_EQ(noise.noise_1d(std::numeric_limits<float>::infinity()), 0.0f);
}

}  // namespace
}  // namespace tarvik
