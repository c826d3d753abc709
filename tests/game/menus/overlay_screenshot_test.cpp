// Each in-level overlay drawn through the real renderer (SDL's offscreen driver), in English and
// in French. The checks read the widget tree; the pictures go to $TARVIK_SCREENSHOT_DIR
// (default: the temporary folder's "tarvik_menu_screens") for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/screenshot_stage.h"
#include "../support/stand_in_client.h"
#include "../support/temp_user_dir.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "engine/ui/label.h"
#include "game/data/level_data.h"
#include "game/menus/game_over_screen.h"
#include "game/menus/level_complete_screen.h"
#include "game/menus/level_overlays.h"
#include "game/menus/level_select.h"
#include "game/menus/main_menu.h"
#include "game/menus/pause_menu.h"
#include "game/net/net.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_paths.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

// Pictures are named like "overlay_pause_fr", so each name must be unique within a language or a
// later picture would take the place of an earlier one.
void shoot(OffscreenDisplay& display, MenuRig& rig, const std::string& name,
           const std::string& locale) {
    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(picture.width(), 480);
    EXPECT_TRUE(testing::save_screenshot(picture, name + "_" + locale));
}

struct Texts {
    const char* locale;
    const char* resume;
    const char* countdown;
    const char* retry;
};
// The countdown text includes its starting number, so it matches only while the count still stands
// at 10.
const Texts LANGUAGES[] = {
    {"en", "Resume", "Continue? 10", "Retry"},
    {"fr", "Reprendre", "Continuer ? 10", "Réessayer"},
};

// One rig goes through all three overlays in turn, so each must be left before the next is raised.
TEST(OverlayScreenshot, PauseGameOverAndResultsInEachLanguage) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const Texts& t : LANGUAGES) {
        SCOPED_TRACE(t.locale);
        TempUserDir user;
        MenuRig rig("scenes/menus/level_overlays", t.locale);
        GameState* state = Services::of(rig.graph).game_state();
        // A blank level is enough here: no id and no next mission are set, unlike in the host's
        // test below.
        state->start_level(std::make_shared<LevelData>());
        auto* overlays = rig.scene<LevelOverlays>();
        ASSERT_NE(overlays, nullptr);

        rig.key(Key::P);
        EXPECT_EQ(overlays->pause_menu()->button("UI_RESUME")->displayed_text(), t.resume);
        shoot(display, rig, "overlay_pause", t.locale);
        // The second P ends the pause before the game over is raised.
        rig.key(Key::P);

        // The score is added before the event so that the screen has it to show; 4200 is padded to
        // five digits, "04200".
        state->add_score(4200, {}, 0);
        Services::of(rig.graph).events()->game_over.emit();
        // One frame brings the screen up while the count is still at its first number; a long wait
        // here would change the expected text.
        rig.frames(1);
        EXPECT_EQ(overlays->game_over_screen()->countdown_label()->displayed_text(), t.countdown);
        EXPECT_EQ(overlays->game_over_screen()->score_label()->displayed_text(), "04200");
        shoot(display, rig, "overlay_game_over", t.locale);
        // Emitting the signal presses Continue whatever holds the focus, and leaves the game over
        // before the results arrive.
        overlays->game_over_screen()->continue_button()->pressed.emit();

        Dictionary stats;
        stats.set("score", 4200);
        stats.set("hostages", 2);
        stats.set("hostages_total", 6);
        stats.set("accuracy", 0.7);
        stats.set("time", 200.0);
        stats.set("enemies_killed", 31);
        stats.set("rank", "B");
        Dictionary p1, p2;
        p1.set("slot", 0);
        p1.set("score", 3000);
        p1.set("accuracy", 0.75);
        p2.set("slot", 1);
        p2.set("score", 1200);
        p2.set("accuracy", 0.5);
        // The two entries add up to the team's score: 3000 + 1200 = 4200.
        stats.set("per_player", Array{Variant(p1), Variant(p2)});
        Services::of(rig.graph).events()->level_completed.emit(stats);
        // The card reveals its rows, counts the score up and shows the rank over time, so the
        // checks wait for the end of that.
        rig.frames(200);
        LevelCompleteScreen* results = overlays->level_complete_screen();
        ASSERT_TRUE(results->is_visible());
        EXPECT_EQ(results->value("UI_HOSTAGES")->displayed_text(), "2 / 6");
        EXPECT_EQ(results->retry_button()->displayed_text(), t.retry);
        // This counts the table's direct children for two players; a change to its cells or
        // columns changes the 6.
        EXPECT_EQ(results->players()->child_count(), 6u);
        // The user folder is new and no previous best is set, so 4200 counts as a record.
        EXPECT_TRUE(results->record_label()->is_visible());
        shoot(display, rig, "overlay_results", t.locale);
    }
}

