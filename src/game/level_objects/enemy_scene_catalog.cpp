#include "game/level_objects/enemy_scene_catalog.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/enemies/enemy_kinds.h"

namespace tarvik {

namespace {

// Keyed by known ids and by the unknown ids already reported; both sets are small.
std::map<std::string, std::shared_ptr<SceneAsset>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<SceneAsset>, std::less<>> answers;
    return answers;
}

}  // namespace

bool EnemySceneCatalog::is_known(std::string_view id) {
    return EnemyKinds::is_known(id);
}

std::string EnemySceneCatalog::scene_path(std::string_view id) {
    if (!is_known(id)) return {};
    const std::string name(id);
    const std::string in_folder = "scenes/enemies/" + name + "/" + name;
    return ResourceLoader::exists(in_folder) ? in_folder : std::string();
}

std::shared_ptr<SceneAsset> EnemySceneCatalog::resolve(std::string_view id) {
    auto& answers = cache();
    if (auto it = answers.find(id); it != answers.end()) return it->second;
    if (!is_known(id)) {
        Log::error("EnemySceneCatalog: unknown enemy id '%.*s', nothing spawned",
                   static_cast<int>(id.size()), id.data());
        answers.emplace(std::string(id), nullptr);
        return nullptr;
    }
    const std::string path = scene_path(id);
    std::shared_ptr<SceneAsset> scene;
    if (path.empty() && id != FALLBACK_ID) {
        Log::warning("[EnemySceneCatalog] no scene for '%.*s' yet, using '%s'",
                     static_cast<int>(id.size()), id.data(), FALLBACK_ID);
        scene = resolve(FALLBACK_ID);
    } else if (!path.empty()) {
        scene = ResourceLoader::load_as<SceneAsset>(path);
    }
    answers.emplace(std::string(id), scene);
    return scene;
}

void EnemySceneCatalog::clear_cache() {
    cache().clear();
}

}  // namespace tarvik
