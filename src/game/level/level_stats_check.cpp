/*
 * Checks the statistics field by field and returns the first problem found, so later fields may be
 * wrong as well. A missing key is read as an empty Variant and fails the type test like a wrong
 * value.
 */
#include "game/level/level_stats_check.h"

#include <cmath>
#include <cstdint>

#include "game/level/level_records.h"

namespace tarvik {

namespace {

// Far beyond any real run, but small enough that a stored value stays exact.
constexpr int64_t MAX_COUNT = 1000000000;
constexpr double MAX_TIME = 1.0e7;
constexpr const char* RANKS[] = {"S", "A", "B", "C", "D"};

bool is_number(const Variant& v) {
    return v.is(VariantType::INT) || v.is(VariantType::FLOAT);
}

std::string check_count(const Dictionary& stats, const char* key) {
    const Variant v = stats.get(key, Variant());
    // A count must be stored as an integer: 3.0 is refused here, although check_real takes both
    // kinds of number.
    if (!v.is(VariantType::INT)) return std::string(key) + " is not a whole number";
    if (v.to_int() < 0 || v.to_int() > MAX_COUNT) return std::string(key) + " is out of range";
    return {};
}

std::string check_real(const Dictionary& stats, const char* key, double high) {
    const Variant v = stats.get(key, Variant());
    if (!is_number(v)) return std::string(key) + " is not a number";
    const double x = v.to_float();
    // The finite test is needed because NaN compares false against both bounds and would otherwise
    // pass.
    if (!std::isfinite(x) || x < 0.0 || x > high) return std::string(key) + " is out of range";
    return {};
}

}  // namespace

std::string LevelStatsCheck::problem(const Dictionary& stats) {
    const Variant id = stats.get("level_id", Variant());
    if (!id.is(VariantType::STRING) || !LevelRecords::is_known(id.as_string())) {
        return "unknown level id";
    }
    for (const char* key : {"score", "hostages", "hostages_total", "enemies_killed"}) {
        if (std::string p = check_count(stats, key); !p.empty()) return p;
    }
    // Accuracy is a fraction: 0.85 passes, 85 is out of range.
    if (std::string p = check_real(stats, "accuracy", 1.0); !p.empty()) return p;
    if (std::string p = check_real(stats, "time", MAX_TIME); !p.empty()) return p;
    const Variant rank = stats.get("rank", Variant());
    if (rank.is(VariantType::STRING)) {
        for (const char* r : RANKS) {
            // The match is exact, so a lowercase "s" is refused.
            if (rank.as_string() == r) return {};
        }
    }
    return "rank is not one of S, A, B, C, D";
}

}  // namespace tarvik
