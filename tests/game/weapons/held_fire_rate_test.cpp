// Held fire: ten seconds of fixed steps with the trigger held fire as many shots as each
// weapon record (the soldier's and the tank's) asks for, each on the step its interval ends;
// a fresh press fires again on the step its tap interval ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "arsenal_rig.h"
#include "game/core/ticks.h"
#include "game/data/weapon_data.h"
#include "game/register_game_classes.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::ArsenalRig;

constexpr int HELD_STEPS = 10 * TICKS_PER_SECOND;
/// More than any record fires in ten seconds, so the weapon never runs dry.
constexpr int PLENTY_OF_AMMO = 100000;

/// Shots in `steps` of held fire: the first at once, then one per fire interval of the record
/// (an interval between whole steps still keeps its average rate).
int expected_shots(const WeaponData& w, int steps) {
    const double interval_steps = w.fire_interval() * TICKS_PER_SECOND;
    return static_cast<int>(std::ceil(steps / interval_steps - TICK_TOLERANCE));
}

TEST(HeldFire, EachWeaponFiresAsOftenAsItsRecordSays) {
    struct Case {
        const char* record;
        int shots_in_ten_seconds;  ///< 10 s / the record's fire interval
    };
    const Case cases[] = {
        {"pistol", 60},          {"heavy_machine_gun", 140},
        {"shotgun", 16},         {"spread_gun", 40},
        {"flamethrower", 200},   {"laser", 100},
        {"rocket_launcher", 20}, {"disc", 30},
        {"bouncer", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        ArsenalRig rig;
        Player* p = rig.add_player({100.0f, 200.0f});
        p->set_physics_process(true);
        auto w = ResourceLoader::load_as<WeaponData>(std::string("resources/weapons/") + c.record);
        ASSERT_NE(w, nullptr);
        p->weapon_handler->equip(w, PLENTY_OF_AMMO);
        rig.step(PlayerInput::FIRE, HELD_STEPS);
        EXPECT_EQ(p->weapon_handler->shot_index(), expected_shots(*w, HELD_STEPS));
        EXPECT_EQ(p->weapon_handler->shot_index(), c.shots_in_ten_seconds);
    }
}

TEST(HeldFire, AFreshPressFiresAgainAsSoonAsTheTapIntervalIsOver) {
    struct Case {
        const char* record;
        int steps;  ///< the record's tap interval in steps, the fewest that last it
    };
    // Records whose tap interval is shorter than their fire interval.
    const Case cases[] = {
        {"pistol", 6}, {"spread_gun", 9}, {"heavy_machine_gun", 3}, {"disc", 12}, {"tank_lob", 30}};
    register_engine_classes();
    register_game_classes();  // the records load before any rig is made
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto w = ResourceLoader::load_as<WeaponData>(std::string("resources/weapons/") + c.record);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(ticks_for(w->tap_interval), c.steps);
        int earliest = -1;
        for (int gap = 1; gap <= 30 && earliest < 0; ++gap) {
            ArsenalRig rig;
            Player* p = rig.add_player({100.0f, 200.0f});
            p->weapon_handler->equip(w, PLENTY_OF_AMMO);
            rig.step(PlayerInput::FIRE);
            rig.step(0, gap - 1);
            rig.step(PlayerInput::FIRE);
            if (p->weapon_handler->shot_index() == 2) earliest = gap;
        }
        EXPECT_EQ(earliest, c.steps);
    }
}

}  // namespace
}  // namespace tarvik
