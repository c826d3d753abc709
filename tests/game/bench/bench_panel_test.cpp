// The bench's panel and shortcuts driven the way a player does: keys, gamepad buttons and taps
// through the GUI router, on the bench scene as the game opens it.
#include "game/bench/bench_panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../menus/menu_rig.h"
#include "bench_rig.h"
#include "engine/render/texture.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "game/bench/bench_catalog.h"
#include "game/bench/bench_hitbox_overlay.h"
#include "game/bosses/arena_boss.h"
#include "game/bosses/machine_boss.h"
#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/menus/level_overlays.h"
#include "game/menus/main_menu.h"
#include "game/menus/pause_menu.h"
#include "game/player/player.h"
#include "game/services/game_state.h"
#include "game/services/player_run_state.h"
#include "game/services/save_manager.h"
#include "game/services/scene_loader.h"
#include "game/ui/menu_paths.h"
#include "game/ui/menu_ui.h"
#include "game/ui/touch/touch_controls.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::BenchPanelRig;

// Gives each test its own rig, since gtest builds a new fixture object per test; a cheat, backdrop
// or tab left changed in one test does not reach the next.
class BenchPanelTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use panel() and
    // bench() without checking for null.
    void SetUp() override {
        ASSERT_NE(rig.bench, nullptr);
        ASSERT_NE(rig.panel, nullptr);
    }
    BenchPanel* panel() { return rig.panel; }
    Bench* bench() { return rig.bench; }
    bool paused() { return rig.graph.is_paused(); }
    PauseMenu* pause_menu() {
        auto* overlays = dynamic_cast<LevelOverlays*>(bench()->find_child("LevelOverlays", false));
        return overlays ? overlays->pause_menu() : nullptr;
    }
    /// Opens the panel on `tab` the player's way: Tab, then a tap on the tab's button.
    void open_on(int tab) {
        // Tab toggles the panel, so it is pressed only while the panel is closed; on an open panel
        // it would shut it.
        if (!panel()->is_open()) {
            ASSERT_TRUE(rig.key(Key::TAB));
        }
        ASSERT_TRUE(panel()->is_open());
        rig.tap(panel()->tab_button(tab));
        ASSERT_EQ(panel()->current_tab(), tab);
    }
    /// Taps the button with that text on the page of `tab`, opening the panel there first.
    void press(int tab, const std::string& text) {
        open_on(tab);
        Button* button = panel()->page_button(tab, text);
        ASSERT_NE(button, nullptr) << text;
        rig.tap(button);
    }
    // Nodes queued for deletion are still children until they are freed, so they are passed over.
    // The result holds whatever else stands among the entities, of any type, and callers cast to
    // the type they expect.
    std::vector<Node*> spawned() {
        std::vector<Node*> nodes;
        for (const auto& child : rig.entities()->children()) {
            if (!child->is_queued_for_deletion()) nodes.push_back(child.get());
        }
        return nodes;
    }
    // The physics step lets the clearing take effect before the next case counts what it spawned.
    void clear() {
        bench()->clear_spawns();
        rig.graph.step_physics();
    }
    GameState* state() { return Services::of(rig.graph).game_state(); }
    // The pointer is borrowed from the player's weapon handler and is null without a player or a
    // weapon. Ask again after each change of weapon instead of keeping it.
    const WeaponData* held() {
        Player* player = bench()->get_player_node();
        return player ? player->weapon_handler->weapon().get() : nullptr;
    }

    BenchPanelRig rig;
};

