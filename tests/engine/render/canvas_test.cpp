/*
 * Draws shapes, polygons and textures through Canvas and inspects the DrawList they fill. Each
 * call turns its shape into triangles, applies the local and node transforms and the tint, and
 * appends vertices; a command covers a run of them that shares a texture and opacity. Many tests
 * compare the summed triangle area with the shape's known area, which exposes gaps and overlaps
 * without fixing how the shape is cut up. The later tests cover the opaque flag of commands and
 * how it splits them.
 */
#include "engine/render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/render/texture.h"

namespace tarvik {
namespace {

// The defaults are an identity transform and opaque white, so positions and colours reach the list
// unchanged. The 7 is the draw order that commands carry.
Canvas make_canvas(DrawList& list, Transform2D xform = {}, Color modulate = {}) {
    return Canvas(list, xform, modulate, 0, 0, 7, FlashMaterial{});
}

Transform2D translate(float x, float y) {
    return {{1, 0}, {0, 1}, {x, y}};
}

// Half the absolute cross product of two edges, so the winding of the triangle does not matter.
double triangle_area(Vector2 a, Vector2 b, Vector2 c) {
    return std::fabs((static_cast<double>(b.x) - a.x) * (c.y - a.y) -
                     (static_cast<double>(b.y) - a.y) * (c.x - a.x)) *
           0.5;
}

// Overlapping triangles are counted twice, so a total equal to the shape's area also speaks
// against overlap. The loop bound leaves out an incomplete last triangle.
double covered_area(const DrawList& list) {
    double area = 0.0;
    for (size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
        area += triangle_area(list.vertices[i].position, list.vertices[i + 1].position,
                              list.vertices[i + 2].position);
    }
    return area;
}

// The image is blank: the tests that use this need only the texture's size and identity.
std::shared_ptr<Texture> texture(int w, int h) {
    return Texture::from_image(Image(w, h));
}

TEST(Canvas, FilledRectIsTwoTrianglesUnderTheNodeTransform) {
    DrawList list;
    Canvas canvas = make_canvas(list, translate(100, 50));
    canvas.draw_rect({2, 3, 10, 4}, Color(1, 0, 0, 1));
    ASSERT_EQ(list.vertices.size(), 6u);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.commands[0].order, 7u);
    EXPECT_DOUBLE_EQ(covered_area(list), 40.0);
    for (const DrawVertex& v : list.vertices) {
        // The node transform adds (100, 50): x 2 to 12 becomes 102 to 112 and y 3 to 7 becomes 53
        // to 57.
        EXPECT_TRUE(v.position.x == 102.0f || v.position.x == 112.0f);
        EXPECT_TRUE(v.position.y == 53.0f || v.position.y == 57.0f);
        EXPECT_EQ(v.color, Color(1, 0, 0, 1));
    }
}

TEST(Canvas, OutlinedRectCoversOnlyItsInnerRing) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    canvas.draw_rect({0, 0, 10, 6}, Color(), false, 1.0f);
    // Four bands that do not overlap: the whole minus the 8 x 4 hole.
    EXPECT_DOUBLE_EQ(covered_area(list), 60.0 - 32.0);
    for (const DrawVertex& v : list.vertices) {
        EXPECT_TRUE(v.position.x >= 0.0f && v.position.x <= 10.0f);
        EXPECT_TRUE(v.position.y >= 0.0f && v.position.y <= 6.0f);
    }
}

TEST(Canvas, ModulateAndDrawColourMultiplyAndMayExceedOne) {
    DrawList list;
    Canvas canvas = make_canvas(list, {}, Color(2.0f, 1.0f, 0.5f, 1.0f));
    canvas.draw_rect({0, 0, 1, 1}, Color(0.75f, 0.5f, 1.0f, 0.5f));
    // Channel by channel: 2 x 0.75 = 1.5, 1 x 0.5, 0.5 x 1 and 1 x 0.5. Red is not cut to 1, which
    // leaves room for overbright colours.
    EXPECT_EQ(list.vertices[0].color, Color(1.5f, 0.5f, 0.5f, 0.5f));
}

