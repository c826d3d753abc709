// CameraFrame: the one screen rectangle of a level, shared by every player. For now it only
// holds that rectangle (set by its owner, or taken from a followed camera); scrolling,
// clamping and the network state come later. It joins the group "camera_frame".
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class Camera;
class SceneGraph;

class CameraFrame : public Node {
    TARVIK_CLASS(CameraFrame, Node)

public:
    static constexpr const char* GROUP = "camera_frame";

    CameraFrame();
    static void bind(ClassBuilder<CameraFrame>& b);

    /// The first member of the group "camera_frame" in the tree, or null.
    static CameraFrame* find(const SceneGraph& tree);

    /// The screen rectangle in world pixels. While a live camera is followed it is that
    /// camera's view without its shake offset, so shakes never move the play area.
    Rect2 rect() const;
    /// Sets the rectangle and stops following a camera.
    void set_rect(Rect2 rect);
    /// The rectangle players are kept inside; the same as rect() until clients predict it.
    Rect2 clamp_rect() const { return rect(); }
    Vector2 centre() const { return rect().center(); }
    Vector2 half_size() const { return rect().size * 0.5f; }
    float left_edge() const { return rect().position.x; }
    float right_edge() const { return rect().end().x; }

    /// Makes rect() follow the camera's view from now on, read whenever it is asked, so the
    /// frame is never a step behind the view. Null, or the camera being freed, stops following
    /// and keeps the last view read.
    void follow_camera(Camera* camera);
    bool is_following_camera() const;

private:
    mutable Rect2 _rect;  ///< also the last view read from a followed camera
    Ref<Camera> _camera;
};

}  // namespace tarvik
