// LevelCatalog: the one list of playable levels, read afresh on every call from the level records
// in resources/levels: their campaign order, the developer test level, the unlock test, and the
// two ways into a level (a new run, or the next level of the same run).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/scene/scene_fwd.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class LevelCatalog {
public:
    static constexpr const char* LEVELS_DIR = "resources/levels";
    static constexpr const char* TEST_LEVEL_ID = "test";

    LevelCatalog() = delete;

    /// The records sorted by index; the test level last, and only with `include_test`.
    static std::vector<std::shared_ptr<LevelData>> all_levels(
        bool include_test = Platform::is_debug_build());
    /// The record with that id (the test level too, in every build); null for none.
    static std::shared_ptr<LevelData> find(std::string_view level_id);
    /// The test level always; another when the save has unlocked its index.
    static bool is_unlocked(const Node* context, const LevelData& data);

    /// A fresh run (score, lives and grenades anew), then the level's scene. False, with an
    /// error line and nothing changed, when the level has no scene to load.
    static bool start_new_run(const Node* context, const LevelData& data);
    /// The level's scene, keeping the run.
    static bool continue_run(const Node* context, const LevelData& data);
    /// The furthest unlocked level of all_levels() that is not the test level; the first of
    /// the list when none is; null for an empty list.
    static std::shared_ptr<LevelData> furthest_unlocked(
        const Node* context, bool include_test = Platform::is_debug_build());

private:
    static bool _change_to(const Node* context, const LevelData& data);
};

}  // namespace tarvik
