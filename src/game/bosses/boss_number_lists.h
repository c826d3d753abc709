// The bosses' per-phase tables and thresholds as properties: lists of numbers travel as arrays
// of numbers, as the engine's point and colour lists do. Included before a boss class binds
// such a list.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/variant_cast.h"

namespace tarvik {

template <>
struct VariantCast<std::vector<double>> {
    static constexpr VariantType type = VariantType::ARRAY;
    static std::vector<double> to(const Variant& v) {
        std::vector<double> out;
        for (const Variant& e : v.to_array()) out.push_back(e.to_float());
        return out;
    }
    static Variant from(const std::vector<double>& v) {
        Array out;
        out.reserve(v.size());
        for (double d : v) out.emplace_back(d);
        return out;
    }
};

template <>
struct VariantCast<std::vector<int>> {
    static constexpr VariantType type = VariantType::ARRAY;
    static std::vector<int> to(const Variant& v) {
        std::vector<int> out;
        for (const Variant& e : v.to_array()) out.push_back(static_cast<int>(e.to_int()));
        return out;
    }
    static Variant from(const std::vector<int>& v) {
        Array out;
        out.reserve(v.size());
        for (int i : v) out.emplace_back(static_cast<int64_t>(i));
        return out;
    }
};

}  // namespace tarvik
