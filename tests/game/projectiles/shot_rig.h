// ShotRig: a graph with the run-state services and the pools, a 480 x 270 screen rectangle at
// the origin (removable), and helpers that place walls, hurtboxes and players and take shots of
// a class from the pools, so each test reads as "fire this, step, look".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/variant_json.h"
#include "engine/physics/collider.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "engine/resource/scene_asset.h"
#include "game/components/hurtbox_component.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/data/weapon_data.h"
#include "game/projectiles/blast_setup.h"
#include "game/services/poolable.h"
#include "game/services/pools.h"

namespace tarvik::testing {

struct Spawned {
    std::string scene;
    Vector2 at;
    float rotation = 0.0f;
    int setup_team = -1;  ///< -1: setup was not called
    int setup_damage = 0;
    int owner_slot = -1;
};

// What a shot spawns at its end: notes every spawn, the blast setup and the owner slot.
class ProbeSpawn : public Transformable, public BlastSetup, public Poolable {
    TARVIK_CLASS(ProbeSpawn, Transformable)

public:
    static void bind(ClassBuilder<ProbeSpawn>& b) {
        b.property("owner_slot", &ProbeSpawn::owner_slot);
    }
    void setup(Damage::Team team, int damage) override {
        setup_team = static_cast<int>(team);
        setup_damage = damage;
    }
    void on_pool_spawn() override {
        log().push_back({get_meta(Pools::KEY_META).as_string(), position(), rotation(), setup_team,
                         setup_damage, owner_slot});
        setup_team = -1;
        owner_slot = -1;
    }
    static std::vector<Spawned>& log() {
        static std::vector<Spawned> list;
        return list;
    }
    int owner_slot = -1;
    int setup_team = -1;
    int setup_damage = 0;
};

class TestPlayer : public Transformable, public PlayerBody {
public:
    explicit TestPlayer(int slot) {
        add_to_group(Players::GROUP);
        add_to_group(Players::group_of(slot));
    }
    bool is_alive() const override { return true; }
};

inline std::shared_ptr<SceneAsset> scene_from_json(const std::string& json,
                                                   const std::string& path) {
    Variant data;
    EXPECT_TRUE(parse_json(json, data));
    auto scene = SceneAsset::from_data(data, path);
    if (scene) scene->set_path(path);
    return scene;
}

/// A scene of one `type` root with a circle shape, or a rectangle for the beam.
inline std::shared_ptr<SceneAsset> shot_scene(const std::string& type, const std::string& path) {
    const std::string shape =
        type == "LaserBeam" ? R"({"shape": 0, "size": [1, 4]})" : R"({"shape": 1, "radius": 2.0})";
    return scene_from_json(R"({"format": 1, "nodes": [{"name": "Shot", "type": ")" + type +
                               R"("}, {"name": "Shape", "parent": ".", "type": "Collider", )" +
                               R"("properties": )" + shape + "}]}",
                           path);
}

struct ShotRig : ServiceRig {
    static constexpr Rect2 SCREEN{0.0f, 0.0f, 480.0f, 270.0f};

    ShotRig() {
        register_engine_classes();
        ClassDB::register_class<ProbeSpawn>(ClassKind::GAME);
        ProbeSpawn::log().clear();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
        frame = graph.root()->add_child(std::make_unique<CameraFrame>());
        frame->set_rect(SCREEN);
        impact =
            scene_from_json(R"({"format": 1, "nodes": [{"name": "Impact", "type": "ProbeSpawn"}]})",
                            "scenes/test/impact");
        puff =
            scene_from_json(R"({"format": 1, "nodes": [{"name": "Puff", "type": "ProbeSpawn"}]})",
                            "scenes/test/puff");
    }

    void remove_frame() {
        frame->queue_free();
        frame = nullptr;
        graph.step_physics(1);
    }

    /// A node of a fresh scene of `type` from the pools, not launched yet.
    template <class T>
    T* take(const std::string& type) {
        const std::string path = "scenes/test/" + type + "_" + std::to_string(++_scenes);
        Node* node = pools->spawn(shot_scene(type, path), {});
        auto* shot = dynamic_cast<T*>(node);
        EXPECT_NE(shot, nullptr) << type;
        return shot;
    }

    /// A world wall: a static body with a rectangle of `size` centred at `at`.
    StaticBody* wall(Vector2 at, Vector2 size) {
        auto* body = graph.root()->add_child(std::make_unique<StaticBody>());
        body->add_new_child<Collider>(ShapeDef::rectangle(size));
        body->set_collision_layer(Layers::WORLD);
        body->set_collision_mask(0);
        body->set_position(at);
        return body;
    }

    HurtboxComponent* hurtbox(Vector2 at, Damage::Team team = Damage::Team::ENEMY) {
        auto* box = graph.root()->add_child(std::make_unique<HurtboxComponent>());
        box->add_new_child<Collider>(ShapeDef::rectangle({10.0f, 10.0f}));
        box->team = team;
        box->set_collision_layer(team == Damage::Team::PLAYER ? Layers::PLAYER_HURTBOX
                                                              : Layers::ENEMY_HURTBOX);
        box->set_collision_mask(0);
        box->set_position(at);
        box->hurt.connect([this](const HitRef&) { ++hurts; });
        return box;
    }

    TestPlayer* player(int slot, Vector2 at) {
        auto* body = graph.root()->add_child(std::make_unique<TestPlayer>(slot));
        body->set_position(at);
        return body;
    }

    /// Ended: given back to the pools.
    static bool ended(const Node* shot) { return !Pools::is_active(shot); }

    int hits_counted(int slot = 0) const { return state->run_state(slot)->shots_hit; }

    Pools* pools = nullptr;
    CameraFrame* frame = nullptr;
    std::shared_ptr<SceneAsset> impact;
    std::shared_ptr<SceneAsset> puff;
    int hurts = 0;

private:
    int _scenes = 0;
};

}  // namespace tarvik::testing