TEST(Canvas, CirclesAndArcsFollowTheirRadius) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    canvas.draw_circle({10, 10}, 5.0f, Color(), true, 1.0f, 64);
    // A filled circle costs one triangle per segment. With 64 segments its area is about 78.41
    // against 78.54 for the true circle, well inside the tolerance.
    EXPECT_EQ(list.vertices.size(), 64u * 3u);
    EXPECT_NEAR(covered_area(list), std::numbers::pi * 25.0, 0.5);

    DrawList ring;
    Canvas ring_canvas = make_canvas(ring);
    ring_canvas.draw_circle({0, 0}, 10.0f, Color(), false, 2.0f, 16);
    EXPECT_EQ(ring.vertices.size(), 16u * 6u);
    for (const DrawVertex& v : ring.vertices) {
        const float d = v.position.length();
        // The width of 2 is centred on radius 10, so each vertex lies on radius 9 or 11. An
        // outline costs two triangles per segment.
        EXPECT_TRUE(std::fabs(d - 9.0f) < 1e-3f || std::fabs(d - 11.0f) < 1e-3f) << d;
    }

    DrawList arc;
    Canvas arc_canvas = make_canvas(arc);
    arc_canvas.draw_arc({0, 0}, 10.0f, 0.0f, std::numbers::pi_v<float> / 2.0f, 8, Color(), 2.0f);
    EXPECT_EQ(arc.vertices.size(), 8u * 6u);
    for (const DrawVertex& v : arc.vertices) {
        // A quarter turn stays where x and y are positive; the small tolerance is for the cosine
        // of a rounded half pi, which can come out just below zero.
        EXPECT_GE(v.position.x, -1e-4f);
        EXPECT_GE(v.position.y, -1e-4f);
    }
}

TEST(Canvas, PolylineCornersAreMitred) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    const Vector2 points[] = {{0, 0}, {10, 0}, {10, 10}};
    canvas.draw_polyline(points, Color(), 2.0f);
    ASSERT_EQ(list.vertices.size(), 12u);
    // The corner's two offset points meet exactly at the outer and inner corners of the band.
    int outer = 0, inner = 0;
    // Each comparison adds 0 or 1. With a half width of 1 around the corner (10, 0), the mitre
    // points are (11, -1) outside and (9, 1) inside.
    for (const DrawVertex& v : list.vertices) {
        outer += v.position.is_equal_approx({11, -1}, 1e-4f);
        inner += v.position.is_equal_approx({9, 1}, 1e-4f);
    }
    EXPECT_GT(outer, 0);
    EXPECT_GT(inner, 0);
    // The mitre adds outside what it takes away inside, so each leg still covers 10 x 2 and the
    // two together 40.
    EXPECT_NEAR(covered_area(list), 10.0 * 2.0 * 2.0, 1e-3);
}

TEST(Canvas, ClosedPolylineJoinsBackAndRepeatedPointsAreSkipped) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    // The first point comes twice. A segment between equal points has no direction to offset from,
    // so it is dropped, leaving four segments of six vertices.
    const Vector2 square[] = {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    canvas.draw_polyline(square, Color(), 2.0f, true);
    EXPECT_EQ(list.vertices.size(), 4u * 6u);
    // The band reaches 1 to either side of the 10 x 10 square: a 12 x 12 outside minus an 8 x 8
    // hole, 80 in all.
    EXPECT_NEAR(covered_area(list), 12.0 * 12.0 - 8.0 * 8.0, 1e-3);
}

TEST(Canvas, ConcavePolygonKeepsItsAreaAndVertexColours) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    const Vector2 l_shape[] = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    const Color colors[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1),
                            Color(1, 1, 0), Color(0, 1, 1), Color(1, 0, 1)};
    canvas.draw_polygon(l_shape, colors);
    // Six corners give 6 - 2 = 4 triangles. The area is the 4 x 1 foot plus the 1 x 2 upright, 6.
    EXPECT_EQ(list.vertices.size(), 4u * 3u);
    EXPECT_DOUBLE_EQ(covered_area(list), 6.0);
    for (const DrawVertex& v : list.vertices) {
        for (size_t i = 0; i < 6; ++i) {
            // Corners are matched by position, since one corner can belong to several triangles
            // and must have its own colour in each.
            if (v.position == l_shape[i]) {
                EXPECT_EQ(v.color, colors[i]);
            }
        }
    }
}

