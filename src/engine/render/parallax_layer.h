// ParallaxLayer: a band of backdrop that scrolls at `scroll_scale` times the camera's speed
// (0: fixed on screen, 1: moves with the world), on each axis. With `motion_mirroring` set on
// an axis the band repeats every that many pixels and is drawn `repeat_times` times side by side,
// wrapped so that the copies always cover the view.
//
// It works under a ParallaxBackground (which adds its scroll offset) or directly in the world.
// Its position is the band's place when the view is at the world origin; the layer's own
// transform otherwise stays as set, only the drawing moves.
#pragma once

#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/transformable.h"

namespace tarvik {

class ParallaxLayer : public Transformable {
    TARVIK_CLASS(ParallaxLayer, Transformable)

public:
    /// At most this many copies per axis, whatever a scene file asks.
    static constexpr int MAX_REPEAT_TIMES = 64;

    ParallaxLayer();
    static void bind(ClassBuilder<ParallaxLayer>& b);

    Vector2 scroll_scale{1.0f, 1.0f};
    /// Repeat period in the layer's own pixels per axis; 0 on an axis: no repeat there.
    Vector2 motion_mirroring;
    /// Extra scroll of this band alone, in screen pixels (a band drifting on its own).
    Vector2 motion_offset;

    int repeat_times() const { return _repeat_times; }
    void set_repeat_times(int times);

    /// The view transforms this layer's children are drawn with, one per copy: each maps the
    /// children's world transforms into view pixels. `view_origin` is the world point at the
    /// view's top-left corner (the current camera's).
    void copy_transforms(Vector2 view_origin, std::vector<Transform2D>& out) const;

private:
    int _repeat_times = 1;
};

}  // namespace tarvik
