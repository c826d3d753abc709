/*
 * Turns an entry of a spawn list into a scene path by comparing it with the fixed id list first,
 * so an unlisted word never becomes part of a path.
 */
#include "game/enemies/enemy_kinds.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resource/resource_path.h"

namespace tarvik {

namespace {

constexpr std::string_view SCENE_FOLDER = "scenes/enemies/";

}  // namespace

bool EnemyKinds::is_known(std::string_view id) {
    return std::any_of(IDS.begin(), IDS.end(), [id](const char* known) { return id == known; });
}

std::string EnemyKinds::scene_path(std::string_view id) {
    if (!is_known(id)) return {};
    return std::string(SCENE_FOLDER) + std::string(id) + "/" + std::string(id);
}

std::string EnemyKinds::resolve(std::string_view entry) {
    if (is_known(entry)) return scene_path(entry);
    // An entry shorter than the folder name yields a shorter prefix and simply fails the
    // comparison.
    if (entry.substr(0, SCENE_FOLDER.size()) == SCENE_FOLDER && ResourcePath::is_valid(entry)) {
        return std::string(entry);
    }
    Log::error("EnemyKinds: '%s' is neither an enemy id nor an enemy scene",
               ResourcePath::printable(entry).c_str());
    return {};
}

}  // namespace tarvik
