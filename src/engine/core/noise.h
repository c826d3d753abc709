// Noise: seeded simplex noise in 1D and 2D, with values in [-1, 1], plus fractal sums of
// octaves. The same seed gives the same field on every platform (the permutation comes from
// our Rng), so peers can grow the same terrain or camera shake from a shared seed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvik {

/// Octave settings for fractal noise.
struct FractalSettings {
    int octaves = 4;          ///< summed layers, clamped to 1..16
    float lacunarity = 2.0f;  ///< frequency multiplier from one octave to the next
    float gain = 0.5f;        ///< amplitude multiplier from one octave to the next
};

class Noise {
public:
    explicit Noise(uint64_t seed = 0) { set_seed(seed); }

    void set_seed(uint64_t seed);
    uint64_t seed() const { return _seed; }

    /// Simplex noise, one feature per unit of input. Inputs beyond +-1e9 (or NaN) give 0.
    float noise_1d(float x) const;
    float noise_2d(float x, float y) const;
    /// Sum of octaves normalised by the total amplitude, so the result stays in [-1, 1].
    float fractal_1d(float x, const FractalSettings& settings = {}) const;
    float fractal_2d(float x, float y, const FractalSettings& settings = {}) const;

private:
    uint8_t hash(int64_t i) const { return _perm[static_cast<size_t>(i & 255)]; }
    uint8_t hash(int64_t i, int64_t j) const { return hash(hash(i) + j); }

    uint64_t _seed = 0;
    std::array<uint8_t, 256> _perm{};
};

}  // namespace tarvik
