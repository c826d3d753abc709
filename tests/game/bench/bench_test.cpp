/*
 * Drives the bench scene through its own calls and reads the outcome from the node tree, the
 * on-screen notice and the event log. Nearly every test builds a BenchRig, which opens the scene
 * and runs one physics step, then acts on rig.bench and steps again where a result takes a tick to
 * settle. The weapon test needs no scene and works on BenchCatalog alone. BenchCatalog also
 * supplies the ids that the enemy and backdrop tests loop over, so a new enemy or level reaches
 * those tests without being listed by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench_rig.h"
#include "engine/render/tile_layer.h"
#include "game/bench/bench_catalog.h"
#include "game/bench/bench_decor.h"
#include "game/bench/bench_hitbox_overlay.h"
#include "game/bosses/arena_boss.h"
#include "game/bosses/machine_boss.h"
#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/player/player.h"
#include "game/services/game_state.h"
#include "game/services/player_run_state.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik::testing {
namespace {

// BenchRig leaves bench null when the opened scene is not a Bench, so that is asserted before
// anything reads through it. The spawn point at 240 is half of the 480 width.
TEST(BenchTest, StartsOneScreenWideWithTheSoldierInTheMiddle) {
    BenchRig rig;
    ASSERT_NE(rig.bench, nullptr);
    EXPECT_DOUBLE_EQ(rig.bench->width, 480.0);
    ASSERT_NE(rig.bench->get_player_node(), nullptr);
    EXPECT_FLOAT_EQ(rig.bench->get_node_as<Transformable>("PlayerSpawn")->position().x, 240.0f);
    EXPECT_EQ(rig.bench->get_node("Walls")->child_count(), 2u);
    EXPECT_EQ(rig.bench->decor_id, "test");
    ASSERT_NE(rig.bench->weapon, nullptr);
    EXPECT_EQ(rig.bench->weapon->id, "pistol");
}

// The overlay node exists from the start and is merely hidden; the cheat switches its visibility
// and neither creates nor removes it.
TEST(BenchTest, TheHitboxCheatShowsAndHidesItsOverlay) {
    BenchRig rig;
    auto* overlay = rig.bench->get_node_as<BenchHitboxOverlay>("HitboxOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->is_visible());
    rig.bench->set_show_hitboxes(true);
    EXPECT_TRUE(overlay->is_visible());
    rig.bench->set_show_hitboxes(false);
    EXPECT_FALSE(overlay->is_visible());
}

TEST(BenchTest, SpawnsEveryEnemyOnEitherSideFacingInwards) {
    BenchRig rig;
    for (const std::string& id : BenchCatalog::enemy_ids()) {
        for (int side : {Bench::SIDE_LEFT, Bench::SIDE_RIGHT}) {
            SCOPED_TRACE(id + " on side " + std::to_string(side));
            const std::vector<Node*> group = rig.bench->spawn_enemy(id, side, 3);
            ASSERT_EQ(group.size(), 3u);
            // Two kinds fly at heights of their own; the rest stand at 224, the height the tank
            // and most bosses are checked against too.
            const float y = id == "drone" ? 110.0f : id == "helicopter" ? 70.0f : 224.0f;
            for (int i = 0; i < 3; ++i) {
                auto* enemy = dynamic_cast<Enemy*>(group[static_cast<size_t>(i)]);
                ASSERT_NE(enemy, nullptr);
                EXPECT_EQ(enemy->parent(), rig.entities());
                // A group lines up from its edge towards the middle, 28 apart: 40, 68, 96 on the
                // left and 440, 412, 384 on the right.
                const float x = side == Bench::SIDE_LEFT ? 40.0f + 28.0f * i : 440.0f - 28.0f * i;
                EXPECT_FLOAT_EQ(enemy->position().x, x);
                EXPECT_FLOAT_EQ(enemy->position().y, y);
                EXPECT_EQ(enemy->start_facing, -side);
                EXPECT_DOUBLE_EQ(enemy->awareness_range, 600.0);
            }
            // Two steps let the group act before it is cleared, so trouble in its first ticks
            // reaches the log. The live count is read one step after clearing.
            rig.graph.step_physics(2);
            rig.bench->clear_spawns();
            rig.graph.step_physics();
            EXPECT_EQ(rig.bench->live_spawns(), 0);
        }
    }
    // The log is not cleared between groups, so this one check covers every id on both sides.
    EXPECT_EQ(rig.count("error"), 0);
}

// Spawning a boss also moves the player to x = 60. A boss already in the fight is removed and
// reported as defeated, which is how the test can tell that it was replaced.
TEST(BenchTest, SpawnsEveryBossAtTheRightEdgeAndReplacesTheOneFighting) {
    BenchRig rig;
    struct Case {
        const char* id;
        float x;
        float y;
    };
    const Case cases[] = {{"swamp_creature", 370.0f, 224.0f},
                          {"level1_boss", 392.0f, 224.0f},
                          {"level2_boss", 390.0f, 224.0f},
                          {"level3_boss", 320.0f, 94.0f}};
    // Counts the bosses replaced so far: zero during the first case, one during the second, and
    // four once the loop is over.
    int defeated = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* boss = dynamic_cast<Transformable*>(rig.bench->spawn_boss(c.id));
        ASSERT_NE(boss, nullptr);
        EXPECT_FLOAT_EQ(boss->position().x, c.x);
        EXPECT_FLOAT_EQ(boss->position().y, c.y);
        EXPECT_FLOAT_EQ(rig.bench->get_player_node()->global_position().x, 60.0f);
        rig.graph.step_physics(45);
        // The bosses come from two unrelated classes, one with an is_active() method and one with
        // an is_active field, so both casts are tried.
        const auto* arena = dynamic_cast<ArenaBoss*>(boss);
        const auto* machine = dynamic_cast<MachineBoss*>(boss);
        EXPECT_TRUE((arena && arena->is_active()) || (machine && machine->is_active));
        if (defeated > 0) {
            EXPECT_EQ(rig.count("boss_defeated"), defeated);
        }
        ++defeated;
    }
    // No step runs before the count is read, so the fourth boss's defeat has to be announced
    // inside spawn_boss itself.
    rig.bench->spawn_boss("level1_boss");
    EXPECT_EQ(rig.count("boss_defeated"), 4);
    // An unknown id returns null and leaves the current fight alone, so exactly one boss is still
    // found below.
    EXPECT_EQ(rig.bench->spawn_boss("no_such_boss"), nullptr);
    rig.graph.step_physics();
    int bosses = 0;
    for (const auto& child : rig.entities()->children()) {
        bosses += dynamic_cast<ArenaBoss*>(child.get()) || dynamic_cast<MachineBoss*>(child.get());
    }
    EXPECT_EQ(bosses, 1);
}

// Three soldiers and two hostages fill the cap of five exactly, without a notice. After that a
// dog, a tank and an armor are each refused with an empty result, the count stays at five and the
// notice appears.
TEST(BenchTest, RefusesSpawnsPastTheCapWithALineOnScreen) {
    BenchRig rig;
    rig.bench->max_spawns = 5;
    EXPECT_EQ(rig.bench->spawn_enemy("soldier", Bench::SIDE_RIGHT, 3).size(), 3u);
    EXPECT_EQ(rig.bench->spawn_hostage(Bench::SIDE_LEFT, 2).size(), 2u);
    EXPECT_TRUE(rig.bench->notice().empty());
    EXPECT_TRUE(rig.bench->spawn_enemy("dog", Bench::SIDE_LEFT, 1).empty());
    EXPECT_EQ(rig.bench->spawn_tank(Bench::SIDE_LEFT), nullptr);
    EXPECT_EQ(rig.bench->spawn_armor(Bench::SIDE_LEFT), nullptr);
    EXPECT_EQ(rig.bench->live_spawns(), 5);
    EXPECT_EQ(rig.bench->notice(), Bench::REFUSED_TEXT);
    // Clearing makes room again: the tank refused above now spawns.
    rig.bench->clear_spawns();
    rig.graph.step_physics();
    MiniTank* tank = rig.bench->spawn_tank(Bench::SIDE_LEFT);
    ASSERT_NE(tank, nullptr);
    EXPECT_FLOAT_EQ(tank->position().x, 60.0f);
    EXPECT_EQ(tank->start_facing, 1);
}

// There is no rig here, so the classes are registered by hand before the catalog is read. The
// pistol leads and the others follow in alphabetical order of id.
TEST(BenchTest, OffersOnlyTheSoldiersWeaponsInfiniteFirst) {
    register_engine_classes();
    register_game_classes();
    const auto& weapons = BenchCatalog::player_weapons();
    std::vector<std::string> ids;
    for (const auto& weapon : weapons) ids.push_back(weapon->id);
    const std::vector<std::string> expected = {
        "pistol", "bouncer",         "disc",    "flamethrower", "heavy_machine_gun",
        "laser",  "rocket_launcher", "shotgun", "spread_gun"};
    EXPECT_EQ(ids, expected);

    // Whose gun it is comes from the record, not from a naming rule.
    WeaponData enemy_gun;
    enemy_gun.id = "rifle";
    enemy_gun.player_weapon = false;
    EXPECT_FALSE(BenchCatalog::is_player_weapon(enemy_gun));
    WeaponData odd_name;
    odd_name.id = "enemy_slayer";
    odd_name.player_weapon = true;
    EXPECT_TRUE(BenchCatalog::is_player_weapon(odd_name));
    // The grenade is the exception to the flag: it differs from the record above only in its id,
    // and is still refused.
    WeaponData grenade;
    grenade.id = "grenade";
    grenade.player_weapon = true;
    EXPECT_FALSE(BenchCatalog::is_player_weapon(grenade));
}

TEST(BenchTest, DressesEveryBackdropOnceAndRepeatsItsGround) {
    BenchRig rig;
    std::vector<std::string> ids;
    for (const auto& level : BenchCatalog::decors()) ids.push_back(level->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"test", "level1", "level2", "level3"}));
    auto* tiles = rig.bench->get_node_as<TileLayer>("Tiles");
    auto* decor = rig.bench->get_node_as<BenchDecor>("Decor");
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        rig.bench->set_decor(id);
        rig.graph.step_physics();
        EXPECT_EQ(rig.bench->decor_id, id);
        EXPECT_NE(tiles->tile_set(), nullptr);
        EXPECT_GT(decor->child_count(), 0u);
        // The ground covers columns -1 to 31 and rows 14 to 16 for each backdrop; the cell past
        // the right end and the one above the surface must stay empty.
        for (int x = -1; x <= 31; ++x) {
            for (int y = 14; y <= 16; ++y) EXPECT_FALSE(tiles->get_cell(x, y).empty());
        }
        EXPECT_TRUE(tiles->get_cell(32, 14).empty());
        EXPECT_TRUE(tiles->get_cell(5, 13).empty());
        EXPECT_LE(rig.bench->get_node("Props")->child_count(), 6u);
    }
    // By now all four backdrops have been dressed once. Dressing level1 and level3 again must not
    // raise this count, so what was gathered the first time is reused.
    const int gathered = BenchDecor::gathered_count();
    // The loop ended on level3, so this is its number of props; the test returns to level3 before
    // comparing.
    const size_t props = rig.bench->get_node("Props")->child_count();
    rig.bench->set_decor("level1");
    rig.bench->set_props_enabled(false);
    EXPECT_EQ(rig.bench->get_node("Props")->child_count(), 0u);
    rig.bench->set_props_enabled(true);
    rig.bench->set_decor("level3");
    EXPECT_EQ(rig.bench->get_node("Props")->child_count(), props);
    EXPECT_EQ(BenchDecor::gathered_count(), gathered);
    // An unknown backdrop keeps the current one and adds no error line, so the count is compared
    // with the one taken just before.
    const int errors = rig.count("error");
    rig.bench->set_decor("no_such_level");
    EXPECT_EQ(rig.bench->decor_id, "level3");
    EXPECT_EQ(rig.count("error"), errors);
}

TEST(BenchTest, SlowMotionAndFreezingEndWhenTheBenchIsLeft) {
    BenchRig rig;
    rig.bench->set_ai_frozen(true);
    rig.bench->spawn_enemy("soldier", Bench::SIDE_RIGHT);
    rig.bench->set_slow_motion(true);
    rig.graph.step_physics(2);
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 0.25);
    rig.bench->set_slow_motion(false);
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 1.0);
    rig.bench->set_slow_motion(true);
    rig.graph.step_physics(2);
    // Asserted, because a scale already at 1.0 would make the check after the scene change pass
    // for nothing.
    ASSERT_DOUBLE_EQ(rig.graph.time_scale(), 0.25);
    // From here rig.bench still holds the pointer to the scene that was left, so only the graph is
    // read.
    ASSERT_TRUE(rig.graph.change_scene_to_file("scenes/test/empty"));
    rig.graph.step_physics(2);
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 1.0);
}

// Lives and grenades are refilled by the next physics step, ammunition by the weapon's own signal.
TEST(BenchTest, KeepsLivesAmmunitionAndGrenadesTopped) {
    BenchRig rig;
    Player* player = rig.bench->get_player_node();
    ASSERT_NE(player, nullptr);
    GameState* state = Services::of(rig.graph).game_state();
    EXPECT_EQ(state->run_state(0)->lives, 99);
    state->lose_life(0);
    rig.graph.step_physics();
    EXPECT_EQ(state->run_state(0)->lives, 99);
    for (const auto& weapon : BenchCatalog::player_weapons()) {
        if (weapon->id == "shotgun") rig.bench->equip_weapon(weapon);
    }
    ASSERT_EQ(player->weapon_handler->weapon()->id, "shotgun");
    player->weapon_handler->set_ammo(3);
    // The refill answers ammo_changed, and no step runs before the check, so the count goes from 3
    // back to 30 within this emit.
    player->weapon_handler->ammo_changed.emit(3);
    EXPECT_EQ(player->weapon_handler->ammo(), 30);
    state->use_grenade(0);
    rig.graph.step_physics();
    EXPECT_EQ(state->run_state(0)->grenades, state->start_grenades);
}

}  // namespace
}  // namespace tarvik::testing
