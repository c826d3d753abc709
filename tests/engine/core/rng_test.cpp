/*
 * Pins the random generator at two levels: the raw 32-bit output for given seeds and streams, and
 * the mappings that turn it into ranges, reals and normals. Other tests check the distributions
 * statistically, the saving and restoring of state, and shuffle and pick. All generators are
 * seeded with constants, so a run gives the same result each time.
 */
#include "engine/core/rng.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tarvik {
namespace {

// These sequences are what peers, replays and level seeds depend on: a change here breaks
// every saved seed, so the values are pinned rather than recomputed.
TEST(Rng, MatchesTheReferencePcg32Sequence) {
    // PCG32's reference demo: initstate 42, initseq 54.
    Rng rng(42, 54);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (const uint32_t e : expected) EXPECT_EQ(rng.randi(), e);
}

TEST(Rng, DefaultStreamSequencesArePinned) {
    struct Case {
        uint64_t seed;
        std::array<uint32_t, 4> first;
    };
    const Case cases[] = {
        {0, {0xcecf5e73u, 0x5e40274au, 0x604debceu, 0xcb667dd6u}},
        {1, {0xe4bf023du, 0x2efd7419u, 0xa32b6dafu, 0x007e5d44u}},
        {12345, {0x2747ce80u, 0xf4ca7b11u, 0x56bfd1beu, 0xf04efa42u}},
    };
    for (const Case& c : cases) {
        Rng rng(c.seed);
        for (const uint32_t e : c.first) EXPECT_EQ(rng.randi(), e) << "seed " << c.seed;
    }
}

TEST(Rng, MappingsArePinned) {
    // Each mapping starts from its own generator with the same seed, so a change in how many draws
    // one of them uses does not shift the values pinned for the others.
    Rng ranges(7);
    const int64_t expected_range[] = {4, -3, 3, -1, 2, 4, 5, 2, 4, 4};
    for (const int64_t e : expected_range) EXPECT_EQ(ranges.randi_range(-3, 5), e);

    Rng reals(7);
    const float expected_real[] = {0.414345324f, 0.44778651f, 0.49348861f, 0.910275161f,
                                   0.181795835f};
    for (const float e : expected_real) EXPECT_EQ(reals.randf(), e);

    Rng normals(7);
    const float expected_normal[] = {-2.64672089f, -0.579096258f, -0.336046696f, 0.129495323f,
                                     -1.46196592f};
    for (const float e : expected_normal) EXPECT_EQ(normals.randfn(), e);

    Rng wide(7);
    // The full range holds 2^64 values, a count that wraps to 0 in uint64_t, so it needs handling
    // apart from ordinary spans.
    EXPECT_EQ(wide.randi_range(INT64_MIN, INT64_MAX), -1580049841287716080);
    Rng forty_bits(7);
    // The span exceeds 32 bits, so one randi() result could not reach all of it.
    EXPECT_EQ(forty_bits.randi_range(0, int64_t{1} << 40), 44865949831);
}

TEST(Rng, RangesAreInclusiveUnbiasedAndToleratesSwappedBounds) {
    Rng rng(3);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        // The bounds are passed high first on purpose; the result must still lie in 1 to 6, both
        // ends included.
        const int64_t v = rng.randi_range(6, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++counts[static_cast<size_t>(v - 1)];
    }
    // Each face expects 10000; 5 sigma is about 456.
    for (const int c : counts) EXPECT_NEAR(c, 10000, 460);
    EXPECT_EQ(rng.randi_range(9, 9), 9);
}

TEST(Rng, RealsStayInTheirRanges) {
    Rng rng(11);
    double sum = 0.0;
    double sum_squares = 0.0;
    constexpr int N = 20000;
    for (int i = 0; i < N; ++i) {
        const float f = rng.randf();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const float r = rng.randf_range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LT(r, 3.0f);
        const double n = rng.randfn(10.0f, 2.0f);
        sum += n;
        sum_squares += n * n;
    }
    const double mean = sum / N;
    // Variance is the mean of the squares minus the square of the mean: for mean 10 and deviation
    // 2 that is 104 - 100 = 4.
    const double deviation = std::sqrt(sum_squares / N - mean * mean);
    // The standard error of the mean is 2 / sqrt(20000), about 0.014, so 0.05 leaves room for more
    // than three of them.
    EXPECT_NEAR(mean, 10.0, 0.05);
    EXPECT_NEAR(deviation, 2.0, 0.05);
}

TEST(Rng, SavedStateResumesTheSameSequence) {
    Rng rng(5, 9);
    // One draw moves the state off its starting point, so restoring cannot pass by merely seeding
    // again.
    rng.randi();
    const Rng::State saved = rng.get_state();
    const uint32_t a = rng.randi();
    const float b = rng.randf();
    Rng other;
    other.set_state(saved);
    EXPECT_EQ(other.get_state(), saved);
    EXPECT_EQ(other.randi(), a);
    EXPECT_EQ(other.randf(), b);
    // Different streams from the same seed diverge.
    EXPECT_NE(Rng(5, 9).randi(), Rng(5, 10).randi());
}

TEST(Rng, PickAndShuffleAreDeterministicPermutations) {
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    Rng a(21);
    Rng b(21);
    std::vector<int> first = items;
    std::vector<int> second = items;
    a.shuffle(first);
    b.shuffle(second);
    EXPECT_EQ(first, second);
    // A shuffle may legally return the original order; this holds for the chosen seed. Sorting
    // below then shows that no element was lost or doubled.
    EXPECT_NE(first, items);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, items);

    std::vector<int> empty;
    // pick returns a pointer into the container, and null when there is nothing to point to.
    EXPECT_EQ(a.pick(empty), nullptr);
    const int* picked = a.pick(items);
    ASSERT_NE(picked, nullptr);
    EXPECT_GE(*picked, 1);
    EXPECT_LE(*picked, 8);
}

}  // namespace
}  // namespace tarvik
