// MachineBossValues: the per-phase lists of a machine boss and its attacks (armour factors,
// speeds, shot counts). Scenes give them as number arrays; code reads the entry of a phase,
// clamped to the list, with a fallback for an empty list.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/variant.h"

namespace tarvik {

class MachineBossValues {
public:
    static std::vector<float> floats_of(const Variant& value) {
        std::vector<float> out;
        for (const Variant& entry : value.to_array())
            out.push_back(static_cast<float>(entry.to_float()));
        return out;
    }
    static std::vector<int> ints_of(const Variant& value) {
        std::vector<int> out;
        for (const Variant& entry : value.to_array())
            out.push_back(static_cast<int>(entry.to_int()));
        return out;
    }
    template <class T>
    static Variant variant_of(const std::vector<T>& values) {
        Array out;
        out.reserve(values.size());
        for (T v : values) {
            if constexpr (std::is_floating_point_v<T>) {
                out.emplace_back(static_cast<double>(v));
            } else {
                out.emplace_back(static_cast<int64_t>(v));
            }
        }
        return out;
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
