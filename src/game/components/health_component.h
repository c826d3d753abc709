// HealthComponent: the hit-point counter of an actor or prop, attached under the name
// "HealthComponent". It counts hits down and announces damage and death; owners listen to its
// signals and never subtract hit points themselves.
#pragma once

#include "engine/scene/node.h"
#include "engine/signal/signal.h"
#include "game/core/hit_data.h"

namespace tarvik {

class HealthComponent : public Node {
    TARVIK_CLASS(HealthComponent, Node)

public:
    HealthComponent() = default;
    static void bind(ClassBuilder<HealthComponent>& b);

    /// Hit points when full.
    int max_health = 1;
    /// While true, take_damage is ignored; kill still works.
    bool invincible = false;

    /// Hit points left; 0 until the node is ready, then max_health.
    int current() const { return _current; }
    bool is_dead() const { return _current <= 0; }
    /// current over max_health (at least 1), for boss phases and health bars.
    double ratio() const;

    /// Refills (and revives); a new_max above 0 becomes max_health first.
    void reset(int new_max = -1);
    /// Ignored while invincible or dead; emits damaged, health_changed and, at 0, died. Health
    /// stays between 0 and max_health whatever the amount.
    void take_damage(const HitRef& hit);
    /// Drops to 0 whatever invincible says; emits health_changed then died (no damaged).
    void kill(const HitRef& hit);
    /// Ignored when dead or for a negative amount; never above max_health.
    void heal(int amount);

    Signal<const HitRef&> damaged;    ///< hit, after current went down
    Signal<int, int> health_changed;  ///< current, maximum
    Signal<const HitRef&> died;       ///< the killing hit; once per death

protected:
    void _ready() override;

private:
    int _current = 0;
};

}  // namespace tarvik
