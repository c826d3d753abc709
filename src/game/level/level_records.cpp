/*
 * Reads the levels folder afresh on each call, so the known ids follow its contents, and builds a
 * path only after the id was found there.
 */
#include "game/level/level_records.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "game/data/level_data.h"

namespace tarvik {

namespace {

constexpr std::string_view RECORD_EXTENSION = ".json";

}  // namespace

std::vector<std::string> LevelRecords::known_ids() {
    std::vector<std::string> ids;
    for (const std::string& name : ResourceLoader::list(LevelData::FOLDER)) {
        // A file named just ".json" is dropped, as its id would be empty; "cave.json" gives
        // "cave".
        if (name.size() <= RECORD_EXTENSION.size() || !name.ends_with(RECORD_EXTENSION)) continue;
        ids.push_back(name.substr(0, name.size() - RECORD_EXTENSION.size()));
    }
    // is_known searches this list by halves, which needs it sorted.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool LevelRecords::is_known(std::string_view id) {
    if (id.empty()) return false;
    const std::vector<std::string> ids = known_ids();
    return std::binary_search(ids.begin(), ids.end(), id);
}

std::shared_ptr<LevelData> LevelRecords::load(std::string_view id, const char* who) {
    if (!is_known(id)) {
        // A string_view need not end in a null character, so its length is passed along.
        Log::warning("%s: unknown level id '%.*s', skipped", who, static_cast<int>(id.size()),
                     id.data());
        return nullptr;
    }
    const std::string path = std::string(LevelData::FOLDER) + "/" + std::string(id);
    return ResourceLoader::load_record<LevelData>(path);
}

}  // namespace tarvik
