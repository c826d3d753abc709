/*
 * Reads the level records from their folder, puts them in campaign order and opens a chosen
 * level's scene. It keeps no state: find() and furthest_unlocked() both go through all_levels(),
 * which lists and loads again each time. The two ways into a level check for a scene first and
 * then share _change_to(); only start_new_run() resets the game state in between.
 */
#include "game/menus/level_catalog.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "game/data/level_data.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"

namespace tarvik {

namespace {
constexpr std::string_view RECORD_EXTENSION = ".json";

bool has_scene(const LevelData& data) {
    if (ResourceLoader::exists(data.scene_path)) return true;
    Log::error("LevelCatalog: level %s has no scene to load (%s)", data.id.c_str(),
               data.scene_path.empty() ? "none given" : data.scene_path.c_str());
    return false;
}

}  // namespace

std::vector<std::shared_ptr<LevelData>> LevelCatalog::all_levels(bool include_test) {
    std::vector<std::shared_ptr<LevelData>> levels;
    std::shared_ptr<LevelData> test;
    for (const std::string& name : ResourceLoader::list(LEVELS_DIR)) {
        // A file named just ".json" would leave an empty stem. Otherwise the extension is cut off,
        // so first.json is loaded as resources/levels/first.
        if (name.size() <= RECORD_EXTENSION.size() || !name.ends_with(RECORD_EXTENSION)) continue;
        const std::string stem = name.substr(0, name.size() - RECORD_EXTENSION.size());
        auto record = std::dynamic_pointer_cast<LevelData>(
            ResourceLoader::load(std::string(LEVELS_DIR) + "/" + stem));
        // Null for a record that failed to load or is of another type; the rest of the list is
        // still used.
        if (!record) continue;
        if (record->id == TEST_LEVEL_ID) {
            test = record;  // of several, the last listed
        } else {
            levels.push_back(record);
        }
    }
    // Stable, so levels with the same index keep the order in which they were listed. The test
    // level is held apart, so its own index has no effect.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a->index < b->index; });
    if (include_test && test) levels.push_back(test);
    return levels;
}

std::shared_ptr<LevelData> LevelCatalog::find(std::string_view level_id) {
    if (level_id.empty()) return nullptr;
    // Asks for the test level explicitly, since the default argument depends on the build. If two
    // levels share an id, the earlier one in campaign order is returned.
    for (const auto& record : all_levels(true)) {
        if (record->id == level_id) return record;
    }
    return nullptr;
}

bool LevelCatalog::is_unlocked(const Node* context, const LevelData& data) {
    if (data.id == TEST_LEVEL_ID) return true;
    const SaveManager* save = Services::of(context).save_manager();
    // Without a save only the first mission is open, as with a fresh one.
    return save != nullptr ? save->is_level_unlocked(data.index) : data.index == 0;
}

std::shared_ptr<LevelData> LevelCatalog::furthest_unlocked(const Node* context, bool include_test) {
    const auto levels = all_levels(include_test);
    std::shared_ptr<LevelData> target;
    for (const auto& record : levels) {
        // The list ascends, so the last match is the furthest. A locked level does not end the
        // search: with 0, 1 and 3 open, 3 is chosen.
        if (record->id != TEST_LEVEL_ID && is_unlocked(context, *record)) target = record;
    }
    // The fallback may be the test level, when the list holds nothing else.
    if (!target && !levels.empty()) target = levels.front();
    return target;
}

bool LevelCatalog::start_new_run(const Node* context, const LevelData& data) {
    // Checked before new_game(), or a level without a scene would wipe the current run and then
    // fail to open.
    if (!has_scene(data)) return false;
    if (GameState* state = Services::of(context).game_state()) state->new_game();
    return _change_to(context, data);
}

bool LevelCatalog::continue_run(const Node* context, const LevelData& data) {
    if (!has_scene(data)) return false;
    return _change_to(context, data);
}

bool LevelCatalog::_change_to(const Node* context, const LevelData& data) {
    SceneLoader* loader = Services::of(context).scene_loader();
    if (loader == nullptr) {
        Log::error("LevelCatalog: no scene loader to open %s", data.scene_path.c_str());
        return false;
    }
    loader->change_scene(data.scene_path);
    // True means that the change was handed to the loader, not that the scene has finished
    // loading.
    return true;
}

}  // namespace tarvik
