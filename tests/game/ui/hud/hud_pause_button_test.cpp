// The HUD's pause button pressed by a tap through the GUI router.
#include <gtest/gtest.h>

#include "../../menus/menu_rig.h"
#include "../../support/temp_user_dir.h"
#include "engine/ui/button.h"
#include "game/services/game_state.h"
#include "game/ui/hud/hud.h"

namespace tarvik {
namespace {

TEST(HudPauseButton, ATapTogglesThePauseAndTheIconFollows) {
    testing::TempUserDir user;
    testing::MenuRig rig("scenes/ui/hud/hud");
    auto* hud = rig.scene<Hud>();
    ASSERT_NE(hud, nullptr);
    auto* button = hud->element<Button>("PauseButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->icon(), hud->pause_icon);
    rig.tap(button);
    EXPECT_TRUE(Services::of(rig.graph).game_state()->paused());
    EXPECT_EQ(button->icon(), hud->resume_icon);
    rig.tap(button);  // the HUD keeps running while paused
    EXPECT_FALSE(Services::of(rig.graph).game_state()->paused());
    EXPECT_EQ(button->icon(), hud->pause_icon);
}

}  // namespace
}  // namespace tarvik
