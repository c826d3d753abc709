// The scrap crawler in its test arena drawn through the real renderer (SDL's offscreen driver),
// mid-slam: the hull fills a good part of the view on the right, the wrecking ball hangs high
// over the soldier on its chain and the floor below him is marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../level/sandbox_rig.h"
#include "../support/screenshot_stage.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "game/bosses/scrap_crawler.h"
#include "game/bosses/scrap_crawler_slam.h"
#include "game/components/hitbox_component.h"
#include "game/core/camera_frame.h"
#include "game/level/level.h"
#include "game/player/player.h"

namespace tarvik {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;
constexpr int SKY_R = 158, SKY_G = 140, SKY_B = 115;  // (0.62, 0.55, 0.45)

/// Pixels in the box that are not the sky.
int drawn(const Image& picture, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, HEIGHT - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, WIDTH - 1); ++x) {
            n += pixel_near(picture, x, y, SKY_R, SKY_G, SKY_B, 3) ? 0 : 1;
        }
    }
    return n;
}

TEST(ScrapCrawlerScreenshot, ShowsTheCrawlerMidSlam) {
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    testing::SandboxRig rig("scenes/test/scrap_crawler_arena");
    rig.graph.extension<Viewport>().set_view_size({WIDTH, HEIGHT});
    auto* level = dynamic_cast<Level*>(rig.graph.current_scene());
    ASSERT_NE(level, nullptr);
    auto* boss = level->get_node_as<ScrapCrawler>("Entities/Boss");
    Player* player = level->players.empty() ? nullptr : level->players[0].get();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(player, nullptr);
    rig.graph.step_physics(10);
    const auto place = [&](float x) {
        player->set_global_position({x, 224.0f});
        player->last_safe_position = {x, 224.0f};
    };
    place(200.0f);  // into the arena's trigger
    rig.graph.step_physics(2);
    place(420.0f);
    for (int i = 0; i < 400 && !boss->machine()->is_in("Idle"); ++i) rig.graph.step_physics(1);
    ASSERT_TRUE(boss->machine()->is_in("Idle"));
    place(380.0f);
    rig.graph.step_physics(30);
    boss->machine()->transition_to("Slam");
    auto* slam = boss->machine()->get_node_as<ScrapCrawlerSlam>("Slam");
    for (int i = 0; i < 120 && slam->stage != MachineBossAttack::Stage::ACT; ++i) {
        rig.graph.step_physics(1);
    }
    rig.graph.step_physics(2);  // just starting to fall
    ASSERT_TRUE(boss->machine()->is_in("Slam"));

    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(picture.width(), WIDTH);
    testing::keep_screenshot(picture, "scrap_crawler");
    const CameraFrame* frame = CameraFrame::find(rig.graph);
    ASSERT_NE(frame, nullptr);
    const auto* camera = level->get_node_as<Camera>("ForwardCamera");
    ASSERT_NE(camera, nullptr);
    const Vector2 view = camera->view_rect().position;
    const auto screen = [&](Vector2 world) { return Vector2(world.x - view.x, world.y - view.y); };
    // The hull: most of a 150 x 100 px box right of its centre line is drawn.
    const Vector2 hull = screen(boss->global_position());
    const int hull_pixels =
        drawn(picture, static_cast<int>(hull.x) - 80, static_cast<int>(hull.y) - 110,
              static_cast<int>(hull.x) + 80, static_cast<int>(hull.y) - 2);
    EXPECT_GT(hull_pixels, 8000);
    // The ball hangs high over the soldier, drawn apart from the hull.
    const Vector2 ball = screen(slam->ball_node()->global_position());
    EXPECT_LT(ball.y, hull.y - 120.0f);
    EXPECT_LT(ball.x, hull.x - 150.0f);
    EXPECT_GT(drawn(picture, static_cast<int>(ball.x) - 8, static_cast<int>(ball.y) - 8,
                    static_cast<int>(ball.x) + 8, static_cast<int>(ball.y) + 8),
              150);
    // The marker on the floor under it: red.
    const int mx = static_cast<int>(slam->hang_point().x - view.x);
    const int my = static_cast<int>(224.0f - view.y) - 2;
    bool red = false;
    for (int x = mx - 12; x <= mx + 12 && !red; ++x) {
        const Color c = picture.get_pixel(x, my);
        red = c.r > c.g + 0.25f && c.r > c.b + 0.25f;
    }
    EXPECT_TRUE(red) << rgba_text(picture, mx, my);
}

}  // namespace
}  // namespace tarvik
