// Whole frames through the real path: a small tree, the draw collector, the GL renderer under
// SDL's offscreen driver, and the picture read back; probes sit where the layout fixes them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/color_rect.h"
#include "engine/render/material.h"
#include "engine/render/parallax_background.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/polygon.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_rect.h"
#include "engine/render/viewport.h"
#include "engine/resource/resource_loader.h"
#include "engine/runtime/main_loop.h"
#include "engine/scene/scene_graph.h"
#include "engine/text/font.h"
#include "engine/text/font_format.h"
#include "offscreen_display.h"

namespace tarvik {
namespace {

// The probes compare against these wherever nothing should be drawn, so they must change together
// with the clear_color set in OffscreenDisplay::open.
constexpr int BG_R = 10, BG_G = 20, BG_B = 30;  // OffscreenDisplay's clear colour

// Every texel has the same colour, so a probe inside a sprite needs no care about which texel it
// hits.
std::shared_ptr<Texture> solid(int w, int h, Color color) {
    return Texture::from_image(Image(w, h, color));
}

std::shared_ptr<Material> flash(Color color, float amount) {
    auto material = std::make_shared<Material>();
    material->flash_color = color;
    material->flash_amount = amount;
    return material;
}

// With centering off, the position is the top-left corner: a 16 by 16 texture at (10, 10) covers
// pixels 10 to 25 on both axes. The probes below count on that. The pointer is returned for
// further setup, and callers do not delete it.
Sprite* add_sprite(Node* parent, Vector2 at, std::shared_ptr<Texture> texture) {
    auto* sprite = parent->add_new_child<Sprite>();
    sprite->centered = false;
    sprite->set_position(at);
    sprite->set_texture(std::move(texture));
    return sprite;
}

struct ScreenshotTest : testing::Test {
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so the tests can use the
        // display without checking it again. The default window is 480 by 270, which the probe
        // positions assume.
        if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    }
    // Steps the graph once before collecting, then presents the list and reads the picture back.
    // Build the whole tree before calling it.
    Image frame() {
        graph.step_physics(1);
        return display.draw(graph.extension<Viewport>().collect_draw_list());
    }
    // Declared before the graph, and so destroyed after it: the tree goes away while the backend
    // is still open.
    OffscreenDisplay display;
    SceneGraph graph;
};

// A macro rather than a function, so a failure is reported at the probe's own line. It allows the
// default tolerance of 2 per channel and ignores alpha. On failure x and y are evaluated again for
// the message, so pass expressions without side effects.
#define EXPECT_PIXEL(picture, x, y, r, g, b)        \
    EXPECT_TRUE(pixel_near(picture, x, y, r, g, b)) \
        << "at " << (x) << "," << (y) << ": " << rgba_text(picture, x, y)

TEST_F(ScreenshotTest, SpriteWithFlashAmountsAndAnOverbrightMultiplier) {
    const auto red = solid(16, 16, Color::rgba8(200, 40, 40));
    const Color white(1, 1, 1);
    add_sprite(graph.root(), {10, 10}, red)->set_material(flash(white, 0.0f));
    add_sprite(graph.root(), {40, 10}, red)->set_material(flash(white, 0.5f));
    add_sprite(graph.root(), {70, 10}, red)->set_material(flash(white, 1.0f));
    add_sprite(graph.root(), {100, 10}, solid(16, 16, Color::rgba8(100, 50, 25)))
        ->set_modulate(Color(2, 2, 2));
    // The flash of an actor's root reaches the drawables below that use their parent's.
    auto* actor = graph.root()->add_new_child<Transformable>();
    actor->set_material(flash(Color(0, 0, 1), 1.0f));
    add_sprite(actor, {130, 10}, red)->set_use_parent_material(true);

    const Image picture = frame();
    EXPECT_PIXEL(picture, 18, 18, 200, 40, 40);
    // Halfway from the texture to white: 200 + 55 * 0.5 = 227.5 and 40 + 215 * 0.5 = 147.5. The
    // tolerance absorbs either rounding.
    EXPECT_PIXEL(picture, 48, 18, 228, 148, 148);
    EXPECT_PIXEL(picture, 78, 18, 255, 255, 255);
    // A multiplier of 2 doubles 100, 50, 25. Had it been clamped to 1 on the way, the texture's
    // own colour would show here.
    EXPECT_PIXEL(picture, 108, 18, 200, 100, 50);
    EXPECT_PIXEL(picture, 138, 18, 0, 0, 255);
    EXPECT_PIXEL(picture, 30, 18, BG_R, BG_G, BG_B);  // between two sprites
    EXPECT_PIXEL(picture, 18, 25, 200, 40, 40);       // last row of the first sprite
    EXPECT_PIXEL(picture, 18, 26, BG_R, BG_G, BG_B);
}

// The points are relative to the node's position, so the long edge runs where local x + y = 40.
// Pixel (30, 65) is local (20, 5), sum 25, inside; (45, 95) is local (35, 35), sum 70, outside.
// The last probe is one pixel left of the vertical edge.
TEST_F(ScreenshotTest, PolygonFillsItsTriangle) {
    auto* polygon = graph.root()->add_new_child<Polygon>();
    polygon->set_position({10, 60});
    polygon->set_points({{0, 0}, {40, 0}, {0, 40}});
    polygon->color = Color(0, 1, 0);

    const Image picture = frame();
    EXPECT_PIXEL(picture, 12, 62, 0, 255, 0);
    EXPECT_PIXEL(picture, 30, 65, 0, 255, 0);
    EXPECT_PIXEL(picture, 45, 95, BG_R, BG_G, BG_B);  // beyond the long edge
    EXPECT_PIXEL(picture, 9, 62, BG_R, BG_G, BG_B);
}

TEST_F(ScreenshotTest, TiledTextureRepeatsAtItsNaturalSize) {
    // Two red and two blue texels, one row high. The rectangle below is three rows high, so
    // probing row 61 also checks that the tile repeats downwards.
    Image stripes(4, 1);
    stripes.set_pixel(0, 0, Color(1, 0, 0));
    stripes.set_pixel(1, 0, Color(1, 0, 0));
    stripes.set_pixel(2, 0, Color(0, 0, 1));
    stripes.set_pixel(3, 0, Color(0, 0, 1));
    auto* rect = graph.root()->add_new_child<TextureRect>();
    rect->set_texture(Texture::from_image(stripes));
    rect->set_stretch_mode(TextureRect::STRETCH_TILE);
    rect->set_position({100, 60});
    rect->size = {14, 3};  // three and a half tiles, cut at the right edge

    const Image picture = frame();
    for (int tile = 0; tile < 3; ++tile) {
        EXPECT_PIXEL(picture, 100 + tile * 4, 61, 255, 0, 0);
        EXPECT_PIXEL(picture, 102 + tile * 4, 61, 0, 0, 255);
    }
    // The rectangle covers x 100 to 113. Three tiles end at 111, leaving 112 and 113 for the
    // fourth tile's red half; x 114 and row 63 are the first pixels outside.
    EXPECT_PIXEL(picture, 113, 61, 255, 0, 0);  // half of the fourth tile
    EXPECT_PIXEL(picture, 114, 61, BG_R, BG_G, BG_B);
    EXPECT_PIXEL(picture, 101, 63, BG_R, BG_G, BG_B);
}

TEST_F(ScreenshotTest, ParallaxBandRepeatsAcrossTheView) {
    auto* background = graph.root()->add_new_child<ParallaxBackground>();
    auto* band = background->add_new_child<ParallaxLayer>();
    band->scroll_scale = {0.5f, 1.0f};
    band->motion_mirroring = {100.0f, 0.0f};
    band->set_repeat_times(6);
    auto* block = band->add_new_child<ColorRect>();
    block->set_position({0, 200});
    block->size = {10, 10};
    block->color = Color(1, 1, 0);
    // The camera looks 30 pixels right of the origin: the band, at half speed, moves 15, so its
    // copies start at 85, 185, 285 and 385.
    auto* camera = graph.root()->add_new_child<Camera>();
    // The view's centre is (240, 135), so only x is shifted and the block keeps its rows 200 to
    // 209.
    camera->set_position({270, 135});
    camera->make_current();

    const Image picture = frame();
    // The unrepeated block lands at -15, off the left side, and a copy at 485 would be past the
    // right one, which leaves four to probe. Each is 10 wide, so the first covers 85 to 94, and 84
    // and 95 must be backdrop.
    for (int copy = 0; copy < 4; ++copy) {
        EXPECT_PIXEL(picture, 85 + copy * 100, 205, 255, 255, 0);
        EXPECT_PIXEL(picture, 94 + copy * 100, 205, 255, 255, 0);
        EXPECT_PIXEL(picture, 95 + copy * 100, 205, BG_R, BG_G, BG_B);
        EXPECT_PIXEL(picture, 84 + copy * 100, 205, BG_R, BG_G, BG_B);
    }
}

// Draws one string with the bundled font.
class Caption : public Transformable {
public:
    // Must be set before a frame is drawn, because _draw dereferences it without a check.
    std::shared_ptr<Font> font;
    TextStyle style;
    std::string text;

protected:
    void _draw(Canvas& canvas) override { canvas.draw_string(*font, {0, 0}, text, style); }
};

TEST_F(ScreenshotTest, TextWithOutline) {
    FontFormat::install();
    auto font = ResourceLoader::load_as<Font>("assets/fonts/dejavu_sans");
    ASSERT_TRUE(font && font->is_valid());
    auto* caption = graph.root()->add_new_child<Caption>();
    caption->font = font;
    caption->text = "H";
    caption->style.size = 40;
    caption->style.color = Color(1, 1, 1);
    caption->style.outline_size = 3;
    caption->style.outline_color = Color(1, 0, 0);
    caption->set_position({20, 100});  // the baseline

    const Image picture = frame();
    // A row below the crossbar crosses the two stems, each white inside a red outline, with
    // the background between them.
    const int row = 100 - static_cast<int>(font->ascent(40) * 0.25f);
    std::string classes;
    // Reduces the row to its sequence of colours: a letter is added only when it differs from the
    // last one, so stem and outline widths do not matter. The scan starts left of the caption and
    // runs past the H, hence the dots at both ends.
    for (int x = 0; x < 100; ++x) {
        char c = '?';
        if (pixel_near(picture, x, row, BG_R, BG_G, BG_B, 8)) c = '.';
        if (pixel_near(picture, x, row, 255, 0, 0, 40)) c = 'o';
        // The three tolerance ranges do not overlap, so at most one of these tests matches a pixel
        // and their order is free.
        if (pixel_near(picture, x, row, 255, 255, 255, 40)) c = 'W';
        if (c == '?') continue;  // antialiased edges
        if (classes.empty() || classes.back() != c) classes += c;
    }
    EXPECT_EQ(classes, ".oWo.oWo.") << "row " << row;
}

TEST_F(ScreenshotTest, MainLoopWritesTheLastFrameAsPng) {
    auto* rect = graph.root()->add_new_child<ColorRect>();
    rect->set_position({200, 100});
    rect->size = {20, 20};
    rect->color = Color::rgba8(0, 200, 100);
    // The loop draws through the display that SetUp opened, in place of frame().
    MainLoop loop(graph, display.backend, display.input);
    MainLoopOptions options;
    options.frames = 2;
    options.screenshot_path = testing::TempDir() + "/tarvik_screenshot_test.png";
    loop.set_options(options);
    ASSERT_EQ(loop.run(), 0);

    Image written;
    ASSERT_TRUE(written.load_png_file(options.screenshot_path));
    EXPECT_EQ(written.width(), 480);
    EXPECT_EQ(written.height(), 270);
    EXPECT_PIXEL(written, 210, 110, 0, 200, 100);
    EXPECT_PIXEL(written, 199, 110, BG_R, BG_G, BG_B);
    // EXPECT_PIXEL ignores alpha, so the low byte, which holds it, is checked apart.
    EXPECT_EQ(written.get_pixel_rgba32(210, 110) & 0xFF, 255u);  // opaque
}

}  // namespace
}  // namespace tarvik
