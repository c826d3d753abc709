// BossRig: the arena services (run state, pools, silent audio, the room server as the authority
// with one or two slots), a floor, stand-in players, and arena bosses made from their packaged
// scenes or a small boss built in the test, with every state they enter recorded by step.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../enemies/enemy_rig.h"
#include "game/bosses/arena_boss.h"
#include "game/core/state_machine.h"

namespace tarvik::testing {

struct BossRig : ArenaRig {
    static constexpr float GROUND_Y = 0.0f;

    explicit BossRig(int slots = 1) : ArenaRig(slots) {
        level = graph.root()->add_new_child<Node>("Level");
        add_wall({0.0f, GROUND_Y + 20.0f}, {4000.0f, 40.0f});
    }

    StandInPlayer* add_player(Vector2 at, int slot = 0) {
        return level->add_new_child<StandInPlayer>(slot, at);
    }

    /// The boss of the scene at `path` at `at`, ready and dormant after one step; `before`
    /// may change its settings before it enters the tree.
    template <class T>
    T* spawn(const std::string& path, Vector2 at, const std::function<void(T&)>& before = {}) {
        std::unique_ptr<Node> made = instance(path);
        auto* boss = dynamic_cast<T*>(made.get());
        EXPECT_NE(boss, nullptr) << path;
        if (boss == nullptr) return nullptr;
        boss->set_position(at);
        if (before) before(*boss);
        level->add_child(std::move(made));
        graph.step_physics(1);
        watch(boss);
        return boss;
    }

    void watch(ArenaBoss* boss) {
        if (StateMachine* m = boss->machine()) {
            m->state_changed.connect([this](const std::string&, const std::string& to) {
                entered.push_back({to, steps});
            });
        }
    }

    void run(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            graph.step_physics(1);
        }
    }
    /// Steps until `done`, at most `max_steps`; false when it never held.
    bool run_until(const std::function<bool()>& done, int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (done()) return true;
            run(1);
        }
        return done();
    }
    bool run_until_in(ArenaBoss* boss, const std::string& name, int max_steps) {
        return run_until([&] { return boss->machine()->is_in(name); }, max_steps);
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    /// Index of the first log line starting with `prefix`, or -1.
    int first(const std::string& prefix) const {
        for (size_t i = 0; i < log->lines.size(); ++i) {
            if (log->lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        }
        return -1;
    }
    /// Step at which `state` was entered the n-th time (0 first), or -1.
    int entered_at(const std::string& name, int n = 0) const {
        for (const Entry& e : entered) {
            if (e.state == name && n-- == 0) return e.step;
        }
        return -1;
    }

    struct Entry {
        std::string state;
        int step;
    };

    LogCapture quiet;  // missing sound files and the like
    Node* level = nullptr;
    std::vector<Entry> entered;
    int steps = 0;
};

}  // namespace tarvik::testing
