// VehicleData: the packaged mini tank record carries the record type's defaults and names two
// packaged weapons whose shots splash; the tank scene takes it and equips both weapons.
#include "game/data/vehicle_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/resource/resource_loader.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/vehicles/mini_tank.h"
#include "game/vehicles/tank_shell.h"
#include "game/weapons/weapon_handler.h"
#include "tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

// Compares the packaged record with a default-constructed VehicleData, so a number changed in the
// record alone fails here under its field's name.
TEST(VehicleData, ThePackagedMiniTankRecordHoldsTheDefaults) {
    TankRig rig;
    // The rig is built first and the record is loaded while it stands.
    const auto record = ResourceLoader::load_record<VehicleData>("resources/vehicles/mini_tank");
    ASSERT_NE(record, nullptr);
    const VehicleData defaults;
    struct Case {
        const char* name;
        // Every value is held as a double so that one table can serve all numeric fields; the two
        // integer fields are converted explicitly in their rows.
        double value;
        double expected;
    };
    // The table is written out by hand: a numeric field added to VehicleData is checked only once
    // it has a row here.
    const Case cases[] = {
        {"max_health", double(record->max_health), double(defaults.max_health)},
        {"damaged_ratio", record->damaged_ratio, defaults.damaged_ratio},
        {"move_speed", record->move_speed, defaults.move_speed},
        {"acceleration", record->acceleration, defaults.acceleration},
        {"friction", record->friction, defaults.friction},
        {"air_acceleration", record->air_acceleration, defaults.air_acceleration},
        {"gravity", record->gravity, defaults.gravity},
        {"fall_gravity_multiplier", record->fall_gravity_multiplier,
         defaults.fall_gravity_multiplier},
        {"max_fall_speed", record->max_fall_speed, defaults.max_fall_speed},
        {"camera_edge_margin", record->camera_edge_margin, defaults.camera_edge_margin},
        {"jump_velocity", record->jump_velocity, defaults.jump_velocity},
        {"jump_cut_multiplier", record->jump_cut_multiplier, defaults.jump_cut_multiplier},
        {"coyote_time", record->coyote_time, defaults.coyote_time},
        {"jump_buffer_time", record->jump_buffer_time, defaults.jump_buffer_time},
        {"drop_through_time", record->drop_through_time, defaults.drop_through_time},
        {"lob_angle_degrees", record->lob_angle_degrees, defaults.lob_angle_degrees},
        {"cannon_turn_speed", record->cannon_turn_speed, defaults.cannon_turn_speed},
        {"cannon_max_elevation", record->cannon_max_elevation, defaults.cannon_max_elevation},
        {"cannon_max_depression", record->cannon_max_depression, defaults.cannon_max_depression},
        {"crush_fall_speed", record->crush_fall_speed, defaults.crush_fall_speed},
        {"board_landing_min_height", record->board_landing_min_height,
         defaults.board_landing_min_height},
        {"board_cooldown", record->board_cooldown, defaults.board_cooldown},
        {"exit_velocity.x", record->exit_velocity.x, defaults.exit_velocity.x},
        {"exit_velocity.y", record->exit_velocity.y, defaults.exit_velocity.y},
        {"exit_invincibility", record->exit_invincibility, defaults.exit_invincibility},
        {"eject_velocity.x", record->eject_velocity.x, defaults.eject_velocity.x},
        {"eject_velocity.y", record->eject_velocity.y, defaults.eject_velocity.y},
        {"eject_invincibility", record->eject_invincibility, defaults.eject_invincibility},
        {"explode_delay", record->explode_delay, defaults.explode_delay},
        {"explosion_radius", record->explosion_radius, defaults.explosion_radius},
        {"explosion_damage", double(record->explosion_damage), double(defaults.explosion_damage)},
        {"explosion_shake", record->explosion_shake, defaults.explosion_shake},
        {"explosion_hit_stop", record->explosion_hit_stop, defaults.explosion_hit_stop},
    };
    // EXPECT lets the loop go on after a mismatch, so one run names every field that differs.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, c.expected) << c.name;
    // The texts and flags do not fit the numeric table and are checked against literal values
    // instead.
    EXPECT_EQ(record->id, "mini_tank");
    EXPECT_EQ(record->display_name, "VEHICLE_MINI_TANK");
    EXPECT_TRUE(record->crushes_infantry && record->board_on_landing && record->board_on_action);
    for (const auto& weapon : {record->cannon_weapon, record->lob_weapon}) {
        // Stops the test on a missing weapon, since the lines below dereference it; the projectile
        // scene is guarded in the same way before create().
        ASSERT_NE(weapon, nullptr);
        SCOPED_TRACE(weapon->id);
        EXPECT_TRUE(WeaponRecords::is_known(weapon->path()));
        ASSERT_NE(weapon->projectile_scene, nullptr);
        // The shot is built but not added to a graph. Its type is all that matters here, and the
        // unique_ptr frees it at the end of each round.
        std::unique_ptr<Node> shot = weapon->projectile_scene->create();
        EXPECT_NE(dynamic_cast<TankShell*>(shot.get()), nullptr);
    }
    // A gravity of zero would leave the lob flying straight; the cannon's value is not checked.
    EXPECT_GT(record->lob_weapon->projectile_gravity, 0.0);  // the lob arcs
}