// Follows the panel through opening, every tab, closing and reopening, to pin down which tab it
// comes back on and where the focus lands.
TEST_F(BenchPanelTest, TabOpensTheWeaponsFirstThenTheTabLastShown) {
    EXPECT_FALSE(panel()->is_open());
    EXPECT_TRUE(panel()->open_button()->is_visible());
    EXPECT_FALSE(paused());

    EXPECT_TRUE(rig.key(Key::TAB));
    ASSERT_TRUE(panel()->is_open());
    EXPECT_TRUE(paused());
    // The panel pauses the game by itself; the level's own pause menu must not come up with it.
    EXPECT_FALSE(pause_menu()->is_visible());
    EXPECT_FALSE(panel()->open_button()->is_visible());
    EXPECT_EQ(panel()->current_tab(), BenchPanel::TAB_WEAPONS);
    EXPECT_EQ(rig.focused(), panel()->tab_button(BenchPanel::TAB_WEAPONS));

    for (int tab = 0; tab < BenchPanel::TAB_COUNT; ++tab) {
        SCOPED_TRACE(BenchPanel::TABS[tab]);
        EXPECT_EQ(panel()->tab_button(tab)->text(), BenchPanel::TABS[tab]);
        rig.tap(panel()->tab_button(tab));
        EXPECT_TRUE(panel()->is_open());
        EXPECT_EQ(panel()->current_tab(), tab);
        // The tabs exclude one another: for each tab tapped, its page alone is visible and its
        // button alone stays pressed.
        for (int other = 0; other < BenchPanel::TAB_COUNT; ++other) {
            EXPECT_EQ(panel()->page(other)->is_visible(), other == tab) << other;
            EXPECT_EQ(panel()->tab_button(other)->is_pressed(), other == tab) << other;
        }
    }
    // Bosses is not the tab of a first opening, so finding it again after closing proves that the
    // last tab was remembered and not reset to Weapons.
    rig.tap(panel()->tab_button(BenchPanel::TAB_BOSSES));
    EXPECT_TRUE(rig.key(Key::TAB));
    EXPECT_FALSE(panel()->is_open());
    EXPECT_FALSE(paused());
    EXPECT_TRUE(panel()->open_button()->is_visible());

    // The corner button opens it again where it was; the close button shuts it.
    rig.tap(panel()->open_button());
    ASSERT_TRUE(panel()->is_open());
    EXPECT_EQ(panel()->current_tab(), BenchPanel::TAB_BOSSES);
    EXPECT_EQ(rig.focused(), panel()->tab_button(BenchPanel::TAB_BOSSES));
    rig.tap(dynamic_cast<Button*>(panel()->panel()->find_child("Close", true)));
    EXPECT_FALSE(panel()->is_open());
    EXPECT_FALSE(paused());
}

TEST_F(BenchPanelTest, PauseAndCancelCloseThePanelWithoutThePauseMenu) {
    // The widget event builders make no gamepad events, so these two are filled in by hand.
    GamepadButtonEvent start;
    start.button = GamepadButton::START;
    start.pressed = true;
    GamepadButtonEvent east;
    east.button = GamepadButton::EAST;
    east.pressed = true;
    struct Way {
        const char* name;
        InputEvent press;
    };
    const Way ways[] = {
        {"P", ui_test::key(Key::P)},
        {"Escape", ui_test::key(Key::ESCAPE)},
        {"pad start", start},
        {"pad back", east},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way closes the panel, so every round has to open it again. The press must also be
        // reported as handled: passed on, it would reach the level and bring up the pause menu.
        ASSERT_TRUE(rig.key(Key::TAB));
        EXPECT_TRUE(rig.route(way.press));
        EXPECT_FALSE(panel()->is_open());
        EXPECT_FALSE(paused());
        EXPECT_FALSE(pause_menu()->is_visible());
    }

    // Closed, the pause key goes on to the level, which pauses with its menu.
    EXPECT_TRUE(rig.key(Key::P));
    EXPECT_TRUE(paused());
    ASSERT_TRUE(pause_menu()->is_visible());
    // The panel opened over the pause menu leaves the game paused when it closes.
    EXPECT_TRUE(rig.key(Key::TAB));
    // Closing has to bring back the pause state found at opening. The rounds above opened over a
    // running game and ended running; this one opens over a paused game and must end paused.
    EXPECT_TRUE(panel()->is_open());
    EXPECT_TRUE(rig.key(Key::TAB));
    EXPECT_FALSE(panel()->is_open());
    EXPECT_TRUE(paused());
    EXPECT_TRUE(pause_menu()->is_visible());
}

