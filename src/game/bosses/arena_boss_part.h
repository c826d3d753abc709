// ArenaBossPart: a breakable piece of an arena boss (a gun, a mortar) with its own health and
// score. Hits on its hurtbox flash it and pass a share on to the boss; when it breaks it goes
// dark or shows its wreck, pays the breaker and tells the boss.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "engine/signal/signal.h"
#include "game/bosses/bosses_fwd.h"
#include "game/components/components_fwd.h"
#include "game/core/hit_data.h"

namespace tarvik {

class ArenaBossPart : public Transformable {
    TARVIK_CLASS(ArenaBossPart, Transformable)

public:
    /// The tint of a broken part that shows no wreck instead.
    static constexpr Color BROKEN_TINT{0.3f, 0.3f, 0.3f, 1.0f};

    ArenaBossPart() = default;
    static void bind(ClassBuilder<ArenaBossPart>& b);

    std::string part_name = "part";
    /// Never scaled for co-op.
    int max_health = 30;
    int score_value = 1500;
    double hit_flash_time = 0.06;
    /// Share (0 to 1) of every hit passed on to the boss.
    double damage_to_boss = 0.0;
    bool hide_visual_when_broken = false;

    ArenaBoss* boss() const;
    void set_boss(ArenaBoss* boss);
    bool is_destroyed() const { return _destroyed; }
    HealthComponent* health() const;
    HurtboxComponent* hurtbox() const;

    void set_vulnerable(bool value);
    void show_telegraph(bool value);
    bool is_telegraph_shown() const;
    /// "Muzzle"'s world position, or the part's own.
    Vector2 muzzle_position() const;
    /// The recoil of a fired barrel: Visual kicks to (2, 1) and back.
    void tremble_kick();
    /// The boss's share of a hit of `amount`: at least 1 when the share is above 0, else 0.
    int share_of(int amount) const;

    Signal<ArenaBossPart*> destroyed;

protected:
    void _ready() override;

private:
    void _on_damaged(const HitRef& hit);
    void _on_died(const HitRef& hit);

    Ref<ArenaBoss> _boss;
    Ref<HealthComponent> _health;
    Ref<HurtboxComponent> _hurtbox;
    bool _destroyed = false;
};

}  // namespace tarvik
