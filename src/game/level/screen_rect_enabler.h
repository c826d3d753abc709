// ScreenRectEnabler: switches a node's processing on while a rectangle of its own overlaps the
// camera frame and off while it does not, so far-off scenery and actors cost nothing. Placed in
// scenes by hand; without a frame in the scene everything counts as on the frame.
#pragma once

#include <cstdint>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "game/core/core_fwd.h"

namespace tarvik {

class ScreenRectEnabler : public Transformable {
    TARVIK_CLASS(ScreenRectEnabler, Transformable)

public:
    /// The target's processing while on the frame.
    enum class EnableMode : uint8_t { INHERIT = 0, ALWAYS, WHEN_PAUSED };

    ScreenRectEnabler();
    static void bind(ClassBuilder<ScreenRectEnabler>& b);

    /// The area, in this node's space, that must overlap the frame.
    Rect2 rect{-10.0f, -10.0f, 20.0f, 20.0f};
    /// The frame's rectangle grows by this on every side for the test.
    double margin = 0.0;
    EnableMode enable_mode = EnableMode::INHERIT;

    /// The node switched; the parent unless the scene names another.
    Node* target() const;
    void set_target(Node* node) { _target = node; }
    bool is_on_frame() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _apply(bool on);
    int _mode_value() const { return static_cast<int>(enable_mode); }
    void _set_mode_value(int value);

    Ref<Node> _target;
    mutable Ref<CameraFrame> _frame;
    bool _applied = false;
    bool _has_applied = false;
};

}  // namespace tarvik
