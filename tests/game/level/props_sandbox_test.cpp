// The props test ground (scenes/test/props_sandbox): drawn through the real renderer it shows
// the soldier, both tied hostages, the crates and the barrels on the floor; played on the live
// controls, a soldier walking right frees both hostages and falls into the pit, which costs a
// life by a fall.
#include <gtest/gtest.h>

#include <string>

#include "../../engine/render/gl/offscreen_display.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "game/hostages/hostage.h"
#include "game/player/player.h"
#include "sandbox_rig.h"

namespace tarvik {
namespace {

using testing::SandboxRig;

constexpr const char* SCENE = "scenes/test/props_sandbox";
constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;

struct Rgb {
    int r, g, b;
};
constexpr Rgb SKY{115, 173, 224};
constexpr Rgb HILLS{92, 133, 143};
constexpr Rgb GROUND{92, 69, 46};
constexpr Rgb GRASS{84, 140, 56};

bool is_backdrop(const Image& picture, int x, int y) {
    for (const Rgb& c : {SKY, HILLS, GROUND, GRASS}) {
        if (pixel_near(picture, x, y, c.r, c.g, c.b, 3)) return true;
    }
    return false;
}

/// Pixels that are not backdrop in the box of `width` x `height` standing on a world point.
int drawn_pixels(const Image& picture, Vector2 feet_on_screen, int width, int height) {
    int n = 0;
    const int x0 = static_cast<int>(feet_on_screen.x) - width / 2;
    const int y0 = static_cast<int>(feet_on_screen.y) - height;
    for (int y = std::max(y0, 0); y < std::min(y0 + height, HEIGHT); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x0 + width, WIDTH); ++x) {
            n += is_backdrop(picture, x, y) ? 0 : 1;
        }
    }
    return n;
}

TEST(PropsSandbox, ShowsTheSoldierTheHostagesAndTheProps) {
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    SandboxRig rig(SCENE);
    ASSERT_NE(rig.sandbox, nullptr);
    rig.graph.step_physics(20);
    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(picture.width(), WIDTH);
    const auto* camera = rig.sandbox->get_node_as<Camera>("Camera");
    ASSERT_NE(camera, nullptr);
    const Vector2 view = camera->view_rect().position;
    struct Case {
        const char* what;
        Vector2 feet;
        int width, height, at_least;
    };
    const Case cases[] = {
        {"hostage 1", {150.0f, 224.0f}, 12, 24, 60},
        {"hostage 2", {236.0f, 224.0f}, 12, 24, 60},
        {"crates", {304.0f, 224.0f}, 32, 32, 400},
        {"explosive barrels", {460.0f, 224.0f}, 54, 18, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GE(drawn_pixels(picture, c.feet - view, c.width, c.height), c.at_least);
    }
    EXPECT_EQ(drawn_pixels(picture, Vector2(120.0f, 170.0f) - view, 40, 40), 0);  // open sky
}

TEST(PropsSandbox, AWalkToTheRightFreesBothHostagesAndEndsInThePit) {
    SandboxRig rig(SCENE);
    ASSERT_NE(rig.sandbox, nullptr);
    Player* player = rig.sandbox->player();
    ASSERT_NE(player, nullptr);
    rig.graph.step_physics(10);
    Input::of(rig.graph).action_press("move_right");
    bool fell = false;
    for (int i = 0; i < 60 * 12 && !fell; ++i) {
        rig.graph.step_physics();
        for (const std::string& line : rig.log->lines) {
            if (line.rfind("player_died(", 0) == 0) fell = true;
        }
    }
    rig.release_all();
    int freed = 0;
    for (const std::string& line : rig.log->lines) freed += line.rfind("hostage_freed(", 0) == 0;
    EXPECT_EQ(freed, 2);
    ASSERT_TRUE(fell);
    std::string death;
    for (const std::string& line : rig.log->lines) {
        if (line.rfind("player_died(", 0) == 0) death = line;
    }
    EXPECT_NE(death.find(", 5)"), std::string::npos) << death;  // a fall
    EXPECT_GT(player->global_position().x, 520.0f);
}

}  // namespace
}  // namespace tarvik
