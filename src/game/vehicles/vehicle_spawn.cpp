/*
 * Spawns one vehicle through the network service, on the authority alone. _ready either queues the
 * spawn at once or leaves the physics step on to watch for a player in reach; the first one found
 * turns the step off and queues the same _spawn. _spawned makes a later call do nothing, even
 * after the vehicle is gone.
 */
#include "game/vehicles/vehicle_spawn.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/players.h"
#include "game/core/role.h"
#include "game/services/net_service.h"
#include "game/services/services.h"

namespace tarvik {

VehicleSpawn::VehicleSpawn() = default;
VehicleSpawn::~VehicleSpawn() = default;

void VehicleSpawn::bind(ClassBuilder<VehicleSpawn>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    constexpr uint32_t NODE_REFERENCE = PROPERTY_STORED | PROPERTY_NODE_PATH;
    b.property("vehicle_scene", &VehicleSpawn::vehicle_scene, RESOURCE)
        .property("spawn_parent", &VehicleSpawn::spawn_parent, &VehicleSpawn::set_spawn_parent,
                  NODE_REFERENCE)
        .property("activation_distance", &VehicleSpawn::activation_distance)
        .property("drop_height", &VehicleSpawn::drop_height)
        .property("start_facing", &VehicleSpawn::start_facing);
}

Node* VehicleSpawn::spawn_parent() const {
    return _spawn_parent.get();
}

void VehicleSpawn::set_spawn_parent(Node* parent) {
    _spawn_parent = parent;
}

Node* VehicleSpawn::vehicle() const {
    return _vehicle.get();
}

void VehicleSpawn::_ready() {
    if (!Role::of(this).is_authority()) {
        set_physics_process(false);
        return;
    }
    if (activation_distance <= 0.0) {
        set_physics_process(false);
        // Deferred, so the vehicle is not added while the tree is still readying its nodes.
        graph()->call_deferred([this] { _spawn(); }, this);
        return;
    }
    set_physics_process(true);
}

void VehicleSpawn::_physics_process(double /*delta*/) {
    const float x = global_position().x;
    for (const Transformable* player : Players::alive(*graph())) {
        // Only x counts, and the edge is included: with a distance of 300, a player exactly 300 px
        // away triggers the spawn at any height.
        if (std::fabs(player->global_position().x - x) > activation_distance) continue;
        set_physics_process(false);
        graph()->call_deferred([this] { _spawn(); }, this);
        return;
    }
}

void VehicleSpawn::_spawn() {
    if (_spawned || !vehicle_scene) return;
    NetService* net = Services::of(this).net();
    if (!net) {
        Log::error("VehicleSpawn: %s cannot spawn without the network service", path().c_str());
        return;
    }
    _spawned = true;
    Node* parent = _spawn_parent ? _spawn_parent.get() : this->parent();
    Dictionary props;
    props.set("start_facing", static_cast<int64_t>(start_facing));
    // Y grows downward, so subtracting lifts: a marker at y 200 with a drop height of 50 spawns at
    // y 150.
    const Vector2 at = global_position() - Vector2(0.0f, static_cast<float>(drop_height));
    _vehicle = net->spawn_entity(vehicle_scene, parent, at, props);
}

}  // namespace tarvik
