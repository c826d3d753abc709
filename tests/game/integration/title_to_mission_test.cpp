// The road a player takes through the game: the title, the main menu's Play, the first
// mission with its soldier, its results and on to the next mission with the run's score.
#include <gtest/gtest.h>

#include "../menus/menu_rig.h"
#include "../support/temp_user_dir.h"
#include "engine/ui/button.h"
#include "game/core/players.h"
#include "game/level/level.h"
#include "game/menus/level_complete_screen.h"
#include "game/menus/level_overlays.h"
#include "game/menus/main_menu.h"
#include "game/services/game_state.h"
#include "game/ui/menu_paths.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

LevelOverlays* overlays_of(const SceneGraph& graph) {
    Node* level = graph.current_scene();
    if (level == nullptr) return nullptr;
    for (const auto& child : level->children()) {
        if (auto* overlays = dynamic_cast<LevelOverlays*>(child.get())) return overlays;
    }
    return nullptr;
}

TEST(TitleToMission, PlayOpensTheFirstMissionAndItsResultsLeadToTheNext) {
    TempUserDir user;
    MenuRig rig(MenuPaths::TITLE);
    rig.frames(60);  // past the title's input delay
    rig.key(Key::ENTER);
    ASSERT_TRUE(rig.finish_change());
    auto* menu = rig.scene<MainMenu>();
    ASSERT_NE(menu, nullptr);
    rig.frames(2);
    ASSERT_EQ(rig.focused(), menu->button("UI_PLAY"));

    rig.key(Key::ENTER);
    ASSERT_TRUE(rig.finish_change());
    auto* level = rig.scene<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->scene_file_path(), "levels/level1/level1");
    rig.frames(30);
    ASSERT_EQ(Players::all(rig.graph).size(), 1u);
    GameState* state = Services::of(rig.graph).game_state();
    EXPECT_TRUE(state->in_level);

    state->add_score(500, Vector2(), 0);
    level->complete();
    LevelOverlays* overlays = overlays_of(rig.graph);
    ASSERT_NE(overlays, nullptr);
    LevelCompleteScreen* results = overlays->level_complete_screen();
    ASSERT_NE(results, nullptr);
    rig.frames(600);  // the rows count up
    ASSERT_TRUE(results->is_visible());
    ASSERT_NE(results->next_button(), nullptr);
    rig.tap(results->next_button());
    ASSERT_TRUE(rig.finish_change());
    auto* next = rig.scene<Level>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->scene_file_path(), "levels/level2/level2");
    EXPECT_EQ(state->run_state(0)->score, 500);  // the run goes on
}

}  // namespace
}  // namespace tarvik
