// KillZone and SwampWater: a pit kills the soldier, an enemy and the tank alike, through their
// one Killable side, with the zone's damage type; swamp water spares a body that only dips into
// its shallow top layer and kills one that goes deeper.
#include "game/level_objects/kill_zone.h"

#include <gtest/gtest.h>

#include <string>

#include "../vehicles/tank_rig.h"
#include "game/components/health_component.h"
#include "game/level_objects/swamp_water.h"
#include "game/player/player.h"

namespace tarvik {
namespace {

using testing::TankRig;

// The zone is built straight in the live tree, so it can appear around a body that is already
// standing there. The root owns it; the returned pointer is borrowed.
KillZone* add_pit(TankRig& rig, Vector2 centre, Damage::Type type = Damage::Type::FALL) {
    auto* zone = rig.graph.root()->add_new_child<KillZone>();
    zone->damage_type = type;
    zone->set_position(centre);
    zone->add_new_child<Collider>(ShapeDef::rectangle({64.0f, 32.0f}));
    return zone;
}

TEST(KillZone, KillsTheSoldierAnEnemyAndTheTankThatEnterIt) {
    enum class Body { PLAYER, ENEMY, TANK };
    struct Case {
        Body body;
        Damage::Type type;
    };
    // The enemy goes in twice with different types, so the type checked below has to come from the
    // zone and cannot be a fixed FALL.
    const Case cases[] = {
        {Body::PLAYER, Damage::Type::FALL},
        {Body::ENEMY, Damage::Type::FALL},
        {Body::ENEMY, Damage::Type::FIRE},
        {Body::TANK, Damage::Type::FALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.body));
        TankRig rig(1);
        Player* player = nullptr;
        Enemy* enemy = nullptr;
        MiniTank* tank = nullptr;
        const Vector2 feet{0.0f, TankRig::FLOOR_Y};
        switch (c.body) {
            case Body::PLAYER:
                player = rig.add_player(0, feet, true);
                break;
            case Body::ENEMY:
                enemy = rig.add_enemy(feet);
                break;
            case Body::TANK:
                tank = rig.add_tank(feet);
                break;
        }
        // A dead enemy may be freed by the graph, so it is reached through a Ref that can be
        // tested first. In the other cases this wraps null and is not read.
        const Ref<Enemy> enemy_ref(enemy);
        rig.step(2);  // standing, alive, outside any pit
        // Player deaths are logged as events and enemy deaths in `deaths`; a sum of 0 shows that
        // neither came before the pit exists, so a later one is the pit's doing.
        ASSERT_EQ(rig.event_count("player_died") + static_cast<int>(rig.deaths.size()), 0);

        add_pit(rig, {0.0f, TankRig::FLOOR_Y - 10.0f}, c.type);
        rig.step(2);
        switch (c.body) {
            case Body::PLAYER:
                EXPECT_FALSE(player->is_alive());
                EXPECT_EQ(rig.events_named({"player_died"}).size(), 1u);
                // The event is kept as text, so the type is looked for as its number followed by
                // the closing bracket, which places it at the end of the arguments.
                EXPECT_NE(rig.events_named({"player_died"})[0].find(
                              std::to_string(static_cast<int>(c.type)) + ")"),
                          std::string::npos);
                break;
            case Body::ENEMY:
                ASSERT_TRUE(enemy_ref);  // the body lies a moment before it fades
                EXPECT_FALSE(enemy_ref->is_alive());
                ASSERT_EQ(rig.deaths.size(), 1u);
                EXPECT_EQ(rig.deaths[0].type, c.type);
                // Player slots count from 0, so -1 credits the kill to neither player.
                EXPECT_EQ(rig.deaths[0].owner_slot, -1);
                break;
            case Body::TANK:
                EXPECT_TRUE(tank->is_destroyed);
                EXPECT_EQ(tank->machine->current_name(), "Destroyed");
                break;
        }
    }
}

TEST(SwampWater, KillsOnlyBelowItsShallowTopLayer) {
    struct Case {
        float dip;  ///< how far the enemy's feet are below the water's surface
        bool dies;
    };
    // The limit lies somewhere from 5 to 8: a dip of 5 still spares the enemy, 8 already kills it.
    const Case cases[] = {{2.0f, false}, {5.0f, false}, {8.0f, true}, {20.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dip);
        TankRig rig(1);
        Enemy* enemy = rig.add_enemy({0.0f, TankRig::FLOOR_Y});
        auto* water = rig.graph.root()->add_new_child<SwampWater>();
        water->size = {64.0f, 40.0f};
        // y grows downwards and the enemy stays on the floor, so the water is raised instead: a
        // dip of 8 puts the surface at FLOOR_Y - 8, leaving the feet 8 below it.
        water->set_position({0.0f, TankRig::FLOOR_Y - c.dip});
        const Ref<Enemy> ref(enemy);
        rig.step(3);
        EXPECT_EQ(rig.deaths.size(), c.dies ? 1u : 0u);
        ASSERT_TRUE(ref);
        EXPECT_EQ(!ref->is_alive(), c.dies);
        EXPECT_EQ(water->z_index(), SwampWater::DRAW_ORDER);
    }
}

}  // namespace
}  // namespace tarvik
