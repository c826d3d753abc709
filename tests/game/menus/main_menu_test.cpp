// The road from the title screen into a level, driven through the input router as a player
// would: the first press leads to the main menu, whose Play button starts a run on the furthest
// unlocked mission, or stays put with one error line when that mission has no scene yet; the
// buttons are walked by keyboard and gamepad, and a closed page hands the focus back.
#include "game/menus/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../support/temp_data_root.h"
#include "../support/temp_user_dir.h"
#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/v_box_container.h"
#include "game/menus/credits_page.h"
#include "game/menus/options_menu.h"
#include "game/menus/title_screen.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_paths.h"
#include "game/ui/menu_ui.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

/// The texts of the main menu's buttons, top to bottom.
std::vector<std::string> button_keys(const MainMenu& menu) {
    std::vector<std::string> keys;
    for (const auto& child : menu.buttons()->children()) {
        if (auto* b = dynamic_cast<Button*>(child.get())) keys.push_back(b->text());
    }
    return keys;
}

TEST(TitleScreen, FirstPressAfterTheDelayLeadsToTheMainMenuOnce) {
    TempUserDir user;
    MenuRig rig(MenuPaths::TITLE);
    auto* title = rig.scene<TitleScreen>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->prompt(), nullptr);
    EXPECT_EQ(title->prompt()->text(), "UI_PRESS_START");

    rig.key(Key::ENTER);  // within the first 0.4 s
    EXPECT_FALSE(rig.loader()->is_busy());
    rig.frames(30);
    rig.send(ui_test::key(Key::A, true, true));  // a held key's repeat never counts
    EXPECT_FALSE(rig.loader()->is_busy());

    rig.pad(GamepadButton::SOUTH);
    EXPECT_TRUE(title->is_leaving());
    EXPECT_TRUE(rig.loader()->is_busy());
    rig.send(ui_test::touch({10, 10}, true));  // a second press during the change
    ASSERT_TRUE(rig.finish_change());
    auto* menu = rig.scene<MainMenu>();
    ASSERT_NE(menu, nullptr);
    int changes = 0;
    for (const std::string& line : rig.log->lines) {
        if (line.starts_with("scene_change_started")) ++changes;
    }
    EXPECT_EQ(changes, 1);
    // Play holds the focus as the menu comes up.
    EXPECT_EQ(rig.focused(), menu->button("UI_PLAY"));
}

TEST(TitleScreen, PromptBlinksAndLogoBobsTwoPixels) {
    TempUserDir user;
    MenuRig rig(MenuPaths::TITLE);
    auto* title = rig.scene<TitleScreen>();
    ASSERT_NE(title, nullptr);
    const float rest = title->logo()->position().y;
    std::vector<bool> shown;
    for (int frame = 0; frame < 54; ++frame) {  // one blink period of 0.9 s
        rig.frames(1);
        shown.push_back(title->prompt()->is_visible());
    }
    // Shown for 0.585 s of each 0.9 s: 35 of the 54 frames, give or take the frame on the edge.
    const auto on = std::count(shown.begin(), shown.end(), true);
    EXPECT_GE(on, 35);
    EXPECT_LE(on, 36);

    float low = rest, high = rest;
    for (int frame = 0; frame < 200; ++frame) {  // past a crest and a trough of the bob
        rig.frames(1);
        low = std::min(low, title->logo()->position().y);
        high = std::max(high, title->logo()->position().y);
    }
    EXPECT_FLOAT_EQ(low, rest - 2.0f);
    EXPECT_FLOAT_EQ(high, rest + 2.0f);
}

