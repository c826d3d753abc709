// Rng: the engine's repeatable random numbers. PCG32 (XSH RR, 64-bit state, selectable stream)
// with our own mappings to ranges and reals, so a seed gives the same sequence on every
// platform and compiler. Never std::*_distribution, whose output differs between libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace tarvik {

class Rng {
public:
    /// The stream whose increment is PCG's customary default.
    static constexpr uint64_t DEFAULT_STREAM = 0x6d1f1ce5ca5cadedull;

    /// Everything needed to resume a sequence exactly (snapshots, replays).
    struct State {
        uint64_t state = 0;
        uint64_t inc = 1;  ///< always odd
        constexpr bool operator==(const State&) const = default;
    };

    Rng() : Rng(0) {}
    explicit Rng(uint64_t seed, uint64_t stream = DEFAULT_STREAM) { set_seed(seed, stream); }

    /// Restarts the sequence; same as PCG's reference seeding (initstate, initseq).
    void set_seed(uint64_t seed, uint64_t stream = DEFAULT_STREAM);
    State get_state() const { return {_state, _inc}; }
    /// Resumes from a saved state; an even increment is made odd, as PCG requires.
    void set_state(State state) {
        _state = state.state;
        _inc = state.inc | 1u;
    }

    /// The next raw 32 bits.
    uint32_t randi();
    /// Uniform in [lo, hi], both included, without modulo bias; inverted bounds are swapped.
    int64_t randi_range(int64_t lo, int64_t hi);
    /// Uniform in [0, 1) with 24 bits of resolution (every value is exact in a float).
    float randf();
    /// Uniform between `from` and `to` (from included).
    float randf_range(float from, float to);
    /// Normally distributed with the given mean and standard deviation.
    float randfn(float mean = 0.0f, float deviation = 1.0f);

    /// A uniformly chosen element, or nullptr when `items` is empty.
    template <class Container>
    auto pick(Container& items) -> decltype(&*std::begin(items)) {
        const size_t n = std::size(items);
        if (n == 0) return nullptr;
        auto it = std::begin(items);
        std::advance(it, static_cast<std::ptrdiff_t>(index_below(n)));
        return &*it;
    }
    /// Fisher-Yates shuffle of a random-access container.
    template <class Container>
    void shuffle(Container& items) {
        for (size_t i = std::size(items); i > 1; --i) {
            using std::swap;
            swap(items[i - 1], items[index_below(i)]);
        }
    }

private:
    /// Uniform in [0, n) for n >= 1.
    uint64_t index_below(uint64_t n);
    uint64_t below_64(uint64_t bound);
    double rand_unit_double();

    uint64_t _state = 0;
    uint64_t _inc = 1;
};

}  // namespace tarvik
