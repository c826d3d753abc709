// Determinism: a scripted few hundred steps of the soldier sandbox (walking, jumping, firing, a
// grenade, a weapon pickup, a ride in the tank) end in a world whose state hashes to the value
// committed here, and again on a second run in the same process. A room server and a predicting
// client step the same code: any change of a movement constant, a step's order or a random draw
// moves the hash. When a change of the game is meant to move it, run the test and commit the
// value it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "../level/sandbox_rig.h"
#include "engine/core/rng.h"
#include "engine/core/string_hash.h"
#include "engine/input/input.h"
#include "engine/physics/kinematic_body.h"
#include "engine/render/transformable.h"
#include "game/components/health_component.h"
#include "game/core/state_machine.h"
#include "game/data/weapon_data.h"
#include "game/fx/debris.h"
#include "game/pickups/weapon_pickup.h"
#include "game/player/player.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/vehicles/mini_tank.h"
#include "game/vehicles/vehicle_spawn.h"
#include "game/weapons/weapon_casing.h"
#include "game/weapons/weapon_handler.h"
#include "game/weapons/weapon_muzzle_flash.h"

namespace tarvik {
namespace {

using testing::SandboxRig;

/// The hash of the world after the script; see the file's head before changing it.
constexpr uint64_t EXPECTED_WORLD_HASH = 0x7ea49fc13057a4aeull;

/// An FNV-1a fold over values written out explicitly, little-endian, field by field.
class StateHash {
public:
    void u64(uint64_t v) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
        _hash = fnv1a_64_bytes(bytes, sizeof bytes, _hash);
    }
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
    void f32(float v) { u64(std::bit_cast<uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
    void vec(Vector2 v) {
        f32(v.x);
        f32(v.y);
    }
    void text(std::string_view s) {
        i64(static_cast<int64_t>(s.size()));
        _hash = fnv1a_64(s, _hash);
    }
    void rng(const Rng& r) {
        const Rng::State s = r.get_state();
        u64(s.state);
        u64(s.inc);
    }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = FNV1A_64_BASIS;
};

/// What each node adds: its class, where it is and how it moves, and the state of the parts
/// the script exercises. Names are left out: pooled nodes get numbered ones.
void fold_node(StateHash& h, const Node& node) {
    h.text(node.class_name());
    if (const auto* t = dynamic_cast<const Transformable*>(&node)) {
        h.vec(t->global_position());
        h.f32(t->rotation());
    }
    if (const auto* body = dynamic_cast<const KinematicBody*>(&node)) h.vec(body->velocity());
    if (const auto* health = dynamic_cast<const HealthComponent*>(&node)) h.i64(health->current());
    if (const auto* gun = dynamic_cast<const WeaponHandler*>(&node)) {
        h.text(gun->weapon() != nullptr ? gun->weapon()->path() : std::string());
        h.i64(gun->ammo());
        h.i64(gun->shot_index());
        h.f64(gun->cooldown());
    }
    if (const auto* p = dynamic_cast<const Player*>(&node)) {
        h.i64(p->facing);
        h.i64(static_cast<int64_t>(p->stance));
        h.i64(p->armor);
        h.text(p->machine != nullptr ? p->machine->current_name() : std::string());
    }
    if (const auto* debris = dynamic_cast<const Debris*>(&node)) {
        h.rng(const_cast<Debris*>(debris)->rng());
    }
}

void fold_tree(StateHash& h, const Node& node) {
    fold_node(h, node);
    for (const auto& child : node.children()) fold_tree(h, *child);
}

int count_lines(const SandboxRig& rig, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(rig.log->lines.begin(), rig.log->lines.end(),
                      [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

/// Holds `action` for `steps` fixed steps, then lets it go for one.
void hold(SandboxRig& rig, const char* action, int steps) {
    Input::of(rig.graph).action_press(action);
    rig.graph.step_physics(steps);
    Input::of(rig.graph).action_release(action);
    rig.graph.step_physics(1);
}

/// Plays the script on a fresh sandbox and hashes the world it leaves.
uint64_t play_and_hash() {
    SandboxRig rig;
    EXPECT_NE(rig.sandbox, nullptr);
    if (rig.sandbox == nullptr) return 0;
    Player* player = rig.sandbox->player();
    EXPECT_NE(player, nullptr);
    if (player == nullptr) return 0;
    // The visual-only generators are process-wide: each run starts them from the same seed.
    WeaponCasing::rng().set_seed(1);
    WeaponMuzzleFlash::rng().set_seed(2);

    rig.graph.step_physics(30);  // everything settles
    hold(rig, "move_right", 40);
    Input::of(rig.graph).action_press("move_right");
    hold(rig, "jump", 12);
    Input::of(rig.graph).action_release("move_right");
    rig.graph.step_physics(30);
    hold(rig, "fire", 50);
    hold(rig, "grenade", 2);
    rig.graph.step_physics(60);

    // The first crate's weapon is picked up where it lies, then fired while walking back.
    for (const auto& child : rig.sandbox->get_node("Entities/Pickups")->children()) {
        if (auto* crate = dynamic_cast<WeaponPickup*>(child.get())) {
            player->set_global_position(crate->global_position());
            break;
        }
    }
    rig.graph.step_physics(2);
    Input::of(rig.graph).action_press("fire");
    hold(rig, "move_left", 40);
    Input::of(rig.graph).action_release("fire");
    hold(rig, "jump", 20);
    rig.graph.step_physics(20);

    // A short ride in the tank, firing its cannon.
    auto* spawn = rig.sandbox->get_node_as<VehicleSpawn>("Entities/VehicleSpawn1");
    auto* tank = spawn != nullptr ? dynamic_cast<MiniTank*>(spawn->vehicle()) : nullptr;
    EXPECT_NE(tank, nullptr);
    if (tank != nullptr) {
        player->set_global_position({tank->global_position().x - 4.0f, 224.0f});
        rig.graph.step_physics(5);
        hold(rig, "vehicle_exit", 1);
        EXPECT_EQ(tank->driver(), player);
        Input::of(rig.graph).action_press("fire");
        hold(rig, "move_right", 40);
        Input::of(rig.graph).action_release("fire");
        hold(rig, "vehicle_exit", 1);
        rig.graph.step_physics(40);
    }

    // The script did what it says, so the hash covers it.
    for (const char* event : {"weapon_fired(0", "grenade_thrown(0", "weapon_picked_up(0",
                              "vehicle_entered(0", "vehicle_exited(0"}) {
        EXPECT_GE(count_lines(rig, event), 1) << event;
    }

    StateHash h;
    h.i64(static_cast<int64_t>(rig.graph.physics_tick_count()));
    fold_tree(h, *rig.graph.root());
    if (const GameState* state = Services::of(rig.graph).game_state()) {
        if (const PlayerRunState* run = state->run_state(0)) {
            h.i64(run->lives);
            h.i64(run->grenades);
            h.i64(run->score);
            h.i64(run->shots_fired);
            h.i64(run->shots_hit);
        }
    }
    h.rng(WeaponCasing::rng());
    h.rng(WeaponMuzzleFlash::rng());
    return h.value();
}

TEST(Determinism, TheScriptedSandboxEndsInTheCommittedStateTwice) {
    const uint64_t first = play_and_hash();
    const uint64_t second = play_and_hash();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, EXPECTED_WORLD_HASH) << std::hex << "world hash 0x" << first;
}

}  // namespace
}  // namespace tarvik
