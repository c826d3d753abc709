/*
 * Keeps one view-filling rectangle, created transparent in _ready, and flashes by setting its
 * colour and tweening the alpha back to 0. Both the screen_flash signal and direct callers go
 * through flash, where a new flash replaces the running one.
 */
#include "game/fx/screen_flash.h"

#include <algorithm>
#include <memory>

#include "engine/render/color_rect.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/services/events.h"
#include "game/services/game_feel.h"
#include "game/services/services.h"

namespace tarvik {

ScreenFlash::ScreenFlash() {
    layer = LAYER;
}

void ScreenFlash::bind(ClassBuilder<ScreenFlash>& b) {
    b.property("max_alpha", &ScreenFlash::max_alpha);
}

ColorRect* ScreenFlash::rect() const {
    return _rect.get();
}

void ScreenFlash::_ready() {
    auto rect = std::make_unique<ColorRect>();
    rect->set_name("Flash");
    rect->fill_view = true;
    rect->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    _rect = add_child(std::move(rect));
    if (Events* events = Services::of(this).events()) {
        events->screen_flash.connect(
            [this](Color color, float duration) { flash(color, duration); }, this);
    }
}

void ScreenFlash::flash(Color color, double duration) {
    if (!_rect || !is_inside_tree()) return;
    // A fully opaque colour at factor 1 is capped to 0.7 by the default max_alpha.
    const float alpha =
        std::min(static_cast<float>(color.a * GameFeel::current_effects_scale(this)), max_alpha);
    // Returning before the kill lets a running flash finish when the new one is too faint to see.
    if (alpha <= MIN_ALPHA) return;
    if (Tween* running = _fade.get()) running->kill();
    _rect->color = Color(color.r, color.g, color.b, alpha);
    Tween* fade = graph()->create_tween(_rect.get());
    fade->set_ignore_time_scale(true);
    fade->tween_property(_rect.get(), "color", Color(color.r, color.g, color.b, 0.0f),
                         std::max(duration, MIN_DURATION))
        .set_trans(TransitionType::LINEAR);
    _fade = fade;
}

}  // namespace tarvik
