// Pools: hands out nodes made from a scene (shots, flashes, casings, explosions, debris,
// popups) and takes them back instead of destroying them. Each pool is keyed by the scene's
// resource path. Pooled nodes live as children of this service, so their positions are world
// positions; an inactive node is hidden and does not run.
//
// Taking and giving back are both settled at the end of the frame: a node taken is attached
// and activated then (after the caller set it up), a node given back is then deactivated and
// pushed on its free list. So a node never sits in a free list twice, and one taken and given
// back in the same frame never runs.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/resource/resource_fwd.h"
#include "game/services/service.h"

namespace tarvik {

class Pools : public Service {
    TARVIK_CLASS(Pools, Service)

public:
    /// Metadata every pooled node carries: its pool key (text) and whether it is active.
    static constexpr const char* KEY_META = "_pool_key";
    static constexpr const char* ACTIVE_META = "_pool_active";

    Pools();
    ~Pools() override;

    /// Creates `count` inactive nodes of the scene now, ready for later spawns.
    void prewarm(std::string_view scene, int count);
    void prewarm(const std::shared_ptr<SceneAsset>& scene, int count);
    /// Prewarms the scene the first time it is asked in this world only, however many
    /// weapons share it.
    void prewarm_once(const std::shared_ptr<SceneAsset>& scene, int count);
    /// A node of the scene at a world position, returned at once for the caller to set up: it
    /// is already in this world (under the pools, inactive, so it sees the world's role and
    /// services) and becomes active at the end of the frame. Null when the scene cannot be
    /// loaded. A scene without a path cannot be keyed: its node is made fresh, waits outside
    /// the tree until then, and is freed when given back.
    Node* spawn(std::string_view scene, Vector2 position = {});
    Node* spawn(const std::shared_ptr<SceneAsset>& scene, Vector2 position = {});
    /// spawn where the process draws; on the room server null, and nothing is made.
    Node* spawn_visual(std::string_view scene, Vector2 position = {});
    Node* spawn_visual(const std::shared_ptr<SceneAsset>& scene, Vector2 position = {});
    /// Gives a node back. A node that is not pooled is freed at the end of the frame; null and
    /// nodes already given back are ignored.
    void release(Node* node);
    /// Gives a node back to the running pools, else (no pools) frees it at the end of the
    /// frame; a node outside the tree is then left to its holder. Null is ignored.
    static void give_back(Node* node);
    /// The node is pooled and taken (not given back).
    static bool is_active(const Node* node);
    /// Gives back every pooled node, attached or about to be.
    void release_all();

    /// Nodes waiting in the scene's free list (for tests and the bench).
    size_t free_count(std::string_view scene_path) const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    std::unique_ptr<Node> _create(const SceneAsset& scene) const;
    /// Moves a node made by spawn out of the waiting list and under this node.
    void _adopt(Node* node);
    void _attach(const Ref<Node>& node);
    void _detach(const Ref<Node>& node);
    static void _activate(Node& node);
    static void _deactivate(Node& node);
    static bool _is_pooled(const Node& node);

    std::map<std::string, std::vector<Ref<Node>>, std::less<>> _free;
    std::set<std::string, std::less<>> _prewarmed;
    /// Nodes made by spawn that have no parent yet; they join this node at the end of the
    /// frame.
    std::vector<std::unique_ptr<Node>> _waiting;
};

}  // namespace tarvik