TEST(Canvas, TexturedPolygonMapsTexturePixelsToPoints) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    const auto tex = texture(8, 4);
    const Vector2 quad[] = {{0, 0}, {8, 0}, {8, 4}, {0, 4}};
    // One colour serves all the points, and with no texture coordinates given they come from the
    // positions divided by the texture size: (8, 4) on an 8 x 4 texture is (1, 1).
    canvas.draw_polygon(quad, std::vector<Color>{Color()}, {}, tex.get());
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, tex.get());
    for (const DrawVertex& v : list.vertices) {
        EXPECT_EQ(v.uv, Vector2(v.position.x / 8.0f, v.position.y / 4.0f));
    }
}

// The region starts at (4, 4) and is 8 x 4 on a 16 x 8 texture, so u runs from 4/16 = 0.25 to
// 12/16 = 0.75 and v from 0.5 to 1. A flip swaps the two ends of its axis and leaves the quad in
// place.
TEST(Canvas, TextureRegionAndFlipsSetTheTextureCoordinates) {
    struct Case {
        bool flip_h, flip_v;
        Vector2 uv_at_top_left;
    };
    const Case cases[] = {
        {false, false, {0.25f, 0.5f}},
        {true, false, {0.75f, 0.5f}},
        {false, true, {0.25f, 1.0f}},
        {true, true, {0.75f, 1.0f}},
    };
    const auto tex = texture(16, 8);
    for (const Case& c : cases) {
        DrawList list;
        Canvas canvas = make_canvas(list);
        canvas.draw_texture_rect_region(*tex, {0, 0, 8, 4}, {4, 4, 8, 4}, Color(), c.flip_h,
                                        c.flip_v);
        ASSERT_EQ(list.vertices.size(), 6u);
        for (const DrawVertex& v : list.vertices) {
            if (v.position == Vector2{0, 0}) {
                EXPECT_EQ(v.uv, c.uv_at_top_left);
            }
        }
    }
}

// The number of quads is the tile count rounded up on each axis: 40 x 20 with 16 pixel tiles needs
// 3 x 2 = 6, and 17 x 1 needs 2. A zero width needs none. The area check shows that edge tiles are
// cut rather than drawn past the rectangle.
TEST(Canvas, TiledTextureRepeatsAtNaturalSizeAndCutsTheEdges) {
    struct Case {
        Vector2 size;
        size_t quads;
    };
    const Case cases[] = {
        {{32, 32}, 4}, {{40, 20}, 6}, {{8, 8}, 1}, {{16, 16}, 1}, {{0, 10}, 0}, {{17, 1}, 2},
    };
    const auto tex = texture(16, 16);
    for (const Case& c : cases) {
        DrawList list;
        Canvas canvas = make_canvas(list);
        canvas.draw_texture_tiled(*tex, {{5, 5}, c.size});
        EXPECT_EQ(list.vertices.size(), c.quads * 6) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(covered_area(list), c.size.x * c.size.y, 1e-3);
    }
    // The last column of a 40-wide fill is 8 pixels of texture, half of it.
    DrawList list;
    Canvas canvas = make_canvas(list);
    canvas.draw_texture_tiled(*tex, {0, 0, 40, 16});
    float max_u_of_last = 0.0f;
    // Vertices 12 to 17 are the third quad, the one covering x 32 to 40.
    for (size_t i = 12; i < 18; ++i) max_u_of_last = std::max(max_u_of_last, list.vertices[i].uv.x);
    EXPECT_FLOAT_EQ(max_u_of_last, 0.5f);
}

TEST(Canvas, CallsOfOneNodeShareACommandUntilTheTextureChanges) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    // Two textures of the same size are still two textures: commands are joined by identity.
    const auto a = texture(4, 4);
    const auto b = texture(4, 4);
    canvas.draw_texture(*a, {0, 0});
    canvas.draw_texture(*a, {4, 0});
    canvas.draw_texture(*b, {8, 0});
    canvas.draw_rect({0, 0, 1, 1}, Color());
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].vertex_count, 12u);
    EXPECT_EQ(list.commands[1].texture, b.get());
    EXPECT_EQ(list.commands[2].texture, nullptr);
    // The two quads of the first texture take vertices 0 to 11 and the second texture's quad 12 to
    // 17, so the untextured rectangle starts at 18.
    EXPECT_EQ(list.commands[2].first_vertex, 18u);
}

