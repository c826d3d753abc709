/*
 * Paints a picture scaled to cover the control or, without one, a landscape of plain rectangles,
 * then lays the veils over it and the embers on top. Advancing a frame only adds to the elapsed
 * time and the scroll; positions and colours are worked out from these two while drawing. The
 * ember list is built in _ready, and drawing reads it without changing it, so a later change of
 * ember_count or ember_speed does not reach it.
 */
#include "game/menus/menu_background.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace tarvik {

namespace {
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float FAR_SHARE = 0.4f;
constexpr int SKY_BANDS = 8;
/// The sky ends, and the lowest band's colour fills below, at this share of the height.
constexpr float SKY_SHARE = 0.7f;
constexpr float EMBER_SWAY_PIXELS = 4.0f;
/// Embers wrap this far beyond the top and the bottom.
constexpr float EMBER_MARGIN_PIXELS = 4.0f;
}  // namespace

MenuBackground::MenuBackground() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

void MenuBackground::bind(ClassBuilder<MenuBackground>& b) {
    b.property("texture", &MenuBackground::texture)
        .property("sky_top", &MenuBackground::sky_top)
        .property("sky_bottom", &MenuBackground::sky_bottom)
        .property("far_hills", &MenuBackground::far_hills)
        .property("near_hills", &MenuBackground::near_hills)
        .property("ground", &MenuBackground::ground)
        .property("scroll_speed", &MenuBackground::scroll_speed)
        .property("veil", &MenuBackground::veil)
        .property("side_veil", &MenuBackground::side_veil)
        .property("side_veil_on_right", &MenuBackground::side_veil_on_right)
        .property("ember_count", &MenuBackground::ember_count)
        .property("ember_speed", &MenuBackground::ember_speed);
}

void MenuBackground::_ready() {
    _make_embers();
    set_process(true);
}

// The seed and the order of the four draws fix the swarm, so adding or swapping a draw moves the
// embers. A higher ember_count keeps the earlier embers where they were, and a negative one gives
// none.
void MenuBackground::_make_embers() {
    Rng rng(EMBER_SEED);
    _embers.clear();
    for (int i = 0; i < std::max(ember_count, 0); ++i) {
        Ember e;
        e.x = rng.randf();
        e.y = rng.randf();
        e.speed = rng.randf_range(ember_speed.x, ember_speed.y);
        e.phase = rng.randf_range(0.0f, TWO_PI);
        _embers.push_back(e);
    }
}

void MenuBackground::_process(double delta) {
    _elapsed += delta;
    // The scroll rests while a picture is set, so the hills would go on from where they stopped.
    if (!texture) _scroll += scroll_speed * static_cast<float>(delta);
}

Vector2 MenuBackground::ember_position(int index) {
    const Ember& e = _embers[static_cast<size_t>(index)];
    const Vector2 s = size();
    const auto t = static_cast<float>(_elapsed);
    const float span = s.y + 2.0f * EMBER_MARGIN_PIXELS;
    // fmod keeps the sign of its first argument, so a negative result is lifted by one span. At
    // height 100 the span is 108: a start of 10 after 2 s at 10 px/s gives -10, then 98, and 94
    // once the margin is taken off.
    float y = std::fmod(e.y * s.y - t * e.speed, span);
    if (y < 0.0f) y += span;
    y -= EMBER_MARGIN_PIXELS;
    const float x = e.x * s.x + EMBER_SWAY_PIXELS * std::sin(1.3f * t + e.phase);
    return {x, y};
}

Color MenuBackground::ember_color(int index) {
    const Ember& e = _embers[static_cast<size_t>(index)];
    const auto t = static_cast<float>(_elapsed);
    // The flicker runs from 0.1 to 1 and is scaled by the height, by 0.2 at the top edge and 1.2
    // at the bottom, so embers fade as they rise; the clamp below cuts what exceeds 1.
    const float flicker = 0.55f + 0.45f * std::sin(5.0f * t + 3.0f * e.phase);
    const float height = std::max(size().y, 1.0f);
    const float alpha = std::clamp(flicker * (ember_position(index).y / height + 0.2f), 0.0f, 1.0f);
    const Color base = ember_colors[static_cast<size_t>(index) % ember_colors.size()];
    return base.with_alpha(alpha);
}

