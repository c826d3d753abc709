// GunshipRig: the arena services played alone (one slot, the room server as the authority),
// a floor whose top is the gunship's floor line, the packaged storm gunship and soldiers made
// from the player scene, stepped one fixed step at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../support/arena_rig.h"
#include "engine/core/log.h"
#include "game/bosses/storm_gunship.h"
#include "game/core/player_input.h"
#include "game/core/state_machine.h"
#include "game/player/player.h"

namespace tarvik::testing {

struct GunshipRig : ArenaRig {
    static constexpr const char* SCENE = "scenes/bosses/level3_boss/level3_boss";
    static constexpr float GROUND_Y = 224.0f;
    /// Where the level-3 builder puts it: 160 px left of the arena's right edge (640), 130 px
    /// over the floor. The arena, one frame wide, runs from 160 to 640.
    static constexpr Vector2 BOSS_AT{480.0f, GROUND_Y - 130.0f};

    GunshipRig() : ArenaRig(1) {
        level = graph.root()->add_new_child<Node>("Level");
        add_wall({480.0f, GROUND_Y + 20.0f}, {2000.0f, 40.0f});
    }

    /// The gunship, placed and ready (dormant) after one step. `before_ready` may change it.
    StormGunship* spawn(const std::function<void(StormGunship&)>& before_ready = {}) {
        std::unique_ptr<Node> made = instance(SCENE);
        auto* boss = dynamic_cast<StormGunship*>(made.get());
        EXPECT_NE(boss, nullptr);
        if (boss == nullptr) return nullptr;
        boss->set_position(BOSS_AT);
        boss->rng.set_seed(16);
        if (before_ready) before_ready(*boss);
        level->add_child(std::move(made));
        graph.step_physics(1);
        return boss;
    }

    /// A soldier of slot 0 standing on the floor at x.
    Player* add_soldier(float x) {
        std::unique_ptr<Node> made = instance("scenes/player/player");
        auto* soldier = dynamic_cast<Player*>(made.get());
        EXPECT_NE(soldier, nullptr);
        if (soldier == nullptr) return nullptr;
        soldier->slot = 0;
        soldier->input = PlayerInput::from_frame();
        soldier->set_position({x, GROUND_Y});
        level->add_child(std::move(made));
        graph.step_physics(1);
        return soldier;
    }

    /// Wakes the gunship and steps through its intro into "Idle".
    bool wake(StormGunship* boss) {
        boss->activate();
        return step_until([boss] { return boss->machine()->is_in(MachineBoss::IDLE_STATE); }, 600);
    }

    /// Steps until `done` holds, at most `max_steps`; false when it never did.
    bool step_until(const std::function<bool()>& done, int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (done()) return true;
            graph.step_physics(1);
        }
        return done();
    }

    bool logged_prefix(const std::string& prefix) const {
        for (const std::string& line : log->lines) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    LogCapture quiet;  // the sounds a silent audio service cannot find
    Node* level = nullptr;
};

}  // namespace tarvik::testing
