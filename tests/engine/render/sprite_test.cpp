/*
 * Checks which part of a texture a Sprite draws and where, by reading the vertices it emits. The
 * tests set up sprites without a scene, and the draw helper runs _draw against a fresh DrawList,
 * then reduces the six vertices to one rectangle and two corner texture coordinates. Rectangles
 * are in local pixels, while texture coordinates run from 0 to 1 over the whole image.
 */
#include "engine/render/sprite.h"

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace tarvik {
namespace {

struct Drawn {
    Rect2 rect;  ///< local positions covered
    Vector2 uv_at_top_left;
    Vector2 uv_at_bottom_right;
};

Drawn draw(Sprite& sprite) {
    DrawList list;
    Canvas canvas(list, {}, Color(), 0, 0, 0, {});
    sprite._draw(canvas);
    EXPECT_EQ(list.vertices.size(), 6u);
    // Starts as an empty rectangle on the first vertex, so that growing it gives the exact bounds;
    // starting at the origin would pull that point in too.
    Rect2 r{list.vertices[0].position, {}};
    for (const DrawVertex& v : list.vertices) r = r.expanded_to(v.position);
    Drawn out{r, {}, {}};
    for (const DrawVertex& v : list.vertices) {
        // Corners are found by position, not by vertex order, so a flip shows as swapped texture
        // coordinates on an unchanged rectangle.
        if (v.position == r.position) out.uv_at_top_left = v.uv;
        if (v.position == r.end()) out.uv_at_bottom_right = v.uv;
    }
    return out;
}

TEST(Sprite, FrameGridPicksTheFrameRowByRow) {
    struct Case {
        int hframes, vframes, frame;
        Vector2 uv0, uv1;
    };
    // Frame 5 of a 4 by 2 grid is column 5 % 4 = 1 and row 5 / 4 = 1, so it spans (1/4, 1/2) to
    // (2/4, 1).
    const Case cases[] = {
        {1, 1, 0, {0, 0}, {1, 1}},
        {4, 2, 0, {0, 0}, {0.25f, 0.5f}},
        {4, 2, 5, {0.25f, 0.5f}, {0.5f, 1}},
        {4, 2, 99, {0.75f, 0.5f}, {1, 1}},  // beyond the grid: the last frame
    };
    for (const Case& c : cases) {
        Sprite sprite;
        sprite.set_texture(Texture::from_image(Image(64, 32)));
        sprite.set_hframes(c.hframes);
        sprite.set_vframes(c.vframes);
        sprite.set_frame(c.frame);
        const Drawn d = draw(sprite);
        EXPECT_EQ(d.uv_at_top_left, c.uv0) << c.frame;
        EXPECT_EQ(d.uv_at_bottom_right, c.uv1) << c.frame;
        EXPECT_EQ(d.rect.size, Vector2(64.0f / c.hframes, 32.0f / c.vframes));
    }
}

TEST(Sprite, CentringOffsetAndRegionPlaceTheDrawing) {
    Sprite sprite;
    sprite.set_texture(Texture::from_image(Image(64, 32)));
    EXPECT_EQ(draw(sprite).rect, Rect2(-32, -16, 64, 32));

    sprite.centered = false;
    sprite.offset = {3, -4};
    EXPECT_EQ(draw(sprite).rect, Rect2(3, -4, 64, 32));

    sprite.region_enabled = true;
    sprite.region_rect = {16, 8, 32, 16};
    sprite.set_hframes(2);
    sprite.set_frame(1);
    const Drawn d = draw(sprite);
    // The region is cut into two 16 by 16 frames. Frame 1 starts at x = 16 + 16 = 32, so u runs
    // from 32/64 to 48/64 and v from 8/32 to 24/32.
    EXPECT_EQ(d.rect, Rect2(3, -4, 16, 16));
    EXPECT_EQ(d.uv_at_top_left, Vector2(0.5f, 0.25f));
    EXPECT_EQ(d.uv_at_bottom_right, Vector2(0.75f, 0.75f));
}

TEST(Sprite, FlipsMirrorTheFrameInPlace) {
    Sprite sprite;
    sprite.set_texture(Texture::from_image(Image(32, 32)));
    sprite.set_hframes(2);
    sprite.flip_h = true;
    Drawn d = draw(sprite);
    EXPECT_EQ(d.rect, Rect2(-8, -16, 16, 32));
    EXPECT_EQ(d.uv_at_top_left, Vector2(0.5f, 0));
    EXPECT_EQ(d.uv_at_bottom_right, Vector2(0, 1));
    sprite.flip_v = true;
    d = draw(sprite);
    EXPECT_EQ(d.uv_at_top_left, Vector2(0.5f, 1));
}

TEST(Sprite, GridSettingsStayUsable) {
    Sprite sprite;
    sprite.set_hframes(0);
    sprite.set_vframes(-3);
    sprite.set_frame(-1);
    // Counts below 1 become 1 and a negative frame becomes 0, so the grid has at least one cell.
    EXPECT_EQ(sprite.hframes(), 1);
    EXPECT_EQ(sprite.vframes(), 1);
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_EQ(sprite.rect(), Rect2());  // no texture, nothing drawn
}

}  // namespace
}  // namespace tarvik
