/*
 * Animates a pooled score text: set_text stores text and colour, on_pool_spawn copies them to the
 * label and records the start position, and _process derives position and opacity from the age
 * alone. The text must be stored before the spawn hook runs, as nothing writes the label later.
 */
#include "game/fx/score_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/label.h"
#include "game/services/pools.h"

namespace tarvik {

ScorePopup::ScorePopup() {
    set_process(true);
}

void ScorePopup::bind(ClassBuilder<ScorePopup>& b) {
    b.property("rise_distance", &ScorePopup::rise_distance)
        .property("lifetime", &ScorePopup::lifetime)
        .property("hold_ratio", &ScorePopup::hold_ratio)
        .property("default_color", &ScorePopup::default_color);
}

void ScorePopup::set_text(const std::string& text, Color tint) {
    _text = text;
    _color = tint.a > 0.0f ? tint : default_color;
}

void ScorePopup::on_pool_spawn() {
    if (auto* label = get_node_as<Label>("Label")) {
        // Points are numbers, not translation keys.
        label->set_auto_translate(false);
        label->set_text(_text);
        label->set_self_modulate(_color);
    }
    _age = 0.0;
    _start = position();
    Color opaque = modulate();
    opaque.a = 1.0f;
    set_modulate(opaque);
}

void ScorePopup::on_pool_release() {
    _text.clear();
    _color = default_color;
}

void ScorePopup::_process(double delta) {
    _age += delta;
    const double t = std::clamp(_age / std::max(lifetime, 0.001), 0.0, 1.0);
    // Ease-out: halfway through, 18 pixels of rise have reached 13.5, three quarters of the way.
    const double rise = rise_distance * (1.0 - (1.0 - t) * (1.0 - t));
    set_position(Vector2(std::round(_start.x), std::round(_start.y - static_cast<float>(rise))));
    double alpha = 1.0;
    // With hold_ratio 0.55 the fade fills the last 0.45, so t = 0.775 gives an alpha of 0.5. The
    // 0.001 floor avoids dividing by zero at a ratio of 1.
    if (t >= hold_ratio)
        alpha = std::clamp((1.0 - t) / std::max(1.0 - hold_ratio, 0.001), 0.0, 1.0);
    Color faded = modulate();
    faded.a = static_cast<float>(alpha);
    set_modulate(faded);
    if (_age >= lifetime && Pools::is_active(this)) Pools::give_back(this);
}

}  // namespace tarvik
