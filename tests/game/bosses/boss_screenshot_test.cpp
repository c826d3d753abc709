// Each arena boss drawn through the real renderer (SDL's offscreen driver) in the middle of an
// attack: it fills a good part of the 270-pixel view, and its shots are in the air between it
// and the soldier it aims at. TARVIK_KEEP_SCREENSHOTS=<folder> keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/screenshot_stage.h"
#include "boss_rig.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "game/bosses/arena_boss.h"

namespace tarvik {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;

using Box = PixelBox;
using testing::silhouette;

TEST(BossScreenshot, EachBossFillsTheViewMidAttackWithItsShotsInTheAir) {
    struct Case {
        const char* name;
        const char* scene;
        const char* attack;
        int shot_steps;  ///< steps into the attack when the picture is taken
        int half_width;  ///< of the boss's art, px: its shots fly beyond it
        int min_width, min_height;
    };
    const Case cases[] = {
        {"swamp_creature", "scenes/bosses/swamp_creature/swamp_creature", "Spit", 39 + 30, 60, 80,
         60},
        {"bog_crawler", "scenes/bosses/level1_boss/level1_boss", "Gatling", 45 + 20, 92, 130, 90},
    };
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::BossRig rig;
        Camera* camera = testing::stage_flat_backdrop(rig.graph, *rig.level, WIDTH, HEIGHT);
        // The camera shows x -240..240 and y -255..15; the soldier stands at the left.
        rig.add_player({-200.0f, 0.0f});
        auto* boss = rig.spawn<ArenaBoss>(c.scene, {150.0f, 0.0f});
        ASSERT_NE(boss, nullptr);
        boss->activate();
        ASSERT_TRUE(rig.run_until_in(boss, "Idle", 600));
        boss->machine()->transition_to(c.attack);
        rig.run(c.shot_steps);
        ASSERT_TRUE(boss->machine()->is_in(c.attack));

        const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
        ASSERT_EQ(picture.width(), WIDTH);
        testing::keep_screenshot(picture, c.name);
        const Vector2 view = camera->view_rect().position;
        const int bx = static_cast<int>(150.0f - view.x);
        const int floor_y = static_cast<int>(-view.y);
        const Box body =
            silhouette(picture, bx - c.half_width, floor_y - 140, bx + c.half_width, floor_y + 10);
        ASSERT_FALSE(body.empty());
        EXPECT_GE(body.width(), c.min_width);
        EXPECT_GE(body.height(), c.min_height);
        // Between the soldier and the boss's front, only its shots break the backdrop.
        const Box shots =
            silhouette(picture, 20, floor_y - 140, bx - c.half_width - 4, floor_y - 2);
        EXPECT_FALSE(shots.empty()) << "nothing in the air";
    }
}

}  // namespace
}  // namespace tarvik
