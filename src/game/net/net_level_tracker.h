// NetLevelTracker: the level of a room, as the room server follows it: the one chosen in the
// lobby, the one loading and since when. It catches the level root as that becomes ready and
// numbers it in the registry; during the run it registers every run-time entity root that
// enters the level, notices every registered node that leaves it for good, and makes the
// messages that tell a client of both, down to the resync list that brings a client up to date
// in one go.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "game/net/net_registry.h"

namespace tarvik {

class Level;
class Node;

class NetLevelTracker {
public:
    /// What the tracker tells the room it works for.
    struct Listener {
        /// A level root was caught, before it is numbered.
        std::function<void(Level& level)> caught;
        /// A run-time entity entered the level: its spawn message.
        std::function<void(const Array& spawn)> spawned;
        /// A registered node left the level for good: its id is no longer registered.
        std::function<void(int id)> gone;
    };

    /// `owner` is the room's node: its world, its services and the owner of the tracker's
    /// connections, which it outlives.
    NetLevelTracker(Node& owner, Listener listener);

    /// The level chosen for the next start: a level id.
    void select(std::string id) { _id = std::move(id); }
    /// The level `id` (its scene `path`) loads from `now` on: the current level and its numbering
    /// are forgotten, and the next level root that enters the tree right below its root is
    /// caught.
    void begin_load(std::string id, std::string path, double now);
    /// Every node that enters the owner's tree, in the order they enter it.
    void node_added(Node* node);

    /// The chosen or started level id; "" before any.
    const std::string& id() const { return _id; }
    /// The scene path of the started level; "" before any.
    const std::string& path() const { return _path; }
    /// Seconds of the room's clock at the start of the last load.
    double load_started() const { return _load_started; }
    /// The level root once it is caught, else null.
    Node* level() const { return _level.get(); }
    const NetRegistry& registry() const { return _registry; }
    /// The registry's checksum of the level's numbering; 0 before the level is caught.
    int64_t checksum() const { return _checksum; }
    /// The removals of the level's own nodes that are gone, in order, then the spawn message of
    /// every run-time entity still there, in order of registration.
    Array resync_list() const;

private:
    void _watch_for_level(Node* node);
    void _catch(Level& level);
    void _add_runtime_entity(Node* node);
    Array _spawn_message(const NetRegistry::Entry& entry) const;
    void _watch_leaving(Node& node, int id);
    void _on_leaving(int id, uint64_t instance);
    void _on_gone(int id, uint64_t instance);

    Node& _owner;
    Listener _listener;
    std::string _id;
    std::string _path;
    double _load_started = 0.0;
    NetRegistry _registry;
    Ref<Node> _level;
    int64_t _checksum = 0;
    bool _expecting = false;
};

}  // namespace tarvik
