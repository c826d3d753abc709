// The mission page opened from the main menu and walked with keys, the gamepad and taps.
#include "game/menus/level_select.h"

#include <gtest/gtest.h>

#include "../support/temp_user_dir.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/picture_rect.h"
#include "game/menus/level_catalog.h"
#include "game/menus/main_menu.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_paths.h"
#include "game/ui/menu_ui.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

// Compares textures, so an empty star's picture doesn't count, and looks only at the row's direct
// children, skipping any that aren't a PictureRect.
int full_stars(HBoxContainer* row) {
    int full = 0;
    const auto star = MenuUi::icon(MenuUi::ICON_STAR_FULL);
    for (const auto& child : row->children()) {
        if (auto* p = dynamic_cast<PictureRect*>(child.get()); p && p->texture() == star) ++full;
    }
    return full;
}

// May return null: ASSERT_NE can't be used in a function that returns a value, so each caller must
// check the page before using it.
LevelSelect* open_missions(MenuRig& rig) {
    // Play takes the focus in this frame; Down then moves to the mission button below it and Enter
    // opens the page.
    rig.frames(1);
    rig.key(Key::DOWN);
    rig.key(Key::ENTER);
    auto* page = dynamic_cast<LevelSelect*>(rig.scene<MainMenu>()->page("LevelSelect"));
    EXPECT_NE(page, nullptr);
    rig.frames(1);  // the map lays its nodes out at the end of the frame
    return page;
}

TEST(LevelSelect, AFreshSaveOpensOnlyTheFirstMission) {
    TempUserDir user;
    MenuRig rig(MenuPaths::MAIN_MENU, "en");
    LevelSelect* page = open_missions(rig);
    ASSERT_NE(page, nullptr);
    // Three missions make at least two links between them, enough for the indexes used below.
    ASSERT_GE(page->level_count(), 3);
    EXPECT_EQ(page->selected(), 0);
    EXPECT_EQ(rig.focused(), page->node(0));
    EXPECT_EQ(page->heading()->displayed_text(), "Mission 1");
    EXPECT_FALSE(page->play_button()->is_disabled());
    EXPECT_FALSE(page->record_line()->is_visible());
    EXPECT_EQ(full_stars(page->detail_stars()), 0);
    EXPECT_EQ(page->node(0)->find_child("Lock"), nullptr);
    EXPECT_NE(page->node(1)->find_child("Lock"), nullptr);
    ASSERT_GE(page->map()->links().size(), 2u);
    // Link 0 runs from the first mission to the second and stays closed while the second is
    // locked.
    EXPECT_FALSE(page->map()->links()[0].open);

    EXPECT_NE(page->picture()->texture(), nullptr);
    EXPECT_EQ(page->picture()->modulate(), Color(1, 1, 1));
    auto* locked_picture = dynamic_cast<PictureRect*>(page->node(1)->find_child("Picture"));
    ASSERT_NE(locked_picture, nullptr);
    EXPECT_EQ(locked_picture->modulate(), page->locked_tint);

    rig.key(Key::RIGHT);  // onto the locked second mission
    EXPECT_EQ(page->selected(), 1);
    EXPECT_EQ(page->picture()->modulate(), page->locked_tint);
    EXPECT_TRUE(page->play_button()->is_disabled());
    EXPECT_EQ(page->play_button()->displayed_text(), "Locked");
    EXPECT_EQ(page->description()->displayed_text(),
              TranslationServer::instance().translate("UI_LOCKED_HINT"));
    rig.pad(GamepadButton::SOUTH);  // pressing a locked node keeps the focus on it
    EXPECT_EQ(rig.focused(), page->node(1));

    rig.pad(GamepadButton::DPAD_LEFT);
    rig.tap(page->node(0));  // a press on an open mission hands the focus to Play
    EXPECT_EQ(rig.focused(), page->play_button());
}