// Goes through four combinations, two sides by one or three at a time, and within each spawns
// every enemy of the catalog and then the hostage, armour and tank.
TEST_F(BenchPanelTest, SpawnsEveryEnemyOnTheChosenSideOnceOrInAGroup) {
    struct Side {
        const char* key;
        int side;
    };
    struct Count {
        const char* text;
        int count;
    };
    const Side sides[] = {{"BENCH_LEFT", Bench::SIDE_LEFT}, {"BENCH_RIGHT", Bench::SIDE_RIGHT}};
    const Count counts[] = {{"x1", 1}, {"x3", 3}};
    for (const Side& s : sides) {
        for (const Count& c : counts) {
            // The choices keep the panel open and stay chosen across closing.
            press(BenchPanel::TAB_ENEMIES, s.key);
            press(BenchPanel::TAB_ENEMIES, c.text);
            ASSERT_TRUE(panel()->is_open());
            EXPECT_EQ(panel()->spawn_side(), s.side);
            EXPECT_EQ(panel()->spawn_count(), c.count);
            for (const std::string& id : BenchCatalog::enemy_ids()) {
                SCOPED_TRACE(id + " " + s.key + " " + c.text);
                // Side and count were chosen once, before this loop, while every spawn closes the
                // panel. Each id after the first therefore also shows that the choices outlive
                // closing.
                press(BenchPanel::TAB_ENEMIES, BenchCatalog::enemy_name(id));
                EXPECT_FALSE(panel()->is_open());
                const std::vector<Node*> nodes = spawned();
                ASSERT_EQ(static_cast<int>(nodes.size()), c.count);
                for (Node* node : nodes) {
                    auto* enemy = dynamic_cast<Enemy*>(node);
                    ASSERT_NE(enemy, nullptr);
                    EXPECT_EQ(enemy->data->id, id);
                    // x 240 divides the sides: a spawn on the left must stand below it, one on the
                    // right at or beyond it.
                    EXPECT_EQ(enemy->position().x < 240.0f, s.side == Bench::SIDE_LEFT);
                    // The side's value doubles as a direction sign, negated here to give the
                    // facing, so renumbering the SIDE constants would break this check.
                    EXPECT_EQ(enemy->start_facing, -s.side);
                }
                // Without this the next count would include the earlier spawns: at x3 the second
                // enemy would find six nodes instead of three.
                clear();
            }
            // The others of the grid follow the same choices, armour and tanks one at a time.
            struct Other {
                const char* key;
                int made;
                bool stays_open;
            };
            // Each row gives the button, how many nodes one press makes and whether the panel
            // stays open. At x3 that is three hostages but one armour and one tank. Armour leaves
            // the panel open, so the press for the tank finds it open and does not send Tab.
            const Other others[] = {{"BENCH_HOSTAGE", c.count, false},
                                    {"BENCH_ARMOR", 1, true},
                                    {"BENCH_MINI_TANK", 1, false}};
            for (const Other& o : others) {
                SCOPED_TRACE(std::string(o.key) + " " + s.key + " " + c.text);
                press(BenchPanel::TAB_ENEMIES, o.key);
                EXPECT_EQ(panel()->is_open(), o.stays_open);
                const std::vector<Node*> nodes = spawned();
                ASSERT_EQ(static_cast<int>(nodes.size()), o.made);
                for (Node* node : nodes) {
                    EXPECT_EQ(dynamic_cast<Transformable*>(node)->position().x < 240.0f,
                              s.side == Bench::SIDE_LEFT);
                }
                clear();
            }
        }
    }
    EXPECT_EQ(rig.count("error"), 0);
}

TEST_F(BenchPanelTest, BoardingClosesThePanelAndPutsTheSoldierInANewTank) {
    press(BenchPanel::TAB_ENEMIES, "BENCH_BOARD");
    EXPECT_FALSE(panel()->is_open());
    // The driver is read only after a few physics steps, as the press alone need not have seated
    // the soldier yet.
    rig.graph.step_physics(3);
    const std::vector<Node*> nodes = spawned();
    // The soldier is not among the entities, so the new tank must be the only node found.
    ASSERT_EQ(nodes.size(), 1u);
    auto* tank = dynamic_cast<MiniTank*>(nodes.front());
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->driver(), bench()->get_player_node());
}

TEST_F(BenchPanelTest, SpawnsEveryBossAtTheRightEdge) {
    for (const BenchBoss& row : BenchCatalog::BOSSES) {
        SCOPED_TRACE(row.id);
        press(BenchPanel::TAB_BOSSES, row.name);
        EXPECT_FALSE(panel()->is_open());
        // Only the two boss types are counted, so other nodes that come with a boss do no harm.
        // Nothing is cleared between rows, so a count of one also requires that a new boss
        // replaces the one before it.
        int bosses = 0;
        for (Node* node : spawned()) {
            const bool arena = dynamic_cast<ArenaBoss*>(node) != nullptr;
            if (!arena && dynamic_cast<MachineBoss*>(node) == nullptr) continue;
            ++bosses;
            // The place is measured back from the bench's right edge by the boss's own gap: on a
            // bench 480 wide, a gap of 60 would give x 420.
            EXPECT_FLOAT_EQ(dynamic_cast<Transformable*>(node)->position().x,
                            static_cast<float>(bench()->width - row.lock_gap));
        }
        EXPECT_EQ(bosses, 1);
    }
}

