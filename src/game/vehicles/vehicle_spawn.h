// VehicleSpawn: a level marker that puts one vehicle into the level, at once or when a living
// player first comes within reach in x. Only the authority spawns; clients receive the vehicle
// as a replicated entity. A destroyed vehicle is not replaced.
#pragma once

#include <memory>

#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_fwd.h"

namespace tarvik {

class VehicleSpawn : public Transformable {
    TARVIK_CLASS(VehicleSpawn, Transformable)

public:
    VehicleSpawn();
    ~VehicleSpawn() override;
    static void bind(ClassBuilder<VehicleSpawn>& b);

    std::shared_ptr<SceneAsset> vehicle_scene;
    /// px; 0 or less spawns at once, else when a living player comes this close in x.
    double activation_distance = 0.0;
    /// px above the marker at which the vehicle appears (and falls).
    double drop_height = 0.0;
    /// Handed to the vehicle as its spawn property "start_facing".
    int start_facing = 1;

    /// Parent of the spawned vehicle; null means the marker's own parent.
    Node* spawn_parent() const;
    void set_spawn_parent(Node* parent);
    /// The spawned vehicle; null before the spawn and once it is freed.
    Node* vehicle() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _spawn();

    Ref<Node> _spawn_parent;
    Ref<Node> _vehicle;
    bool _spawned = false;
};

}  // namespace tarvik
