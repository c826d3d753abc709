// NetLevelCopy: an online client's copy of the level the room server plays. It changes to the
// scene the server orders as soon as no other scene change is under way, catches the level's
// root as it enters the world and, once that is ready, freezes, numbers and puppets it; it
// adds the entities the server creates at run time and takes away those it removes, and
// forgets the id of every numbered node that leaves the world.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/object.h"
#include "game/net/net_event_list.h"
#include "game/net/net_registry.h"

namespace tarvik {

class Level;
class Node;

class NetLevelCopy {
public:
    /// `owner` is the client node: the copy works in its world, and what it connects to ends
    /// with it.
    explicit NetLevelCopy(Node& owner);

    /// Forgets the level and its numbering.
    void clear();
    /// Changes to `scene` as soon as the scene loader is free (at once when it is).
    void change_scene(const std::string& scene);
    /// The scene change that waits for the loader, once it is free; called every frame.
    void change_scene_when_free();
    /// Offered the nodes that enter the world while a level loads: the first Level that is a
    /// direct child of the root is watched, and handed to `ready` once it is ready (its players
    /// and interface scenes made). Nothing while a level is held or watched.
    void catch_level(Node& node, std::function<void(Level&)> ready);
    /// Holds `caught` as the level: frozen until the run starts, numbered like the server's
    /// copy, puppeted around `own_player` (may be null), its numbered nodes watched.
    void prepare(Level& caught, const Node* own_player);

    /// A run-time entity the server created: made from its scene (a packaged 2D scene that is
    /// no level), placed, numbered and puppeted. Ignored without a level or for an id held.
    void spawn(const NetEventList::Spawn& spawn);
    /// The server removed an id: it is forgotten and its node freed, unless it is a player
    /// (players belong to the level for its whole life).
    void despawn(int64_t id);

    /// The node a net id names, or null.
    Node* node_of(int64_t id) const;
    /// The numbering's checksum at the last prepare().
    int64_t checksum() const { return _checksum; }

    /// Heard with every id dropped from the numbering: its node left or the server removed it.
    std::function<void(int64_t id)> forgotten;

    NetRegistry registry;
    Ref<Level> level;
    /// Registry entries after the last prepare().
    int registered = 0;

private:
    void _watch_leaving(int id, Node& node);
    void _forget(int64_t id);

    Node& _owner;
    /// The level scene that waits for a scene change already under way; "" for none.
    std::string _pending_scene;
    bool _catching = false;
    int64_t _checksum = 0;
};

}  // namespace tarvik
