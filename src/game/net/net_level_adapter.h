// NetLevelAdapter: how an online client turns its copy of a level into a puppet of the room
// server's. The scenery stays (tile and parallax layers, cameras, plain static bodies), the
// local player, the camera frame and the interface scenes keep running, every other scripted
// node and overlap area stops and loses its bus connections, and every replicated entity stops
// its logic while its display items keep animating, so that snapshots can pose it.
#pragma once

#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "engine/signal/signal_fwd.h"
#include "game/level/level_fwd.h"
#include "game/net/net_fwd.h"

namespace tarvik {

class NetLevelAdapter {
public:
    /// A node of this group keeps running on a client with everything below it, when the
    /// puppet walk reaches it (scene files put nodes there; no code does).
    static constexpr const char* CLIENT_GROUP = "net_client";

    NetLevelAdapter() = delete;

    /// The resource paths of the level's interface scenes, unset entries skipped.
    static std::vector<std::string> ui_scene_paths(const Level& level);
    /// Applies the puppet walk to every child of the level root, in child order; `local` (may
    /// be null) is the client's own player.
    static void puppet_level(Level& level, const NetRegistry& registry, const Node* local);
    /// Stops one entity: its root leaves logic (a static root stays solid), each of its other
    /// tracks keeps animating whatever its ancestors do, and no body or area below a track
    /// takes part in collisions.
    static void puppet_entity(Node& root, const std::vector<Ref<Drawable>>& tracks);
    /// Ends every connection on the world's event bus whose receiver is `root` or, with
    /// `recursive`, a node below it. Connections into objects that are not nodes stay.
    static void disconnect_events(Node& root, bool recursive);
    /// The same on a given bus (tests, and worlds without the services).
    static void disconnect_events(SignalTable& bus, Node& root, bool recursive);
};

}  // namespace tarvik
