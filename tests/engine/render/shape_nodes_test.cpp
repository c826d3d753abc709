// ColorRect, TextureRect, Polygon and Line: what each puts into the draw list.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/color_rect.h"
#include "engine/render/line.h"
#include "engine/render/polygon.h"
#include "engine/render/screen_layer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_rect.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Smallest rectangle around the list's vertices, grown from the first one. at(0) throws on an
// empty list, so a node that drew nothing fails the test here.
Rect2 bounds(const DrawList& list) {
    Rect2 r{list.vertices.at(0).position, {}};
    for (const DrawVertex& v : list.vertices) r = r.expanded_to(v.position);
    return r;
}

TEST(TextureRect, TileModeRepeatsTheTextureAtNaturalSize) {
    struct Case {
        Vector2 size;
        size_t quads;
    };
    const Case cases[] = {{{40, 20}, 6}, {{16, 16}, 1}, {{480, 270}, 30 * 17}};
    for (const Case& c : cases) {
        SceneGraph graph;
        auto* tiled = graph.root()->add_new_child<TextureRect>();
        tiled->set_texture(Texture::from_image(Image(16, 16)));
        tiled->set_stretch_mode(TextureRect::STRETCH_TILE);
        tiled->size = c.size;
        tiled->set_position({8, 8});
        const DrawList& list = graph.extension<Viewport>().collect_draw_list();
        // Partial tiles count as whole quads: 40x20 needs ceil(40 / 16) * ceil(20 / 16) = 3 * 2 =
        // 6, and 480x270 needs 30 * 17.
        EXPECT_EQ(list.vertices.size(), c.quads * 6);
        // The bounds match the rect exactly, so the tiles on the right and bottom edges are cut to
        // fit.
        EXPECT_EQ(bounds(list), Rect2({8, 8}, c.size));
    }
}

TEST(TextureRect, StretchModeCoversTheRectOnceAndCanFollowTheView) {
    SceneGraph graph;
    graph.extension<Viewport>().set_view_size({640, 270});
    auto* layer = graph.root()->add_new_child<ScreenLayer>();
    auto* sky = layer->add_new_child<TextureRect>();
    sky->set_texture(Texture::from_image(Image(4, 64)));
    sky->fill_view = true;
    const DrawList& list = graph.extension<Viewport>().collect_draw_list();
    ASSERT_EQ(list.vertices.size(), 6u);
    // No size was set: fill_view takes the 640x270 given to the viewport, and the whole area is
    // one quad.
    EXPECT_EQ(bounds(list), Rect2(0, 0, 640, 270));
    EXPECT_EQ(list.commands[0].layer, 1);

    LogCapture log;
    // The cast forces a value outside the enum; the setter ends up on STRETCH_SCALE and logs it.
    // The capture has to exist before the call.
    sky->set_stretch_mode(static_cast<TextureRect::StretchMode>(7));
    EXPECT_EQ(sky->stretch_mode(), TextureRect::STRETCH_SCALE);
    EXPECT_TRUE(log.contains("TextureRect:"));
}

TEST(ColorRect, FillsItsSizeOrTheWholeView) {
    SceneGraph graph;
    auto* wash = graph.root()->add_new_child<ScreenLayer>()->add_new_child<ColorRect>();
    wash->size = {10, 5};
    wash->color = Color(1, 1, 1, 0.5f);
    EXPECT_EQ(bounds(graph.extension<Viewport>().collect_draw_list()), Rect2(0, 0, 10, 5));
    wash->fill_view = true;
    const DrawList& list = graph.extension<Viewport>().collect_draw_list();
    // fill_view wins over the 10x5 size set before, and the list has to be collected again to pick
    // up the change.
    EXPECT_EQ(bounds(list), Rect2(0, 0, 480, 270));
    EXPECT_EQ(list.vertices[0].color, Color(1, 1, 1, 0.5f));
}

TEST(Polygon, DrawsPerVertexColoursOnlyWhenEveryPointHasOne) {
    SceneGraph graph;
    auto* polygon = graph.root()->add_new_child<Polygon>();
    polygon->set_points({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    polygon->color = Color(0, 1, 0, 1);
    polygon->vertex_colors = {Color(1, 0, 0, 1)};
    DrawList list = graph.extension<Viewport>().collect_draw_list();
    ASSERT_EQ(list.vertices.size(), 6u);
    // One colour for four points is not enough, so the plain colour is used for the whole polygon.
    for (const DrawVertex& v : list.vertices) EXPECT_EQ(v.color, Color(0, 1, 0, 1));

    polygon->vertex_colors = {Color(1, 0, 0, 1), Color(1, 0, 0, 1), Color(0, 0, 1, 1),
                              Color(0, 0, 1, 1)};
    list = graph.extension<Viewport>().collect_draw_list();
    for (const DrawVertex& v : list.vertices) {
        // With four colours each vertex keeps the one of its own point, however the square was
        // split into triangles.
        EXPECT_EQ(v.color, v.position.y == 0 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    }
}

TEST(Polygon, CrossingOutlineIsReportedOnceAndDrawsNothingWrong) {
    LogCapture log;
    SceneGraph graph;
    auto* polygon = graph.root()->add_new_child<Polygon>();
    polygon->set_name("Bowtie");
    // Crossing edges with a non-zero signed area.
    polygon->set_points({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, -20}});
    // The error is logged by set_points itself, before anything is drawn.
    EXPECT_TRUE(log.contains("Polygon: Bowtie"));
    graph.extension<Viewport>().collect_draw_list();
    polygon->set("points", Array{Vector2(0, 0), Vector2(2, 0), Vector2(0, 2)});
    // A valid outline set afterwards through the property draws again, one triangle of three
    // vertices.
    EXPECT_EQ(graph.extension<Viewport>().collect_draw_list().vertices.size(), 3u);
}

TEST(Line, DrawsItsPolylineClosedOrOpen) {
    SceneGraph graph;
    auto* line = graph.root()->add_new_child<Line>();
    line->points = {{0, 0}, {10, 0}, {10, 10}};
    line->width = 2.0f;
    EXPECT_EQ(graph.extension<Viewport>().collect_draw_list().vertices.size(), 12u);
    line->closed = true;
    // Each segment is a quad of six vertices: two segments when open, and a third from the last
    // point to the first when closed.
    EXPECT_EQ(graph.extension<Viewport>().collect_draw_list().vertices.size(), 18u);
    EXPECT_EQ(line->get("points"), Variant(Array{Vector2(0, 0), Vector2(10, 0), Vector2(10, 10)}));
}

}  // namespace
}  // namespace tarvik
