// LevelData: the packaged record of one level (identity, campaign order, scene, music, hostage
// count, rank thresholds, successor). Loaded by path and shared; the game never writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/resource/resource.h"

namespace tarvik {

class LevelData : public Resource {
    TARVIK_CLASS(LevelData, Resource)

public:
    /// The folder that holds every level record.
    static constexpr const char* FOLDER = "resources/levels";

    LevelData() = default;
    static void bind(ClassBuilder<LevelData>& b);

    /// Identity across saves, rooms and mission texts; "test" marks the test level.
    std::string id = "test";
    /// Place in the campaign, from 0; finishing a level unlocks index + 1.
    int index = 0;
    std::string display_name = "LEVEL_TEST";
    std::string scene_path;
    std::string music_key;
    std::string boss_music_key;
    int hostage_count = 0;
    /// Team scores for the ranks S, A, B and C, in that order.
    std::vector<int32_t> rank_thresholds = {50000, 30000, 15000, 5000};
    /// Id of the level offered after this one; empty for none.
    std::string next_level_id;

private:
    Array _thresholds_array() const;
    void _set_thresholds_array(const Array& values);
};

}  // namespace tarvik
