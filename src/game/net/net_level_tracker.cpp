/*
 * Follows one level from the load request to its replacement through a chain of callbacks.
 * begin_load() arms a flag, and node_added() then puts each node through two checks: one looks for
 * the level root, which is scanned into the registry once it is ready, the other gives entity
 * roots that enter later a run-time id. Each registered node gets a tree_exiting watch whose
 * verdict falls in a deferred call, since a node that is merely moved exits the tree too. Results
 * go out through the listener, whose callbacks may each be empty.
 */
#include "game/net/net_level_tracker.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_graph.h"
#include "game/core/players.h"
#include "game/level/level.h"
#include "game/net/event_relay.h"
#include "game/net/net.h"
#include "game/net/net_event_list.h"
#include "game/player/player.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"

namespace tarvik {

NetLevelTracker::NetLevelTracker(Node& owner, Listener listener)
    : _owner(owner), _listener(std::move(listener)) {}

void NetLevelTracker::begin_load(std::string id, std::string path, double now) {
    _id = std::move(id);
    _path = std::move(path);
    _load_started = now;
    _level.reset();
    _registry.clear();
    _checksum = 0;
    _expecting = true;
}

void NetLevelTracker::node_added(Node* node) {
    _watch_for_level(node);
    _add_runtime_entity(node);
}

// --- the level root ---------------------------------------------------------------------------

void NetLevelTracker::_watch_for_level(Node* node) {
    if (!_expecting || node == nullptr) return;
    SceneGraph* graph = _owner.graph();
    // A Level deeper in the tree does not count, only one directly below the graph's root.
    if (graph == nullptr || node->parent() != graph->root()) return;
    auto* level = dynamic_cast<Level*>(node);
    if (level == nullptr) return;
    if (level->is_ready()) {
        _catch(*level);
        return;
    }
    // Caught once its own start-up has made the players and started the run.
    level->ready_signal.connect(
        [this, ref = Ref<Level>(level)] {
            // The level may be freed between connecting and becoming ready, so the Ref is asked
            // again here.
            if (Level* l = ref.get()) _catch(*l);
        },
        &_owner);
}

void NetLevelTracker::_catch(Level& level) {
    // The first level caught lowers the flag; another one whose ready signal is also connected is
    // then ignored.
    if (!_expecting) return;
    _expecting = false;
    _level = &level;
    // level() already answers inside this callback, but the registry is still empty and the
    // checksum 0, as begin_load() left them.
    if (_listener.caught) _listener.caught(level);
    std::vector<Player*> players;
    for (const Ref<Player>& p : level.players) {
        if (Player* player = p.get()) players.push_back(player);
    }
    // Players go in separately because their ids come from their slots, not from their place in
    // the tree. No scene paths are excluded here.
    _registry.scan(level, players, {});
    _checksum = _registry.checksum();
    Log::print("level scanned: %d nodes", static_cast<int>(_registry.size()));
    for (const NetRegistry::Entry* entry : _registry.entries()) {
        if (Node* n = entry->node.get()) _watch_leaving(*n, entry->id);
    }
}

// --- run-time entities ------------------------------------------------------------------------

void NetLevelTracker::_add_runtime_entity(Node* node) {
    Node* level = _level.get();
    // Until the level is caught nothing is registered here: nodes that enter while it starts up
    // are left to the scan.
    if (level == nullptr || node == nullptr) return;
    if (!level->is_ancestor_of(node) || node->is_in_group(Players::GROUP)) return;
    // A registered node that was moved enters the tree again and keeps the id it has.
    if (_registry.id_of(node) != 0 || !NetRegistry::is_entity_root(node)) return;
    // Parts of a registered entity get no id of their own, just as scan() does not descend into an
    // entity.
    if (_registry.is_inside_entity(node)) return;
    if (node->scene_file_path().empty()) {
        Log::warning("NetServer: run-time entity %s has no scene file, not replicated",
                     node->name().c_str());
        return;
    }
    NetRegistry::Entry* entry = _registry.add_dynamic(*node);
    if (entry == nullptr) return;
    entry->scene_path = node->scene_file_path();
    // The path is relative to the level, with "." for the level itself.
    const std::string parent = node->parent() == level ? "." : level->path_to(node->parent());
    entry->parent_path = parent;
    const Variant props = node->get_meta(Net::PROPS_META);
    if (props.is(VariantType::DICTIONARY)) entry->props = props.as_dictionary();
    _watch_leaving(*node, entry->id);
    if (_listener.spawned) _listener.spawned(_spawn_message(*entry));
}

Array NetLevelTracker::_spawn_message(const NetRegistry::Entry& entry) const {
    NetEventList::Spawn spawn;
    spawn.id = entry.id;
    spawn.scene = entry.scene_path;
    spawn.parent = entry.parent_path;
    // The position is read when the message is made, so a resync tells where the entity is now,
    // while the props stay those it entered with.
    if (const auto* body = dynamic_cast<const Transformable*>(entry.node.get())) {
        spawn.position = body->global_position();
    }
    for (const auto& [key, value] : entry.props) {
        spawn.props.set(key, EventRelay::encode_value(value, _registry));
    }
    return NetEventList::spawn(spawn);
}

Array NetLevelTracker::resync_list() const {
    Array list;
    for (int id : _registry.gone_static()) list.push_back(NetEventList::despawn(id));
    for (const NetRegistry::Entry* entry : _registry.entries()) {
        // A run-time entity that has gone needs no removal message: its entry has left the
        // registry, so no spawn is listed for it.
        if (entry->dynamic && entry->node) list.push_back(_spawn_message(*entry));
    }
    return list;
}

// --- leaving ----------------------------------------------------------------------------------

void NetLevelTracker::_watch_leaving(Node& node, int id) {
    // Run-time ids are handed out again once the counter has gone round, so the watch remembers
    // the instance too and cannot remove a later holder of the same id.
    const uint64_t instance = node.instance_id();
    node.tree_exiting.connect([this, id, instance] { _on_leaving(id, instance); }, &_owner);
}

void NetLevelTracker::_on_leaving(int id, uint64_t instance) {
    const NetRegistry::Entry* entry = _registry.entry(id);
    if (entry == nullptr || entry->node.id() != instance) return;
    Node* level = _level.get();
    // When the level itself is on its way out, its nodes leave with it and are not reported one by
    // one.
    if (level == nullptr || level->is_queued_for_deletion() || !level->is_inside_tree()) return;
    // Nodes freed by a scene change are not gone from the level the clients will load.
    const SceneLoader* loader = Services::of(&_owner).scene_loader();
    if (loader != nullptr && loader->is_busy()) return;
    SceneGraph* graph = _owner.graph();
    if (graph == nullptr) return;
    graph->call_deferred([this, id, instance] { _on_gone(id, instance); }, &_owner);
}

void NetLevelTracker::_on_gone(int id, uint64_t instance) {
    const NetRegistry::Entry* entry = _registry.entry(id);
    // The registry may have changed since the call was queued: a new load clears it, and a node
    // that exited twice in one frame has been removed by the first of its two calls.
    if (entry == nullptr || entry->node.id() != instance) return;
    // Moved to another parent within the frame: still there, and its watch still holds.
    if (const Node* node = entry->node.get(); node != nullptr && node->is_inside_tree()) return;
    // For one of the level's own nodes this also records the id in the list that resync_list()
    // replays.
    _registry.remove(id);
    if (_listener.gone) _listener.gone(id);
}

}  // namespace tarvik
