// PlayerSandbox: the test ground starts a run with one soldier for slot 0 on the live controls
// at its spawn (the checkpoint), lays a ground of world and one-way tiles that bodies stand on,
// keeps the camera and the camera frame on the soldier, kills a soldier who falls into the pit
// and continues a slot that runs out of lives, so the run never reaches game over; collected
// pickups come back, and a mortar lobs grenades at a soldier who comes near it.
#include "game/level/player_sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/tile_layer.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/explosives/enemy_grenade.h"
#include "game/level/sandbox_mortar.h"
#include "game/pickups/armor_pickup.h"
#include "game/pickups/grenade_pickup.h"
#include "game/pickups/weapon_pickup.h"
#include "game/player/player.h"
#include "game/services/game_state.h"
#include "game/vehicles/mini_tank.h"
#include "game/vehicles/vehicle_spawn.h"
#include "sandbox_rig.h"

namespace tarvik {
namespace {

using testing::SandboxRig;

constexpr Vector2 SPAWN{48.0f, 224.0f};

// Walks the tree depth first, each parent before its children and without the root itself. The
// pointers are borrowed from the tree, so use the list before the next physics step can free a
// node.
std::vector<Node*> all_below(Node* root) {
    std::vector<Node*> out;
    for (const auto& child : root->children()) {
        out.push_back(child.get());
        for (Node* n : all_below(child.get())) out.push_back(n);
    }
    return out;
}

// rfind with position 0 matches only at the start of a line, so a prefix may stop in the middle of
// the arguments: "player_out(0" finds slot 0 whatever follows. It looks through all the lines the
// rig's log holds.
bool logged(const SandboxRig& rig, const std::string& prefix) {
    return std::any_of(rig.log->lines.begin(), rig.log->lines.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

TEST(PlayerSandbox, StartsARunWithTheLiveSoldierOfSlotZeroAtTheCheckpoint) {
    SandboxRig rig;
    ASSERT_NE(rig.sandbox, nullptr);
    Player* player = rig.sandbox->player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->slot, 0);
    ASSERT_NE(player->input, nullptr);
    EXPECT_TRUE(player->input->is_live());
    EXPECT_EQ(Services::of(rig.graph).game_state()->checkpoint_id, 0);
    EXPECT_EQ(Services::of(rig.graph).game_state()->checkpoint_position, SPAWN);
    rig.graph.step_physics(30);
    // It stands on the floor where it started.
    EXPECT_NEAR(player->global_position().x, SPAWN.x, 0.5f);
    EXPECT_NEAR(player->global_position().y, SPAWN.y, 0.5f);
    EXPECT_TRUE(player->is_alive());
}

TEST(PlayerSandbox, TheTextMapLaysWorldAndOneWayGround) {
    struct Case {
        const char* what;
        Vector2 from;
        uint32_t mask;
        bool hit;
        float surface_y;
    };
    // The two rays at x 400 belong together: the one-way mask stops at the ledge at 176, while the
    // world mask passes through it to the floor at 224. The pit is asked with SOLID and has to
    // miss; its surface_y is not read.
    const Case cases[] = {
        {"floor", {100.0f, 200.0f}, Layers::WORLD, true, 224.0f},
        {"knee-high block", {152.0f, 200.0f}, Layers::WORLD, true, 208.0f},
        {"raised platform", {250.0f, 150.0f}, Layers::WORLD, true, 192.0f},
        {"one-way ledge", {400.0f, 150.0f}, Layers::ONE_WAY, true, 176.0f},
        {"ledge is not world", {400.0f, 150.0f}, Layers::WORLD, true, 224.0f},
        {"pit", {830.0f, 150.0f}, Layers::SOLID, false, 0.0f},
    };
    SandboxRig rig;
    ASSERT_NE(rig.sandbox, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RayQuery ray;
        ray.from = c.from;
        // A ray of 400 straight down starts above each surface and ends well under the floor: from
        // y 150 it reaches 550, so a miss over the pit means there is no ground there.
        ray.to = c.from + Vector2(0.0f, 400.0f);
        ray.collision_mask = c.mask;
        const RayResult hit = rig.graph.extension<PhysicsWorld>().intersect_ray(ray);
        EXPECT_EQ(hit.hit, c.hit);
        if (c.hit) {
            EXPECT_NEAR(hit.position.y, c.surface_y, 0.01f);
        }
    }
}

TEST(PlayerSandbox, HoldsAPickupOfEachPlayerWeaponATankAndTargets) {
    SandboxRig rig;
    ASSERT_NE(rig.sandbox, nullptr);
    // The crates need these steps to come to rest, as each is asked below whether it is grounded.
    rig.graph.step_physics(90);
    // A set compares which weapons are on offer, not how many crates hold them: two crates with
    // the same id count as one, while a missing or unexpected id fails.
    std::set<std::string> weapons;
    int armour = 0, grenades = 0, targets = 0;
    for (Node* node : all_below(rig.sandbox)) {
        if (auto* crate = dynamic_cast<WeaponPickup*>(node)) {
            ASSERT_NE(crate->weapon(), nullptr) << crate->name();
            weapons.insert(crate->weapon()->id);
            EXPECT_TRUE(crate->is_grounded()) << crate->name();
        }
        armour += dynamic_cast<ArmorPickup*>(node) != nullptr ? 1 : 0;
        grenades += dynamic_cast<GrenadePickup*>(node) != nullptr ? 1 : 0;
        targets += dynamic_cast<Enemy*>(node) != nullptr ? 1 : 0;
    }
    const std::set<std::string> expected{"bouncer",           "disc",    "flamethrower",
                                         "heavy_machine_gun", "laser",   "pistol",
                                         "rocket_launcher",   "shotgun", "spread_gun"};
    EXPECT_EQ(weapons, expected);
    EXPECT_EQ(armour, 1);
    EXPECT_EQ(grenades, 1);
    EXPECT_EQ(targets, 3);
    auto* spawn = rig.sandbox->get_node_as<VehicleSpawn>("Entities/VehicleSpawn1");
    ASSERT_NE(spawn, nullptr);
    auto* tank = dynamic_cast<MiniTank*>(spawn->vehicle());
    ASSERT_NE(tank, nullptr);
    EXPECT_NEAR(tank->global_position().y, 224.0f, 1.0f);  // resting on the floor
}

TEST(PlayerSandbox, TheCameraAndItsFrameFollowTheSoldier) {
    SandboxRig rig;
    ASSERT_NE(rig.sandbox, nullptr);
    Player* player = rig.sandbox->player();
    ASSERT_NE(player, nullptr);
    auto* camera = rig.sandbox->get_node_as<Camera>("Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->is_current());
    CameraFrame* frame = CameraFrame::find(rig.graph);
    ASSERT_NE(frame, nullptr);
    // Far from the spawn, so a camera that stayed behind would show in the next check. One step
    // has to be enough for both the camera and the frame to catch up.
    player->set_global_position({1150.0f, 224.0f});
    rig.graph.step_physics();
    const Rect2 view = camera->view_rect();
    EXPECT_NEAR(view.center().x, player->global_position().x, 1.0f);
    // The frame must equal the view exactly, with no tolerance, unlike the centre, which may be up
    // to one unit off the soldier.
    EXPECT_EQ(frame->rect().position, view.position);
    EXPECT_EQ(frame->rect().size, view.size);
}

TEST(PlayerSandbox, ASoldierInThePitIsKilledAndTheRunNeverEnds) {
    SandboxRig rig;
    ASSERT_NE(rig.sandbox, nullptr);
    Player* player = rig.sandbox->player();
    ASSERT_NE(player, nullptr);
    GameState* state = Services::of(rig.graph).game_state();
    state->run_state(0)->lives = 1;  // the fall is the last life
    // This is the x of the pit in the ray cases above, a little higher than the floor at 224, so
    // the soldier drops straight in.
    player->set_global_position({830.0f, 200.0f});
    bool died = false;
    // Stops on the very step of the death, at most two seconds on, so the position checked next is
    // still that of the fall and not that of the respawn.
    for (int step = 0; step < 120 && !died; ++step) {
        rig.graph.step_physics();
        died = !player->is_alive();
    }
    ASSERT_TRUE(died);
    EXPECT_GT(player->global_position().y, rig.sandbox->kill_y());
    // Five seconds of steps leave room for the whole chain: the slot runs out, a continue is used,
    // the lives are refilled and the soldier is alive again.
    rig.graph.step_physics(300);
    EXPECT_TRUE(logged(rig, "player_out(0"));
    EXPECT_TRUE(logged(rig, "continue_used(0"));
    EXPECT_FALSE(logged(rig, "game_over("));
    EXPECT_EQ(state->run_state(0)->lives, state->start_lives);
    EXPECT_TRUE(player->is_alive());
}

TEST(PlayerSandbox, ACollectedPickupIsBackInItsPlaceAfterTheDelay) {
    SandboxRig rig;
    ASSERT_NE(rig.sandbox, nullptr);
    rig.graph.step_physics(60);  // the pickups settle
    auto* armour = rig.sandbox->get_node_as<ArmorPickup>("Entities/Pickups/Armor");
    ASSERT_NE(armour, nullptr);
    // The local position is kept before the pickup is taken. Once it is collected the old pointer
    // is not used again: the pickup that comes back is looked up by its path and compared with
    // this value.
    const Vector2 place = armour->position();
    Player* player = rig.sandbox->player();
    ASSERT_NE(player, nullptr);
    player->set_global_position(armour->global_position());
    rig.graph.step_physics(2);
    EXPECT_EQ(player->armor, 3);
    EXPECT_EQ(rig.sandbox->get_node("Entities/Pickups/Armor"), nullptr);

    // The soldier has to leave the spot, or it would collect the pickup again as soon as it came
    // back.
    player->set_global_position(SPAWN);
    // Seconds to steps at 60 a second. The pickup must still be away about 10 steps before the
    // delay ends and be back about 10 steps after it.
    const int steps = static_cast<int>(rig.sandbox->restock_delay * 60.0);
    rig.graph.step_physics(steps - 10);
    EXPECT_EQ(rig.sandbox->get_node("Entities/Pickups/Armor"), nullptr);
    rig.graph.step_physics(20);
    auto* back = rig.sandbox->get_node_as<ArmorPickup>("Entities/Pickups/Armor");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->position(), place);
}

TEST(SandboxMortar, LobsALowArcThatLandsAtTheTargetsDistance) {
    constexpr double SPEED = 200.0, GRAVITY = 600.0;
    struct Case {
        float dx;
        bool reachable;
    };
    // The farthest level shot is v^2 / g = 40000 / 600, about 66.7, so 66 is just within reach and
    // 200 is not. For 40 the low arc has sin(2a) = 0.6, a direction of about (0.949, -0.316), and
    // the formula below gives 40 back.
    const Case cases[] = {{40.0f, true},  {-40.0f, true},  {60.0f, true},
                          {-66.0f, true}, {200.0f, false}, {-500.0f, false}};
    for (const Case& c : cases) {
        const Vector2 d = SandboxMortar::lob_direction({0.0f, 0.0f}, {c.dx, 0.0f}, SPEED, GRAVITY);
        EXPECT_NEAR(d.length(), 1.0f, 1e-5f);
        EXPECT_EQ(d.x > 0.0f, c.dx > 0.0f) << c.dx;
        EXPECT_LT(d.y, 0.0f) << c.dx;  // always upward
        if (c.reachable) {
            // Flight over level ground: range = 2 v^2 cos(a) sin(a) / g.
            const double range = 2.0 * SPEED * SPEED * std::fabs(d.x) * -d.y / GRAVITY;
            EXPECT_NEAR(range, std::fabs(c.dx), 0.01) << c.dx;
        } else {
            // Out of reach, the shot goes at 45 degrees towards the target, the angle that carries
            // farthest over level ground.
            EXPECT_NEAR(std::fabs(d.x), -d.y, 1e-5f) << c.dx;  // 45 degrees
        }
    }
    // Without gravity there is no arc that comes down again, and v^2 / g would divide by zero; the
    // 45 degree direction is expected here too.
    const Vector2 flat = SandboxMortar::lob_direction({0.0f, 0.0f}, {30.0f, 0.0f}, SPEED, 0.0);
    EXPECT_NEAR(flat.x, -flat.y, 1e-5f);
}

TEST(SandboxMortar, FiresOnlyAtASoldierInRange) {
    SandboxRig rig;
    ASSERT_NE(rig.sandbox, nullptr);
    auto* mortar = rig.sandbox->get_node_as<SandboxMortar>("Entities/Mortar");
    ASSERT_NE(mortar, nullptr);
    Player* player = rig.sandbox->player();
    ASSERT_NE(player, nullptr);
    // Searches from the graph's root rather than from the sandbox, so a grenade counts wherever in
    // the tree it hangs. Only armed grenades count as in flight.
    auto grenades_in_flight = [&] {
        int count = 0;
        for (Node* node : all_below(rig.graph.root())) {
            const auto* grenade = dynamic_cast<EnemyGrenade*>(node);
            count += grenade != nullptr && grenade->is_armed() ? 1 : 0;
        }
        return count;
    };
    // Over one whole interval at a time: the most grenades in flight at any step.
    const int interval_steps = static_cast<int>(mortar->interval * 60.0);
    // Each call steps the game itself, by interval_steps + 1 steps, so a mortar that fires once
    // per interval gets its turn within the window. An interval of 2 s would make 121 steps.
    auto most_in_flight = [&] {
        int most = 0;
        for (int i = 0; i <= interval_steps; ++i) {
            rig.graph.step_physics(1);
            most = std::max(most, grenades_in_flight());
        }
        return most;
    };
    // The quiet window has to come first: once the soldier has been moved into range, grenades may
    // still be flying.
    EXPECT_EQ(most_in_flight(), 0);  // the soldier waits at the spawn, far away
    // 120 units to the left of the mortar and level with it. The most expected at one time is a
    // single grenade, so a second one must not join it in the air.
    player->set_global_position(mortar->global_position() + Vector2{-120.0f, 0.0f});
    EXPECT_EQ(most_in_flight(), 1);
}

}  // namespace
}  // namespace tarvik
