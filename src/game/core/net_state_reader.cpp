/*
 * Copies values out of a Dictionary into variables the caller owns, one key per call. The read
 * overloads find the entry, check its type and assign once the checks pass; a failed read adds the
 * key to one shared string instead. Callers therefore set their defaults first, make their reads,
 * and look at rejected() last.
 */
#include "game/core/net_state_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvik {

const Variant* NetStateReader::_entry(const char* key, VariantType type) {
    const Variant* entry = _state.find(key);
    if (entry == nullptr || !entry->is(type)) {
        reject(key);
        return nullptr;
    }
    return entry;
}

void NetStateReader::reject(std::string_view key) {
    // The separator goes in front of later keys, so rejecting a and then b gives "a, b".
    if (!_rejected.empty()) _rejected += ", ";
    _rejected += key;
}

void NetStateReader::read(const char* key, Vector2& value) {
    const Variant* entry = _entry(key, VariantType::VECTOR2);
    if (entry == nullptr) return;
    const Vector2 v = entry->to_vector2();
    // Both coordinates are checked on a copy, so (3, NaN) leaves value whole instead of half
    // written.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        reject(key);
        return;
    }
    value = v;
}

void NetStateReader::read(const char* key, bool& value) {
    if (const Variant* entry = _entry(key, VariantType::BOOL)) value = entry->to_bool();
}

void NetStateReader::read(const char* key, std::string& value) {
    if (const Variant* entry = _entry(key, VariantType::STRING)) value = entry->as_string();
}

void NetStateReader::read(const char* key, int64_t& value) {
    if (const Variant* entry = _entry(key, VariantType::INT)) value = entry->to_int();
}

void NetStateReader::read(const char* key, int& value) {
    const Variant* entry = _entry(key, VariantType::INT);
    if (entry == nullptr) return;
    constexpr int64_t LOW = std::numeric_limits<int>::min();
    constexpr int64_t HIGH = std::numeric_limits<int>::max();
    // Clamping comes before the narrowing cast: 4294967296 becomes 2147483647, where a bare cast
    // would give 0. A clamped entry is not rejected.
    value = static_cast<int>(std::clamp(entry->to_int(), LOW, HIGH));
}

void NetStateReader::read(const char* key, uint32_t& value) {
    if (const Variant* entry = _entry(key, VariantType::INT)) {
        // The cast wraps modulo 2^32, so -1 becomes 0xFFFFFFFF.
        value = static_cast<uint32_t>(entry->to_int());
    }
}

void NetStateReader::read(const char* key, double& value) {
    const Variant* entry = _state.find(key);
    // _entry accepts a single type, while integers and reals both pass here, so the lookup is made
    // directly.
    if (entry == nullptr || !entry->is_number() || !std::isfinite(entry->to_float())) {
        reject(key);
        return;
    }
    value = entry->to_float();
}

void NetStateReader::read(const char* key, Dictionary& value) {
    if (const Variant* entry = _entry(key, VariantType::DICTIONARY)) {
        value = entry->as_dictionary();
    }
}

}  // namespace tarvik
