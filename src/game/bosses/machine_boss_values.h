// MachineBossValues: the per-phase lists of a machine boss and its attacks (armour factors,
// speeds, shot counts). Scenes give them as number arrays; code reads the entry of a phase,
// clamped to the list, with a fallback for an empty list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/variant_cast.h"

namespace tarvik {

class MachineBossValues {
public:
    static std::vector<float> floats_of(const Variant& value) {
        return VariantCast<std::vector<float>>::to(value);
    }
    static std::vector<int> ints_of(const Variant& value) {
        return VariantCast<std::vector<int>>::to(value);
    }
    template <class T>
    static Variant variant_of(const std::vector<T>& values) {
        return VariantCast<std::vector<T>>::from(values);
    }
    /// The entry of `phase` (index phase - 1, clamped to the list); `fallback` for none.
    template <class T>
    static T for_phase(const std::vector<T>& values, int phase, T fallback) {
        if (values.empty()) return fallback;
        const int last = static_cast<int>(values.size()) - 1;
        return values[static_cast<size_t>(std::clamp(phase - 1, 0, last))];
    }
};

}  // namespace tarvik
