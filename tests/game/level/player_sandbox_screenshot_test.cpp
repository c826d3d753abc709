// The soldier sandbox drawn through the real renderer (SDL's offscreen driver): a 480 x 270
// picture with the sky above, the floor below and the soldier where its body is, for each of
// its poses: its silhouette stands tall, goes low when crouch-walking and lower still prone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../engine/render/gl/offscreen_display.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "game/player/player.h"
#include "sandbox_rig.h"

namespace tarvik {
namespace {

using testing::SandboxRig;

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;

// The scene's colours, as 8-bit channels.
struct Rgb {
    int r, g, b;
};
constexpr Rgb SKY{115, 173, 224};
constexpr Rgb HILLS{92, 133, 143};
constexpr Rgb GROUND{92, 69, 46};
constexpr Rgb GRASS{84, 140, 56};

bool near(const Image& picture, int x, int y, Rgb c, int tolerance = 3) {
    return pixel_near(picture, x, y, c.r, c.g, c.b, tolerance);
}

// Whatever is not close to one of these four colours counts as part of the soldier, so a further
// backdrop colour in the scene must be added here or silhouette() would take it for the body.
bool is_backdrop(const Image& picture, int x, int y) {
    return near(picture, x, y, SKY) || near(picture, x, y, HILLS) || near(picture, x, y, GROUND) ||
           near(picture, x, y, GRASS);
}

// The box of everything that is not backdrop around a screen point.
struct Box {
    // The box starts inside out, so the first pixel found sets all four sides through min and max,
    // and a box that met no pixel still has right (-1) below left (480).
    int left = WIDTH, top = HEIGHT, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    // Both end rows count: top 194 and bottom 223 give 30. The result means something only when
    // the box is not empty.
    int height() const { return bottom - top + 1; }
};

// Scans 48 rows above the feet to 2 below and 24 columns to either side, clamped to the picture so
// no read falls outside it. Feet at y 224 give rows 176 to 226.
Box silhouette(const Image& picture, int feet_x, int feet_y) {
    Box box;
    for (int y = std::max(feet_y - 48, 0); y <= std::min(feet_y + 2, HEIGHT - 1); ++y) {
        for (int x = std::max(feet_x - 24, 0); x <= std::min(feet_x + 24, WIDTH - 1); ++x) {
            if (is_backdrop(picture, x, y)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST(PlayerSandboxScreenshot, ShowsSkyFloorAndTheSoldierInEachPose) {
    struct Case {
        const char* pose;
        std::vector<const char*> held;
        Player::Stance stance;
        bool aiming_up;
        int min_height;
        int max_height;
    };
    const Case cases[] = {
        {"standing", {}, Player::Stance::STANDING, false, 30, 48},
        {"crouch-walking", {"move_down", "move_right"}, Player::Stance::CROUCHING, false, 16, 32},
        {"prone", {"move_down"}, Player::Stance::PRONE, false, 4, 16},
        {"aiming up", {"move_up"}, Player::Stance::STANDING, true, 30, 48},
    };
    // One display serves all the poses, while each pose gets its own rig, so no held action or
    // position carries over to the next.
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        SandboxRig rig;
        ASSERT_NE(rig.sandbox, nullptr);
        Player* player = rig.sandbox->player();
        ASSERT_NE(player, nullptr);
        // The soldier has to be on the ground before the actions go down, as the poses are taken
        // up from standing.
        rig.graph.step_physics(10);  // landed and idle
        for (const char* action : c.held) Input::of(rig.graph).action_press(action);
        rig.graph.step_physics(20);
        EXPECT_EQ(player->stance, c.stance);
        EXPECT_EQ(player->is_aiming_up(), c.aiming_up);

        const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
        ASSERT_EQ(picture.width(), WIDTH);
        ASSERT_EQ(picture.height(), HEIGHT);
        EXPECT_TRUE(near(picture, 240, 10, SKY)) << rgba_text(picture, 240, 10);

        const auto* camera = rig.sandbox->get_node_as<Camera>("Camera");
        ASSERT_NE(camera, nullptr);
        // Taken after the steps, because the crouch-walker has moved. Subtracting the view's top
        // left corner turns the world point into a picture pixel, at one pixel per world unit.
        const Vector2 feet = player->global_position() - camera->view_rect().position;
        const int feet_x = static_cast<int>(feet.x);
        const int feet_y = static_cast<int>(feet.y);
        EXPECT_TRUE(near(picture, feet_x, feet_y + 16, GROUND))
            << rgba_text(picture, feet_x, feet_y + 16);

        const Box box = silhouette(picture, feet_x, feet_y);
        ASSERT_FALSE(box.empty()) << "no soldier drawn at " << feet_x << "," << feet_y;
        EXPECT_LE(box.left, feet_x);
        EXPECT_GE(box.right, feet_x);
        // The feet's y is the first row of the ground, so the lowest row of the body is one above
        // it: feet at 224 expect 223, and 221 to 225 pass.
        EXPECT_NEAR(box.bottom, feet_y - 1, 2);
        EXPECT_GE(box.height(), c.min_height);
        EXPECT_LE(box.height(), c.max_height);
    }
}

}  // namespace
}  // namespace tarvik
