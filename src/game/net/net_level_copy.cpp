/*
 * Takes a client's level from the scene order to a frozen, numbered puppet, then keeps the
 * numbering in step as entities come and go. The path is change_scene(), catch_level() while the
 * scene enters the world, and prepare() on the level that was caught; spawn() and despawn() work
 * on the result. The registry is the shared state: ids resolve through it, and removals by the
 * server and nodes leaving by themselves both end in the `forgotten` callback. clear() must come
 * before another level can be caught.
 */
#include "game/net/net_level_copy.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/level/level.h"
#include "game/net/event_relay.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_level_adapter.h"
#include "game/player/player.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

NetLevelCopy::NetLevelCopy(Node& owner) : _owner(owner) {}

// A scene change still waiting for the loader survives this, as do the checksum and the count of
// the last prepare().
void NetLevelCopy::clear() {
    _catching = false;
    level = nullptr;
    registry.clear();
}

// --- loading ---------------------------------------------------------------------------------

void NetLevelCopy::change_scene(const std::string& scene) {
    // A newer order replaces one that still waits; only the latest scene is loaded.
    _pending_scene = scene;
    change_scene_when_free();
}

void NetLevelCopy::change_scene_when_free() {
    if (_pending_scene.empty()) return;
    SceneLoader* loader = Services::of(_owner).scene_loader();
    if (loader != nullptr && loader->is_busy()) return;
    // The order is taken out before the change starts, so the next frame's call does not repeat
    // it.
    const std::string path = std::move(_pending_scene);
    _pending_scene.clear();
    if (loader != nullptr) {
        loader->change_scene(path);
    } else if (SceneGraph* g = _owner.graph()) {
        g->change_scene_to_file(path);
    }
}

void NetLevelCopy::catch_level(Node& node, std::function<void(Level&)> ready) {
    if (level || _catching) return;
    auto* caught = dynamic_cast<Level*>(&node);
    const SceneGraph* g = _owner.graph();
    if (caught == nullptr || g == nullptr || node.parent() != g->root()) return;
    // Stays set after the level is ready, until clear(), so a second Level entering the root is
    // ignored.
    _catching = true;
    const Ref<Level> ref(caught);
    // The handler needs its own connection id to disconnect itself, but the id exists only once
    // connect() returns; the shared cell lets it be filled in afterwards.
    auto connection = std::make_shared<ConnectionId>(0);
    *connection = caught->ready_signal.connect(
        [ref, connection, ready = std::move(ready)] {
            Level* done = ref.get();
            if (done == nullptr) return;
            done->ready_signal.disconnect(*connection);
            ready(*done);
        },
        &_owner);
}

void NetLevelCopy::prepare(Level& caught, const Node* own_player) {
    level = &caught;
    // Frozen until START: nothing of it may run before the server's world does.
    caught.set_process_mode(ProcessMode::DISABLED);
    std::vector<Player*> players;
    for (const Ref<Player>& p : caught.players) players.push_back(p.get());
    // Numbering comes before puppeting, which looks up each node's id to tell entities from other
    // nodes.
    registry.scan(caught, players, NetLevelAdapter::ui_scene_paths(caught));
    registered = static_cast<int>(registry.size());
    // Taken before any run-time spawn or removal changes the registry, so it describes the level
    // as loaded.
    _checksum = registry.checksum();
    NetLevelAdapter::puppet_level(caught, registry, own_player);
    for (const NetRegistry::Entry* entry : registry.entries()) {
        if (Node* node = entry->node.get()) _watch_leaving(entry->id, *node);
    }
}

void NetLevelCopy::_watch_leaving(int id, Node& node) {
    const Ref<Node> ref(&node);
    auto connection = std::make_shared<ConnectionId>(0);
    *connection = node.tree_exiting.connect(
        [this, id, ref, connection] {
            Node* gone = ref.get();
            if (gone == nullptr) return;
            gone->tree_exiting.disconnect(*connection);
            // The id may already be dropped or name another node. After despawn(), for example,
            // the registry no longer holds it when the freed node leaves, so `forgotten` is not
            // called a second time.
            if (registry.node_of(id) != gone) return;
            registry.remove(id);
            _forget(id);
        },
        &_owner);
}

void NetLevelCopy::_forget(int64_t id) {
    if (forgotten) forgotten(id);
}

// --- run-time entities -----------------------------------------------------------------------

void NetLevelCopy::spawn(const NetEventList::Spawn& spawn) {
    Level* root = level.get();
    if (root == nullptr || registry.has(static_cast<int>(spawn.id))) return;
    // Only an entity made of the game's 2D nodes may enter the level; a level inside the level
    // or a scene of another kind would bring its own logic along.
    if (!NetAllowList::is_scene_of(spawn.scene, "Transformable") ||
        NetAllowList::is_scene_of(spawn.scene, "Level")) {
        Log::warning("NetLevelCopy: refused the spawn of %s: not an entity scene",
                     spawn.scene.c_str());
        return;
    }
    const std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>(spawn.scene);
    std::unique_ptr<Node> instance = asset ? asset->create() : nullptr;
    if (!instance) return;
    // Each value is wrapped in a one-element array because decode_args() works on lists. A
    // property that does not decode to exactly one value is skipped, and the entity still spawns
    // without it.
    for (const auto& [key, value] : spawn.props) {
        Array decoded;
        if (EventRelay::decode_args(Array{value}, registry, decoded) && decoded.size() == 1) {
            instance->set(key.as_string(), decoded[0]);
        }
    }
    Node* parent = root;
    if (!spawn.parent.empty() && spawn.parent != ".") {
        // A parent path that names no node falls back to the level root.
        if (Node* named = root->get_node(spawn.parent)) parent = named;
    }
    // Disabled before it joins the tree, so that its logic does not get a tick before it is
    // puppeted.
    instance->set_process_mode(ProcessMode::DISABLED);
    if (auto* placed = dynamic_cast<Transformable*>(instance.get())) {
        const auto* space = dynamic_cast<const Transformable*>(parent);
        // The position arrives in world space: under an unrotated, unscaled parent at (100, 50), a
        // spawn at (130, 50) is placed at local (30, 0).
        placed->set_position(space != nullptr ? space->to_local(spawn.position) : spawn.position);
    }
    Node* node = parent->add_child(std::move(instance));
    NetRegistry::Entry* entry = registry.add_with_id(static_cast<int>(spawn.id), *node);
    // The registry refused the node, and an unnumbered entity could be neither posed nor removed
    // by id, so it is freed again.
    if (entry == nullptr) {
        node->queue_free();
        return;
    }
    NetLevelAdapter::puppet_entity(*node, entry->tracks);
    _watch_leaving(entry->id, *node);
}

void NetLevelCopy::despawn(int64_t id) {
    // Looked up before the removal, after which the id no longer leads to the node.
    Node* node = node_of(id);
    registry.remove(static_cast<int>(id));
    _forget(id);
    // The players belong to the level for its whole life; a removal never takes one.
    if (node != nullptr && dynamic_cast<Player*>(node) == nullptr) node->queue_free();
}

Node* NetLevelCopy::node_of(int64_t id) const {
    // Checked before narrowing to int: 4294967301 would otherwise wrap to 5 and name an unrelated
    // node.
    if (id < 0 || id > NetProtocol::MAX_ID) return nullptr;
    return registry.node_of(static_cast<int>(id));
}

}  // namespace tarvik
