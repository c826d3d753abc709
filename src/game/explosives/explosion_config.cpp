/*
 * Takes a blast from the pools and passes the spawner's values on to it if it accepts them.
 */
#include "game/explosives/explosion_config.h"

#include "engine/resource/scene_asset.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

Node* ExplosionConfig::spawn(const Node* context, const std::shared_ptr<SceneAsset>& scene,
                             Vector2 position, double radius, int damage, Damage::Team team,
                             bool harmful) {
    Pools* pools = Services::of(context).pools();
    if (scene == nullptr || pools == nullptr) return nullptr;
    Node* node = pools->spawn(scene, position);
    // This run-time cast goes sideways from Node to an unrelated base; it yields null for a null
    // node as well as for one that takes no configuration.
    if (auto* blast = dynamic_cast<ExplosionConfig*>(node)) {
        blast->configure(radius, damage, team, harmful);
    }
    return node;
}

}  // namespace tarvik
