#include "game/core/players.h"

#include <array>

#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_body.h"
#include "game/core/role.h"

namespace tarvik {

namespace {

Transformable* as_player(Node* node) {
    if (!cached_cast<PlayerBody>(node)) return nullptr;
    return cached_cast<Transformable>(node);
}

bool is_alive(Transformable* player) {
    return cached_cast<PlayerBody>(player)->is_alive();
}

// Slots asked for every frame (the local player, the camera, the HUD) keep their group name and
// the last node found in it, so a repeated question costs one group lookup and no casts. The
// node is recognised by its instance id, which is never reused, so a player that left (or any
// other node now first in the group) is looked at afresh.
struct SlotLookup {
    std::string group;
    uint64_t node_id = 0;
    Transformable* player = nullptr;
};
constexpr int CACHED_SLOTS = 8;

SlotLookup& slot_lookup(int slot) {
    static std::array<SlotLookup, CACHED_SLOTS> lookups = [] {
        std::array<SlotLookup, CACHED_SLOTS> made;
        for (int i = 0; i < CACHED_SLOTS; ++i) made[i].group = Players::group_of(i);
        return made;
    }();
    return lookups[slot];
}

}  // namespace

// The lists below read the group in place: nothing in them changes the tree.
std::vector<Transformable*> Players::all(const SceneGraph& tree) {
    std::vector<Transformable*> out;
    for (Node* node : tree.group_members(GROUP)) {
        if (Transformable* player = as_player(node)) out.push_back(player);
    }
    return out;
}

std::vector<Transformable*> Players::alive(const SceneGraph& tree) {
    std::vector<Transformable*> out;
    for (Node* node : tree.group_members(GROUP)) {
        Transformable* player = as_player(node);
        if (player && is_alive(player)) out.push_back(player);
    }
    return out;
}

Transformable* Players::nearest_alive(const SceneGraph& tree, Vector2 from) {
    Transformable* nearest = nullptr;
    float best = 0.0f;
    for (Node* node : tree.group_members(GROUP)) {
        Transformable* player = as_player(node);
        if (!player || !is_alive(player)) continue;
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
    if (slot >= CACHED_SLOTS) return as_player(tree.first_node_in_group(group_of(slot)));
    SlotLookup& lookup = slot_lookup(slot);
    Node* node = tree.first_node_in_group(lookup.group);
    if (!node) return nullptr;
    if (node->instance_id() != lookup.node_id) {
        lookup.node_id = node->instance_id();
        lookup.player = as_player(node);
    }
    return lookup.player;
}

std::string Players::group_of(int slot) {
    return "player_slot_" + std::to_string(slot);
}

}  // namespace tarvik
