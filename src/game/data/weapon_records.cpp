/*
 * Lists the weapon records in the two packaged folders and loads a path only if it is on that
 * list. The list is built afresh on each call, so a lookup costs two folder listings and a sort.
 */
#include "game/data/weapon_records.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "game/data/weapon_data.h"

namespace tarvik {

namespace {

constexpr const char* RECORD_EXTENSION = ".json";

}  // namespace

std::vector<std::string> WeaponRecords::known_paths() {
    std::vector<std::string> paths;
    for (const char* folder : {WEAPONS_FOLDER, BOSSES_FOLDER}) {
        for (const std::string& file : ResourceLoader::list(folder)) {
            if (!file.ends_with(RECORD_EXTENSION)) continue;
            // Known paths carry no extension: "shotgun.json" loses five characters and becomes
            // "resources/weapons/shotgun".
            const std::string stem =
                file.substr(0, file.size() - std::string_view(RECORD_EXTENSION).size());
            paths.push_back(std::string(folder) + "/" + stem);
        }
    }
    // The binary search in is_known() needs the whole list in order, and the folders are visited
    // with weapons first although "resources/bosses" sorts before them.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool WeaponRecords::is_known(std::string_view path) {
    const std::vector<std::string> paths = known_paths();
    // The match is on the exact text, so a different spelling of a known path is refused.
    return std::binary_search(paths.begin(), paths.end(), path);
}

std::shared_ptr<WeaponData> WeaponRecords::find(std::string_view path) {
    if (!is_known(path)) {
        Log::error("WeaponRecords: '%s' is not a weapon record",
                   ResourcePath::printable(path).c_str());
        return nullptr;
    }
    return ResourceLoader::load_record<WeaponData>(path);
}

}  // namespace tarvik
