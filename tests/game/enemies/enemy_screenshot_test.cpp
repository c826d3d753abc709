// Every enemy kind drawn through the real renderer (SDL's offscreen driver), standing frozen
// in its first pose over a flat backdrop, and a soldier blown up mid-death: each kind leaves
// a silhouette of its own size where it stands, and the dying body is off the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/screenshot_stage.h"
#include "enemy_rig.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "game/enemies/enemy.h"

namespace tarvik {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;

using Box = PixelBox;
using testing::BACK_B;
using testing::BACK_G;
using testing::BACK_R;
using testing::silhouette;

TEST(EnemyScreenshot, EveryKindStandsApartAndADeathIsDrawn) {
    struct Case {
        const char* id;
        Vector2 at;  ///< world position; the camera shows x -240..240, y -255..15
        int min_width, min_height, max_height;  ///< of its silhouette, px
    };
    const Case cases[] = {
        {"soldier", {-215, 0}, 9, 29, 44},   {"elite_soldier", {-175, 0}, 9, 29, 44},
        {"sniper", {-130, 0}, 24, 18, 32},   {"dog", {-85, 0}, 24, 10, 26},
        {"tank", {-20, 0}, 44, 20, 34},      {"turret", {50, 0}, 24, 14, 30},
        {"drone", {-120, -150}, 12, 10, 24}, {"helicopter", {40, -160}, 50, 18, 40},
    };
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    testing::EnemyRig rig;
    Camera* camera = testing::stage_flat_backdrop(rig.graph, *rig.level, WIDTH, HEIGHT);
    for (const Case& c : cases) {
        Enemy* e = rig.spawn("scenes/enemies/" + std::string(c.id) + "/" + c.id, c.at, 1);
        ASSERT_NE(e, nullptr) << c.id;
        e->get_node("StateMachine")->set_process_mode(ProcessMode::DISABLED);
        e->get_node("SpriteAnimator")->set_process_mode(ProcessMode::DISABLED);
    }
    Enemy* dying = rig.spawn("scenes/enemies/soldier/soldier", {180, 0}, -1);
    ASSERT_NE(dying, nullptr);
    rig.graph.step_physics(2);
    dying->kill(Damage::Type::EXPLOSION);
    rig.graph.step_physics(12);

    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(picture.width(), WIDTH);
    testing::keep_screenshot(picture, "enemies");
    EXPECT_TRUE(pixel_near(picture, 240, 4, BACK_R, BACK_G, BACK_B, 3))
        << rgba_text(picture, 240, 4);
    const Vector2 view = camera->view_rect().position;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int x = static_cast<int>(c.at.x - view.x);
        const int y = static_cast<int>(c.at.y - view.y);
        const int half = c.min_width / 2 + 8;
        const Box box = silhouette(picture, x - half, y - c.max_height - 4, x + half, y + 14);
        ASSERT_FALSE(box.empty());
        EXPECT_GE(box.width(), c.min_width);
        EXPECT_GE(box.height(), c.min_height);
        EXPECT_LE(box.height(), c.max_height);
    }
    // Blown up: thrown into the air, so nothing of it is left on the floor line.
    const int dx = static_cast<int>(dying->global_position().x - view.x);
    const int floor_y = static_cast<int>(-view.y);
    const Box body = silhouette(picture, dx - 24, floor_y - 90, dx + 24, floor_y - 1);
    ASSERT_FALSE(body.empty());
    EXPECT_LT(body.bottom, floor_y - 4);
}

}  // namespace
}  // namespace tarvik