void MenuBackground::_draw_control(Canvas& canvas) {
    const Vector2 s = size();
    if (texture) {
        _draw_picture(canvas, s);
    } else {
        _draw_landscape(canvas, s);
    }
    if (veil.a > 0.0f) canvas.draw_rect(Rect2({}, s), veil);
    if (side_veil.a > 0.0f) _draw_side_veil(canvas, s);
    // Without a colour there is nothing to draw an ember in.
    if (ember_colors.empty()) return;
    for (int i = 0; i < static_cast<int>(_embers.size()); ++i) {
        const Vector2 at = ember_position(i);
        const float edge = i % 4 == 0 ? 2.0f : 1.0f;
        canvas.draw_rect(Rect2(std::round(at.x), std::round(at.y), edge, edge), ember_color(i));
    }
}

void MenuBackground::_draw_picture(Canvas& canvas, Vector2 s) {
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    if (w <= 0.0f || h <= 0.0f) return;
    // The larger ratio leaves no strip bare, and the overhang is split evenly. A 400 by 200
    // picture on a 320 by 180 control takes 0.9, is drawn 360 by 180 and starts at x = -20.
    const float scale = std::max(s.x / w, s.y / h);
    const Vector2 drawn{w * scale, h * scale};
    canvas.draw_texture_rect(*texture, Rect2((s - drawn) * 0.5f, drawn));
}

void MenuBackground::_draw_landscape(Canvas& canvas, Vector2 s) {
    const float sky_height = SKY_SHARE * s.y;
    const float band = sky_height / SKY_BANDS;
    for (int i = 0; i < SKY_BANDS; ++i) {
        const Color c = sky_top.lerp(sky_bottom, static_cast<float>(i) / (SKY_BANDS - 1));
        // The extra pixel runs each band under the next, so fractional band heights leave no seam.
        canvas.draw_rect(Rect2(0.0f, band * static_cast<float>(i), s.x, band + 1.0f), c);
    }
    canvas.draw_rect(Rect2(0.0f, sky_height, s.x, s.y - sky_height), sky_bottom);
    _draw_hills(canvas, s, 0.62f * s.y, 26.0f, 90.0f, FAR_SHARE * _scroll, far_hills);
    _draw_hills(canvas, s, 0.74f * s.y, 18.0f, 60.0f, _scroll, near_hills);
    canvas.draw_rect(Rect2(0.0f, 0.86f * s.y, s.x, s.y - 0.86f * s.y), ground);
}

void MenuBackground::_draw_hills(Canvas& canvas, Vector2 s, float base, float amplitude,
                                 float wavelength, float offset, Color color) {
    // Starting at minus the remainder keeps x + offset on a multiple of the column width, so a
    // column holds its height while it slides. For offset 13 the first x is -5, which samples the
    // wave at 8.
    for (float x = -std::fmod(offset, HILL_COLUMN_WIDTH); x < s.x; x += HILL_COLUMN_WIDTH) {
        const float phase = (x + offset) / wavelength * TWO_PI;
        const float factor = 0.6f * std::sin(phase) + 0.4f * std::sin(2.3f * phase + 1.7f);
        const float top = std::floor(base - factor * amplitude);
        canvas.draw_rect(Rect2(x, top, HILL_COLUMN_WIDTH, s.y - top), color);
    }
}

void MenuBackground::_draw_side_veil(Canvas& canvas, Vector2 s) {
    const float inner = 0.45f * s.x;
    const float outer = side_veil_on_right ? s.x : 0.0f;
    const std::array<Vector2, 4> points = {Vector2{inner, 0.0f}, Vector2{outer, 0.0f},
                                           Vector2{outer, s.y}, Vector2{inner, s.y}};
    // The same colour at zero alpha, so the fade changes opacity alone. Colours pair with the
    // points by index.
    const Color clear = side_veil.with_alpha(0.0f);
    const std::array<Color, 4> colors = {clear, side_veil, side_veil, clear};
    canvas.draw_polygon(points, colors);
}

}  // namespace tarvik
