/*
 * Computes smooth pseudo-random values in -1..1 for a point on a line or plane. set_seed()
 * shuffles the table _perm; noise_1d() and noise_2d() hash the lattice corners around the point
 * and add up their fading gradients, and the fractal methods sum such samples at several
 * frequencies. On Clang, multiply-add fusing is turned off so that it cannot alter the rounding.
 */
#include "engine/core/noise.h"

#include <cmath>

#include "engine/core/rng.h"

#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace tarvik {

namespace {

// Beyond this the fractional part of a float is gone and the lattice index would not fit.
constexpr float INPUT_LIMIT = 1e9f;
constexpr int MAX_OCTAVES = 16;

// Skew and unskew factors of the 2D simplex grid: (sqrt(3) - 1) / 2 and (3 - sqrt(3)) / 6.
constexpr float SKEW_2D = 0.36602540378443864676f;
constexpr float UNSKEW_2D = 0.21132486540518711775f;
// Scales the sums so that their extremes reach about +-1.
constexpr float SCALE_1D = 0.395f;
constexpr float SCALE_2D = 70.0f;

struct Gradient {
    float x, y;
};
constexpr std::array<Gradient, 8> GRADIENTS_2D = {{
    {1.0f, 1.0f},
    {-1.0f, 1.0f},
    {1.0f, -1.0f},
    {-1.0f, -1.0f},
    {1.0f, 0.0f},
    {-1.0f, 0.0f},
    {0.0f, 1.0f},
    {0.0f, -1.0f},
}};

bool usable(float v) {
    return std::fabs(v) < INPUT_LIMIT;
}

float clamp_unit(float v) {
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}

float gradient_1d(uint8_t hash, float x) {
    const int h = hash & 15;
    float grad = 1.0f + static_cast<float>(h & 7);
    if ((h & 8) != 0) grad = -grad;
    return grad * x;
}

// A corner's influence ends where the squared distance reaches 0.5. At (0.5, 0) t is 0.25, and its
// fourth power weights the gradient by about 0.0039.
float corner_2d(uint8_t hash, float x, float y) {
    float t = 0.5f - x * x - y * y;
    if (t < 0.0f) return 0.0f;
    t *= t;
    const Gradient g = GRADIENTS_2D[hash & 7];
    return t * t * (g.x * x + g.y * y);
}

template <class Sample>
float fractal(const FractalSettings& settings, Sample sample) {
    const int octaves = settings.octaves < 1
                            ? 1
                            : (settings.octaves > MAX_OCTAVES ? MAX_OCTAVES : settings.octaves);
    float frequency = 1.0f;
    float amplitude = 1.0f;
    float sum = 0.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += sample(frequency) * amplitude;
        // Absolute amplitudes keep the divisor positive under a negative gain. Three octaves at
        // gain 0.5 give 1 + 0.5 + 0.25 = 1.75. An octave pushed past INPUT_LIMIT adds 0 to sum but
        // still counts here.
        total += std::fabs(amplitude);
        frequency *= settings.lacunarity;
        amplitude *= settings.gain;
    }
    return total > 0.0f ? clamp_unit(sum / total) : 0.0f;
}

}  // namespace

void Noise::set_seed(uint64_t seed) {
    _seed = seed;
    // The table is reset first; shuffling its old contents would make the result depend on earlier
    // seeds.
    for (size_t i = 0; i < _perm.size(); ++i) _perm[i] = static_cast<uint8_t>(i);
    Rng rng(seed);
    rng.shuffle(_perm);
}

float Noise::noise_1d(float x) const {
    if (!usable(x)) return 0.0f;
    const float floor_x = std::floor(x);
    const auto i0 = static_cast<int64_t>(floor_x);
    const float x0 = x - floor_x;
    const float x1 = x0 - 1.0f;
    float t0 = 1.0f - x0 * x0;
    t0 *= t0;
    float t1 = 1.0f - x1 * x1;
    t1 *= t1;
    const float n0 = t0 * t0 * gradient_1d(hash(i0), x0);
    const float n1 = t1 * t1 * gradient_1d(hash(i0 + 1), x1);
    // Halfway between lattice points both weights are about 0.316, so slopes of 8 and -8 sum to
    // 2.53, which scales to just under 1. At an integer x the result is 0.
    return clamp_unit(SCALE_1D * (n0 + n1));
}

float Noise::noise_2d(float x, float y) const {
    if (!usable(x) || !usable(y)) return 0.0f;
    // Which simplex cell holds the point: skew to the square grid, then back.
    const float s = (x + y) * SKEW_2D;
    const float fi = std::floor(x + s);
    const float fj = std::floor(y + s);
    const float t = (fi + fj) * UNSKEW_2D;
    const float x0 = x - (fi - t);
    const float y0 = y - (fj - t);
    // The lower or upper triangle of the cell decides the middle corner.
    const int64_t i1 = x0 > y0 ? 1 : 0;
    const int64_t j1 = x0 > y0 ? 0 : 1;
    // One step along a grid axis also shifts both coordinates by UNSKEW_2D; the far corner is two
    // steps away, hence twice the factor. Point (1, 0.5) lies in cell (1, 1) with x0 = 0.423 and
    // y0 = -0.077, so its middle corner is (2, 1).
    const float x1 = x0 - static_cast<float>(i1) + UNSKEW_2D;
    const float y1 = y0 - static_cast<float>(j1) + UNSKEW_2D;
    const float x2 = x0 - 1.0f + 2.0f * UNSKEW_2D;
    const float y2 = y0 - 1.0f + 2.0f * UNSKEW_2D;
    const auto i = static_cast<int64_t>(fi);
    const auto j = static_cast<int64_t>(fj);
    const float n = corner_2d(hash(i, j), x0, y0) + corner_2d(hash(i + i1, j + j1), x1, y1) +
                    corner_2d(hash(i + 1, j + 1), x2, y2);
    return clamp_unit(SCALE_2D * n);
}

float Noise::fractal_1d(float x, const FractalSettings& settings) const {
    return fractal(settings, [&](float frequency) { return noise_1d(x * frequency); });
}

float Noise::fractal_2d(float x, float y, const FractalSettings& settings) const {
    // Octaves scale about the origin with no offset, so each samples 0 at (0, 0) whatever the
    // seed.
    return fractal(settings,
                   [&](float frequency) { return noise_2d(x * frequency, y * frequency); });
}

}  // namespace tarvik
