// PickupRig: the services, a floor, the packaged pickups and soldiers for the pickup suites.
// Soldiers are held still (their own step is off), so only the test moves them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/variant.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/data/weapon_records.h"
#include "game/pickups/arms_pickup.h"
#include "game/player/player.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik::testing {

struct Collection {
    std::string kind;
    Variant value;
    Vector2 position;
};

class PickupRig {
public:
    PickupRig() {
        register_engine_classes();
        rig.events->pickup_collected.connect(
            [this](const std::string& kind, const Variant& value, Vector2 position) {
                collected.push_back({kind, value, position});
            });
        rig.events->announce.connect(
            [this](const std::string& text) { announced.push_back(text); });
    }

    /// A floor whose top is at `top`, solid or one-way.
    StaticBody* add_floor(float top, bool one_way = false) {
        auto* floor = rig.graph.root()->add_new_child<StaticBody>();
        floor->set_collision_layer(one_way ? Layers::ONE_WAY : Layers::WORLD);
        auto* shape = floor->add_new_child<Collider>(ShapeDef::rectangle({400.0f, 20.0f}));
        shape->set_one_way(one_way);
        floor->set_position({0.0f, top + 10.0f});
        return floor;
    }

    /// One of the packaged pickup scenes ("armor_pickup", ...), its bottom at `at`.
    template <class T = ArmsPickup>
    T* spawn(const std::string& scene, Vector2 at, bool falls = false) {
        auto asset = ResourceLoader::load_as<SceneAsset>("scenes/pickups/" + scene);
        EXPECT_NE(asset, nullptr) << scene;
        if (!asset) return nullptr;
        std::unique_ptr<Node> node = asset->create();
        auto* pickup = dynamic_cast<T*>(node.get());
        EXPECT_NE(pickup, nullptr) << scene;
        if (pickup == nullptr) return nullptr;
        pickup->falls = falls;
        pickup->set_position(at);
        rig.graph.root()->add_child(std::move(node));
        return pickup;
    }

    /// The packaged soldier for `slot`, fed by an idle input frame.
    Player* add_player(Vector2 at, int slot = 0) {
        auto asset = ResourceLoader::load_as<SceneAsset>("scenes/player/player");
        EXPECT_NE(asset, nullptr);
        if (!asset) return nullptr;
        std::unique_ptr<Node> node = asset->create();
        auto* soldier = dynamic_cast<Player*>(node.get());
        EXPECT_NE(soldier, nullptr);
        if (soldier == nullptr) return nullptr;
        soldier->slot = slot;
        soldier->input = PlayerInput::from_frame();
        soldier->set_position(at);
        rig.graph.root()->add_child(std::move(node));
        // Held still: only the test moves it.
        soldier->set_physics_process(false);
        return soldier;
    }

    static std::shared_ptr<WeaponData> record(const std::string& id) {
        return WeaponRecords::find(std::string(WeaponRecords::WEAPONS_FOLDER) + "/" + id);
    }

    ServiceRig rig;
    std::vector<Collection> collected;
    std::vector<std::string> announced;
};

}  // namespace tarvik::testing
