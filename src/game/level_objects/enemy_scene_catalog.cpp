/*
 * Maps enemy ids to loaded scenes and remembers each answer. resolve() looks in the cache first,
 * then asks scene_path() for an existing file, and falls back to the soldier's scene when there is
 * none. The cache is one map shared by all callers, with no locking of its own.
 */
#include "game/level_objects/enemy_scene_catalog.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "engine/resource/scene_asset.h"
#include "game/enemies/enemy_kinds.h"

namespace tarvik {

namespace {

// Keyed by every id asked for, known or not, so each stand-in is reported once per run.
std::map<std::string, std::shared_ptr<SceneAsset>, std::less<>>& cache() {
    // The transparent std::less<> lets resolve() search with a string_view without building a
    // string first.
    static std::map<std::string, std::shared_ptr<SceneAsset>, std::less<>> answers;
    return answers;
}

}  // namespace

bool EnemySceneCatalog::is_known(std::string_view id) {
    return EnemyKinds::is_known(id);
}

std::string EnemySceneCatalog::scene_path(std::string_view id) {
    // Only a known id ever becomes part of a path.
    if (!is_known(id)) return {};
    const std::string name(id);
    // The order matters: a scene in a folder of its own wins over a flat one of the same name.
    for (std::string path : {"scenes/enemies/" + name + "/" + name, "scenes/enemies/" + name}) {
        if (ResourceLoader::exists(path)) return path;
    }
    return {};
}

std::shared_ptr<SceneAsset> EnemySceneCatalog::resolve(std::string_view id) {
    auto& answers = cache();
    if (auto it = answers.find(id); it != answers.end()) return it->second;
    const std::string path = scene_path(id);
    std::shared_ptr<SceneAsset> scene;
    // The fallback id is excluded here, otherwise a missing soldier scene would make resolve()
    // call itself without end.
    if (path.empty() && id != FALLBACK_ID) {
        Log::warning("[EnemySceneCatalog] no scene for '%s' yet, using '%s'",
                     ResourcePath::printable(id).c_str(), FALLBACK_ID);
        scene = resolve(FALLBACK_ID);
    } else if (!path.empty()) {
        scene = ResourceLoader::load_as<SceneAsset>(path);
    }
    // A null result is stored as well, so it is not tried again until clear_cache().
    answers.emplace(std::string(id), scene);
    return scene;
}

void EnemySceneCatalog::clear_cache() {
    cache().clear();
}

}  // namespace tarvik
