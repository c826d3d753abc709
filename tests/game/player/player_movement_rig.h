// PlayerMovementRig: the services, a small world and one soldier made from the player scene,
// driven by a hand-fed input frame at fixed 1/60 s steps. The world: a WORLD floor with its top
// at y 0 from x -400 to 400 (nothing beyond), a low WORLD ceiling whose underside is 30 px
// above the floor from x -150 to -60 (room to crouch, not to stand), and a one-way ledge whose
// top is 40 px above the floor from x 150 to 250.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/service_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/core/state_machine.h"
#include "game/player/player.h"

namespace tarvik::testing {

class PlayerMovementRig {
public:
    static constexpr float FLOOR_END_X = 400.0f;
    static constexpr float CEILING_LEFT_X = -150.0f;
    static constexpr float CEILING_RIGHT_X = -60.0f;
    static constexpr float CEILING_BOTTOM_Y = -30.0f;
    static constexpr float LEDGE_LEFT_X = 150.0f;
    static constexpr float LEDGE_RIGHT_X = 250.0f;
    static constexpr float LEDGE_TOP_Y = -40.0f;
    static constexpr double STEP = 1.0 / 60.0;

    using B = PlayerInput::Bit;

    /// `settings` are set by name on the soldier before it enters the tree.
    explicit PlayerMovementRig(Vector2 feet, const Dictionary& settings = {}) {
        register_engine_classes();
        add_block({-400.0f, 0.0f}, {FLOOR_END_X, 20.0f}, Layers::WORLD);
        add_block({CEILING_LEFT_X, -70.0f}, {CEILING_RIGHT_X, CEILING_BOTTOM_Y}, Layers::WORLD);
        add_block({LEDGE_LEFT_X, LEDGE_TOP_Y}, {LEDGE_RIGHT_X, LEDGE_TOP_Y + 8.0f},
                  Layers::ONE_WAY);

        auto scene = ResourceLoader::load_as<SceneAsset>("scenes/player/player");
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) return;
        std::unique_ptr<Node> node = scene->create();
        player = dynamic_cast<Player*>(node.get());
        EXPECT_NE(player, nullptr);
        if (player == nullptr) return;
        for (const auto& [name, value] : settings) player->set(name.to_string(), value);
        player->input = input;
        player->set_position(feet);
        rig.graph.root()->add_child(std::move(node));
        // The first step readies the machine, the second puts the body on its floor.
        step(2);
    }

    /// Hold these buttons and this horizontal axis from the next step on.
    void hold(uint32_t buttons, float axis = 0.0f) {
        frame = PlayerInput::encode(buttons, axis, 0.0f);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            input->advance(frame);
            rig.graph.step_physics(1);
        }
    }
    /// Steps until `done` holds, at most `limit` steps; the steps taken, or -1.
    template <class F>
    int step_until(F done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) return i;
        }
        return -1;
    }

    std::string state() const {
        return player != nullptr && player->machine != nullptr ? player->machine->current_name()
                                                               : std::string();
    }
    float vy() const { return player->velocity().y; }
    float vx() const { return player->velocity().x; }

    ServiceRig rig;
    std::shared_ptr<PlayerInput> input = PlayerInput::from_frame();
    uint32_t frame = 0;
    Player* player = nullptr;

private:
    void add_block(Vector2 from, Vector2 to, uint32_t layer) {
        auto* body = rig.graph.root()->add_new_child<StaticBody>();
        body->set_collision_layer(layer);
        body->set_collision_mask(0);
        auto* shape = body->add_new_child<Collider>(ShapeDef::rectangle(to - from));
        shape->set_one_way(layer == Layers::ONE_WAY);
        body->set_position((from + to) * 0.5f);
    }
};

}  // namespace tarvik::testing
