// MachineBossRig: the enemy arena (run state, pools, silent sound, the room server as the
// authority, a long floor, stand-in players) with a machine boss built in the test: a core
// hurtbox, the framework's states and whatever parts and attacks the test adds, using the
// level-2 blast and marker scenes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../enemies/enemy_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_dead_state.h"
#include "game/bosses/machine_boss_dormant_state.h"
#include "game/bosses/machine_boss_idle_state.h"
#include "game/bosses/machine_boss_intro_state.h"
#include "game/bosses/machine_boss_part.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/hit_data.h"
#include "game/core/layers.h"
#include "game/core/state_machine.h"
#include "game/services/pools.h"

namespace tarvik::testing {

inline constexpr const char* BLAST_SCENE = "scenes/bosses/level2_boss/boss_blast";
inline constexpr const char* MARKER_SCENE = "scenes/bosses/level2_boss/boss_target_marker";

struct MachineBossRig : EnemyRig {
    explicit MachineBossRig(int slots = 1) {
        if (slots != 2) go_online(slots);
    }

    /// A part below the boss's Visual, with its own health and hurtbox.
    static MachineBossPart* add_part(Node& under, const std::string& name, int max_health,
                                     double core_transfer = 0.5) {
        auto* part = under.add_new_child<MachineBossPart>();
        part->set_name(name);
        part->max_health = max_health;
        part->core_transfer = core_transfer;
        auto* health = part->add_new_child<HealthComponent>();
        health->set_name("HealthComponent");
        health->max_health = max_health;
        auto* hurtbox = part->add_new_child<HurtboxComponent>();
        hurtbox->set_name("Hurtbox");
        hurtbox->set_collision_layer(Layers::ENEMY_HURTBOX);
        hurtbox->add_new_child<Collider>(ShapeDef::rectangle({12.0f, 12.0f}));
        hurtbox->set_health_component(health);
        return part;
    }

    /// A boss at `at` (on the floor); `build` adds parts under Visual and attacks to the
    /// machine before it enters the level. Ready and dormant after one step.
    using Build = std::function<void(MachineBoss&, Node& visual, StateMachine&)>;
    MachineBoss* make_boss(Vector2 at, const Build& build = {},
                           std::unique_ptr<MachineBoss> made = std::make_unique<MachineBoss>()) {
        MachineBoss* b = made.get();
        b->set_name("Boss");
        b->set_position(at);
        b->ground_y = at.y;
        b->blast_scene = ResourceLoader::load_as<SceneAsset>(BLAST_SCENE);
        b->marker_scene = ResourceLoader::load_as<SceneAsset>(MARKER_SCENE);
        auto* visual = b->add_new_child<Transformable>();
        visual->set_name("Visual");
        auto* health = b->add_new_child<HealthComponent>();
        health->set_name("HealthComponent");
        auto* core = b->add_new_child<HurtboxComponent>();
        core->set_name("Hurtbox");
        core->set_collision_layer(Layers::ENEMY_HURTBOX);
        core->add_new_child<Collider>(ShapeDef::rectangle({40.0f, 40.0f}))
            ->set_position({0.0f, -20.0f});
        auto* machine = b->add_new_child<StateMachine>();
        machine->set_name("StateMachine");
        machine->add_new_child<MachineBossDormantState>()->set_name("Dormant");
        machine->add_new_child<MachineBossIntroState>()->set_name("Intro");
        machine->add_new_child<MachineBossIdleState>()->set_name("Idle");
        machine->add_new_child<MachineBossDeadState>()->set_name("Dead");
        if (build) build(*b, *visual, *machine);
        level->add_child(std::move(made));
        graph.step_physics(1);
        machine->state_changed.connect(
            [this](const std::string&, const std::string& to) { states.push_back(to); });
        return b;
    }

    /// Activates the boss and steps through its intro; it is then idle and vulnerable.
    void wake(MachineBoss& boss) {
        boss.activate();
        ASSERT_TRUE(step_until([&] { return boss.machine()->is_in("Idle"); }, 200));
    }

    /// A player's hit of `amount` on `hurtbox`; whether the hurtbox took it.
    static bool hit(HurtboxComponent* hurtbox, int amount, int slot = 0) {
        if (hurtbox == nullptr) return false;
        return hurtbox->receive_hit(
            HitData::create({.amount = amount, .team = Damage::Team::PLAYER, .owner_slot = slot}));
    }

    /// Active pooled nodes of the scene at `path`.
    int active_count(const std::string& path) const {
        int n = 0;
        for (const auto& child : pools->children()) {
            if (child->get_meta(Pools::KEY_META).to_string() == path &&
                Pools::is_active(child.get()))
                ++n;
        }
        return n;
    }

    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    /// Index of the first log line starting with `prefix`; -1 for none.
    int first(const std::string& prefix) const {
        for (size_t i = 0; i < log->lines.size(); ++i) {
            if (log->lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace tarvik::testing
