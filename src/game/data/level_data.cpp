/*
 * Registers the level record's fields by name and converts the rank thresholds between their typed
 * vector and the generic Array the property system takes. Scores go out as a copy, and come back
 * through a setter that tests each element before the field is replaced.
 */
#include "game/data/level_data.h"

#include <limits>

#include "engine/core/log.h"

namespace tarvik {

void LevelData::bind(ClassBuilder<LevelData>& b) {
    b.property("id", &LevelData::id)
        .property("index", &LevelData::index)
        .property("display_name", &LevelData::display_name)
        .property("scene_path", &LevelData::scene_path)
        .property("music_key", &LevelData::music_key)
        .property("boss_music_key", &LevelData::boss_music_key)
        .property("hostage_count", &LevelData::hostage_count)
        .property("rank_thresholds", &LevelData::_thresholds_array,
                  &LevelData::_set_thresholds_array)
        .property("next_level_id", &LevelData::next_level_id);
}

Array LevelData::_thresholds_array() const {
    Array out;
    out.reserve(rank_thresholds.size());
    for (int32_t t : rank_thresholds) out.emplace_back(t);
    return out;
}

void LevelData::_set_thresholds_array(const Array& values) {
    // Built apart from the field, which is replaced as a whole at the end; an empty array
    // therefore clears the thresholds, defaults included.
    std::vector<int32_t> thresholds;
    for (const Variant& v : values) {
        const int64_t n = v.to_int();
        // The range is tested in 64 bits, before the cast: 3000000000 is refused here instead of
        // changing value.
        if (!v.is_number() || n < std::numeric_limits<int32_t>::min() ||
            n > std::numeric_limits<int32_t>::max()) {
            Log::warning("LevelData: %s: rank threshold is not a 32-bit integer, ignored",
                         path().c_str());
            // Skipping leaves no gap: 50000, a text, 15000 is stored as 50000, 15000, so later
            // scores move up one rank.
            continue;
        }
        thresholds.push_back(static_cast<int32_t>(n));
    }
    rank_thresholds = std::move(thresholds);
}

}  // namespace tarvik
