// Viewport: the graph's view onto the world. It knows the logical view size (the platform sets
// it from the window; 480 x 270 by default and headless) and the current camera, gives the
// transform from world to view pixels, and holds the frame's draw list.
#pragma once

#include <cstdint>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_collector.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

class Viewport : public GraphExtension {
public:
    static constexpr Vector2 DEFAULT_VIEW_SIZE{480.0f, 270.0f};

    explicit Viewport(SceneGraph& graph) : _graph(graph) {}

    /// The logical view in pixels: what the world and the screen layers are laid out in.
    Vector2 view_size() const { return _view_size; }
    void set_view_size(Vector2 size);

    /// The camera the world is seen through, or null (the world's origin at the view's
    /// top-left corner).
    Camera* current_camera() const;
    /// Called by cameras; a camera that stops being current passes null.
    void set_current_camera(Camera* camera);

    /// The world point at the view's top-left corner.
    Vector2 view_origin() const;
    /// World to view pixels for layer 0 and for screen layers that follow the viewport.
    Transform2D world_transform() const;

    /// Walks the graph into the frame's draw list (sorted and batched) and returns it.
    const DrawList& collect_draw_list();
    const DrawList& draw_list() const { return _draw_list; }

private:
    SceneGraph& _graph;
    Vector2 _view_size = DEFAULT_VIEW_SIZE;
    uint64_t _camera_id = 0;  ///< a weak handle: the camera may be freed at any time
    DrawCollector _collector;
    DrawList _draw_list;
};

}  // namespace tarvik
