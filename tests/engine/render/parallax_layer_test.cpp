/*
 * Checks where a parallax band's art lands on screen by building a small scene, aiming a camera
 * and reading the collected draw list. make_band sets up the camera, the layer and a 200x100
 * sprite, look_at_origin moves the view, and art_positions turns the vertices back into one corner
 * per drawn copy. The camera has to be placed before the list is collected, since the expected
 * positions depend on the view.
 */
#include "engine/render/parallax_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/parallax_background.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Top-left corners of every copy of the band's art, left to right.
std::vector<Vector2> art_positions(SceneGraph& graph) {
    std::vector<Vector2> out;
    const DrawList& list = graph.extension<Viewport>().collect_draw_list();
    // Each quad takes six vertices and its first is the top-left corner, so a step of six gives
    // one entry per copy.
    for (size_t i = 0; i < list.vertices.size(); i += 6) out.push_back(list.vertices[i].position);
    std::sort(out.begin(), out.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
    return out;
}

struct Band {
    ParallaxLayer* layer;
    Camera* camera;
};

Band make_band(SceneGraph& graph, Node* parent, Vector2 scroll, float mirror, int repeat) {
    auto* camera = graph.root()->add_new_child<Camera>();
    camera->make_current();
    auto* layer = parent->add_new_child<ParallaxLayer>();
    layer->scroll_scale = scroll;
    layer->motion_mirroring = {mirror, 0};
    layer->set_repeat_times(repeat);
    auto* art = layer->add_new_child<Sprite>();
    art->centered = false;
    art->set_texture(Texture::from_image(Image(200, 100)));
    return {layer, camera};
}

// The view is 480x270 and the camera sits at its centre, so half of that is added to put the
// top-left corner at view_origin.
void look_at_origin(Camera* camera, Vector2 view_origin) {
    camera->set_position(view_origin + Vector2{240, 135});
}

TEST(ParallaxLayer, RepeatedCopiesWrapToCoverTheView) {
    struct Case {
        float view_x;
        float scroll;
        std::vector<float> expected_x;
    };
    const Case cases[] = {
        {0, 0.5f, {-200, 0, 200, 400, 600}},
        {1000, 0.5f, {-100, 100, 300, 500, 700}},
        {1000, 0.0f, {-200, 0, 200, 400, 600}},  // fixed on screen
        {-150, 1.0f, {-50, 150, 350, 550, 750}},
        {12345, 0.25f, {-86.25f, 113.75f, 313.75f, 513.75f, 713.75f}},
    };
    for (const Case& c : cases) {
        SceneGraph graph;
        // 200-pixel art: ceil(480 / 200) + 2 copies, as the level backdrops use.
        Band band = make_band(graph, graph.root(), {c.scroll, c.scroll}, 200, 5);
        look_at_origin(band.camera, {c.view_x, 40});
        // View x 1000 at scroll 0.5 shifts the band by -500, which wraps by 200 to -100 for the
        // leftmost copy. The next four follow 200 apart.
        const std::vector<Vector2> drawn = art_positions(graph);
        ASSERT_EQ(drawn.size(), c.expected_x.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].x, c.expected_x[i], 1e-3f) << "view x " << c.view_x;
            // Mirroring in y is 0, so the vertical shift is not wrapped.
            EXPECT_FLOAT_EQ(drawn[i].y, -40.0f * c.scroll);
        }
        EXPECT_LE(drawn.front().x, 0.0f);
        EXPECT_GE(drawn.back().x + 200.0f, 480.0f);
    }
}

TEST(ParallaxLayer, WithoutMirroringTheBandScrollsOnceAtItsRate) {
    SceneGraph graph;
    Band band = make_band(graph, graph.root(), {0.5f, 0.25f}, 0, 4);
    band.layer->set_position({30, 60});
    look_at_origin(band.camera, {100, 40});
    const std::vector<Vector2> drawn = art_positions(graph);
    // A repeat count of 4 has no effect without a mirroring distance, so one copy is left.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], Vector2(30 - 50, 60 - 10));
}

TEST(ParallaxLayer, BackgroundScrollOffsetAddsToTheCamera) {
    SceneGraph graph;
    auto* background = graph.root()->add_new_child<ParallaxBackground>();
    background->scroll_offset = {100, 0};
    Band band = make_band(graph, background, {0.5f, 1.0f}, 0, 1);
    look_at_origin(band.camera, {300, 0});
    const std::vector<Vector2> drawn = art_positions(graph);
    ASSERT_EQ(drawn.size(), 1u);
    // (300 + 100) * 0.5 moves the band 200 to the left.
    EXPECT_EQ(drawn[0], Vector2(-200, 0));
    EXPECT_EQ(graph.extension<Viewport>().draw_list().commands[0].layer, -100);
}

TEST(ParallaxLayer, RepeatTimesStayWithinBounds) {
    ParallaxLayer layer;
    layer.set_repeat_times(0);
    EXPECT_EQ(layer.repeat_times(), 1);
    layer.set_repeat_times(1000000);
    EXPECT_EQ(layer.repeat_times(), ParallaxLayer::MAX_REPEAT_TIMES);
}

}  // namespace
}  // namespace tarvik
