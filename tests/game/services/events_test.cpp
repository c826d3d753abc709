/*
 * Checks the event bus from two sides: as typed signal members and as a table that finds the same
 * signals by name. Emission is traced in both directions, from a name to a typed listener and from
 * a typed signal to a listener connected by name, so the two views have to share their
 * connections. The last test covers lookup through Services, which depends on where the bus node
 * sits in the scene graph.
 */
#include "game/services/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_graph.h"
#include "game/data/weapon_data.h"
#include "game/register_game_classes.h"
#include "game/services/services.h"

namespace tarvik {
namespace {

// Order is part of the check: entries are compared by index, so inserting or moving a signal means
// changing this list at the same position.
TEST(Events, DeclaresEverySignalInOrderWithItsArgumentCount) {
    Events events;
    const std::vector<std::pair<const char*, int>> expected = {
        {"score_changed", 2},
        {"team_score_changed", 1},
        {"score_added", 3},
        {"lives_changed", 2},
        {"grenades_changed", 2},
        {"player_out", 1},
        {"game_over", 0},
        {"continue_used", 1},
        {"player_spawned", 1},
        {"player_died", 2},
        {"player_respawned", 1},
        {"player_invincibility_ended", 1},
        {"armor_changed", 2},
        {"grenade_thrown", 2},
        {"melee_performed", 2},
        {"weapon_picked_up", 2},
        {"weapon_changed", 3},
        {"ammo_changed", 2},
        {"weapon_empty", 2},
        {"weapon_fired", 4},
        {"explosion", 3},
        {"enemy_spawned", 1},
        {"enemy_hit", 2},
        {"enemy_killed", 4},
        {"hostage_freed", 2},
        {"hostages_changed", 2},
        {"hostages_lost", 2},
        {"pickup_collected", 3},
        {"destructible_destroyed", 1},
        {"level_started", 1},
        {"level_completed", 1},
        {"checkpoint_reached", 2},
        {"go_zone_locked", 2},
        {"go_zone_cleared", 1},
        {"announce", 1},
        {"boss_started", 4},
        {"boss_phase_changed", 2},
        {"boss_health_changed", 3},
        {"boss_part_destroyed", 2},
        {"boss_defeated", 1},
        {"vehicle_entered", 2},
        {"vehicle_exited", 2},
        {"vehicle_health_changed", 3},
        {"vehicle_destroyed", 1},
        {"screen_shake", 2},
        {"hit_stop", 1},
        {"screen_flash", 2},
        {"game_paused", 1},
        {"options_changed", 2},
        {"scene_change_started", 1},
        {"scene_change_finished", 1},
        {"player_connection_changed", 2},
        {"net_status", 1},
    };
    const std::vector<SignalInfo>& signals = events.table().signals();
    // A fatal check, because the loop below indexes the expected list by the table's size and
    // would read past its end if the table were longer.
    ASSERT_EQ(signals.size(), expected.size());
    for (size_t i = 0; i < signals.size(); ++i) {
        EXPECT_EQ(signals[i].name, expected[i].first);
        EXPECT_EQ(signals[i].arg_count, expected[i].second) << signals[i].name;
    }
}

// The listeners capture locals by reference, so those locals have to stay alive for as long as the
// signals are emitted.
TEST(Events, EmittingByNameReachesTypedListeners) {
    register_game_classes();
    Events events;
    WeaponData weapon;
    int seen_slot = -1;
    WeaponData* seen_weapon = nullptr;
    int seen_ammo = 0;
    events.weapon_changed.connect([&](int slot, WeaponData* w, int ammo) {
        seen_slot = slot;
        seen_weapon = w;
        seen_ammo = ammo;
    });
    // The arguments are packed as int, object pointer, int. The listener has to get the same
    // address back as a WeaponData pointer, and the result is true because the name exists.
    EXPECT_TRUE(events.table().emit("weapon_changed",
                                    Array{1, Variant(static_cast<const Object*>(&weapon)), 30}));
    EXPECT_EQ(seen_slot, 1);
    EXPECT_EQ(seen_weapon, &weapon);
    EXPECT_EQ(seen_ammo, 30);

    std::string key;
    Variant value;
    // The opposite direction: a listener connected by name gets the arguments of a typed emission
    // as an array, in declared order.
    events.table().connect("options_changed", [&](const Array& args) {
        key = args[0].to_string();
        value = args[1];
    });
    events.options_changed.emit("haptics", Variant(2));
    EXPECT_EQ(key, "haptics");
    EXPECT_EQ(value, Variant(2));
    EXPECT_FALSE(events.table().emit("no_such_signal", Array{}));
}

TEST(Events, ServicesFindTheBusOnlyWhileItIsInTheTree) {
    SceneGraph graph;
    EXPECT_EQ(Services::of(graph).events(), nullptr);
    auto* events = graph.root()->add_new_child<Events>();
    EXPECT_EQ(Services::of(graph).events(), events);
    EXPECT_EQ(Services::of(events).events(), events);
    // Holding the returned pointer keeps the detached bus alive, so the last check can still start
    // a lookup from it.
    std::unique_ptr<Node> removed = graph.root()->remove_child(events);
    EXPECT_EQ(Services::of(graph).events(), nullptr);
    EXPECT_EQ(Services::of(removed.get()).events(), nullptr) << "outside a graph: no world";
}

}  // namespace
}  // namespace tarvik
