// What the window shows: the frame's picture scaled by whole factors into the middle of the
// window, every view pixel a square block of window pixels, black bars around it. Both ways
// of getting it there (the framebuffer blit of GL ES 3 and the textured quad of GL ES 2) must
// show the same window.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/view_layout.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/texture.h"
#include "offscreen_display.h"
#include "quad_commands.h"

namespace tarvik {
namespace {

// Each view pixel its own colour, so a block shifted, flipped or scaled wrongly shows.
std::shared_ptr<Texture> pattern(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto r = static_cast<uint32_t>(x & 0xFF);
            const auto g = static_cast<uint32_t>(y & 0xFF);
            const auto b = static_cast<uint32_t>((x * 7 + y * 13) & 0xFF);
            image.set_pixel_rgba32(x, y, (r << 24) | (g << 16) | (b << 8) | 0xFFu);
        }
    }
    return Texture::from_image(image);
}

// The first window pixel that differs from the picture scaled into `layout`, or "".
std::string first_difference(const Image& window, const Image& picture, const ViewLayout& layout) {
    const int scale = static_cast<int>(layout.scale);
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const int vx = x - layout.dest_x, vy = y - layout.dest_y;
            const bool inside =
                vx >= 0 && vy >= 0 && vx < layout.dest_width && vy < layout.dest_height;
            const uint32_t expected =
                inside ? picture.get_pixel_rgba32(vx / scale, vy / scale) : 0x000000FFu;
            if (window.get_pixel_rgba32(x, y) != expected) {
                return "window pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       rgba_text(window, x, y);
            }
        }
    }
    return "";
}

TEST(GlRendererWindow, ShowsThePictureScaledWithBlackBars) {
    struct Case {
        int width, height;
    };
    // A window the picture fills at twice its size, one with bars all round, one at its size
    // with bars, and a wide one.
    const Case cases[] = {{960, 540}, {1000, 600}, {500, 300}, {1600, 600}};
    for (const Case& c : cases) {
        for (const bool blit : {true, false}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                         (blit ? " by blit" : " by quad"));
            OffscreenDisplay display;
            if (!display.open(c.width, c.height)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
            GlRenderer& renderer = display.backend.renderer();
            if (!blit) {
                renderer.shutdown();
                ASSERT_TRUE(renderer.init());
            }
            if (blit && !renderer.presents_by_blit()) continue;  // a GL ES 2 context
            const ViewLayout& layout = display.backend.layout();
            const auto texture = pattern(layout.view_width, layout.view_height);
            DrawList list;
            quad(list,
                 {0, 0, static_cast<float>(layout.view_width),
                  static_cast<float>(layout.view_height)},
                 Color(), texture.get());
            for (int frame = 0; frame < 2; ++frame) {
                renderer.render(list, layout.view_width, layout.view_height);
                renderer.present_to_window(layout, c.width, c.height);
            }
            Image picture, window;
            ASSERT_TRUE(renderer.read_back(picture));
            ASSERT_TRUE(renderer.read_window_back(c.width, c.height, window));
            ASSERT_EQ(picture.get_pixel_rgba32(5, 3), texture->image().get_pixel_rgba32(5, 3));
            EXPECT_EQ(first_difference(window, picture, layout), "");
        }
    }
}

TEST(GlRendererWindow, AFrameAndItsPresentSwitchTargetTwice) {
    // Each switch is a scene a software rasteriser wakes all its threads for; a frame needs its
    // picture and the window, and nothing more.
    for (const bool blit : {true, false}) {
        OffscreenDisplay display;
        if (!display.open(960, 540)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
        GlRenderer& renderer = display.backend.renderer();
        if (!blit) {
            renderer.shutdown();
            ASSERT_TRUE(renderer.init());
        }
        const ViewLayout& layout = display.backend.layout();
        const auto texture = pattern(layout.view_width, layout.view_height);
        DrawList list;
        quad(list, {0, 0, 100, 100}, Color(), texture.get());
        for (int frame = 0; frame < 3; ++frame) {
            renderer.render(list, layout.view_width, layout.view_height);
            renderer.present_to_window(layout, 960, 540);
            EXPECT_EQ(renderer.last_frame_stats().target_switches, 2) << blit << " " << frame;
        }
        // Drawn again without a present, the picture stays the target.
        renderer.render(list, layout.view_width, layout.view_height);
        renderer.render(list, layout.view_width, layout.view_height);
        EXPECT_EQ(renderer.last_frame_stats().target_switches, 0) << blit;
        EXPECT_EQ(renderer.run_stats().target_switches, 7u) << blit;
    }
}

}  // namespace
}  // namespace tarvik