// Relies on add_tank having run a frame: the state machine enters "Empty" only at the end of the
// first one, so the state could not be checked right after the scene is added.
TEST(VehicleData, TheTankSceneEquipsBothWeaponsAndStartsEmptyAtFullHealth) {
    TankRig rig;
    MiniTank* tank = rig.add_tank();
    ASSERT_NE(tank->data, nullptr);
    // These compare pointers, so each handler must hold the very weapon object that the tank's
    // record names; an equal copy would fail.
    EXPECT_EQ(tank->cannon_handler->weapon(), tank->data->cannon_weapon);
    EXPECT_EQ(tank->lob_handler->weapon(), tank->data->lob_weapon);
    EXPECT_EQ(tank->cannon_handler->default_weapon, tank->data->cannon_weapon);
    EXPECT_EQ(tank->health->current(), 14);
    EXPECT_EQ(tank->machine->current_name(), "Empty");
    EXPECT_EQ(tank->current_anim(), "empty");
    EXPECT_TRUE(tank->is_in_group(MiniTank::GROUP));
    EXPECT_EQ(tank->collision_layer(), Layers::VEHICLE);
    EXPECT_FALSE(tank->health_bar->is_visible());
}

// Without a record the tank still has to enter the graph and take physics steps: it logs a
// message, leaves the cannon handler without a weapon and takes no driver.
TEST(VehicleData, ATankWithoutARecordBoardsNobodyAndEquipsNothing) {
    TankRig rig;
    // Built by hand because add_tank puts the scene into the graph as it is, and the record has to
    // be gone before the tank enters.
    std::unique_ptr<Node> node = TankRig::instance("scenes/vehicles/mini_tank");
    auto* tank = dynamic_cast<MiniTank*>(node.get());
    ASSERT_NE(tank, nullptr);
    tank->data = nullptr;
    // The graph owns the node from here on; the bare tank pointer stays good because the node
    // itself does not move.
    rig.graph.root()->add_child(std::move(node));
    rig.graph.step_frame(0.0);
    // The rig's own capture has been open since before the tank was added, so it holds what the
    // tank logged on entering.
    EXPECT_TRUE(rig.quiet.contains("MiniTank:"));
    EXPECT_EQ(tank->cannon_handler->weapon(), nullptr);
    EXPECT_EQ(tank->health->current(), 14);  // the scene's own maximum
    Player* p = rig.add_player(0, {0.0f, -20.0f});
    // Tries both ways aboard in turn: first a player 20 px above the tank's base with a downward
    // velocity, as in a landing, then the VEHICLE_EXIT button. The player's own body step is off,
    // so it does not fall by itself.
    p->set_velocity({0.0f, 50.0f});
    rig.step();
    rig.hold(p, PlayerInput::VEHICLE_EXIT);
    rig.step();
    EXPECT_EQ(tank->driver(), nullptr);
}

}  // namespace
}  // namespace tarvik
