// EnemyRig: the arena services (run state, pools, a silent audio service, the room server as
// the authority), a long floor, stand-in players that only stand somewhere alive or dead, and
// enemies made from their packaged scenes, optionally with a record made in the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/arena_rig.h"
#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/core/state_machine.h"
#include "game/enemies/enemy.h"

namespace tarvik::testing {

/// A player as the enemies see it: a position in the groups, alive or not.
class StandInPlayer : public Transformable, public PlayerBody {
public:
    StandInPlayer(int slot, Vector2 at) {
        set_position(at);
        add_to_group(Players::GROUP);
        add_to_group(Players::group_of(slot));
    }
    bool is_alive() const override { return alive; }
    bool alive = true;
};

struct EnemyRig : ArenaRig {
    /// The floor's top.
    static constexpr float FLOOR_Y = 0.0f;

    EnemyRig() : ArenaRig(2) {
        level = graph.root()->add_new_child<Node>("Level");
        floor = add_wall({0.0f, FLOOR_Y + 20.0f}, {4000.0f, 40.0f});
    }

    StandInPlayer* add_player(Vector2 at, int slot = 0) {
        return level->add_new_child<StandInPlayer>(slot, at);
    }

    /// An enemy of the scene at `path`, ready and in its first state after one step.
    /// `before_ready` may change it (its record, settings) before it enters the tree.
    Enemy* spawn(const std::string& path, Vector2 at, int facing = -1,
                 const std::function<void(Enemy&)>& before_ready = {}) {
        std::unique_ptr<Node> made = instance(path);
        auto* enemy = dynamic_cast<Enemy*>(made.get());
        EXPECT_NE(enemy, nullptr) << path;
        if (enemy == nullptr) return nullptr;
        enemy->start_facing = facing;
        enemy->set_position(at);
        if (before_ready) before_ready(*enemy);
        level->add_child(std::move(made));
        graph.step_physics(1);
        if (enemy->machine != nullptr) {
            enemy->machine->state_changed.connect(
                [this](const std::string&, const std::string& to) { states.push_back(to); });
        }
        return enemy;
    }

    /// Steps until `done` holds, at most `max_steps`; false when it never did.
    bool step_until(const std::function<bool()>& done, int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (done()) return true;
            graph.step_physics(1);
        }
        return done();
    }

    LogCapture quiet;  // the missing sound files
    Node* level = nullptr;
    StaticBody* floor = nullptr;
    /// Every state entered after the first, in order.
    std::vector<std::string> states;
};

}  // namespace tarvik::testing
