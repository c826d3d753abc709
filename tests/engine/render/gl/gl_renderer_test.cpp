/*
 * Draws hand-made draw lists through the GL renderer into an offscreen display, then reads the
 * picture back and checks its pixels, the frame's statistics or the texture cache. Several tests
 * draw one list in two ways, with planning on and off or with and without opaque marks, and
 * require equal pictures, so that a shortcut may change the cost of a frame but not its look. The
 * statistics describe the last frame only, so each is read before the next draw.
 */
#include "engine/render/gl/gl_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/texture.h"
#include "offscreen_display.h"
#include "quad_commands.h"

namespace tarvik {
namespace {

// Every texel is the same, so the pixel read back does not depend on where in the quad the texture
// is sampled.
std::shared_ptr<Texture> solid(int w, int h, Color color) {
    return Texture::from_image(Image(w, h, color));
}

// Each test gets a display of its own, so uploads, statistics and planning settings do not carry
// over from one test to another. On a machine without GL the tests are skipped and do not fail.
struct GlRendererTest : testing::Test {
    void SetUp() override {
        if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    }
    OffscreenDisplay display;
};

TEST_F(GlRendererTest, ShaderMultipliesThenMixesTowardTheFlashColour) {
    const auto red = solid(4, 4, Color::rgba8(200, 40, 40));
    const auto grey = solid(4, 4, Color::rgba8(100, 50, 25));
    struct Case {
        const char* name;
        const Texture* texture;
        Color color;
        FlashMaterial material;
        int r, g, b;
    };
    // The shader multiplies texture and colour first and then mixes toward the flash: red 200 with
    // half a white flash gives (200 + 255) / 2 = 227.5, read as 228. Doubled grey with half a
    // black flash gives 100 * 2 / 2 = 100. A product above white, 100 * 3 = 300, is stored as 255.
    const Case cases[] = {
        {"texture as it is", red.get(), Color(), {}, 200, 40, 40},
        {"half a white flash", red.get(), Color(), {Color(1, 1, 1), 0.5f}, 228, 148, 148},
        {"a full white flash", red.get(), Color(), {Color(1, 1, 1), 1.0f}, 255, 255, 255},
        {"a full red flash", grey.get(), Color(), {Color(1, 0, 0), 1.0f}, 255, 0, 0},
        {"overbright multiplier", grey.get(), Color(2, 2, 2), {}, 200, 100, 50},
        {"overbright clamps at white", grey.get(), Color(3, 1, 1), {}, 255, 50, 25},
        {"overbright then half flash",
         grey.get(),
         Color(2, 2, 2),
         {Color(0, 0, 0), 0.5f},
         100,
         50,
         25},
        {"no texture is a white texel", nullptr, Color(0.5f, 1, 0), {}, 128, 255, 0},
        {"flash amounts beyond 1 act as 1", red.get(), Color(), {Color(0, 0, 1), 7.0f}, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        quad(list, {20, 20, 8, 8}, c.color, c.texture, c.material);
        const Image picture = display.draw(list);
        EXPECT_TRUE(pixel_near(picture, 24, 24, c.r, c.g, c.b)) << rgba_text(picture, 24, 24);
        // One pixel left of the quad's edge at x = 20, where the display's background must still
        // show.
        EXPECT_TRUE(pixel_near(picture, 19, 24, 10, 20, 30)) << "outside the quad";
    }
}

// Draws the same three quads once with no flash and once with one too faint to alter an 8-bit
// channel. The two pictures are compared whole and must match exactly, not just nearly.
TEST_F(GlRendererTest, RunsWithoutAFlashPaintWhatTheFlashShaderPaints) {
    // Every channel value and many alphas, under plain, translucent and overbright colours.
    Image image(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // x * 4 steps through 0 to 252 and y % 4 fills the gaps between, so red takes all 256
            // values.
            const auto r = static_cast<uint32_t>(x * 4 + y % 4);
            const auto g = static_cast<uint32_t>(255 - y * 4);
            const auto b = static_cast<uint32_t>((x * y) & 0xFF);
            const auto a = static_cast<uint32_t>((x * 37 + y * 11) & 0xFF);
            image.set_pixel_rgba32(x, y, (r << 24) | (g << 16) | (b << 8) | a);
        }
    }
    const auto texture = Texture::from_image(image);
    const Color colors[] = {Color(), Color(0.3f, 0.7f, 1.0f, 0.6f), Color(1.7f, 1.2f, 0.5f)};
    // A flash of nothing toward black: the flash shader, with a picture that must not change.
    const FlashMaterial faint{Color(0, 0, 0), 1e-7f};
    Image plain;
    for (const FlashMaterial& material : {FlashMaterial{}, faint}) {
        DrawList list;
        float x = 0.0f;
        for (const Color& color : colors) {
            // Each quad is as large as the texture, one texel to a pixel, and the step of 70
            // leaves a gap of 6 pixels so that the quads do not blend over each other.
            quad(list, {x, 0, 64, 64}, color, texture.get(), material);
            x += 70.0f;
        }
        const Image picture = display.draw(list);
        // The material without a flash has to come first in the loop, as its picture is the
        // reference for the other.
        if (material.flash_amount == 0.0f) {
            plain = picture;
        } else {
            EXPECT_TRUE(picture == plain) << "a run without a flash paints another picture";
        }
    }
}

// The flash replaces colour but not alpha: under a full red flash the clear texel still lets the
// background through. The quad is 20 wide for 2 texels, so x = 5 and x = 15 are the middles of the
// two halves.
TEST_F(GlRendererTest, FlashKeepsTheTexturesAlpha) {
    Image half(2, 1);
    half.set_pixel(0, 0, Color(1, 1, 1, 1));
    half.set_pixel(1, 0, Color(1, 1, 1, 0));  // transparent texel
    const auto texture = Texture::from_image(half);
    DrawList list;
    quad(list, {0, 0, 20, 10}, Color(), texture.get(), {Color(1, 0, 0), 1.0f});
    const Image picture = display.draw(list);
    EXPECT_TRUE(pixel_near(picture, 5, 5, 255, 0, 0)) << rgba_text(picture, 5, 5);
    EXPECT_TRUE(pixel_near(picture, 15, 5, 10, 20, 30)) << rgba_text(picture, 15, 5);
}

TEST_F(GlRendererTest, RunsWithOneTextureAndMaterialAreOneDrawCall) {
    const auto a = solid(2, 2, Color(1, 0, 0));
    const auto b = solid(2, 2, Color(0, 1, 0));
    const FlashMaterial flash{Color(1, 1, 1), 0.5f};
    struct Case {
        const char* name;
        std::vector<std::pair<const Texture*, FlashMaterial>> commands;
        int draw_calls;
    };
    // Only neighbours share a call: a, b, a takes three, because drawing both a's together would
    // change the order. A missing texture counts as one texture of its own, so two plain quads
    // batch and the b after them does not join.
    const Case cases[] = {
        {"one texture throughout", {{a.get(), {}}, {a.get(), {}}, {a.get(), {}}}, 1},
        {"texture changes", {{a.get(), {}}, {b.get(), {}}, {a.get(), {}}}, 3},
        {"material changes", {{a.get(), {}}, {a.get(), flash}, {a.get(), flash}}, 2},
        {"plain colour runs batch too", {{nullptr, {}}, {nullptr, {}}, {b.get(), {}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        float x = 0.0f;
        for (const auto& [texture, material] : c.commands) {
            quad(list, {x, 0, 4, 4}, Color(), texture, material);
            x += 4.0f;
        }
        display.draw(list);
        EXPECT_EQ(display.backend.renderer().last_frame_stats().draw_calls, c.draw_calls);
    }
}

// First draws everything blended, as the reference, and then lets the quads marked opaque go
// without blending. The marks hold for these quads because texture and colour both have full
// alpha; the alpha of 3 is clamped to 1.
TEST_F(GlRendererTest, OpaqueRunsDrawWithoutBlendingAndPaintTheSamePicture) {
    const auto grey = solid(4, 4, Color::rgba8(100, 50, 25));
    const FlashMaterial flash{Color(1, 0, 0), 0.5f};
    struct Quad {
        Rect2 rect;
        Color color;
        const Texture* texture;
        FlashMaterial material;
        bool opaque;
    };
    const Quad quads[] = {
        {{0, 0, 100, 60}, Color(0.2f, 0.4f, 0.6f), nullptr, {}, true},
        {{10, 10, 50, 30}, Color(1, 0, 0, 0.5f), nullptr, {}, false},
        {{30, 20, 50, 30}, Color(2, 2, 2, 1), grey.get(), {}, true},
        {{40, 5, 30, 30}, Color(1, 1, 1, 3), grey.get(), flash, true},
        {{50, 25, 40, 30}, Color(0, 1, 0, 0.25f), grey.get(), flash, false},
        {{60, 0, 10, 60}, Color(1, 1, 0, 1), nullptr, {}, true},
    };
    const auto draw = [&](bool mark_opaque) {
        DrawList list;
        for (const Quad& q : quads) {
            quad(list, q.rect, q.color, q.texture, q.material);
            // Overrides the mark on the command just added, so one table serves for both pictures.
            list.commands.back().opaque = mark_opaque && q.opaque;
        }
        return display.draw(list);
    };
    display.backend.renderer().set_planning(false);
    const Image blended = draw(false);
    // The texture and material alone make four runs: the two plain quads, the grey one, the two
    // with a flash, and the last plain one.
    EXPECT_EQ(display.backend.renderer().last_frame_stats().draw_calls, 4);
    EXPECT_EQ(display.backend.renderer().last_frame_stats().blended_draw_calls, 4);
    display.backend.renderer().set_planning(true);
    const Image unblended = draw(true);
    // With the marks, opacity splits both pairs as well, so each of the six quads is a run of its
    // own, and just the two translucent ones need blending.
    EXPECT_EQ(display.backend.renderer().last_frame_stats().draw_calls, 6);
    EXPECT_EQ(display.backend.renderer().last_frame_stats().blended_draw_calls, 2);
    EXPECT_TRUE(unblended == blended) << "the pictures differ";
}

// The three quads differ in nothing but the mark, so the split between the second and the third
// can come only from opacity. The first two still share a call.
TEST_F(GlRendererTest, OpacityChangesBreakARun) {
    DrawList list;
    quad(list, {0, 0, 4, 4}, Color(1, 0, 0));
    quad(list, {4, 0, 4, 4}, Color(1, 0, 0));
    quad(list, {8, 0, 4, 4}, Color(1, 0, 0));
    list.commands[0].opaque = list.commands[1].opaque = true;
    display.draw(list);
    EXPECT_EQ(display.backend.renderer().last_frame_stats().draw_calls, 2);
    EXPECT_EQ(display.backend.renderer().last_frame_stats().blended_draw_calls, 1);
}

// The planner cuts bands into rows that are skipped, blended or drawn opaque. A cut that is off by
// one row would leave out a painted row or draw a see-through one as opaque, and the comparison
// with the unplanned frame would show it.
TEST_F(GlRendererTest, PlannedFramesEqualFramesDrawnWholeAndBlended) {
    // A backdrop band: see-through rows on top, then partly see-through, then opaque.
    Image band_image(8, 30, Color::rgba8(90, 140, 60));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (y < 8) band_image.set_pixel(x, y, Color(0, 0, 0, 0));
            if (y >= 8 && y < 16 && (x + y) % 3 == 0)
                band_image.set_pixel(x, y, Color(1, 0, 0, 0.4f));
            if (y >= 16) band_image.set_pixel(x, y, Color::rgba8(40 + y * 5, 80, 200 - x * 10));
        }
    }
    const auto band = Texture::from_image(band_image);
    const auto sky = solid(2, 2, Color::rgba8(120, 160, 220));
    // Fractions of a pixel move the quads' edges across pixel centres: 0.5 puts them right on the
    // centres, and 0.999 leaves them just short of the next whole pixel.
    const float offsets[] = {0.0f, 0.25f, 0.5f, 0.37f, 0.75f, 0.999f};
    for (const float o : offsets) {
        SCOPED_TRACE(o);
        DrawList list;
        quad(list, {0, 0, 480, 270}, Color(), sky.get());
        list.commands.back().opaque = true;
        // Far band, stretched, and its repeat beside it; then a nearer band, upside down.
        quad(list, {-100 + o, 20 + o, 300, 200}, Color(), band.get());
        quad(list, {200 + o, 20 + o, 300, 200}, Color(), band.get());
        // A negative height flips the picture, so the band's opaque rows come out on top and its
        // clear ones at the bottom.
        quad(list, {o * 3, 240 - o * 7, 480, -150}, Color(1.5f, 1, 1), band.get());
        quad(list, {50, 30 + o, 100, 60}, Color(1, 1, 1, 0.5f), band.get());
        // Covers the whole view but has no alpha, so it must leave the picture as it is whether it
        // is drawn or left out.
        quad(list, {0, 0, 480, 270}, Color(0, 0, 0, 0));
        quad(list, {0, 200 + o, 480, 70}, Color(0.2f, 0.3f, 0.1f), nullptr);
        list.commands.back().opaque = true;
        display.backend.renderer().set_planning(false);
        const Image whole = display.draw(list);
        display.backend.renderer().set_planning(true);
        const Image planned = display.draw(list);
        EXPECT_TRUE(planned == whole) << "the planned picture differs";
        // Read after the planned frame. Five quads here are not marked opaque, the four bands and
        // the clear one, and planning has to do with fewer blended calls than that.
        EXPECT_LT(display.backend.renderer().last_frame_stats().blended_draw_calls, 5);
    }
}

TEST_F(GlRendererTest, BandsCutByColumnsPaintTheSamePicture) {
    // Ruins: towers of ink with clear sky between and single stray texels in the gaps, so cuts
    // that miss a texel by one column show.
    Image ruins_image(60, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool tower = (x < 6 && y > 10) || (x >= 44 && x < 50 && y > 4) || y >= 34;
            if (tower) ruins_image.set_pixel(x, y, Color::rgba8(100 + x, 90, 60 + y));
        }
    }
    // The lone texel tests the cuts between the towers: at four times the size, column 25 covers
    // just the four pixels from 63 to 67 in the first quad, at -37 + 25 * 4. The half-clear texel
    // in column 59 does the same at the picture's right edge, where the repeat begins.
    ruins_image.set_pixel(25, 20, Color(1, 1, 0, 1));
    ruins_image.set_pixel(59, 12, Color(0, 1, 1, 0.5f));
    const auto ruins = Texture::from_image(ruins_image);
    const auto sky = solid(2, 2, Color::rgba8(120, 160, 220));
    const float offsets[] = {0.0f, 0.25f, 0.5f, 0.37f, 0.75f, 0.999f};
    // Turned on before the first draw, because the test compares the covered pixels of both
    // frames.
    display.backend.renderer().set_counting_coverage(true);
    for (const float o : offsets) {
        SCOPED_TRACE(o);
        DrawList list;
        quad(list, {0, 0, 480, 270}, Color(), sky.get());
        list.commands.back().opaque = true;
        // Four times its size and its repeat beside it, in one command as a band draws them.
        quad(list, {-37 + o, 10 + o, 240, 160}, Color(), ruins.get());
        quad(list, {203 + o, 10 + o, 240, 160}, Color(), ruins.get());
        // Joins the two band quads into one command of 12 vertices. This works because their
        // vertices lie next to each other in the list; the second command is then dropped so that
        // they are not drawn twice.
        list.commands[1].vertex_count += list.commands[2].vertex_count;
        list.commands.pop_back();
        quad(list, {443 + o, 10 + o, 240, 160}, Color(), ruins.get());
        // Mirrored, at a size that is no whole multiple.
        quad(list, {470 - o * 5, 120, -450, 150}, Color(1, 1, 1, 0.8f), ruins.get());
        display.backend.renderer().set_planning(false);
        const Image whole = display.draw(list);
        // Copied now, since the planned frame below replaces the statistics.
        const double whole_pixels = display.backend.renderer().last_frame_stats().covered_pixels;
        display.backend.renderer().set_planning(true);
        const Image planned = display.draw(list);
        EXPECT_TRUE(planned == whole) << "the planned picture differs";
        // Equal pictures alone would also pass if nothing were cut. Covering at least a fifth less
        // shows that the gaps between the towers are really left out.
        EXPECT_LT(display.backend.renderer().last_frame_stats().covered_pixels, whole_pixels * 0.8);
    }
}

// Both quads fill the same square, so whichever is drawn last is the one seen. Drawing the buffer
// straight through would put blue on top.
TEST_F(GlRendererTest, CommandsOutOfVertexOrderDrawInCommandOrder) {
    DrawList list;
    quad(list, {0, 0, 10, 10}, Color(1, 0, 0));
    quad(list, {0, 0, 10, 10}, Color(0, 0, 1));
    std::swap(list.commands[0], list.commands[1]);  // blue's vertices first, red drawn last
    const Image picture = display.draw(list);
    EXPECT_TRUE(pixel_near(picture, 5, 5, 255, 0, 0)) << rgba_text(picture, 5, 5);
}

// The bad command asks for vertices 3 to 602 of a list that has 6. It has the same texture and
// material as the good quad before it, so skipping it must not take that quad along.
TEST_F(GlRendererTest, BrokenCommandsAreSkipped) {
    DrawList list;
    quad(list, {0, 0, 10, 10}, Color(0, 1, 0));
    DrawCommand bad;
    bad.first_vertex = 3;
    bad.vertex_count = 600;  // past the end of the vertices
    list.commands.push_back(bad);
    const Image picture = display.draw(list);
    EXPECT_TRUE(pixel_near(picture, 5, 5, 0, 255, 0));
}

TEST_F(GlRendererTest, TexturesUploadOnceAndAgainWhenTheirPixelsChange) {
    const auto texture = solid(2, 2, Color(1, 0, 0));
    DrawList list;
    quad(list, {0, 0, 10, 10}, Color(), texture.get());
    // Uploads are counted from here, so whatever opening the display may have uploaded does not
    // matter.
    const uint64_t before = display.backend.renderer().textures().upload_count();
    display.draw(list);
    display.draw(list);
    EXPECT_EQ(display.backend.renderer().textures().upload_count(), before + 1);

    // The Texture object stays the same and only its pixels change, so the renderer cannot go by
    // the pointer alone to tell whether its copy is current.
    texture->set_image(Image(2, 2, Color(0, 0, 1)));
    const Image picture = display.draw(list);
    EXPECT_EQ(display.backend.renderer().textures().upload_count(), before + 2);
    EXPECT_TRUE(pixel_near(picture, 5, 5, 0, 0, 255)) << rgba_text(picture, 5, 5);
}

TEST_F(GlRendererTest, DestroyedTexturesLeaveTheGpu) {
    const size_t resident = display.backend.renderer().textures().resident_count();
    {
        // The list holds a bare pointer to the texture, so it lives in the same scope and ends
        // with it. The texture goes away while the renderer still has a copy on the GPU.
        const auto texture = solid(2, 2, Color(1, 0, 0));
        DrawList list;
        quad(list, {0, 0, 10, 10}, Color(), texture.get());
        display.draw(list);
        EXPECT_EQ(display.backend.renderer().textures().resident_count(), resident + 1);
    }
    // An empty frame is drawn before counting again, which gives the renderer a turn to drop what
    // the destroyed texture left behind.
    display.draw(DrawList{});
    EXPECT_EQ(display.backend.renderer().textures().resident_count(), resident);
}

// The texture and the list are made once and drawn in two contexts. GL names mean nothing outside
// the context that made them, so the pixels have to be uploaded again after reopening.
TEST_F(GlRendererTest, TexturesOutliveTheirContext) {
    const auto texture = solid(2, 2, Color(0, 1, 0));
    DrawList list;
    quad(list, {0, 0, 10, 10}, Color(), texture.get());
    display.draw(list);
    // A new context must not trust the name the old one gave the texture.
    display.backend.close();
    ASSERT_TRUE(display.open());
    const Image picture = display.draw(list);
    EXPECT_TRUE(pixel_near(picture, 5, 5, 0, 255, 0)) << rgba_text(picture, 5, 5);
}

// GL reads rows from the bottom up, while Image has its top row first. A single bright row at the
// top shows a missing or doubled flip, which a picture that looks the same upside down would not.
TEST_F(GlRendererTest, ReadBackIsTheViewTopRowFirst) {
    DrawList list;
    quad(list, {0, 0, 480, 1}, Color(1, 1, 0));  // the top row only
    const Image picture = display.draw(list);
    ASSERT_EQ(picture.width(), 480);
    ASSERT_EQ(picture.height(), 270);
    EXPECT_TRUE(pixel_near(picture, 100, 0, 255, 255, 0));
    EXPECT_TRUE(pixel_near(picture, 100, 1, 10, 20, 30));
    EXPECT_TRUE(pixel_near(picture, 100, 269, 10, 20, 30));
}

// Uses a display of its own because the fixture opens one at the default size. The view keeps its
// height of 270 and takes its width from the window: 540 / 270 = 2 window pixels to a unit, and
// 1280 / 2 = 640.
TEST(GlRendererWindow, ViewFollowsTheWindowsAspectRatio) {
    OffscreenDisplay display;
    if (!display.open(1280, 540)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    EXPECT_EQ(display.backend.view_size(), (Vector2{640.0f, 270.0f}));
    DrawList list;
    // Sits in the bottom right corner of the wider view, at x 630 to 640, so it would be missing
    // from a picture still 480 wide.
    quad(list, {630, 260, 10, 10}, Color(1, 0, 1));
    const Image picture = display.draw(list);
    EXPECT_EQ(picture.width(), 640);
    EXPECT_TRUE(pixel_near(picture, 635, 265, 255, 0, 255));
}

}  // namespace
}  // namespace tarvik