TEST(Canvas, LocalTransformPlacesLaterCalls) {
    DrawList list;
    Canvas canvas = make_canvas(list, translate(100, 0));
    // The local transform works inside the node's: (1, 1) is scaled to (2, 2), moved to (12, 22)
    // and then by the node to (112, 22). Setting it again replaces it rather than adding to it, so
    // the second rectangle is back at (100, 0).
    canvas.set_local_transform(Transform2D::from_parts({10, 20}, 0.0f, {2, 2}));
    canvas.draw_rect({0, 0, 1, 1}, Color());
    canvas.set_local_transform({});
    canvas.draw_rect({0, 0, 1, 1}, Color());
    EXPECT_EQ(list.vertices[0].position, Vector2(110, 20));
    EXPECT_EQ(list.vertices[2].position, Vector2(112, 22));
    EXPECT_EQ(list.vertices[6].position, Vector2(100, 0));
}

TEST(Canvas, RawTrianglesAreTransformedTintedAndCutToWholeTriangles) {
    DrawList list;
    Canvas canvas = make_canvas(list, translate(1, 1), Color(0.5f, 1, 1, 1));
    // The fourth vertex does not complete a triangle and is left out. Texture coordinates pass
    // through untouched while positions and colours are changed.
    const DrawVertex raw[] = {{{0, 0}, {0, 0}, Color()},
                              {{1, 0}, {1, 0}, Color()},
                              {{0, 1}, {0, 1}, Color()},
                              {{5, 5}, {}, Color()}};
    canvas.draw_triangles(raw, nullptr);
    ASSERT_EQ(list.vertices.size(), 3u);
    EXPECT_EQ(list.vertices[1].position, Vector2(2, 1));
    EXPECT_EQ(list.vertices[1].uv, Vector2(1, 0));
    EXPECT_EQ(list.vertices[1].color, Color(0.5f, 1, 1, 1));
}

