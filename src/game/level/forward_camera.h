// ForwardCamera: the level's camera. It shows the camera frame's centre, moved in the fixed step
// right after the frame (so the view never lags the play area by a step), keeps its own scroll
// limits and carries the screen shaker "Shaker", which shakes its offset on every screen shake.
#pragma once

#include "engine/object/object.h"
#include "engine/render/camera.h"
#include "game/core/core_fwd.h"

namespace tarvik {

class ForwardCamera : public Camera {
    TARVIK_CLASS(ForwardCamera, Camera)

public:
    /// Just after the camera frame (100).
    static constexpr int STEP_PRIORITY = 101;

    ForwardCamera();
    static void bind(ClassBuilder<ForwardCamera>& /*b*/) {}

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    Ref<CameraFrame> _frame;
};

}  // namespace tarvik