// The tallest results card: the host online, both players in the table, the next mission
// offered and a new record, as the first clear of a mission usually is.
TEST(OverlayScreenshot, HostsResultsWithBothPlayersAndARecordInEachLanguage) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const char* locale : {"en", "fr"}) {
        SCOPED_TRACE(locale);
        TempUserDir user;
        MenuRig rig("scenes/menus/level_overlays", locale);
        Net* net = Net::of(rig.graph);
        net->set_mode(Net::Mode::CLIENT);
        net->configure_room(2, 0.0f);
        net->set_local_slot(0);
        net->adopt_client(std::make_unique<testing::StandInClient>());
        GameState* state = Services::of(rig.graph).game_state();
        state->new_game();
        auto level = std::make_shared<LevelData>();
        level->id = "level1";
        level->next_level_id = "level2";
        state->start_level(level);
        // The next mission's button appears only once that mission is unlocked, and only for slot
        // 0; a guest would not see it even then.
        Services::of(rig.graph).save_manager()->unlock_level(1);
        auto* overlays = rig.scene<LevelOverlays>();
        ASSERT_NE(overlays, nullptr);
        LevelCompleteScreen* results = overlays->level_complete_screen();
        // Set before the results arrive: 48250 beats 1000, so the record label shows. A best of
        // 900000 would keep it hidden.
        results->set_previous_best(1000);
        Dictionary p1, p2;
        p1.set("slot", 0);
        p1.set("score", 30000);
        p1.set("accuracy", 0.9);
        p2.set("slot", 1);
        p2.set("score", 18250);
        p2.set("accuracy", 0.8);
        // Here too the players' scores add up to the total: 30000 + 18250 = 48250.
        Services::of(rig.graph).events()->level_completed.emit(
            Dictionary{{"score", 48250},
                       {"hostages", 12},
                       {"hostages_total", 14},
                       {"accuracy", 0.873},
                       {"time", 754.0},
                       {"enemies_killed", 188},
                       {"rank", "S"},
                       {"per_player", Array{Variant(p1), Variant(p2)}}});
        rig.frames(240);
        ASSERT_TRUE(results->record_label()->is_visible());
        ASSERT_TRUE(results->next_button()->is_visible());
        // The button's top plus its height gives its lower edge, which may touch the view's bottom
        // at 270 but not pass it.
        const Rect2 quit = results->quit_button()->screen_rect();
        EXPECT_LE(quit.position.y + quit.size.y, 270.0f);
        shoot(display, rig, "overlay_results_host", locale);
    }
}

TEST(OverlayScreenshot, MissionPageInEachLanguage) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    // The heading is the same in both languages, so the check shows that the first mission is
    // selected, not which language is in use.
    const char* headings[][2] = {{"en", "Mission 1"}, {"fr", "Mission 1"}};
    for (const auto& [locale, heading] : headings) {
        SCOPED_TRACE(locale);
        TempUserDir user;
        MenuRig rig(MenuPaths::MAIN_MENU, locale);
        rig.frames(1);
        // One move from Play reaches Missions, and ENTER opens its page.
        rig.key(Key::DOWN);
        rig.key(Key::ENTER);
        rig.frames(2);
        auto* page = dynamic_cast<LevelSelect*>(rig.scene<MainMenu>()->page("LevelSelect"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->heading()->displayed_text(), heading);
        // The page must open with the focus on its first mission, so that keys and pad work at
        // once.
        EXPECT_EQ(rig.focused(), page->node(0));
        shoot(display, rig, "level_select", locale);
    }
}

}  // namespace
}  // namespace tarvik
