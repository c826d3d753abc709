// SoldierRig: the run-state services, the pools and a physics world with a floor, holding
// soldiers made from the player scene and driven by packed input frames, one fixed step at a
// time. Blocks and walls are added per test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/core/state_machine.h"
#include "game/player/player.h"
#include "game/services/pools.h"

namespace tarvik::testing {

class SoldierRig : public ServiceRig {
public:
    static constexpr double STEP = 1.0 / 60.0;
    /// The floor's top; soldiers stand with their feet on it.
    static constexpr float FLOOR_Y = 0.0f;

    SoldierRig() {
        register_engine_classes();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
        level = graph.root()->add_new_child<Node>("Level");
        add_block({-400.0f, FLOOR_Y}, {2000.0f, 40.0f});
    }

    /// A WORLD rectangle from `top_left`, `size` px.
    StaticBody* add_block(Vector2 top_left, Vector2 size) {
        auto* body = level->add_new_child<StaticBody>();
        body->set_collision_layer(Layers::WORLD);
        body->set_position(top_left + size * 0.5f);
        auto* shape = body->add_new_child<Collider>();
        shape->set_size(size);
        return body;
    }

    /// A soldier of `slot` at `at`, ready and in its first state. `before_ready` sees it
    /// before it enters the tree (listeners connected there hear before the soldier's own).
    Player* add_player(Vector2 at = {0.0f, FLOOR_Y}, int slot = 0,
                       const std::function<void(Player&)>& before_ready = {}) {
        auto scene = ResourceLoader::load_as<SceneAsset>("scenes/player/player");
        if (!scene) return nullptr;
        std::unique_ptr<Node> made = scene->create();
        auto* p = dynamic_cast<Player*>(made.get());
        if (!p) return nullptr;
        p->slot = slot;
        p->input = PlayerInput::from_frame();
        p->set_position(at);
        if (before_ready) before_ready(*p);
        level->add_child(std::move(made));
        graph.step_physics(1);  // the machine enters its first state at the end of a frame
        return p;
    }

    /// One fixed step with these buttons held (PlayerInput::Bit) and this stick.
    void step(Player* p, uint32_t buttons = 0, float axis_x = 0.0f, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            p->input->advance(PlayerInput::encode(buttons, axis_x, 0.0f));
            graph.step_physics(1);
        }
    }

    /// The log's lines reduced to the signal names.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const std::string& line : log->lines) out.push_back(line.substr(0, line.find('(')));
        return out;
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : log->lines) {
            if (l == line) return true;
        }
        return false;
    }

    Pools* pools = nullptr;
    Node* level = nullptr;
};

}  // namespace tarvik::testing
