// HitFlash: turns a drawable and everything drawn under it a flat colour for a moment when it
// is hurt. The root gets a flash material that its drawables share through
// use_parent_material; the fade runs on real time, so it still plays out during hit-stop.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/node.h"
#include "game/components/components_fwd.h"

namespace tarvik {

class HitFlash : public Node {
    TARVIK_CLASS(HitFlash, Node)

public:
    /// Metadata under which a flashed root keeps its flash material and its running fade.
    static constexpr const char* MATERIAL_META = "_hit_flash_material";
    static constexpr const char* TWEEN_META = "_hit_flash_tween";
    static constexpr double DEFAULT_FADE = 0.08;
    /// The flash holds for one frame at 60 fps before it fades.
    static constexpr double HOLD = 1.0 / 60.0;
    static constexpr double MIN_FADE = 0.01;
    /// Strength before the effects factor, clamped to 1: reduced effects still show a flash.
    static constexpr double STRENGTH = 1.5;

    HitFlash();
    static void bind(ClassBuilder<HitFlash>& b);

    /// Flashes `root` and everything drawn under it; nothing when it is null or not in the
    /// scene. Enemies, bosses, the player's armour, the tank and props call it.
    static void apply(Drawable* root, double fade_time = DEFAULT_FADE,
                      Color flash_color = Color(1.0f, 1.0f, 1.0f, 1.0f));

    Drawable* target() const;
    void set_target(Drawable* target);
    /// When set, every damaged of it flashes the target (connected when ready).
    HealthComponent* health_component() const;
    void set_health_component(HealthComponent* health);
    /// Fade time of this component's flashes, in seconds.
    double duration = DEFAULT_FADE;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    /// apply with this component's target, duration and colour; nothing without a target.
    void flash();

protected:
    void _ready() override;

private:
    Ref<Drawable> _target;
    Ref<HealthComponent> _health;
};

}  // namespace tarvik
