/*
 * Walks a level depth first and settles at each node whether its subtree keeps running, is stopped
 * or is searched further. Nodes the registry lists as entities go to puppet_entity(), which stops
 * logic and collisions but lets display tracks animate. Other scripted nodes and overlap areas are
 * disabled and cut from the event bus with everything below them. The registry must be filled
 * beforehand, since the walk recognises entities only by their ids in it.
 */
#include "game/net/net_level_adapter.h"

#include <algorithm>

#include "engine/physics/overlap_area.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/static_body.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/tile_layer.h"
#include "engine/scene/node.h"
#include "engine/signal/signal_table.h"
#include "game/core/camera_frame.h"
#include "game/level/level.h"
#include "game/net/net_registry.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

bool is_scenery(const Node& node) {
    return dynamic_cast<const Camera*>(&node) != nullptr ||
           dynamic_cast<const ScreenLayer*>(&node) != nullptr ||
           dynamic_cast<const TileLayer*>(&node) != nullptr ||
           dynamic_cast<const ParallaxLayer*>(&node) != nullptr;
}

void disable(Node& node) {
    node.set_process_mode(ProcessMode::DISABLED);
}

/// Every body and area at or below `node` leaves collisions: disabling the topmost one takes
/// everything below it along.
void disable_physics_below(Node& node) {
    // The search ends at the first physics object on each branch; plain nodes above it keep their
    // process mode.
    if (dynamic_cast<PhysicsObject*>(&node) != nullptr) {
        disable(node);
        return;
    }
    for (const std::unique_ptr<Node>& child : node.children()) disable_physics_below(*child);
}

// The tests in visit() run in order and the first match settles the whole subtree, so an entity
// inside an interface scene or a client group node is not reached. A null `local` or `frame`
// matches no node.
struct Walk {
    const NetRegistry& registry;
    const Node* local;
    const std::vector<std::string>& ui_paths;
    const CameraFrame* frame;

    void visit(Node& node) const {
        if (&node == local || is_scenery(node)) return;
        const std::string& scene = node.scene_file_path();
        if (!scene.empty() && std::find(ui_paths.begin(), ui_paths.end(), scene) != ui_paths.end())
            return;
        if (&node == frame || node.is_in_group(NetLevelAdapter::CLIENT_GROUP)) return;
        const int id = registry.id_of(&node);
        if (id != 0) {
            const NetRegistry::Entry* entry = registry.entry(id);
            if (entry != nullptr && entry->is_entity()) {
                // The entity's children are not visited, and its bus connections stay: only the
                // branch for other scripted nodes disconnects.
                NetLevelAdapter::puppet_entity(node, entry->tracks);
                return;
            }
        }
        if (node.is_game_class() || dynamic_cast<const OverlapArea*>(&node) != nullptr) {
            disable(node);
            NetLevelAdapter::disconnect_events(node, true);
            return;
        }
        // A node that matched nothing stays as it is and only passes the walk on. The pointers are
        // copied first, so the loop does not run over the live child list.
        std::vector<Node*> children;
        children.reserve(node.children().size());
        for (const std::unique_ptr<Node>& child : node.children()) children.push_back(child.get());
        for (Node* child : children) visit(*child);
    }
};

}  // namespace

std::vector<std::string> NetLevelAdapter::ui_scene_paths(const Level& level) {
    std::vector<std::string> paths;
    for (const std::string& path : level.ui_scenes) {
        if (!path.empty()) paths.push_back(path);
    }
    return paths;
}

void NetLevelAdapter::puppet_level(Level& level, const NetRegistry& registry, const Node* local) {
    const std::vector<std::string> ui_paths = ui_scene_paths(level);
    const Walk walk{registry, local, ui_paths, level.camera_frame()};
    std::vector<Node*> children;
    for (const std::unique_ptr<Node>& child : level.children()) children.push_back(child.get());
    for (Node* child : children) walk.visit(*child);
}

void NetLevelAdapter::puppet_entity(Node& root, const std::vector<Ref<Drawable>>& tracks) {
    disable(root);
    if (auto* body = dynamic_cast<StaticBody*>(&root)) body->set_stay_solid_when_disabled(true);
    // Index 0 is the root, which was just disabled, so the loop starts at 1. A mode set on the
    // track itself replaces the one it would inherit from that root.
    for (size_t i = 1; i < tracks.size(); ++i) {
        if (Drawable* item = tracks[i].get()) item->set_process_mode(ProcessMode::PAUSABLE);
    }
    // A second pass, so that a body or area that is itself listed as a track still leaves
    // collisions when it lies below another track: a hit or hurt shape placed under a display
    // item must not collide although the item itself runs.
    for (size_t i = 1; i < tracks.size(); ++i) {
        Drawable* item = tracks[i].get();
        if (item == nullptr) continue;
        // With the tracks root, sprite and a hit area under the sprite, the first pass makes
        // sprite and area PAUSABLE; this one disables the area again.
        for (const std::unique_ptr<Node>& child : item->children()) disable_physics_below(*child);
    }
}

void NetLevelAdapter::disconnect_events(Node& root, bool recursive) {
    if (Events* events = Services::of(root).events())
        disconnect_events(events->table(), root, recursive);
}

void NetLevelAdapter::disconnect_events(SignalTable& bus, Node& root, bool recursive) {
    for (const SignalInfo& signal : bus.signals()) {
        for (const ListenerInfo& listener : bus.listeners(signal.name)) {
            auto* node = dynamic_cast<Node*>(listener.owner());
            if (node == nullptr) continue;
            // Removal goes by listener id, so other receivers of the same signal keep their
            // connections.
            if (node == &root || (recursive && root.is_ancestor_of(node)))
                bus.disconnect(signal.name, listener.id);
        }
    }
}

}  // namespace tarvik