TEST_F(BenchPanelTest, EveryWeaponByItsNumberedButtonAndItsDigit) {
    const auto& weapons = BenchCatalog::player_weapons();
    // Two weapons are the least that the steps with weapons[1] need; nine are the most that the
    // digits 1 to 9 can reach.
    ASSERT_GE(weapons.size(), 2u);
    ASSERT_LE(weapons.size(), 9u);
    // The page may hold more buttons than weapons, but the weapons come first and in catalog
    // order, so one index serves both lists. The pointers are kept through many openings, which
    // relies on the page not rebuilding its buttons.
    const std::vector<Button*> buttons = panel()->page_buttons(BenchPanel::TAB_WEAPONS);
    ASSERT_GE(buttons.size(), weapons.size());
    // Backwards, so that each press changes the weapon held.
    for (size_t i = weapons.size(); i-- > 0;) {
        SCOPED_TRACE(weapons[i]->id);
        char text[96];
        std::snprintf(text, sizeof text, "%d %s", static_cast<int>(i + 1),
                      TranslationServer::instance().translate(weapons[i]->display_name).c_str());
        EXPECT_EQ(buttons[i]->displayed_text(), text);
        open_on(BenchPanel::TAB_WEAPONS);
        rig.tap(buttons[i]);
        EXPECT_FALSE(panel()->is_open());
        ASSERT_NE(held(), nullptr);
        EXPECT_EQ(held()->id, weapons[i]->id);
    }
    // The keyboard alone: down from the tab row onto the first weapon, and confirm.
    ASSERT_NE(held()->id, weapons[1]->id);
    // The loop above ended on weapon 0. Taking weapon 1 first makes the return to weapon 0 by
    // Enter a real change, not one that was already true.
    rig.key(Key::NUM_2);
    rig.key(Key::TAB);
    rig.key(Key::DOWN);
    EXPECT_EQ(rig.focused(), buttons[0]);
    rig.key(Key::RIGHT);
    EXPECT_EQ(rig.focused(), buttons[1]);
    rig.key(Key::LEFT);
    rig.key(Key::ENTER);
    EXPECT_FALSE(panel()->is_open());
    EXPECT_EQ(held()->id, weapons[0]->id);

    for (size_t i = 0; i < weapons.size(); ++i) {
        SCOPED_TRACE(weapons[i]->id);
        // Relies on the digit keys having consecutive values: index 2 gives NUM_1 + 2, which is
        // NUM_3.
        EXPECT_TRUE(rig.key(static_cast<Key>(static_cast<int>(Key::NUM_1) + static_cast<int>(i))));
        EXPECT_EQ(held()->id, weapons[i]->id);
    }
    // Past the list, 0 and the keypad's digits pass on and change nothing.
    std::vector<Key> others = {Key::NUM_0, Key::KP_1, Key::KP_2};
    // With seven weapons this adds the keys 8 and 9; with nine it adds none.
    for (size_t n = weapons.size() + 1; n <= 9; ++n) {
        others.push_back(static_cast<Key>(static_cast<int>(Key::NUM_1) + static_cast<int>(n - 1)));
    }
    for (Key k : others) {
        // False means that nobody took the key. The weapon still held is the last one, left by the
        // loop above.
        EXPECT_FALSE(rig.key(k)) << static_cast<int>(k);
        EXPECT_EQ(held()->id, weapons.back()->id);
    }
}

TEST_F(BenchPanelTest, EveryBackdropByItsButtonAndNWrapsToTheFirst) {
    const auto decors = BenchCatalog::decors();
    ASSERT_GE(decors.size(), 2u);
    // Going backwards ends on the first backdrop, which is where the N presses below have to start
    // counting from.
    for (auto it = decors.rbegin(); it != decors.rend(); ++it) {
        SCOPED_TRACE((*it)->id);
        press(BenchPanel::TAB_DECOR, (*it)->display_name);
        EXPECT_FALSE(panel()->is_open());
        EXPECT_EQ(bench()->decor_id, (*it)->id);
    }
    for (size_t i = 1; i <= decors.size(); ++i) {
        EXPECT_TRUE(rig.key(Key::N));
        // The remainder brings the last press round to the start: three backdrops are expected in
        // the order 1, 2, 0. The loop thus ends on the first one, which the check after it
        // requires to be "test".
        EXPECT_EQ(bench()->decor_id, decors[i % decors.size()]->id);
    }
    EXPECT_EQ(bench()->decor_id, "test");
}

