// MenuBackground: the animated backdrop of the menu scenes: a picture that covers the screen or,
// without one, a dusk landscape painted in code (banded sky, two layers of stepped hills
// scrolling at their own speeds, a ground band), under a darkening veil, an optional side veil
// and a swarm of rising, flickering embers. Scenes place it behind their content.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/ui/control.h"

namespace tarvik {

class MenuBackground : public Control {
    TARVIK_CLASS(MenuBackground, Control)

public:
    /// The embers lie the same on every start.
    static constexpr uint64_t EMBER_SEED = 7;
    static constexpr float HILL_COLUMN_WIDTH = 8.0f;

    MenuBackground();
    static void bind(ClassBuilder<MenuBackground>& b);

    /// Drawn to cover the control; none paints the landscape.
    std::shared_ptr<Texture> texture;
    Color sky_top{0.09f, 0.1f, 0.16f};
    Color sky_bottom{0.42f, 0.23f, 0.2f};
    Color far_hills{0.2f, 0.14f, 0.17f};
    Color near_hills{0.12f, 0.1f, 0.11f};
    Color ground{0.07f, 0.06f, 0.06f};
    /// px/s of the near hills; the far ones move at FAR_SHARE of it.
    float scroll_speed = 10.0f;
    Color veil{0.0f, 0.0f, 0.0f, 0.25f};
    Color side_veil{0.0f, 0.0f, 0.0f, 0.0f};
    bool side_veil_on_right = true;
    int ember_count = 28;
    std::vector<Color> ember_colors = {
        {1.0f, 0.62f, 0.15f}, {1.0f, 0.85f, 0.35f}, {0.9f, 0.3f, 0.1f}};
    /// Lowest and highest rising speed of an ember, px/s.
    Vector2 ember_speed{6.0f, 14.0f};

    struct Ember {
        float x = 0.0f;      ///< share of the width
        float y = 0.0f;      ///< starting height, share of the height
        float speed = 0.0f;  ///< px/s
        float phase = 0.0f;  ///< radians
    };
    const std::vector<Ember>& embers() const { return _embers; }
    float scroll_offset() const { return _scroll; }
    double elapsed() const { return _elapsed; }

    /// Where ember `index` is drawn at the current time, in local pixels, and its colour.
    Vector2 ember_position(int index);
    Color ember_color(int index);

    void _draw_control(Canvas& canvas) override;

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    void _make_embers();
    void _draw_picture(Canvas& canvas, Vector2 size);
    void _draw_landscape(Canvas& canvas, Vector2 size);
    void _draw_hills(Canvas& canvas, Vector2 size, float base, float amplitude, float wavelength,
                     float offset, Color color);
    void _draw_side_veil(Canvas& canvas, Vector2 size);

    std::vector<Ember> _embers;
    float _scroll = 0.0f;
    double _elapsed = 0.0;
};

}  // namespace tarvik
