// The storm gunship drawn through the real renderer (SDL's offscreen driver) in the middle of
// its beam, over a flat backdrop and a floor: the hull spans a good part of the view, its
// hazard-yellow parts stand out below it, and the beam burns from under the core to the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/screenshot_stage.h"
#include "engine/render/camera.h"
#include "engine/render/color_rect.h"
#include "engine/render/image.h"
#include "engine/render/screen_layer.h"
#include "engine/render/viewport.h"
#include "game/bosses/machine_boss_attack.h"
#include "storm_gunship_rig.h"

namespace tarvik {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;
constexpr int BACK_R = 158, BACK_G = 179, BACK_B = 199;  // (0.62, 0.7, 0.78)

bool is_back(const Image& picture, int x, int y) {
    return pixel_near(picture, x, y, BACK_R, BACK_G, BACK_B, 3);
}

// Hazard yellow: strong red and green, little blue.
bool is_yellow(const Image& picture, int x, int y) {
    const uint32_t rgba = picture.get_pixel_rgba32(x, y);
    const int r = static_cast<int>(rgba >> 24), g = static_cast<int>((rgba >> 16) & 0xff),
              b = static_cast<int>((rgba >> 8) & 0xff);
    return r > 200 && g > 140 && b < 90;
}

TEST(StormGunshipScreenshot, MidBeamTheHullPartsAndBeamAreDrawn) {
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    testing::GunshipRig rig;
    rig.graph.extension<Viewport>().set_view_size({WIDTH, HEIGHT});
    auto* back = rig.level->add_new_child<ScreenLayer>();
    back->layer = -10;
    auto* sky = back->add_new_child<ColorRect>();
    sky->fill_view = true;
    sky->color = Color(0.62f, 0.7f, 0.78f, 1.0f);
    auto* ground = rig.level->add_new_child<ColorRect>();
    ground->set_position({0.0f, testing::GunshipRig::GROUND_Y});
    ground->size = {1000.0f, 60.0f};
    ground->color = Color(0.3f, 0.28f, 0.24f, 1.0f);
    auto* camera = rig.level->add_new_child<Camera>();
    camera->set_position({400.0f, 135.0f});  // the arena, 160 to 640
    camera->make_current();

    StormGunship* boss = rig.spawn([](StormGunship& b) { b.follow_speed = 0.0; });
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(rig.wake(boss));
    rig.add_soldier(430.0f);
    boss->machine()->transition_to("Beam");
    auto* beam = dynamic_cast<MachineBossAttack*>(boss->machine()->state("Beam"));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(rig.step_until([&] { return beam->stage == MachineBossAttack::Stage::ACT; }, 120));
    rig.graph.step_physics(20);

    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(picture.width(), WIDTH);
    testing::keep_screenshot(picture, "storm_gunship");
    const Vector2 view = camera->view_rect().position;
    const int bx = static_cast<int>(boss->global_position().x - view.x);
    const int by = static_cast<int>(boss->global_position().y - view.y);
    const int floor_y = static_cast<int>(testing::GunshipRig::GROUND_Y - view.y);

    // The hull across its widest row: well over a third of the view.
    int left = WIDTH, right = -1;
    for (int x = 0; x < WIDTH; ++x) {
        if (!is_back(picture, x, by + 4)) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_GE(right - left + 1, 150) << left << ".." << right;
    // The parts below the hull: hazard yellow in the strip under the belly.
    int yellow = 0;
    for (int y = by + 10; y < by + 34; ++y) {
        for (int x = std::max(bx - 90, 0); x < std::min(bx + 90, WIDTH); ++x) {
            yellow += is_yellow(picture, x, y) ? 1 : 0;
        }
    }
    EXPECT_GE(yellow, 150);
    // The beam: bright, pale yellow, straight down from under the core to the floor.
    const int beam_x =
        static_cast<int>(boss->get_node_as<Transformable>("Beam")->global_position().x - view.x);
    for (const int y : {by + 50, (by + floor_y) / 2, floor_y - 10}) {
        SCOPED_TRACE(y);
        const uint32_t rgba = picture.get_pixel_rgba32(beam_x, y);
        EXPECT_GT(static_cast<int>(rgba >> 24), 230) << rgba_text(picture, beam_x, y);
        EXPECT_GT(static_cast<int>((rgba >> 16) & 0xff), 210) << rgba_text(picture, beam_x, y);
        EXPECT_TRUE(is_back(picture, beam_x + 12, y)) << rgba_text(picture, beam_x + 12, y);
    }
}

}  // namespace
}  // namespace tarvik
