#include "engine/core/rng.h"

#include <cmath>

// Fused multiply-adds would round differently from separate steps; keep the arithmetic below
// identical on targets where the compiler could otherwise fuse them. GCC does not fuse in
// ISO C++ mode, which the build uses.
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace tarvik {

namespace {

constexpr uint64_t PCG_MULTIPLIER = 6364136223846793005ull;

// ln(x) from +, *, / and frexp only, which IEEE 754 makes identical everywhere; library log()
// may differ in its last bit between C libraries.
double portable_log(double x) {
    constexpr double LN2 = 0.69314718055994530942;
    constexpr double SQRT_HALF = 0.70710678118654752440;
    int exponent = 0;
    double m = std::frexp(x, &exponent);
    if (m < SQRT_HALF) {
        m *= 2.0;
        exponent -= 1;
    }
    // ln(m) = 2 atanh(s) with |s| < 0.172: eleven odd terms reach double precision.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double term = s;
    double sum = 0.0;
    for (int k = 0; k < 11; ++k) {
        sum += term / static_cast<double>(2 * k + 1);
        term *= s2;
    }
    return 2.0 * sum + static_cast<double>(exponent) * LN2;
}

}  // namespace

void Rng::set_seed(uint64_t seed, uint64_t stream) {
    _state = 0;
    _inc = (stream << 1u) | 1u;
    randi();
    _state += seed;
    randi();
}

uint32_t Rng::randi() {
    const uint64_t old = _state;
    _state = old * PCG_MULTIPLIER + _inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

uint64_t Rng::below_64(uint64_t bound) {
    // Values below `threshold` would make some results one draw likelier; skip them.
    const uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const uint64_t r = (static_cast<uint64_t>(randi()) << 32) | randi();
        if (r >= threshold) return r % bound;
    }
}

uint64_t Rng::index_below(uint64_t n) {
    if (n <= 1) return 0;
    if (n > UINT32_MAX) return below_64(n);
    const auto bound = static_cast<uint32_t>(n);
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = randi();
        if (r >= threshold) return r % bound;
    }
}

int64_t Rng::randi_range(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    uint64_t offset = 0;
    if (span == UINT64_MAX) {
        offset = (static_cast<uint64_t>(randi()) << 32) | randi();
    } else {
        offset = index_below(span + 1);
    }
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + offset);
}

float Rng::randf() {
    return static_cast<float>(randi() >> 8) * (1.0f / 16777216.0f);
}

float Rng::randf_range(float from, float to) {
    return from + (to - from) * randf();
}

double Rng::rand_unit_double() {
    const uint64_t high = randi() >> 5;  // 27 bits
    const uint64_t low = randi() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

float Rng::randfn(float mean, float deviation) {
    // Marsaglia's polar method: no sine or cosine, and sqrt is exact by IEEE 754.
    double u = 0.0;
    double s = 0.0;
    do {
        u = 2.0 * rand_unit_double() - 1.0;
        const double v = 2.0 * rand_unit_double() - 1.0;
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    const double z = u * std::sqrt(-2.0 * portable_log(s) / s);
    return static_cast<float>(static_cast<double>(mean) + static_cast<double>(deviation) * z);
}

}  // namespace tarvik