TEST(Canvas, DegenerateInputsDrawNothing) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    // A texture that was given no image.
    const auto empty = std::make_shared<Texture>();
    canvas.draw_line({1, 1}, {1, 1}, Color());
    canvas.draw_line({0, 0}, {1, 1}, Color(), 0.0f);
    canvas.draw_circle({0, 0}, -1.0f, Color());
    canvas.draw_texture(*empty, {0, 0});
    canvas.draw_texture_tiled(*empty, {0, 0, 100, 100});
    const Vector2 two[] = {{0, 0}, {1, 1}};
    canvas.draw_colored_polygon(two, Color());
    // Three points on one line enclose no area, so there is no triangle to make.
    const Vector2 flat[] = {{0, 0}, {1, 0}, {2, 0}};
    canvas.draw_colored_polygon(flat, Color());
    EXPECT_TRUE(list.vertices.empty());
    // An empty command would be as wrong as stray vertices, so both lists are checked.
    EXPECT_TRUE(list.commands.empty());
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A command is opaque when the final alpha of its vertices is at least 1 and its texture, if it
// has one, is opaque too. The canvas colour takes part: 1 x 0.5 makes an opaque rectangle
// translucent. Opacity is known for a texture as a whole, so a region clear of the one holed pixel
// still counts as translucent unless the caller draws it as known to be opaque. That promise
// covers the texture only, not a faded canvas.
TEST(Canvas, CommandsKnowWhetherTheyPaintOnlyOpaquePixels) {
    const auto solid = Texture::from_image(Image(4, 4, Color(0.2f, 0.4f, 0.6f, 1.0f)));
    Image holed(4, 4, Color(1, 1, 1, 1));
    // One pixel just below full alpha is enough to make the whole texture translucent.
    holed.set_pixel(3, 3, Color(1, 1, 1, 0.99f));
    const auto holed_texture = Texture::from_image(holed);
    const Vector2 square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // The second colour has alpha 2, which counts as opaque like any value from 1 up.
    const Color opaque_colours[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 2), Color(0, 0, 1, 1),
                                    Color(1, 1, 1, 1)};
    const Color one_translucent[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 0.5f), Color(0, 0, 1, 1),
                                     Color(1, 1, 1, 1)};
    struct Case {
        const char* name;
        Color canvas_colour;
        std::function<void(Canvas&)> draw;
        bool opaque;
    };
    const Case cases[] = {
        {"a colour rect", Color(),
         [](Canvas& c) {
             c.draw_rect({0, 0, 4, 4}, Color(1, 0, 0));
         },
         true},
        {"an overbright colour rect", Color(),
         [](Canvas& c) {
             c.draw_rect({0, 0, 4, 4}, Color(2, 2, 2, 1.5f));
         },
         true},
        {"a translucent colour rect", Color(),
         [](Canvas& c) {
             c.draw_rect({0, 0, 4, 4}, Color(1, 0, 0, 0.5f));
         },
         false},
        {"a colour rect on a faded canvas", Color(1, 1, 1, 0.5f),
         [](Canvas& c) {
             c.draw_rect({0, 0, 4, 4}, Color(1, 0, 0));
         },
         false},
        {"a filled circle", Color(),
         [](Canvas& c) {
             c.draw_circle({4, 4}, 3, Color());
         },
         true},
        {"an opaque texture", Color(),
         [&](Canvas& c) {
             c.draw_texture(*solid, {0, 0});
         },
         true},
        {"an opaque texture faded", Color(),
         [&](Canvas& c) {
             c.draw_texture(*solid, {0, 0}, Color(1, 1, 1, 0.9f));
         },
         false},
        {"a texture with one translucent pixel", Color(),
         [&](Canvas& c) {
             c.draw_texture(*holed_texture, {0, 0});
         },
         false},
        {"any region of an opaque texture", Color(),
         [&](Canvas& c) {
             c.draw_texture_rect_region(*solid, {0, 0, 8, 8}, {1, 1, 2, 2});
         },
         true},
        {"a region of that texture, not known to be opaque", Color(),
         [&](Canvas& c) {
             c.draw_texture_rect_region(*holed_texture, {0, 0, 8, 8}, {0, 0, 2, 2});
         },
         false},
        {"the same region, known to be opaque", Color(),
         [&](Canvas& c) {
             c.draw_opaque_texture_region(*holed_texture, {0, 0, 8, 8}, {0, 0, 2, 2});
         },
         true},
        {"that region on a faded canvas", Color(1, 1, 1, 0.5f),
         [&](Canvas& c) {
             c.draw_opaque_texture_region(*holed_texture, {0, 0, 8, 8}, {0, 0, 2, 2});
         },
         false},
        {"an opaque texture tiled", Color(),
         [&](Canvas& c) {
             c.draw_texture_tiled(*solid, {0, 0, 10, 10});
         },
         true},
        {"a polygon of opaque colours", Color(),
         [&](Canvas& c) { c.draw_polygon(square, opaque_colours); }, true},
        {"a polygon with one translucent corner", Color(),
         [&](Canvas& c) { c.draw_polygon(square, one_translucent); }, false},
        {"raw triangles on a translucent texture", Color(),
         [&](Canvas& c) {
             // The vertex colours are left at opaque white, so the texture alone decides the
             // result.
             const DrawVertex v[3] = {{{0, 0}, {}, {}}, {{4, 0}, {}, {}}, {{0, 4}, {}, {}}};
             c.draw_triangles(v, holed_texture.get());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        Canvas canvas = make_canvas(list, {}, c.canvas_colour);
        c.draw(canvas);
        // With exactly one command, its flag speaks for the whole drawing.
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_EQ(list.commands[0].opaque, c.opaque);
    }
}

TEST(Canvas, OpaqueAndTranslucentDrawingOfOneNodeAreSeparateCommands) {
    DrawList list;
    Canvas canvas = make_canvas(list);
    canvas.draw_rect({0, 0, 4, 4}, Color(1, 0, 0));
    canvas.draw_rect({4, 0, 4, 4}, Color(0, 1, 0));
    canvas.draw_rect({8, 0, 4, 4}, Color(0, 0, 1, 0.5f));
    canvas.draw_rect({12, 0, 4, 4}, Color(1, 0, 0));
    // The first two rectangles share a command. The translucent one starts its own, and the fourth
    // needs a third: joined to the first, it would be drawn ahead of the rectangle that came
    // before it.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_TRUE(list.commands[0].opaque);
    EXPECT_EQ(list.commands[0].vertex_count, 12u);
    EXPECT_FALSE(list.commands[1].opaque);
    EXPECT_TRUE(list.commands[2].opaque);
}

}  // namespace
}  // namespace tarvik
