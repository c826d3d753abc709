/*
 * Checks where a Camera puts the view and how a Viewport picks the current one. The view's
 * top-left corner is worked out from the camera's position, limits and offset, and is what the
 * world is shifted by when the viewport collects its draw list. Tests that look at drawing tag
 * each rectangle with an id in its red channel and find it again by that id.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/color_rect.h"
#include "engine/render/screen_layer.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Rectangles are six vertices each, starting at their top-left corner; neighbours may share a
// merged command, so the vertices are searched.
Vector2 drawn_origin(const DrawList& list, float id) {
    // The red value is compared exactly, which works because these rectangles are drawn without
    // any tint. If the id is absent the test is marked failed and goes on with the origin.
    for (size_t i = 0; i < list.vertices.size(); i += 6) {
        if (list.vertices[i].color.r == id) return list.vertices[i].position;
    }
    ADD_FAILURE() << "nothing drawn with id " << id;
    return {};
}

ColorRect* rect_at(Node* parent, Vector2 position, float id) {
    auto* r = parent->add_new_child<ColorRect>();
    r->set_position(position);
    r->size = {1, 1};
    r->color = Color(id, 1, 1, 1);
    return r;
}

// With a 480 x 270 view the corner is the position minus (240, 135). For (900, 200) that is (660,
// 65), but right 1000 allows at most 1000 - 480 = 520 and bottom 272 at most 2. In the 100 wide
// range the right limit alone would give -380; left is stronger and gives 0. The offset is added
// last, so it can push the view past a limit.
TEST(Camera, ViewIsCentredThenLimitedThenOffset) {
    struct Case {
        Vector2 position;
        int left, top, right, bottom;
        Vector2 offset;
        Vector2 expected_origin;
    };
    constexpr int N = Camera::NO_LIMIT;
    const Case cases[] = {
        {{240, 135}, -N, -N, N, N, {}, {0, 0}},         {{1000, 500}, -N, -N, N, N, {}, {760, 365}},
        {{100, 100}, 0, 0, N, N, {}, {0, 0}},            // held by left and top
        {{900, 200}, 0, -288, 1000, 272, {}, {520, 2}},  // held by right and bottom
        {{100, 100}, 0, -N, 100, N, {}, {0, -35}},       // narrower than the view: left wins
        {{100, 100}, 0, 0, N, N, {3, -2}, {3, -2}},      // a shake still shows at a limit
        {{240, 136}, 0, -288, 7680, 272, {}, {0, 1}},    // a level camera's start
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.set_position(c.position);
        camera.limit_left = c.left;
        camera.limit_top = c.top;
        camera.limit_right = c.right;
        camera.limit_bottom = c.bottom;
        camera.set_offset(c.offset);
        const Rect2 view = camera.view_rect({480, 270});
        EXPECT_EQ(view.position, c.expected_origin) << c.position.x << "," << c.position.y;
        EXPECT_EQ(view.size, Vector2(480, 270));
    }
}

TEST(Camera, TransformAppliesToTheWorldAndToLayersThatFollowIt) {
    SceneGraph graph;
    Node* root = graph.root();
    auto* camera = root->add_new_child<Camera>();
    camera->set_position({1000, 500});
    camera->make_current();
    rect_at(root, {1000, 500}, 0.1f);
    auto* hud = root->add_new_child<ScreenLayer>();
    hud->offset = {5, 5};
    rect_at(hud, {10, 10}, 0.2f);
    auto* follower = root->add_new_child<ScreenLayer>();
    follower->follow_viewport = true;
    rect_at(follower, {1000, 500}, 0.3f);

    // A rectangle at the camera's position lands mid-view at (240, 135), and so does the one in
    // the following layer. The other layer ignores the camera and adds only its own offset: 10 + 5
    // = 15.
    const DrawList& list = graph.extension<Viewport>().collect_draw_list();
    EXPECT_EQ(drawn_origin(list, 0.1f), Vector2(240, 135));
    EXPECT_EQ(drawn_origin(list, 0.2f), Vector2(15, 15));
    EXPECT_EQ(drawn_origin(list, 0.3f), Vector2(240, 135));
}

TEST(Camera, WithoutACurrentCameraTheWorldOriginIsTheViewCorner) {
    SceneGraph graph;
    auto* camera = graph.root()->add_new_child<Camera>();
    camera->set_position({1000, 500});  // not current
    rect_at(graph.root(), {7, 8}, 0.1f);
    EXPECT_EQ(drawn_origin(graph.extension<Viewport>().collect_draw_list(), 0.1f), Vector2(7, 8));
}

TEST(Camera, OneCameraIsCurrentAtATime) {
    SceneGraph graph;
    Viewport& viewport = graph.extension<Viewport>();
    auto* first = graph.root()->add_new_child<Camera>();
    first->make_current();
    auto* second = graph.root()->add_new_child<Camera>();
    EXPECT_EQ(viewport.current_camera(), first);

    second->make_current();
    EXPECT_EQ(viewport.current_camera(), second);
    EXPECT_FALSE(first->is_current());

    // A camera marked current before it enters takes over when it does.
    auto pending = std::make_unique<Camera>();
    // Outside a tree there is no viewport to tell, so the wish is kept on the camera until
    // add_child().
    pending->set_current(true);
    Camera* third = graph.root()->add_child(std::move(pending));
    EXPECT_EQ(viewport.current_camera(), third);
    EXPECT_FALSE(second->is_current());

    // Leaving the tree releases the view; freeing leaves no dangling camera.
    std::unique_ptr<Node> removed = graph.root()->remove_child(third);
    EXPECT_EQ(viewport.current_camera(), nullptr);
    removed.reset();
    second->make_current();
    // Here the current camera is freed as soon as it is removed, so the viewport must have let go
    // of it by then.
    graph.root()->remove_child(second).reset();
    EXPECT_EQ(viewport.current_camera(), nullptr);
    EXPECT_EQ(viewport.view_origin(), Vector2());
}

TEST(Camera, ViewSizeComesFromTheViewport) {
    SceneGraph graph;
    Viewport& viewport = graph.extension<Viewport>();
    EXPECT_EQ(viewport.view_size(), Vector2(480, 270));
    viewport.set_view_size({640, 270});
    auto* camera = graph.root()->add_new_child<Camera>();
    camera->set_position({320, 135});
    camera->make_current();
    // Without an argument view_rect() takes the viewport's size: half of 640 is 320, which puts
    // the corner at 0.
    EXPECT_EQ(camera->view_rect().position, Vector2(0, 0));
    EXPECT_EQ(camera->view_center(), Vector2(320, 135));

    LogCapture log;
    // A zero width is refused with a log message and the earlier size stays.
    viewport.set_view_size({0, 270});
    EXPECT_EQ(viewport.view_size(), Vector2(640, 270));
    EXPECT_TRUE(log.contains("Viewport:"));
}

}  // namespace
}  // namespace tarvik
