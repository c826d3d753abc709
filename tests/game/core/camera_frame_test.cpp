// CameraFrame: found through its group, derives its edges from the rectangle, and follows a
// camera's view without the camera's shake offset until it is given a rectangle again.
#include "game/core/camera_frame.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

TEST(CameraFrame, IsFoundAndGivesItsEdges) {
    SceneGraph graph;
    EXPECT_EQ(CameraFrame::find(graph), nullptr);
    auto* frame = graph.root()->add_child(std::make_unique<CameraFrame>());
    EXPECT_EQ(CameraFrame::find(graph), frame);
    frame->set_rect({100, -20, 480, 270});
    EXPECT_EQ(frame->clamp_rect(), Rect2(100, -20, 480, 270));
    EXPECT_EQ(frame->center(), Vector2(340, 115));
    EXPECT_EQ(frame->half_size(), Vector2(240, 135));
    EXPECT_EQ(frame->left_edge(), 100.0f);
    EXPECT_EQ(frame->right_edge(), 580.0f);
}

TEST(CameraFrame, FollowsACameraWithoutItsShakeUntilToldOtherwise) {
    SceneGraph graph;
    auto* frame = graph.root()->add_child(std::make_unique<CameraFrame>());
    auto* camera = graph.root()->add_child(std::make_unique<Camera>());
    camera->make_current();
    camera->set_position({300, 135});
    camera->set_offset({4, -3});
    frame->follow_camera(camera);
    const Vector2 size = camera->view_rect().size;
    EXPECT_EQ(frame->rect(), Rect2(Vector2(300, 135) - size * 0.5f, size));
    camera->set_position({500, 135});
    EXPECT_EQ(frame->center(), Vector2(500, 135));
    // A freed camera leaves the last view it showed.
    camera->queue_free();
    graph.step_physics(1);
    EXPECT_FALSE(frame->is_following_camera());
    EXPECT_EQ(frame->center(), Vector2(500, 135));
    frame->set_rect({0, 0, 10, 10});
    EXPECT_EQ(frame->rect(), Rect2(0, 0, 10, 10));
}

}  // namespace
}  // namespace tarvik
