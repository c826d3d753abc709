// Camera: the world view follows the current camera. The view is centred on the camera's
// position, kept inside the scroll limits, then moved by `offset` (shakes move the offset, so
// they still show when the view rests against a limit). No zoom and no smoothing.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/transformable.h"

namespace tarvik {

class Camera : public Transformable {
    TARVIK_CLASS(Camera, Transformable)

public:
    /// The default limits: far enough to mean "none".
    static constexpr int NO_LIMIT = 10000000;

    Camera();
    static void bind(ClassBuilder<Camera>& b);

    /// One camera of a graph is current; making another current clears this flag here.
    bool is_current() const { return _current; }
    void set_current(bool current);
    void make_current() { set_current(true); }

    Vector2 offset() const { return _offset; }
    void set_offset(Vector2 offset) { _offset = offset; }

    int limit_left = -NO_LIMIT;
    int limit_top = -NO_LIMIT;
    int limit_right = NO_LIMIT;
    int limit_bottom = NO_LIMIT;

    /// The world rectangle shown when this camera is current, for a view of `view_size`.
    Rect2 view_rect(Vector2 view_size) const;
    /// The same for the graph's view size (480 x 270 outside a graph).
    Rect2 view_rect() const;
    Vector2 view_center() const { return view_rect().center(); }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    Vector2 _offset;
    bool _current = false;
};

}  // namespace tarvik