TEST(TitleScreen, TouchAndMouseButtonsCountButMotionDoesNot) {
    struct Case {
        const char* name;
        InputEvent event;
        bool counts;
    };
    MouseMotionEvent motion;
    motion.position = {40, 40};
    const Case cases[] = {
        {"finger down", ui_test::touch({100, 100}, true), true},
        {"finger up", ui_test::touch({100, 100}, false), false},
        {"mouse button", ui_test::mouse({100, 100}, true), true},
        {"wheel", ui_test::mouse({100, 100}, true, MouseButton::WHEEL_UP), true},
        {"mouse motion", motion, false},
        {"key release", ui_test::key(Key::ENTER, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempUserDir user;
        MenuRig rig(MenuPaths::TITLE);
        rig.frames(30);
        rig.send(c.event);
        EXPECT_EQ(rig.loader()->is_busy(), c.counts);
    }
}

TEST(MainMenu, ButtonsFollowTheBuildAndTheScenesThatExist) {
    TempUserDir user;
    MenuRig rig(MenuPaths::MAIN_MENU);
    auto* menu = rig.scene<MainMenu>();
    ASSERT_NE(menu, nullptr);
    // Every page is packaged, and so is the bench scene.
    const std::vector<std::string> expected = {
        "UI_PLAY", "UI_LEVEL_SELECT", "UI_COOP", "UI_OPTIONS", "UI_CREDITS", "UI_BENCH", "UI_QUIT"};
    EXPECT_EQ(button_keys(*menu), expected);
    EXPECT_EQ(menu->button("UI_PLAY")->theme_type_variation(), MenuUi::PRIMARY);
}

TEST(MainMenu, KeysPadAndTabWalkTheButtonsInOrder) {
    TempUserDir user;
    MenuRig rig(MenuPaths::MAIN_MENU);
    auto* menu = rig.scene<MainMenu>();
    ASSERT_NE(menu, nullptr);
    rig.frames(1);
    ASSERT_EQ(rig.focused(), menu->button("UI_PLAY"));
    rig.key(Key::DOWN);
    EXPECT_EQ(rig.focused(), menu->button("UI_LEVEL_SELECT"));
    rig.key(Key::DOWN);
    EXPECT_EQ(rig.focused(), menu->button("UI_COOP"));
    rig.key(Key::DOWN);
    EXPECT_EQ(rig.focused(), menu->button("UI_OPTIONS"));
    rig.pad(GamepadButton::DPAD_DOWN);
    EXPECT_EQ(rig.focused(), menu->button("UI_CREDITS"));
    rig.key(Key::TAB);
    EXPECT_EQ(rig.focused(), menu->button("UI_BENCH"));
    rig.key(Key::DOWN);
    EXPECT_EQ(rig.focused(), menu->button("UI_QUIT"));
    rig.pad(GamepadButton::DPAD_UP);
    EXPECT_EQ(rig.focused(), menu->button("UI_BENCH"));
    rig.pad(GamepadButton::DPAD_UP);
    EXPECT_EQ(rig.focused(), menu->button("UI_CREDITS"));
    GamepadAxisEvent stick;
    stick.axis = GamepadAxis::LEFT_Y;
    stick.value = -1.0f;
    rig.send(stick);
    stick.value = 0.0f;
    rig.send(stick);
    EXPECT_EQ(rig.focused(), menu->button("UI_OPTIONS"));
}

TEST(MainMenu, ClosingAPageBringsHomeBackWithTheFocusOnItsButton) {
    TempUserDir user;
    MenuRig rig(MenuPaths::MAIN_MENU);
    auto* menu = rig.scene<MainMenu>();
    ASSERT_NE(menu, nullptr);
    rig.frames(1);
    MenuPage* options = menu->page("Options");
    MenuPage* credits = menu->page("Credits");
    ASSERT_NE(options, nullptr);
    ASSERT_NE(credits, nullptr);

    // A finger opens the options; the gamepad's back button closes them.
    rig.tap(menu->button("UI_OPTIONS"));
    EXPECT_TRUE(options->is_visible());
    EXPECT_FALSE(menu->home()->is_visible());
    EXPECT_EQ(rig.focused(), dynamic_cast<OptionsMenu*>(options)->tab_button(0));
    rig.pad(GamepadButton::EAST);
    EXPECT_FALSE(options->is_visible());
    EXPECT_TRUE(menu->home()->is_visible());
    EXPECT_EQ(rig.focused(), menu->button("UI_OPTIONS"));

    // The keyboard opens the credits; Escape closes them, and only them.
    rig.key(Key::DOWN);
    ASSERT_EQ(rig.focused(), menu->button("UI_CREDITS"));
    rig.key(Key::ENTER);
    EXPECT_TRUE(credits->is_visible());
    EXPECT_EQ(rig.focused(), credits->find_child("Back"));
    rig.key(Key::ESCAPE);
    EXPECT_FALSE(credits->is_visible());
    EXPECT_FALSE(options->is_visible());
    EXPECT_EQ(rig.focused(), menu->button("UI_CREDITS"));
    EXPECT_EQ(rig.scene<MainMenu>(), menu);
}

TEST(MainMenu, PlayWithoutALevelSceneSaysSoAndStaysOnTheMenu) {
    // A copy of the game's data in which the first mission's scene is missing.
    const std::filesystem::path source = ResourceLoader::data_root();
    testing::TempDataRoot data("menu_play_missing");
    std::filesystem::copy(source, data.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(data.path() / "levels/level1/level1.json");
    TempUserDir user;
    MenuRig rig(MenuPaths::MAIN_MENU);
    auto* menu = rig.scene<MainMenu>();
    ASSERT_NE(menu, nullptr);
    rig.frames(1);
    LogCapture errors;
    rig.key(Key::ENTER);  // Play has the focus
    EXPECT_TRUE(errors.contains("LevelCatalog: level level1 has no scene to load"));
    EXPECT_FALSE(rig.loader()->is_busy());
    rig.frames(30);
    EXPECT_EQ(rig.scene<MainMenu>(), menu);
    EXPECT_EQ(rig.focused(), menu->button("UI_PLAY"));
}

TEST(MainMenu, PlayStartsAFreshRunOnTheFurthestUnlockedMission) {
    // A copy of the game's data in which only the third mission has a scene (the empty test
    // scene), so a run started anywhere else would fail.
    const std::filesystem::path source = ResourceLoader::data_root();
    testing::TempDataRoot data("menu_play");
    std::filesystem::copy(source, data.path(), std::filesystem::copy_options::recursive);
    const std::string record = "resources/levels/level3.json";
    std::string text;
    ASSERT_TRUE(ResourceLoader::read_file(data.path() / record, text, "test"));
    const std::string from = "\"levels/level3/level3\"";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"scenes/test/empty\"");
    data.write(record, text);
    TempUserDir user;
    MenuRig rig(MenuPaths::MAIN_MENU);
    auto* menu = rig.scene<MainMenu>();
    ASSERT_NE(menu, nullptr);
    SaveManager* save = Services::of(rig.graph).save_manager();
    save->unlock_level(1);
    save->unlock_level(2);  // missions 0 and 1 done: Play goes to index 2
    GameState* state = Services::of(rig.graph).game_state();
    state->run_state(0)->score = 1234;
    rig.frames(1);

    rig.key(Key::ENTER);
    EXPECT_EQ(state->run_state(0)->score, 0);
    ASSERT_TRUE(rig.finish_change());
    ASSERT_NE(rig.graph.current_scene(), nullptr);
    EXPECT_EQ(rig.graph.current_scene()->scene_file_path(), "scenes/test/empty");
}

}  // namespace
}  // namespace tarvik
