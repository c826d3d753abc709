// EnemySceneCatalog: the table from an enemy id ("soldier", "dog", ...) to its enemy scene,
// shared by the spawn zones, bosses that drop minions and the test bench. Ids come from scene
// files and the network, so only the known ids ever become a path; any id without a scene, an
// unknown one included, stands in with the soldier. Answers are kept for the whole run.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resource/resource_fwd.h"

namespace tarvik {

class EnemySceneCatalog {
public:
    static constexpr const char* FALLBACK_ID = "soldier";
    /// Whether `id` is one of EnemyKinds::IDS.
    static bool is_known(std::string_view id);
    /// "scenes/enemies/<id>/<id>" when that scene exists, else "scenes/enemies/<id>" when that
    /// one does, else "". Always "" for an id outside EnemyKinds::IDS.
    static std::string scene_path(std::string_view id);
    /// The id's enemy scene; for an id without one (unknown ids included) the soldier's, said
    /// once per id; null only when even the soldier has no scene.
    static std::shared_ptr<SceneAsset> resolve(std::string_view id);
    /// Forgets every answer (tests, and a data folder that changed).
    static void clear_cache();
};

}  // namespace tarvik