TEST_F(BenchPanelTest, EveryCheatOnAndOffByItsToggleAndItsKey) {
    bench()->set_decor("level1");  // the test level has no props to show
    auto* overlay = bench()->get_node_as<BenchHitboxOverlay>("HitboxOverlay");
    struct Cheat {
        const char* toggle;
        int tab;
        Key key;  // UNKNOWN: no shortcut
        // A pointer to a member lets each row name its own flag of Bench, read below as
        // bench()->*c.value.
        bool Bench::*value;
        /// What a player sees of it, where the bench shows it at once.
        bool (*seen)(Bench&, BenchHitboxOverlay&);
    };
    const Cheat cheats[] = {
        {"infinite", BenchPanel::TAB_WEAPONS, Key::U, &Bench::infinite_ammo, nullptr},
        {"props", BenchPanel::TAB_DECOR, Key::UNKNOWN, &Bench::props_enabled,
         [](Bench& b, BenchHitboxOverlay&) { return b.get_node("Props")->child_count() > 0; }},
        {"invincible", BenchPanel::TAB_CHEATS, Key::I, &Bench::invincible, nullptr},
        {"slow", BenchPanel::TAB_CHEATS, Key::M, &Bench::slow_motion, nullptr},
        {"freeze", BenchPanel::TAB_CHEATS, Key::F, &Bench::ai_frozen, nullptr},
        {"hitboxes", BenchPanel::TAB_CHEATS, Key::H, &Bench::show_hitboxes,
         [](Bench&, BenchHitboxOverlay& o) { return o.is_visible(); }},
    };
    // One check for both ways of switching: the bench's flag, the toggle's pressed state, its icon
    // and, where given, the visible effect must all agree.
    auto shows = [&](const Cheat& c, bool on) {
        Button* toggle = panel()->toggle_button(c.toggle);
        EXPECT_EQ(bench()->*c.value, on);
        EXPECT_EQ(toggle->is_pressed(), on);
        EXPECT_EQ(toggle->icon(),
                  MenuUi::icon(on ? BenchPanel::ICON_SWITCH_ON : BenchPanel::ICON_SWITCH_OFF));
        // Two icons that both failed to load would pass the comparison above as equal nulls, so
        // the icon must also exist.
        EXPECT_NE(toggle->icon(), nullptr);
        if (c.seen) {
            EXPECT_EQ(c.seen(*bench(), *overlay), on);
        }
    };
    for (const Cheat& c : cheats) {
        SCOPED_TRACE(c.toggle);
        const bool start = bench()->*c.value;
        Button* toggle = panel()->toggle_button(c.toggle);
        ASSERT_NE(toggle, nullptr);
        ASSERT_TRUE(panel()->page(c.tab)->is_ancestor_of(toggle));
        shows(c, start);
        // The cheats do not all start off: infinite ammo starts on, so it goes off and then on
        // again. Ending at the starting value leaves the bench as it was for the next row.
        for (bool on : {!start, start}) {
            open_on(c.tab);
            rig.tap(toggle);
            EXPECT_TRUE(panel()->is_open());
            shows(c, on);
        }
        // The toggles leave the panel open, so Tab shuts it before the shortcut is tried. It comes
        // ahead of the skip so that rows without a shortcut also end with the panel closed.
        rig.key(Key::TAB);
        if (c.key == Key::UNKNOWN) continue;
        // A shortcut with the panel closed shows on the panel when it opens.
        for (bool on : {!start, start}) {
            EXPECT_TRUE(rig.key(c.key));
            shows(c, on);
        }
    }
}

