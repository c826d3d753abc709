// Player: scenes, records, tests and the bench set the soldier's settings by name; each keeps
// its name, type, default and place in the list, wherever the duty that reads it lives, and a
// value set by name is the one that duty uses.
#include "game/player/player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/class_db.h"
#include "player_movement_rig.h"

namespace tarvik {
namespace {

using testing::PlayerMovementRig;

TEST(Player, EverySettingKeepsItsNameTypeDefaultAndPlace) {
    struct Entry {
        const char* name;
        // The literal fixes the expected type as well as the value: 1 is an integer and 1.0 a
        // double. The empty scene is written as a typed null Object pointer, so that its type can
        // be compared too.
        Variant value;
    };
    // The list scene files and the bench know, in the order they are listed.
    const Entry properties[] = {
        {"run_speed", 125.0},
        {"crouch_speed", 52.0},
        {"ground_acceleration", 1265.0},
        {"ground_friction", 1610.0},
        {"air_acceleration", 920.0},
        {"jump_velocity", -362.0},
        {"gravity", 1125.0},
        {"fall_gravity_multiplier", 1.3},
        {"jump_cut_multiplier", 0.45},
        {"max_fall_speed", 525.0},
        {"coyote_time", 0.1},
        {"jump_buffer_time", 0.12},
        {"drop_through_time", 0.25},
        {"max_air_jumps", 1},
        {"air_jump_velocity", -300.0},
        {"respawn_delay", 1.2},
        {"respawn_invincibility", 2.0},
        {"blink_interval", 0.07},
        {"safe_ground_margin", 14.0},
        {"screen_bomb_scene", Variant(static_cast<const Object*>(nullptr))},
        {"screen_bomb_damage", 20},
        {"max_armor", 3},
        {"armor_hit_invincibility", 1.0},
        {"torso_offset_standing", Vector2(0.0f, -24.0f)},
        {"torso_offset_crouching", Vector2(0.0f, -15.0f)},
        {"torso_offset_prone", Vector2(7.0f, 3.0f)},
        {"gun_recoil_return_speed", 40.0},
        {"fire_pose_time", 0.3},
        {"run_torso_lift", 1.0},
        {"air_aim_turn_multiplier", 3.0},
        {"low_cover_reach", 6.0},
        {"low_cover_scan_distance", 480.0},
        {"low_cover_max_width", 80.0},
        {"slot", 0},
        {"facing", 1},
        {"stance", 0},
        {"input_enabled", true},
        {"last_safe_position", Vector2()},
        {"armor", 0},
        {"is_invincible", false},
        {"is_crouching", false},
    };
    const ClassInfo* info = &Player::static_class_info();
    std::vector<std::string> own;
    for (const PropertyInfo& p : info->properties) own.push_back(p.name);
    std::vector<std::string> expected;
    for (const Entry& e : properties) expected.push_back(e.name);
    // Comparing the whole lists catches a setting that is missing, added, renamed or moved, and
    // the failure prints both orders.
    EXPECT_EQ(own, expected);
    for (const Entry& e : properties) {
        SCOPED_TRACE(e.name);
        const Variant value = info->default_value(e.name);
        // Values are compared as text and the type separately below, since equal text does not
        // prove equal types.
        EXPECT_EQ(value.to_string(), e.value.to_string());
        EXPECT_EQ(info->find_property(e.name)->type, e.value.type());
    }
}

TEST(Player, ASettingSetByNameIsTheOneItsDutyUses) {
    // Each value differs from its default, so reading a default by mistake would show. Together
    // they reach three parts of the soldier: movement, life and aiming.
    PlayerMovementRig r({0.0f, 0.0f}, Dictionary{{"run_speed", 60.0},
                                                 {"ground_acceleration", 100000.0},
                                                 {"max_armor", 1},
                                                 {"blink_interval", 0.5},
                                                 {"low_cover_reach", 9.0}});
    Player& p = *r.player;
    EXPECT_EQ(p.movement.run_speed, 60.0);
    EXPECT_EQ(p.life.max_armor, 1);
    EXPECT_EQ(p.life.blink_interval, 0.5);
    EXPECT_EQ(p.aiming.low_cover_reach, 9.0);
    // Reading by name has to return the value the movement part holds, so the property and the
    // field cannot drift apart.
    EXPECT_EQ(p.get("run_speed"), Variant(60.0));
    r.hold(0, 1.0f);
    r.step(3);
    // The huge acceleration adds about 1667 px/s in one step (100000 / 60), so the soldier is at
    // full speed at once and the result depends on run_speed alone: 60 and not the default 125.
    EXPECT_FLOAT_EQ(r.vx(), 60.0f);
    // Five pieces are offered with max_armor at 1: the call reports success because some armour
    // was taken, and the rest is cut off at the limit.
    EXPECT_TRUE(p.life.add_armor(5));
    EXPECT_EQ(p.armor, 1);
}

}  // namespace
}  // namespace tarvik
