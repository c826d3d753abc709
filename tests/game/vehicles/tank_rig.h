// TankRig: the run-state services, pools, a silent audio service whose requests are heard
// through a recording room server, a floor, and the packaged mini tank scene. Players come
// from the packaged player scene; each one's input is a frame that the rig feeds before every
// step, as the network layer does.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/arena_rig.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/core/players.h"
#include "game/core/state_machine.h"
#include "game/enemies/enemy.h"
#include "game/net/net_server.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/pools.h"
#include "game/vehicles/mini_tank.h"

namespace tarvik::testing {

struct TankRig : ArenaRig {
    static constexpr float FLOOR_Y = 0.0f;  ///< top of the floor

    explicit TankRig(int slots = 2) : ArenaRig(slots) {
        add_wall({0.0f, FLOOR_Y + 20.0f}, {4000.0f, 40.0f});
    }

    /// The packaged tank standing at `at` (its tracks' bottom centre), its machine started.
    MiniTank* add_tank(Vector2 at = {0.0f, FLOOR_Y}, int facing = 1) {
        std::unique_ptr<Node> node = instance("scenes/vehicles/mini_tank");
        auto* made = dynamic_cast<MiniTank*>(node.get());
        EXPECT_NE(made, nullptr);
        if (!made) return nullptr;
        made->start_facing = facing;
        made->set_position(at);
        tank = static_cast<MiniTank*>(graph.root()->add_child(std::move(node)));
        graph.step_frame(0.0);  // the machine enters "Empty" at the end of the first frame
        return tank;
    }

    /// A player of `slot` at `at` from the packaged scene, with a frame input the rig feeds.
    /// Its own body step is off unless `live`: most cases place and pose it by hand.
    Player* add_player(int slot, Vector2 at, bool live = false) {
        std::unique_ptr<Node> node = instance("scenes/player/player");
        auto* p = dynamic_cast<Player*>(node.get());
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->slot = slot;
        p->input = PlayerInput::from_frame();
        p->set_position(at);
        graph.root()->add_child(std::move(node));
        for (const std::string& group : {std::string(Player::GROUP), Players::group_of(slot)}) {
            if (!p->is_in_group(group)) p->add_to_group(group);
        }
        if (!p->health) p->health = p->get_node_as<HealthComponent>("HealthComponent");
        if (!p->hurtbox) p->hurtbox = p->get_node_as<HurtboxComponent>("Hurtbox");
        if (!p->machine) p->machine = p->get_node_as<StateMachine>("StateMachine");
        if (p->health && p->health->current() <= 0) p->health->reset();
        p->set_physics_process(live);
        frames[p] = 0;
        return p;
    }

    /// A crushable (or not) enemy standing at `at`, noting how it died.
    Enemy* add_enemy(Vector2 at, bool crushable = true) {
        auto body = std::make_unique<Enemy>();
        body->crushable = crushable;
        body->set_collision_layer(Layers::ENEMY);
        body->set_collision_mask(Layers::SOLID);
        body->set_position(at);
        body->add_new_child<Collider>(ShapeDef::rectangle({12.0f, 30.0f}))
            ->set_position({0.0f, -15.0f});
        body->add_new_child<HealthComponent>()->set_name("HealthComponent");
        Enemy* enemy = graph.root()->add_child(std::move(body));
        enemy->health->reset(3);
        enemy->health->died.connect(
            [this](const HitRef& hit) {
                deaths.push_back({hit->type, hit->owner_slot});
            },
            enemy);
        return enemy;
    }

    /// Holds buttons and axes on a player's controls from the next step on.
    void hold(Player* p, uint32_t buttons, float axis_x = 0.0f, float axis_y = 0.0f) {
        frames[p] = PlayerInput::encode(buttons, axis_x, axis_y);
    }
    void release(Player* p) { frames[p] = 0; }

    /// Physics steps, each fed with the frames held at that moment.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            for (auto& [p, frame] : frames) p->input->advance(frame);
            graph.step_physics(1);
        }
    }

    /// How the event log prints a node argument.
    static std::string text_of(const Object* node) { return Variant(node).to_string(); }

    int sound_count(const std::string& key) const {
        return static_cast<int>(std::count(sounds->keys.begin(), sounds->keys.end(), key));
    }
    int event_count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(log->lines.begin(), log->lines.end(),
                          [&](const std::string& line) { return line.rfind(name + "(", 0) == 0; }));
    }
    /// Lines of the named events, in emission order.
    std::vector<std::string> events_named(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const std::string& line : log->lines) {
            const std::string name = line.substr(0, line.find('('));
            if (std::find(names.begin(), names.end(), name) != names.end()) out.push_back(line);
        }
        return out;
    }

    struct Death {
        Damage::Type type;
        int owner_slot;
    };

    LogCapture quiet;  // missing sound files and the room's exit line
    MiniTank* tank = nullptr;
    std::map<Player*, uint32_t> frames;
    std::vector<Death> deaths;
};

}  // namespace tarvik::testing