TEST_F(BenchPanelTest, GrenadesAndResetByButtonAndKey) {
    const int full = state()->start_grenades;
    auto grenades = [&] { return state()->run_state(0)->grenades; };
    rig.key(Key::U);  // refills are the cheat's own doing otherwise
    ASSERT_FALSE(bench()->infinite_ammo);
    state()->use_grenade(0);
    // Gives a refill the chance to happen; the count staying one short shows that the cheat is
    // really off, so the refills below come from the key and the button.
    rig.graph.step_physics();
    ASSERT_EQ(grenades(), full - 1);
    EXPECT_TRUE(rig.key(Key::G));
    EXPECT_EQ(grenades(), full);
    state()->use_grenade(0);
    press(BenchPanel::TAB_WEAPONS, "BENCH_GRENADES");
    EXPECT_TRUE(panel()->is_open());
    EXPECT_EQ(grenades(), full);
    // The grenade button keeps the panel open, so it is closed here for R to be tried as a
    // shortcut in play.
    rig.key(Key::TAB);

    bench()->spawn_enemy("soldier", Bench::SIDE_RIGHT, 2);
    EXPECT_TRUE(rig.key(Key::R));
    rig.graph.step_physics();
    EXPECT_TRUE(spawned().empty());
    bench()->spawn_enemy("dog", Bench::SIDE_LEFT, 2);
    press(BenchPanel::TAB_CHEATS, "BENCH_RESET");
    EXPECT_FALSE(panel()->is_open());
    rig.graph.step_physics();
    EXPECT_TRUE(spawned().empty());
}

TEST_F(BenchPanelTest, QuitToMenuLeavesAtNormalSpeed) {
    EXPECT_TRUE(rig.key(Key::M));
    rig.graph.step_physics(2);
    // Slow motion must really be running first, or the check for normal speed at the end would
    // prove nothing.
    ASSERT_DOUBLE_EQ(rig.graph.time_scale(), 0.25);
    press(BenchPanel::TAB_CHEATS, "UI_QUIT_TO_MENU");
    SceneLoader* loader = Services::of(rig.graph).scene_loader();
    // The wait is bounded, so a scene change that never finishes fails the assertion below instead
    // of hanging the run.
    for (int i = 0; i < 300 && loader->is_busy(); ++i) rig.graph.step_physics();
    ASSERT_FALSE(loader->is_busy());
    // The bench is no longer the current scene, so from here on the checks go through the graph
    // and not through panel() or bench().
    EXPECT_NE(dynamic_cast<MainMenu*>(rig.graph.current_scene()), nullptr);
    EXPECT_FALSE(paused());
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 1.0);
}

TEST_F(BenchPanelTest, ATouchControlHeldWhenThePanelOpensIsLetGo) {
    auto* touch = dynamic_cast<TouchControls*>(bench()->find_child("TouchControls", false));
    ASSERT_NE(touch, nullptr);
    // The controls are asked for by option, as they may stay hidden on a desktop; the physics step
    // lets the change take effect.
    Services::of(rig.graph).save_manager()->set_option("show_touch_on_desktop", true);
    rig.graph.step_physics();
    ASSERT_TRUE(touch->visible);
    // Only the press is sent and never its release, so the finger still counts as down when the
    // panel opens.
    rig.send(ui_test::touch(touch->button("Fire")->center_global(), true));
    ASSERT_TRUE(Input::of(rig.graph).is_action_pressed("fire"));

    rig.key(Key::TAB);
    // With no release event coming, opening the panel has to let go of the action itself;
    // otherwise the soldier would go on firing once the panel closed.
    EXPECT_FALSE(Input::of(rig.graph).is_action_pressed("fire"));
    EXPECT_FALSE(touch->visible);
    rig.key(Key::TAB);
    EXPECT_TRUE(touch->visible);
}

TEST(BenchPanel, TheMainMenusBenchButtonOpensTheBench) {
    // Declared before the rig so that it is destroyed after it: the temporary user directory lasts
    // as long as anything in the rig that may use it.
    testing::TempUserDir user;
    testing::MenuRig rig(MenuPaths::MAIN_MENU);
    auto* menu = rig.scene<MainMenu>();
    ASSERT_NE(menu, nullptr);
    rig.tap(menu->button("UI_BENCH"));
    ASSERT_TRUE(rig.finish_change());
    auto* bench = rig.scene<Bench>();
    ASSERT_NE(bench, nullptr);
    auto* panel = bench->get_node_as<BenchPanel>("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->open_button()->is_visible_in_tree());
    EXPECT_FALSE(panel->is_open());
    EXPECT_NE(bench->get_player_node(), nullptr);
}

}  // namespace
}  // namespace tarvik
