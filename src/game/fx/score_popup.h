// ScorePopup: a short pooled text ("+500") that rises quickly over the spot where score was
// earned, slows to a stop, fades and gives itself back to the pool. The text shows on a child
// label named "Label".
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "engine/ui/ui_fwd.h"
#include "game/services/poolable.h"

namespace tarvik {

class ScorePopup : public Transformable, public Poolable {
    TARVIK_CLASS(ScorePopup, Transformable)

public:
    ScorePopup();
    static void bind(ClassBuilder<ScorePopup>& b);

    double rise_distance = 18.0;
    double lifetime = 0.8;
    /// Share of the lifetime during which the text stays fully opaque.
    double hold_ratio = 0.55;
    Color default_color{1.0f, 0.95f, 0.4f, 1.0f};

    /// Kept for the next spawn hook; a transparent tint means default_color.
    void set_text(const std::string& text, Color tint = Color(0.0f, 0.0f, 0.0f, 0.0f));
    const std::string& text() const { return _text; }
    Color color() const { return _color; }

    void on_pool_spawn() override;
    void on_pool_release() override;

protected:
    void _process(double delta) override;

private:
    std::string _text;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    double _age = 0.0;
    Vector2 _start;
};

}  // namespace tarvik
