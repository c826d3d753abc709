#include "game/core/players.h"

#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_body.h"
#include "game/core/role.h"

namespace tarvik {

namespace {

Transformable* as_player(Node* node) {
    if (!dynamic_cast<PlayerBody*>(node)) return nullptr;
    return dynamic_cast<Transformable*>(node);
}

bool is_alive(Transformable* player) {
    return dynamic_cast<PlayerBody*>(player)->is_alive();
}

}  // namespace

std::vector<Transformable*> Players::all(const SceneGraph& tree) {
    std::vector<Transformable*> out;
    for (Node* node : tree.nodes_in_group(GROUP)) {
        if (Transformable* player = as_player(node)) out.push_back(player);
    }
    return out;
}

std::vector<Transformable*> Players::alive(const SceneGraph& tree) {
    std::vector<Transformable*> out;
    for (Transformable* player : all(tree)) {
        if (is_alive(player)) out.push_back(player);
    }
    return out;
}

Transformable* Players::nearest_alive(const SceneGraph& tree, Vector2 from) {
    Transformable* nearest = nullptr;
    float best = 0.0f;
    for (Transformable* player : alive(tree)) {
        const Vector2 offset = player->global_position() - from;
        const float distance = offset.x * offset.x + offset.y * offset.y;
        if (!nearest || distance < best) {
            nearest = player;
            best = distance;
        }
    }
    return nearest;
}

Transformable* Players::local(const SceneGraph& tree) {
    return by_slot(tree, Role::of(tree).local_slot);
}

Transformable* Players::by_slot(const SceneGraph& tree, int slot) {
    if (slot < 0) return nullptr;
    return as_player(tree.first_node_in_group(group_of(slot)));
}

std::string Players::group_of(int slot) {
    return "player_slot_" + std::to_string(slot);
}

}  // namespace tarvik