TEST(LevelSelect, CompletedMissionsShowTheirStarsAndRecord) {
    TempUserDir user;
    {
        // This rig ends with its block, before the second one starts. Each has its own scene
        // graph, so the progress carries over through the user directory they share.
        MenuRig first(MenuPaths::MAIN_MENU);
        SaveManager* save = Services::of(first.graph).save_manager();
        Dictionary stats;
        stats.set("level_id", "level1");
        stats.set("score", 31000);
        stats.set("rank", "A");
        stats.set("completed", true);
        save->record_level_stats(stats);
        // Missions are unlocked by zero-based index, so 1 is the second mission, while the stats
        // above name theirs by id.
        save->unlock_level(1);
    }
    // English is set because the record line is compared as displayed text.
    MenuRig rig(MenuPaths::MAIN_MENU, "en");
    LevelSelect* page = open_missions(rig);
    ASSERT_NE(page, nullptr);
    // The furthest open mission is chosen: the second one.
    EXPECT_EQ(page->selected(), 1);
    EXPECT_TRUE(page->map()->links()[0].open);
    EXPECT_FALSE(page->map()->links()[1].open);
    rig.key(Key::LEFT);
    EXPECT_EQ(page->selected(), 0);
    EXPECT_EQ(full_stars(page->detail_stars()), 3);
    EXPECT_NE(page->node(0)->find_child("Stars"), nullptr);
    EXPECT_TRUE(page->record_line()->is_visible());
    EXPECT_EQ(page->record_line()->displayed_text(), "Best: 31000");
}

TEST(LevelSelect, TheMapPlacesNodesOnTheirAnchorsAndTearsTheSameEdgeForTheSameSize) {
    TempUserDir user;
    MenuRig rig(MenuPaths::MAIN_MENU);
    LevelSelect* page = open_missions(rig);
    ASSERT_NE(page, nullptr);
    MissionMap* map = page->map();
    const Rect2 node = page->node(0)->screen_rect();
    const Rect2 area = map->screen_rect();
    // The node's centre, not its corner, sits 0.17 of the way across the map: on a map 200 px wide
    // starting at x = 100, that is 134, give or take a pixel.
    EXPECT_NEAR(node.position.x + node.size.x / 2, area.position.x + 0.17f * area.size.x, 1.0f);
    // A copy, not a reference, so the comparison after reopening is with the earlier points.
    const std::vector<Vector2> edge = map->outline();
    ASSERT_FALSE(edge.empty());
    // The points are relative to the map, so they are checked against 0 and its width without
    // adding its screen position.
    for (const Vector2& p : edge) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, area.size.x);
    }
    rig.key(Key::ESCAPE);
    // Closing the page returns the focus to its menu button, so Enter alone is enough here.
    rig.key(Key::ENTER);  // open again: same size, same edge
    rig.frames(1);
    EXPECT_EQ(map->outline(), edge);
}

TEST(LevelSelect, ClearingTheMapFromANodesOwnPressFreesItAtTheEndOfTheFrame) {
    TempUserDir user;
    MenuRig rig(MenuPaths::MAIN_MENU);
    LevelSelect* page = open_missions(rig);
    ASSERT_NE(page, nullptr);
    // Ref reads as null once the button is freed, where a raw pointer would dangle.
    Ref<Button> first = page->node(0);
    bool alive_in_signal = false;
    // Clears the map while the button is still emitting its own signal; freeing it at once would
    // destroy the emitter in the middle of the call.
    first->pressed.connect([&] {
        page->map()->clear();
        alive_in_signal = first.get() != nullptr;
    });
    rig.key(Key::ENTER);
    EXPECT_TRUE(alive_in_signal);
    // The map forgets its nodes at once, though the button itself lives until the frame ends.
    EXPECT_EQ(page->map()->node_count(), 0);
    rig.frames(1);
    EXPECT_EQ(first.get(), nullptr);
}

}  // namespace
}  // namespace tarvik
