// ScreenFlash: washes the whole screen with a colour and fades it out, on every screen_flash of
// Events. The fade runs on real time, so a flash still plays out during hit-stop. A level or
// scene that wants flashes seen holds one.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/render/screen_layer.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class ScreenFlash : public ScreenLayer {
    TARVIK_CLASS(ScreenFlash, ScreenLayer)

public:
    /// Above the game world and the game's other layers, below the scene loader's fade.
    static constexpr int LAYER = 90;
    static constexpr double MIN_DURATION = 0.02;
    /// Flashes at or below this opacity are not worth drawing.
    static constexpr float MIN_ALPHA = 0.01f;

    ScreenFlash();
    static void bind(ClassBuilder<ScreenFlash>& b);

    /// The most opaque a screen flash can be.
    float max_alpha = 0.7f;

    /// The colour's alpha is the strength; it is scaled by the effects factor and capped.
    void flash(Color color, double duration);
    ColorRect* rect() const;

protected:
    void _ready() override;

private:
    Ref<ColorRect> _rect;
    Ref<Tween> _fade;
};

}  // namespace tarvik
