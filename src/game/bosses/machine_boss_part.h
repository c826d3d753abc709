// MachineBossPart: a breakable piece of a machine boss (a gun, a crane, a pod) below the boss's
// "Visual". Its own "HealthComponent" and "Hurtbox" take the hits; each hit passes a share to
// the boss's damage pool, and at 0 the part breaks: its "Intact" drawing gives way to "Wreck",
// it pays its score and sets off harmless blasts. A broken part stays broken.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_fwd.h"
#include "engine/signal/signal.h"
#include "game/bosses/bosses_fwd.h"
#include "game/components/components_fwd.h"
#include "game/core/hit_data.h"

namespace tarvik {

class MachineBossPart : public Transformable {
    TARVIK_CLASS(MachineBossPart, Transformable)

public:
    static constexpr double BREAK_BLAST_RADIUS = 12.0;
    static constexpr float BREAK_BLAST_SPREAD = 12.0f;
    static constexpr Color BROKEN_TINT{0.35f, 0.3f, 0.3f, 1.0f};
    static constexpr Color WARN_COLOR{2.2f, 0.6f, 0.4f, 1.0f};
    /// s of one half of a warning blink.
    static constexpr double WARN_HALF_BLINK = 0.08;

    MachineBossPart();
    ~MachineBossPart() override;
    static void bind(ClassBuilder<MachineBossPart>& b);

    /// Key of the part; empty means the node's name.
    std::string part_name;
    /// Not scaled in co-op.
    int max_health = 50;
    /// Share of each hit passed to the boss's damage pool; 0 or less passes nothing.
    double core_transfer = 0.5;
    int score_value = 2000;
    /// Harmless blasts when the part breaks.
    int destroy_blasts = 4;
    double hit_flash_time = 0.05;

    /// Set by the boss at its start-up; null for a part outside a boss's "Visual".
    MachineBoss* boss() const;
    void set_boss(MachineBoss* boss);
    HealthComponent* health() const;
    HurtboxComponent* hurtbox() const;

    bool is_destroyed() const;
    void set_vulnerable(bool value);
    /// Where the part's shots leave: "Muzzle", else the part itself.
    Vector2 muzzle_position() const;
    void flash();
    /// Blinks toward `color`: max(whole duration / 0.16, 1) blinks; a running one is cancelled.
    void warn(double duration, Color color = WARN_COLOR);
    bool is_warning() const;

    Signal<MachineBossPart*, const HitRef&> damaged;
    Signal<MachineBossPart*> destroyed;

protected:
    void _ready() override;

private:
    void _on_damaged(const HitRef& hit);
    void _on_died(const HitRef& hit);
    void _stop_warning();

    Ref<MachineBoss> _boss;
    Ref<HealthComponent> _health;
    Ref<HurtboxComponent> _hurtbox;
    Ref<Tween> _warning;
};

}  // namespace tarvik
